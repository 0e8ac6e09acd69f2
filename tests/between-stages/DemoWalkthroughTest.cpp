// The demo game played in-process with keys, from the title's new game on: the first
// intermission's shop, equipment, hiring, saving into slot 1 and the difficulty, then the sortie,
// the walk to the outskirts, a refusal, the acceptance and the first stage.
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/StageMap.h"
#include "game/IntermissionScene.h"
#include "game/PartyGrid.h"
#include "game/SceneManager.h"
#include "game/Shop.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"
#include "tests/support/SceneRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using platform::VK_DOWN;
using platform::VK_RIGHT;
using platform::VK_UP;

constexpr int kKeyZ = 'Z';
constexpr int kKeyX = 'X';
constexpr int kKeyC = 'C';
constexpr int kHerb = 1;
constexpr int kLeatherShield = 6;

class DemoWalkthroughTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(run.Start());
        ASSERT_TRUE(RunUntil([] { return InState(kSceneTitle, 1); })) << "the title's menu";
        Tap(kKeyZ); // new game
        ASSERT_TRUE(RunUntil([] { return InState(kSceneIntermission, 1); })) << "the intermission's menu";
    }
    void TearDown() override { platform::ReleaseAllKeys(); }

    // The key held for one frame, then a frame with it released (the buttons latch until then).
    void Tap(int key, int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            platform::SetKeyHeld(key, true);
            run.RunFrames(1);
            platform::SetKeyHeld(key, false);
            run.RunFrames(1);
        }
    }
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200)
    {
        for (int i = 0; i < maxFrames && !done(); ++i)
            run.RunFrames(1);
        return done();
    }
    static bool InState(SceneType type, int state)
    {
        const Scene* scene = gSceneManager.SceneOf(type);
        return gSceneManager.current.load() == type && scene != nullptr && scene->state == state;
    }
    static const IntermissionScene* Intermission()
    {
        return dynamic_cast<const IntermissionScene*>(gSceneManager.SceneOf(kSceneIntermission));
    }

    golden::SceneRun run{golden::kDisplayModes[4]};
};

