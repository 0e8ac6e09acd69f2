// The test-play keys: what each of F1 to F8 changes in the game in play, and when the window
// procedure applies them at all.
#include "base/ProcessFlags.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/SkillRecord.h"
#include "game/SceneManager.h"
#include "shell/MainWindow.h"
#include "shell/TestPlayKeys.h"
#include "tests/support/ProcessFixtures.h"
#include "tests/support/SaveFixtures.h"

#include <gtest/gtest.h>

namespace {

using platform::VK_F1;
// The function-key codes are consecutive, so VK_F1 + n stands for F(n+1) in these tests: VK_F1 + 2
// is F3 and kF8 + 1 is F9.
constexpr int kF8 = VK_F1 + 7;

// Run is empty, so state and subState keep whatever the test or a key wrote into them.
class StillScene final : public Scene {
public:
    explicit StillScene(SceneType type) : Scene(type) {}
    void Run() override {}
};

class TestPlayKeysTest : public save_test::GameDataTest {
protected:
    void SetUp() override
    {
        GameDataTest::SetUp();
        StartSomeGame();                       // the hero in slot 0
        AddUnitToParty(FriendTemplates[2]);    // the mage in slot 1
        // The scene manager is a global, so scenes, keep and current are put into a known state
        // before each test.
        gSceneManager.DeleteScenes();
        gSceneManager.keep = 0;
        // Setting current directly makes the intermission count as the running scene without
        // building one.
        gSceneManager.current = kSceneIntermission;
        gSceneManager.SetFactory([](SceneType type) { return std::make_unique<StillScene>(type); });
        TestPlayMode = true;
    }
    void TearDown() override
    {
        // The flag, the factory and current outlive the fixture; left as they are, they would
        // reach the next test in the same process.
        TestPlayMode = false;
        gSceneManager.DeleteScenes();
        gSceneManager.SetFactory(nullptr);
        gSceneManager.current = 0;
        GameDataTest::TearDown();
    }

