/*
 * Puts the global tables, the progress, the party, the cursor stack and the scene manager into a
 * small known state before a test, and empties most of them afterwards, because they outlive the
 * test object. Sound requests are routed into a list that the test drains when it wants to
 * compare. Scenes are driven one frame at a time through Step, and RunUntilState repeats idle
 * steps until the scene reports the wanted state.
 */
#include "tests/between-stages/BetweenFixture.h"

#include "data/ClassRecord.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SaveFiles.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"
#include "game/SceneManager.h"
#include "media/graphics/ResourceTables.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "tests/support/PartyUnits.h"

namespace between_test {

using platform::Sjis;

namespace {

// Writes into a record that must already exist, so the item table is resized before the first
// call.
void SetItem(int id, const char* utf8Name, ItemKind kind, int price)
{
    ItemRecord& item = ItemTable[id];
    item.id = id;
    item.name = Sjis(utf8Name);
    item.itemKind = kind;
    item.price = price;
    item.stackLimit = 99;
}

} // namespace

void BetweenStagesTest::SetUp()
{
    game.WriteDemoGameSheets();
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    platform::CreateGameFolder("user_data");
    platform::GameFolder().Invalidate();

    GameSystem.SetDefaults();
    GameSystem.sellPercent = 50;
    GameSystem.difficultyMax = 5;
    // Cleared before resizing, because resize alone would keep records left by an earlier test.
    ItemTable.clear();
    ItemTable.resize(kItemCount);
    SetItem(kHerb, "やくそう", kItemMedicine, 100);
    SetItem(kSword, "どうのつるぎ", kItemWeapon, 105);
    SetItem(kShield, "かわのたて", kItemEquipment, 40);
    SetItem(kKeepsake, "かたみ", kItemTreasure, 0);
    ClassTable.clear();
    ClassTable.resize(2);
    ClassTable[1].name = Sjis("けんし");
    ClassTable[1].maxLevel = 5;
    ClassTable[1].startStats[0] = 20;
    ClassTable[1].endStats[0] = 60;
    FriendTemplates.clear();
    FriendTemplates.resize(1);
    FriendTemplates[0].classId = 0;

    CurrentProgress = GameProgress();
    CurrentProgress.inventory.resize(kItemCount);
    CurrentProgress.scoutPoints = 1;
    test_support::EmptyParty();
    SaveSlotList.assign(kSaveSlotCount, SaveSlotInfo());
    MenuCursorStack.Clear();
    InputStates[0] = InputState{};
    gSceneManager.SetTiming(ComputeFrameTiming(60));
    gSceneManager.current = 0;
    gSceneManager.next = 0;
    gSceneManager.previous = 0;

    // The hook captures this fixture, so TearDown has to remove it before the object goes away.
    SetSoundRequestHook([this](int id) {
        sounds.push_back(id);
        return true;
    });
}

void BetweenStagesTest::TearDown()
{
    SetSoundRequestHook(nullptr);
    InputStates[0] = InputState{};
    MenuCursorStack.Clear();
    ItemTable.clear();
    ClassTable.clear();
    FriendTemplates.clear();
    // Refilled with default units instead of cleared, so that every slot index stays valid.
    PartyList.assign(kPartySlotCount, FriendUnit());
    CurrentProgress = GameProgress();
    platform::ResetCloseRequestForTesting();
}

void BetweenStagesTest::Step(std::uint16_t dirs, std::uint16_t buttons, const std::function<void()>& frame)
{
    InputStates[0].dirBits = dirs;
    InputStates[0].buttonBits = buttons;
    frame();
    InputStates[0].dirBits = 0;
    InputStates[0].buttonBits = 0;
}

std::vector<int> BetweenStagesTest::TakeSounds()
{
    std::vector<int> taken;
    taken.swap(sounds);
    return taken;
}

FriendUnit& BetweenStagesTest::PutInParty(int slot, const char* utf8Name, int leader)
{
    PartyList[slot] = test_support::LevelOneUnit(utf8Name, 1, leader);
    return PartyList[slot];
}

// The state is read after each frame, so at least one frame runs even when the scene already
// stands in the wanted state.
bool BetweenStagesTest::RunUntilState(Scene& scene, int wanted, int maxFrames)
{
    for (int i = 0; i < maxFrames; ++i) {
        Step(0, 0, [&] { scene.Run(); });
        if (scene.state == wanted)
            return true;
    }
    return false;
}

} // namespace between_test