TEST_F(DemoWalkthroughTest, TheFirstIntermissionBuysSellsEquipsHiresSavesAndSetsTheDifficulty)
{
    ASSERT_EQ(FindLeaderIndex(), 0);
    EXPECT_EQ(PartyList[0].name, platform::Sjis("セラ"));
    EXPECT_EQ(CurrentProgress.money, 300);
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 3);
    ASSERT_EQ(CurrentProgress.shopGoods.size(), 3u) << "the village shop sells before the first stage";

    // おみせ, かう: a leather shield (120 S), then as many herbs (20 S) as the money buys.
    Tap(VK_DOWN, 3);
    Tap(kKeyZ);
    Tap(kKeyZ);
    ASSERT_EQ(Intermission()->ShopWindow().state, kShopBuyList);
    Tap(VK_DOWN, 2);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(CurrentProgress.money, 180);
    EXPECT_EQ(CurrentProgress.GetItemCount(kLeatherShield), 1);
    Tap(VK_UP, 2);
    Tap(kKeyZ);
    Tap(VK_RIGHT, 3);
    EXPECT_EQ(Intermission()->ShopWindow().quantity, 9) << "what 180 S pays for";
    Tap(kKeyZ);
    EXPECT_EQ(CurrentProgress.money, 0);
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 12);
    // うる: one herb at half its price.
    Tap(kKeyX);
    Tap(VK_DOWN);
    Tap(kKeyZ);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(CurrentProgress.money, 10);
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 11);
    Tap(kKeyX, 2);
    ASSERT_TRUE(InState(kSceneIntermission, 1)) << "cancel at the shop's top leaves it";

    // そうび: the shield on Sera's other slot, off with the third button, on again.
    ASSERT_EQ(PartyList[0].equipment[1].itemId, 0);
    Tap(VK_UP, 2);
    Tap(kKeyZ);
    Tap(kKeyZ);
    Tap(VK_DOWN);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(PartyList[0].equipment[1].itemId, kLeatherShield);
    EXPECT_EQ(CurrentProgress.GetItemCount(kLeatherShield), 0);
    Tap(kKeyC);
    EXPECT_EQ(PartyList[0].equipment[1].itemId, 0);
    EXPECT_EQ(CurrentProgress.GetItemCount(kLeatherShield), 1);
    Tap(kKeyZ);
    Tap(kKeyZ);
    EXPECT_EQ(PartyList[0].equipment[1].itemId, kLeatherShield);
    Tap(kKeyX, 2);

    // やとう: the first hireling on offer, for the price it shows.
    ASSERT_FALSE(CurrentProgress.companionShop.empty());
    CurrentProgress.money = 1000;
    const int price = CurrentProgress.companionShop[0].HirePrice();
    Tap(VK_DOWN, 3);
    Tap(kKeyZ);
    Tap(kKeyZ);
    Tap(VK_DOWN);
    Tap(kKeyZ);
    EXPECT_EQ(CountOccupiedUnits(PartyList), 2);
    EXPECT_EQ(CurrentProgress.money, 1000 - price);
    Tap(kKeyX);

    // セーブ into slot 1; the file read back and written again gives the same bytes.
    Tap(VK_DOWN, 4);
    Tap(kKeyZ);
    Tap(kKeyZ);
    Tap(VK_UP);
    Tap(kKeyZ);
    ASSERT_EQ(SaveSlotList[0].usedFlag, 1);
    const std::string saved = run.Folder().ReadFile("user_data/SaveData01.dat");
    const GameProgress played = CurrentProgress;
    CurrentProgress = GameProgress();
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_EQ(CurrentProgress.money, played.money);
    ASSERT_EQ(SaveGame(1), 1);
    EXPECT_EQ(run.Folder().ReadFile("user_data/SaveData02.dat"), saved);
    Tap(kKeyX);

    // なんいど: one up from the demo's start of 1.
    Tap(VK_DOWN, 2);
    Tap(kKeyZ);
    Tap(VK_UP);
    Tap(kKeyZ);
    EXPECT_EQ(CurrentProgress.difficulty, 2);

    // しゅつげき.
    Tap(VK_UP);
    Tap(kKeyZ);
    EXPECT_TRUE(RunUntil([] { return InState(kSceneWorldMap, 1); })) << "the world map";
}

TEST_F(DemoWalkthroughTest, TheWorldMapWalksToTheOutskirtsRefusesOnceAndEntersTheFirstStage)
{
    Tap(kKeyX); // cancelling the menu is the sortie too
    ASSERT_TRUE(RunUntil([] { return InState(kSceneWorldMap, 1); }));
    EXPECT_EQ(CurrentProgress.worldMapX, 6);

    // One step right stands on the outskirts, which asks by itself.
    Tap(VK_RIGHT);
    ASSERT_TRUE(RunUntil([] { return InState(kSceneWorldMap, 2); }));
    EXPECT_EQ(CurrentStage.name, platform::Sjis("砦の外れ"));
    Tap(kKeyX);
    ASSERT_TRUE(InState(kSceneWorldMap, 1));
    EXPECT_EQ(MenuCursorStack.current->col, 6) << "back on the cell before the step";

    Tap(VK_RIGHT);
    ASSERT_TRUE(RunUntil([] { return InState(kSceneWorldMap, 2); }));
    Tap(VK_UP); // このステージにいどむ
    Tap(kKeyZ);
    ASSERT_TRUE(RunUntil([] { return gSceneManager.current.load() == kSceneStage; })) << "the first stage";
    EXPECT_EQ(gSceneManager.previous.load(), kSceneWorldMap);
    EXPECT_EQ(CurrentProgress.clearFlagIndex, 1);
    EXPECT_EQ(CurrentProgress.worldMapX, 7);
    run.RunFrames(2);
    EXPECT_NE(gSceneManager.SceneOf(kSceneStage), nullptr);
}

} // namespace
