/*
 * Gives a unit its stored form, its reset state and its checks against the loaded tables, and
 * draws random names. Plain fields go into a field list that depends on the data version, while
 * stats, equipment and lists are loaded and saved one by one in a shared order. Validate fits ids,
 * level and gain lists to the tables, because the growth code uses them as indexes without
 * checking again. PickRandomName reads the name file and leaves the choice of a line to
 * RandomNameFromFile.
 */
#include "data/Unit.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/UnitRandom.h"
#include "data/ValueOperations.h"

#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/WholeFileRead.h"

#include <cstdio>

void UnitStat::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&index);
    AddField(&base);
    AddField(&current);
}

void LearnableSkill::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&skillId);
    AddField(&level);
}

Unit::Unit()
{
    for (int s = 0; s < kStatCount; ++s)
        stats[s].index = s;
    // Inside a constructor the virtual call ends in Unit's own version, even when a derived unit
    // is being built, so only the shared fields are registered here.
    RegisterFields(CurrentDataVersion);
}

void Unit::RegisterFields(int32_t version)
{
    RegisterUnitFields(version);
}

void Unit::RegisterUnitFields(int32_t version)
{
    // Emptying the lists first lets registration be repeated for another version; otherwise the
    // fields from the constructor's call would be listed twice.
    ClearFieldLists();
    AddField(&id);
    if (Stores(version, 76))
        AddField(&randomName);
    AddField(&enemySide);
    AddField(&leader);
    AddField(&classId);
    AddField(&level);
    AddField(&maxLevel);
    AddField(&ex);
    AddField(ownStart, kStatCount);
    AddField(ownEnd, kStatCount);
    AddField(start, kStatCount);
    AddField(end, kStatCount);
    AddField(fraction, kStatCount);
    AddField(endGiven, kStatCount);
    AddField(&randomGrowth);
    AddField(&randomSkills);
    AddField(&onMap);
    AddField(&acted);
    AddField(&defeated);
    AddField(&x);
    AddField(&y);
    AddField(&enemyGroup);
    if (Stores(version, 72))
        AddLinkPlaceholder();
    AddField(&aiDestinationX);
    AddField(&aiDestinationY);
    AddStrings(&name);
    AddStrings(&description);
}

// Reads the parts in exactly the order SaveUnitLists writes them, so a change to one must be made
// in the other. The first failure ends the load and leaves the parts already read in place.
bool Unit::LoadUnitLists(DataFile& file)
{
    for (UnitStat& stat : stats)
        if (!stat.Load(file))
            return false;
    for (ItemSlot& slot : equipment)
        if (!slot.Load(file))
            return false;
    for (Vector<int32_t>& list : gain)
        if (!LoadIntList(file, list))
            return false;
    return LoadIntList(file, aptitude) && LoadRecordList(file, skillSlots) && LoadRecordList(file, learnableSkills);
}

void Unit::SaveUnitLists(DataFile& file)
{
    for (UnitStat& stat : stats)
        stat.Save(file);
    for (ItemSlot& slot : equipment)
        slot.Save(file);
    for (const Vector<int32_t>& list : gain)
        SaveIntList(file, list);
    SaveIntList(file, aptitude);
    SaveRecordList(file, skillSlots);
    SaveRecordList(file, learnableSkills);
}

void Unit::ResetUnitParts()
{
    classId = 1;
    level = 1;
    for (int s = 0; s < kStatCount; ++s) {
        stats[s].Clear();
        stats[s].index = s;
    }
    for (ItemSlot& slot : equipment)
        slot.Clear();
    aptitude.clear();
    skillSlots.clear();
    learnableSkills.clear();
}

void Unit::Reset()
{
    ResetUnitParts();
}

// The order matters: the class gives maxLevel, which bounds level and the gain lists, and
// RecomputeStats comes after the equipment check because it looks up each item id in ItemTable.
void Unit::Validate()
{
    if (ClassTable.empty())
        return;
    if (!ClassTable.IsValidIndex(classId))
        classId = 1;
    // A table of only the empty class has no class 1 to fall back to (its loader refuses it).
    if (!ClassTable.IsValidIndex(classId))
        return;
    const ClassRecord& unitClass = ClassTable[classId];
    maxLevel = unitClass.maxLevel <= 0 ? 1 : std::min(unitClass.maxLevel, kMaxUnitLevel);
    // A level below 1 would read gain entry 0 or a negative index.
    if (level > maxLevel)
        level = maxLevel;
    else if (level < 1)
        level = 1;
    // ApplyExperience reads entries 1 to maxLevel - 1, so maxLevel entries are enough. Entries
    // added here are 0 and give no growth.
    for (Vector<int32_t>& list : gain)
        list.resize(static_cast<std::size_t>(maxLevel), 0);
    for (int slot = 0; slot < 2; ++slot) {
        int32_t& item = equipment[slot].itemId;
        if (item == 0)
            continue;
        if (!ItemTable.IsValidIndex(item)) {
            item = 0;
            continue;
        }
        const int32_t wanted = slot == 0 ? kItemWeapon : kItemEquipment;
        if (ItemTable[item].itemKind != wanted)
            item = 0;
    }
    RecomputeStats();
    // FindSkillSlotByKind uses a slot's id as an index into SkillTable, so an unknown id becomes
    // 0, the empty slot.
    for (SkillSlot& slot : skillSlots)
        if (!SkillTable.IsValidIndex(slot.skillId))
            slot.skillId = 0;
    for (LearnableSkill& entry : learnableSkills)
        if (!SkillTable.IsValidIndex(entry.skillId))
            entry.skillId = 0;
}

