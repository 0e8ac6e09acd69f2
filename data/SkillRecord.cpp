/*
 * Names the stored fields of a skill for a given file version, repairs its list indices and tells
 * where its effect lands. Validate runs after reading and before writing.
 */
#include "data/SkillRecord.h"

#include "data/CatalogueRules.h"
#include "data/SystemData.h"

void SkillRecord::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&unused0);
    AddField(&id);
    AddField(&spCost);
    AddField(&kindIndex);
    AddField(&skillKind);
    AddField(&effectTarget);
    AddField(&attribute);
    AddField(&hit);
    AddField(&powerBonus);
    AddField(&critical);
    AddField(statValue, 9);
    AddField(unused2, 2);
    AddField(&quick);
    AddField(&effectAnim);
    AddField(&effectColour);
    AddField(&learnChance);
    AddField(&learnChancePerAptitude);
    AddField(&learnLevelMin);
    AddField(&learnLevelMax);
    AddField(&learnLevelDropOld);
    if (Stores(version, 96))
        AddField8(&learnLevelDrop);
    AddStrings(&name);
    AddStrings(&description);
    AddStrings(&sound);
    AddStrings(&unusedText);
}

bool SkillRecord::Load(DataFile& file)
{
    const int32_t version = file.Version();
    const bool ok = LoadBody(file);
    // An older file has only the integer form, so a stored 5 becomes 5.0 here.
    if (!Stores(version, 96))
        learnLevelDrop = learnLevelDropOld;
    // Runs even when the body failed to load.
    Validate();
    return ok;
}

bool SkillRecord::Save(DataFile& file)
{
    Validate();
    SaveBody(file);
    return true;
}

void SkillRecord::Validate()
{
    // The system data must be loaded before the skills, since empty lists would turn every index
    // into 0.
    kindIndex = IndexOrZero(kindIndex, GameSystem.skillKinds.size());
    attribute = IndexOrZero(attribute, GameSystem.attributes.size());
}

int SkillRecord::TestSide(int side) const
{
    // An opponent skill used from side 1 gives 0, from side 0 it gives 1. An unknown target also
    // gives 0.
    switch (effectTarget) {
    case kTargetSelf:
        return side == 1 ? 1 : 0;
    case kTargetOpponent:
        return side != 1 ? 1 : 0;
    case kTargetTime:
        return 2;
    case kTargetTerrain:
        return 3;
    default:
        return 0;
    }
}
