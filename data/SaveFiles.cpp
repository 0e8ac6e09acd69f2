/*
 * Writes the game in play to numbered slot files, reads it back and keeps the slot summaries.
 * SaveGame and LoadGame must agree on the order of progress, party count and units. ScanSaveSlots
 * reads only the progress, which is enough for a summary.
 */
#include "data/SaveFiles.h"

#include "base/Report.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "platform/Cp932.h"

#include <cstdlib>

namespace {

inline constexpr const char* kSaveFileStem = "user_data\\SaveData";

bool IsSlot(int slot)
{
    return slot >= 0 && slot < kSaveSlotCount;
}

FriendUnit EmptyPartySlot()
{
    FriendUnit unit;
    unit.classId = 0;
    return unit;
}

} // namespace

void SaveSlotInfo::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&usedFlag);
    AddField(&money);
    AddField(&scoutPoints);
}

void SaveSlotInfo::Set(const GameProgress& progress)
{
    usedFlag = 1;
    money = progress.money;
    scoutPoints = progress.scoutPoints;
}

void IntToStr(std::string& out, int32_t value, int width, int zeroPad, int plusSign)
{
    // Widened first, because the magnitude of -2147483648 does not fit in int32.
    const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
    std::string digits = std::to_string(magnitude);
    if (width > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    // With width 3, 7 is 007 at this point and becomes two blanks and a 7. The last digit is never
    // blanked, so 0 still shows.
    if (zeroPad == 0)
        for (std::size_t i = 0; i + 1 < digits.size() && digits[i] == '0'; ++i)
            digits[i] = ' ';
    // The sign goes before the padding and is not counted in width: -7 with width 3 and zeroPad
    // gives -007.
    out.clear();
    if (value < 0)
        out = "-";
    else if (plusSign != 0)
        out = "+";
    out += digits;
}

void SaveSlotFileName(std::string& out, int slot)
{
    std::string number;
    IntToStr(number, slot + 1, 2, 1, 0);
    out = std::string(kSaveFileStem) + number + ".dat";
}

void ScanSaveSlots(Vector<SaveSlotInfo>& slots)
{
    if (slots.size() < static_cast<std::size_t>(kSaveSlotCount))
        slots.resize(kSaveSlotCount);
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        SaveSlotInfo& info = slots[slot];
        // Cleared before the file is opened, so a slot that fails to load stays unused. The other
        // two fields keep their old values and mean something only when usedFlag is 1.
        info.usedFlag = 0;
        std::string path;
        SaveSlotFileName(path, slot);
        DataStream file = OpenDataFile(path.c_str());
        if (!file)
            continue;
        // A fresh record per slot: a short file must not show the previous slot's summary.
        GameProgress progress;
        progress.Reset();
        if (progress.Load(*file) && !file->Failed())
            info.Set(progress);
    }
}

int SaveGame(int slot)
{
    if (!IsSlot(slot))
        return 0;
    std::string path;
    SaveSlotFileName(path, slot);
    DataStream file = CreateDataFile(path.c_str());
    if (!file) {
        ReportPrintf(platform::Sjis("%s の書き込みに失敗しました"), path.c_str());
        return 0;
    }
    CurrentProgress.Save(*file);
    file->WriteInt32(static_cast<int32_t>(PartyList.size()));
    for (FriendUnit& unit : PartyList)
        unit.Save(*file);
    // The summary changes only after a successful close, so after a failed save it still describes
    // the old file.
    if (CloseDataFile(file) != 1)
        return 0;
    if (SaveSlotList.size() < static_cast<std::size_t>(kSaveSlotCount))
        SaveSlotList.resize(kSaveSlotCount);
    SaveSlotList[slot].Set(CurrentProgress);
    return 1;
}

bool LoadPartyList(DataFile& file, Vector<FriendUnit>& party)
{
    party.clear();
    if (!LoadRecordList(file, party))
        return false;
    // Pads or cuts: 60 loaded units gain 4 empty slots, 70 lose the last 6.
    party.resize(kPartySlotCount, EmptyPartySlot());
    return true;
}

int LoadGame(int slot)
{
    if (!IsSlot(slot))
        return 0;
    std::string path;
    SaveSlotFileName(path, slot);
    DataStream file = OpenDataFile(path.c_str());
    if (!file)
        return 0;
    GameProgress progress;
    Vector<FriendUnit> party;
    // Tested in file order, stopping at the first failure, so the party is never read after a
    // progress that failed.
    if (!progress.Load(*file) || !LoadPartyList(*file, party) || CloseDataFile(file) != 1)
        return 0;
    CurrentProgress = std::move(progress);
    PartyList = std::move(party);
    return 1;
}
