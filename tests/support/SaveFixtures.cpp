/*
 * Fills the global tables and game state with a small fixed database, and gives tests a started
 * game and the raw bytes of save slots. SetUp builds on DatabaseTest; StartSomeGame uses the items
 * and friend templates made there, so it has to come after it. TearDown clears the templates,
 * party and progress before the base class finishes.
 */
#include "tests/support/SaveFixtures.h"

#include "data/ClassRecord.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SaveFiles.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "platform/GamePath.h"

namespace save_test {

// Class 1 is the filled-in row of ClassTable; its maxLevel of 5 leaves room above the unit's level
// 2.
FriendUnit TemplateUnit(int32_t id, const char* name, int32_t offered)
{
    FriendUnit unit;
    unit.id = id;
    unit.name = name;
    unit.classId = 1;
    unit.level = 2;
    unit.randomName = 0;
    unit.randomGrowth = 0;
    unit.randomSkills = 0;
    unit.offeredAtStart = offered;
    unit.staysOnOffer = 0;
    return unit;
}

void GameDataTest::SetUp()
{
    DatabaseTest::SetUp();
    // Row 0 of these tables gets no values of its own beyond the item's id, so tests use rows from
    // 1 on.
    LandTable.resize(2);
    SkillTable.resize(2);
    ItemTable.resize(3);
    ItemTable[1].price = 100;
    ItemTable[1].stackLimit = 99;
    ItemTable[2].itemKind = kItemWeapon;
    ItemTable[2].stackLimit = 9;
    ClassTable.resize(2);
    ClassTable[1].maxLevel = 5;
    ClassTable[1].startStats[0] = 20;
    ClassTable[1].endStats[0] = 60;
    for (int i = 0; i < 3; ++i)
        ItemTable[i].id = i;
    FriendTemplates.clear();
    // A placeholder of class 0 takes index 0, so that a template's index equals its id: hero is 1
    // and mage is 2.
    FriendTemplates.push_back(FriendUnit());
    FriendTemplates[0].classId = 0;
    FriendTemplates.push_back(TemplateUnit(1, "hero", 0));
    FriendTemplates.push_back(TemplateUnit(2, "mage", 1));
    GameWorldMap.SetDefaults();
    CurrentStage.SetDefaults();
    CurrentProgress = GameProgress();
    FriendUnit empty;
    empty.classId = 0;
    PartyList.assign(kPartySlotCount, empty);
    SaveSlotList.assign(kSaveSlotCount, SaveSlotInfo());
    platform::CreateGameFolder("user_data");
    platform::GameFolder().Invalidate();
}

void GameDataTest::TearDown()
{
    FriendTemplates.clear();
    PartyList.assign(kPartySlotCount, FriendUnit());
    CurrentProgress = GameProgress();
    DatabaseTest::TearDown();
}

void GameDataTest::StartSomeGame()
{
    CurrentProgress.scoutPoints = 1;
    // Sized from ItemTable (3 rows) before the first item is added.
    CurrentProgress.inventory.resize(ItemTable.size());
    CurrentProgress.money = 600;
    CurrentProgress.AddItem(1, 3);
    CurrentProgress.AddShopGoods(ItemSlot(2, 1));
    CurrentProgress.flags[17] = 1;
    CurrentProgress.variables[3] = -42;
    CurrentProgress.bgmNames[kBgmSlotStage] = "bgm\\Field.ogg";
    CurrentProgress.worldMapX = 4;
    CurrentProgress.worldMapY = 6;
    // Of the two named templates only the mage has offeredAtStart set.
    CurrentProgress.StockCompanionShop();
    // SetUp left the party empty, so the hero is expected in slot 0, which the next line makes the
    // leader.
    AddUnitToParty(FriendTemplates[1]);
    PartyList[0].leader = 1;
}

std::string GameDataTest::SlotBytes(int slot) const
{
    std::string path;
    SaveSlotFileName(path, slot);
    // The slot's file name may contain backslashes, but the folder's ReadFile takes '/'.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    return folder_.ReadFile(path);
}

// The bytes are written unchanged, so a test can take a slot from SlotBytes, alter it and put it
// back.
void GameDataTest::WriteSlot(int slot, const std::string& bytes)
{
    std::string path;
    SaveSlotFileName(path, slot);
    for (char& c : path)
        if (c == '\\')
            c = '/';
    folder_.WriteFile(path, bytes);
    platform::GameFolder().Invalidate();
}

} // namespace save_test
