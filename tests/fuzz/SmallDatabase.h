#pragma once
// A small database for the record loads to fit against (three lands, skills and classes, four
// items of which one weapon and one equipment, three friend templates), made once per target.
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"

inline bool MakeSmallDatabase()
{
    GameSystem.SetDefaults();
    LandTable.resize(3);
    SkillTable.resize(3);
    ItemTable.resize(4);
    ItemTable[2].itemKind = kItemWeapon;
    ItemTable[3].itemKind = kItemEquipment;
    ClassTable.resize(3);
    for (ClassRecord& job : ClassTable)
        job.maxLevel = 5;
    FriendTemplates.resize(3);
    return true;
}