int Unit::CountSkills() const
{
    int count = 0;
    for (const SkillSlot& slot : skillSlots)
        if (slot.skillId != 0)
            ++count;
    return count;
}

int Unit::FindSkillSlot(int32_t skillId) const
{
    // 0 both for a match in slot 0 and for none: the callers treat them alike.
    for (std::size_t i = 0; i < skillSlots.size(); ++i)
        if (skillSlots[static_cast<int>(i)].skillId == skillId)
            return static_cast<int>(i);
    return 0;
}

int Unit::FindSkillSlotByKind(int32_t kind) const
{
    for (std::size_t i = 0; i < skillSlots.size(); ++i)
        if (SkillTable[skillSlots[static_cast<int>(i)].skillId].skillKind == kind)
            return static_cast<int>(i);
    return 0;
}

int Unit::MoveHeldEvent()
{
    if (heldEvent == nullptr)
        return 0;
    heldEvent->MoveTo(x, y);
    return 1;
}

void Unit::ClearMapFlags()
{
    onMap = 0;
    acted = 0;
}

// HP and SP are refilled for a defeated unit too; fallenRecover only decides whether the defeated
// mark goes.
void Unit::ResetForStage()
{
    ClearMapFlags();
    RestoreHpSp();
    if (GameSystem.fallenRecover != 0)
        defeated = 0;
}

void Unit::ClearAllFlags()
{
    ClearMapFlags();
    defeated = 0;
}

namespace {

// The name file as text mode reads it: a CR before a LF is dropped and 0x1A ends the text.
std::string TextModeOf(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size() && bytes[i] != '\x1A'; ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue; // the LF that follows is kept
        text.push_back(bytes[i]);
    }
    return text;
}

} // namespace

bool RandomNameFromFile(std::string_view fileBytes, const std::function<int()>& draw, std::string& name)
{
    const std::string text = TextModeOf(fileBytes);
    // A line counts when its line feed follows at least one other byte.
    int lines = 0;
    std::size_t lineLength = 0;
    // In "aa\n\nbb\ncc" this counts 2 lines: the empty one is skipped and "cc" has no line feed.
    for (char c : text) {
        if (c == '\n') {
            if (lineLength > 0)
                ++lines;
            lineLength = 0;
        } else {
            ++lineLength;
        }
    }
    // Leaves before the draw, so a file without a countable line uses up no random number and name
    // stays as it was.
    if (lines == 0)
        return false;
    // The second remainder keeps a negative draw in range: with 3 lines, -4 gives -1, then 2.
    const int pick = (draw() % lines + lines) % lines;

    std::size_t at = 0;
    // A line feed that ends a non-empty line counts as one passed. For pick 1 in "aa\n\nbb\n" the
    // walk stops at index 3, the empty line's feed, and the next loop moves on to "bb" at 4.
    for (int passed = 0; passed < pick && at < text.size(); ++at) {
        if (text[at] == '\n') {
            if (at > 0 && text[at - 1] != '\n')
                ++passed;
        }
    }
    while (at < text.size() && text[at] == '\n')
        ++at;
    std::size_t stop = at;
    while (stop < text.size() && text[stop] != '\n' && text[stop] != '\0')
        ++stop;
    // Never keeps the lead byte of a double-byte character without its trail byte.
    name = platform::cp932::Cut(std::string_view(text).substr(at, stop - at), kRandomNameBytes);
    return true;
}

int Unit::PickRandomName()
{
    std::string bytes;
    const platform::WholeFileRead got = platform::ReadWholeGameFile(kRandomNamePath, kMaxRandomNameFileBytes, bytes);
    // A missing file is an ordinary case and is not reported; any other failed read is. Either way
    // name is kept and no random number is drawn.
    if (got != platform::WholeFileRead::Ok) {
        if (got != platform::WholeFileRead::NotFound)
            ReportPrintf("%s : %s", kRandomNamePath, platform::DescribeRead(got, kMaxRandomNameFileBytes).c_str());
        return 0;
    }
    return RandomNameFromFile(bytes, UnitRand, name) ? 1 : 0;
}
