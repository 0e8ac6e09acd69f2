// The battle's view of the stage: found through the scene manager's stage slot, both as the real
// stage and as the fake the battle's tests use.
#include "data/GameProgress.h"
#include "game/SceneManager.h"
#include "game/stage/StageScene.h"
#include "tests/support/FakeBattleHost.h"

#include <gtest/gtest.h>

namespace {

class BattleHostTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        gSceneManager.DeleteScenes();
        gSceneManager.keep = 0;
    }
};

TEST_F(BattleHostTest, TheFakeSitsInTheStageSlotAndRecordsRemovals)
{
    test_support::FakeBattleHost* fake = test_support::InstallFakeBattleHost();
    ASSERT_NE(fake, nullptr);
    ASSERT_EQ(FindBattleHost(), fake);
    Unit unit;
    fake->request = {&unit, nullptr, 3};
    FindBattleHost()->RemoveUnitFromGrid(&unit);
    EXPECT_EQ(FindBattleHost()->Request().land, 3);
    EXPECT_EQ(fake->removed, std::vector<Unit*>{&unit});
}

TEST_F(BattleHostTest, NoStageNoHost)
{
    EXPECT_EQ(FindBattleHost(), nullptr);
}

// The replay flag is the progress flag at the stage's clear-flag index; index 0 always counts as
// a replay.
TEST_F(BattleHostTest, AFreshStageReadsItsReplayFlagAndStartsInThePlayersFirstTurn)
{
    struct Case {
        int32_t clearIndex;
        int32_t flagValue;
        int expected;
    };
    const Case cases[] = {{0, 0, 1}, {5, 0, 0}, {5, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "clear index " << c.clearIndex << " flag " << c.flagValue);
        CurrentProgress.flags.assign(16, 0);
        CurrentProgress.flags[5] = c.flagValue;
        CurrentProgress.clearFlagIndex = c.clearIndex;
        StageScene stage;
        EXPECT_EQ(stage.ReplayFlag(), c.expected);
        EXPECT_EQ(stage.turn, 1);
        EXPECT_TRUE(stage.IsPlayerPhase());
        EXPECT_EQ(stage.state, -1);
        ASSERT_EQ(stage.enemyGroupFlags.size(), 101u);
        EXPECT_EQ(stage.enemyGroupFlags[0], 1);
        EXPECT_EQ(stage.enemyGroupFlags[1], 0);
    }
    CurrentProgress.clearFlagIndex = 0;
}

} // namespace