    // Goes through the window procedure rather than calling the key handler, so the conditions for
    // accepting a key are tested along with its effect.
    static void Press(int key) { TheMainWindow.WndProc({platform::WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0}); }
};

TEST_F(TestPlayKeysTest, EachKeyChangesWhatItNames)
{
    ASSERT_EQ(PartyList[0].level, 2);
    ASSERT_EQ(PartyList[1].level, 2);

    Press(VK_F1); // the first slot gains a level
    EXPECT_EQ(PartyList[0].level, 3);
    EXPECT_EQ(PartyList[0].ex, 0);
    EXPECT_EQ(PartyList[1].level, 2);

    Press(VK_F1 + 1); // every party unit gains one
    EXPECT_EQ(PartyList[0].level, 4);
    EXPECT_EQ(PartyList[1].level, 3);
    EXPECT_EQ(PartyList[2].classId, 0) << "an empty slot stays empty";

    Press(VK_F1 + 2);
    EXPECT_EQ(CurrentProgress.money, 700);
    // Starts 49 below 999999, so the expected value shows the sum being held at a ceiling. The
    // scout points below do the same from 995 to 1000.
    CurrentProgress.money = 999950;
    Press(VK_F1 + 2);
    EXPECT_EQ(CurrentProgress.money, 999999);

    Press(VK_F1 + 3);
    EXPECT_EQ(CurrentProgress.scoutPoints, 11);
    CurrentProgress.scoutPoints = 995;
    Press(VK_F1 + 3);
    EXPECT_EQ(CurrentProgress.scoutPoints, 1000);

    // Both flags are raised by hand first; otherwise the checks for 0 could pass without the key
    // doing anything.
    PartyList[0].acted = 1;
    PartyList[1].acted = 1;
    Press(VK_F1 + 4);
    EXPECT_EQ(PartyList[0].acted, 0);
    EXPECT_EQ(PartyList[1].acted, 0);

    // HP is lowered in one slot and SP in the other, so one press has to cover both stats and both
    // units.
    PartyList[0].stats[kStatHp].current = 1;
    PartyList[1].stats[kStatSp].current = 0;
    Press(VK_F1 + 5);
    EXPECT_EQ(PartyList[0].stats[kStatHp].current, PartyList[0].stats[kStatHp].base);
    EXPECT_EQ(PartyList[1].stats[kStatSp].current, PartyList[1].stats[kStatSp].base);

    // The game may already hold item 1, so its count is compared with the one before the press.
    const int32_t firstItemBefore = ItemList::Count(CurrentProgress.inventory, 1);
    Press(kF8); // one of every item, every skill learned in a fresh slot list
    EXPECT_EQ(ItemList::Count(CurrentProgress.inventory, 1), firstItemBefore + 1);
    EXPECT_EQ(ItemList::Count(CurrentProgress.inventory, 2), 1);
    for (int slot = 0; slot < 2; ++slot) {
        // A size mismatch ends the test here, before the slots are indexed.
        ASSERT_EQ(PartyList[slot].skillSlots.size(), SkillTable.size());
        EXPECT_EQ(PartyList[slot].skillSlots[0].skillId, 1);
        EXPECT_EQ(PartyList[slot].skillSlots[1].skillId, 0);
    }
}

TEST_F(TestPlayKeysTest, TheStageClearsOnlyWhileAStageExistsAndNoBattleRuns)
{
    Press(VK_F1 + 6); // no stage: nothing to change
    // keep lets the stage survive the switch to the battle; without it the stage pointer used
    // below could dangle.
    gSceneManager.keep = 1;
    gSceneManager.SwitchTo(kSceneStage);
    Scene* stage = gSceneManager.SceneOf(kSceneStage);
    ASSERT_NE(stage, nullptr);
    // Values other than 27 and 0, so that both a missed change and an unwanted one show up.
    stage->state = 5;
    stage->subState = 3;

    gSceneManager.SwitchTo(kSceneBattle);
    gSceneManager.current = kSceneBattle;
    // The stage still exists at this point, so only the running battle can be what holds the key
    // back.
    Press(VK_F1 + 6);
    EXPECT_EQ(stage->state, 5);

    gSceneManager.current = kSceneStage;
    Press(VK_F1 + 6);
    EXPECT_EQ(stage->state, 27);
    EXPECT_EQ(stage->subState, 0);
}

TEST_F(TestPlayKeysTest, InABattleF6RestoresTheBattleUnitInsteadOfTheParty)
{
    int restored = 0;
    // The callback captures a local by reference and is stored in the global window, so it is
    // cleared before the local goes out of scope.
    TheMainWindow.testPlayKeys.restoreBattleUnit = [&restored] { ++restored; };
    PartyList[0].stats[kStatHp].current = 1;
    gSceneManager.current = kSceneBattle;
    Press(VK_F1 + 5);
    TheMainWindow.testPlayKeys.restoreBattleUnit = nullptr;
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(PartyList[0].stats[kStatHp].current, 1);
}

TEST_F(TestPlayKeysTest, TheKeysDoNothingOutsideTestPlayOnTheTitleOrBeyondF8)
{
    // F3 serves as the probe because every accepted press would raise the money. Each step below
    // blocks the key for one reason only.
    const int32_t money = CurrentProgress.money;
    TestPlayMode = false;
    Press(VK_F1 + 2);
    EXPECT_EQ(CurrentProgress.money, money);

    TestPlayMode = true;
    gSceneManager.current = kSceneTitle;
    Press(VK_F1 + 2);
    EXPECT_EQ(CurrentProgress.money, money);

    // Test play is on and the scene accepts keys again, so only the key's own code can rule F9
    // out.
    gSceneManager.current = kSceneIntermission;
    Press(kF8 + 1); // F9
    EXPECT_EQ(CurrentProgress.money, money);
    EXPECT_FALSE(TestPlayKeys::IsTestPlayKey(kF8 + 1));
    EXPECT_FALSE(TestPlayKeys::IsTestPlayKey(platform::VK_ESCAPE));
}

} // namespace
