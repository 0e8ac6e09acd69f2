/*
 * Describes one class as a list of registered members and stores two integer lists behind that
 * body, in the order aptitude, then resistance, for both Load and Save.
 */
#include "data/ClassRecord.h"

#include "data/SystemData.h"

inline constexpr int32_t kNeutralResistance = 100;

ClassRecord::ClassRecord()
{
    RegisterFields(CurrentDataVersion);
    FitKindLists();
}

void ClassRecord::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&id);
    AddField(&graphic);
    AddField(&move);
    AddField(&moveIgnoresTerrain);
    AddField(&expRate);
    AddField(&maxLevel);
    AddField(startStats, 9);
    AddField(endStats, 9);
    AddStrings(&name);
}

bool ClassRecord::Load(DataFile& file)
{
    const bool ok = LoadBody(file) && LoadIntList(file, aptitude) && LoadIntList(file, resistance);
    // Also runs after a failed read, so both lists match the system data in length; a longer
    // stored list loses its tail.
    FitKindLists();
    return ok;
}

bool ClassRecord::Save(DataFile& file)
{
    FitKindLists();
    SaveBody(file);
    SaveIntList(file, aptitude);
    SaveIntList(file, resistance);
    return true;
}

void ClassRecord::FitKindLists()
{
    aptitude.resize(GameSystem.skillKinds.size(), 0);
    resistance.resize(GameSystem.attributes.size(), kNeutralResistance);
}
