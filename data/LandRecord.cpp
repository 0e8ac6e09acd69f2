/*
 * Maps a terrain to its stored fields and keeps its movement cost at 1 or more, both after loading
 * and before saving.
 */
#include "data/LandRecord.h"

void LandRecord::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&id);
    AddField(&moveCost);
    AddField(&impassable);
    AddField(&chipIndex);
    if (Stores(version, 82))
        AddField(&statsArePercent);
    AddField(statModifier, 9);
    AddField(&battleEffect);
    AddField(&battleEffectValue);
    AddStrings(&name);
    AddStrings(&description);
    AddStrings(&background);
}

bool LandRecord::Load(DataFile& file)
{
    const bool ok = LoadBody(file);
    // Runs after a failed read too, so the cost is at least 1 in either case.
    Validate();
    return ok;
}

bool LandRecord::Save(DataFile& file)
{
    Validate();
    SaveBody(file);
    return true;
}

void LandRecord::Reset()
{
    Clear();
    Validate();
    moveCost = 1;
}

void LandRecord::Validate()
{
    if (moveCost <= 0)
        moveCost = 1;
}
