/*
 * Implements the player's units: their stored fields, their prices and the loading of the template
 * list. Load, Save and Reset pass through Validate, so a unit is checked whenever it enters,
 * leaves or starts over. Class 0 marks an empty slot throughout, and a template's id is its index
 * in the list, which the event commands rely on to find units.
 */
#include "data/FriendUnit.h"

#include "data/SystemData.h"

#include <algorithm>

Vector<FriendUnit> FriendTemplates;

FriendUnit::FriendUnit()
{
    SetNewUnitFlags();
    RegisterFields(CurrentDataVersion);
}

void FriendUnit::SetNewUnitFlags()
{
    randomName = 1;
    randomGrowth = 1;
    randomSkills = 1;
    offeredAtStart = 1;
    staysOnOffer = 1;
    enemySide = 0;
    noRelease = 0;
}

void FriendUnit::RegisterFields(int32_t version)
{
    // The fields shared by all units come first in the record, those of the player's side after
    // them.
    RegisterUnitFields(version);
    AddField(&reserved[0]);
    AddField(&reserved[1]);
    AddField(&offeredAtStart);
    AddField(&staysOnOffer);
    if (Stores(version, 76))
        AddField(&noRelease);
}

// Validate runs even after a failed read, so a partly read unit is checked too.
bool FriendUnit::Load(DataFile& file)
{
    const bool ok = LoadBody(file) && LoadUnitLists(file);
    Validate();
    return ok;
}

bool FriendUnit::Save(DataFile& file)
{
    Validate();
    SaveBody(file);
    SaveUnitLists(file);
    return true;
}

void FriendUnit::Reset()
{
    Clear();
    ResetUnitParts();
    Validate();
    // Set last, so that the steps before cannot undo the flags.
    SetNewUnitFlags();
}

namespace {

// Base plus level times the rate: base 100, rate 20 and level 5 give 200. The sum is made in 64
// bits and then limited to the int range.
int Price(const FriendUnit& unit, int32_t base, int32_t perLevel)
{
    if (unit.classId == 0)
        return 0;
    const int64_t price = int64_t{base} + int64_t{unit.level} * perLevel;
    return static_cast<int>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

} // namespace

int FriendUnit::HirePrice() const
{
    return Price(*this, GameSystem.hireBase, GameSystem.hirePerLevel);
}

int FriendUnit::RevivePrice() const
{
    return Price(*this, GameSystem.reviveBase, GameSystem.revivePerLevel);
}

int FriendUnit::ReleaseValue() const
{
    return noRelease != 0 ? 0 : Price(*this, GameSystem.releaseBase, GameSystem.releasePerLevel);
}

bool LoadFriendTemplates(DataFile& file, Vector<FriendUnit>& templates)
{
    templates.clear();
    if (!LoadRecordList(file, templates))
        return false;
    if (templates.empty()) {
        // As any index past a list: reported, and the program closes.
        vector_detail::ReportBadIndex(0, 0);
        return true;
    }
    for (std::size_t i = 0; i < templates.size(); ++i) {
        FriendUnit& entry = templates[static_cast<int>(i)];
        entry.StripCR();
        // Overwrites the stored id, so that unit.id == index holds for every template.
        entry.id = static_cast<int32_t>(i);
    }
    // With class 0, AddToCompanionShop refuses this entry.
    templates[0].classId = 0;
    return true;
}

int LoadFriendTemplatesFile(Vector<FriendUnit>& templates)
{
    DataStream file = OpenDataFile(kFriendDataPath);
    if (!file)
        return 0;
    const bool loaded = LoadFriendTemplates(*file, templates);
    return (loaded && CloseDataFile(file) == 1) ? 1 : 0;
}

// The list is not const because saving a unit validates it in place.
void SaveFriendTemplates(DataFile& file, Vector<FriendUnit>& templates)
{
    SaveRecordList(file, templates);
}

int CountOccupiedUnits(const Vector<FriendUnit>& units)
{
    return static_cast<int>(std::count_if(units.begin(), units.end(), [](const FriendUnit& unit) { return unit.classId != 0; }));
}
