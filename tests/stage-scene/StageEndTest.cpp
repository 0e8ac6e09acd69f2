// The two ends of a stage: the stage clear with its reward, banner and the return to the world map,
// and the game over that closes the program; the rules of the reward and the counters.
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"
#include "game/FrameTiming.h"
#include "game/SceneManager.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"

#include <climits>

namespace stage_test {
namespace {

struct RewardCase {
    int32_t money;
    int32_t percent;
    int32_t replay;
    int32_t reward;
};

TEST(StageRules, ClearRewardScalesAReplayRoundingHalfAwayFromZero)
{
    const RewardCase cases[] = {
        {15, 50, 0, 15},   {15, 50, 1, 8},   {-15, 50, 1, -8}, {14, 50, 1, 7},   {100, 0, 1, 0},
        {1, 49, 1, 0},     {1, 50, 1, 1},    {-1, 50, 1, -1},  {0, 50, 1, 0},
        {INT_MAX, 200, 1, INT_MAX},          {INT_MIN, 200, 1, INT_MIN},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.money << " at " << c.percent << "% replay " << c.replay);
        EXPECT_EQ(StageScene::ClearReward(c.money, c.percent, c.replay), c.reward);
    }
}

TEST(StageRules, TheEndCountersFallFrom240InTwoSecondsAtTheCommonRates)
{
    for (const int rate : {30, 60, 120}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(240 / StageScene::EndCounterStep(rate), 2 * rate);
    }
    // Rates that do not divide 120 take the truncated step; a rate below 1 never divides by zero;
    // above 120 the counters still fall, one a frame, so the banner animation ends by itself.
    EXPECT_EQ(StageScene::EndCounterStep(50), 2);
    EXPECT_EQ(StageScene::EndCounterStep(144), 1);
    EXPECT_EQ(StageScene::EndCounterStep(600), 1);
    EXPECT_EQ(StageScene::EndCounterStep(0), 120);
    EXPECT_EQ(StageScene::EndCounterStep(-5), 120);
    EXPECT_EQ(StageScene::EnemyStepWait(60), 12);
    EXPECT_EQ(StageScene::EnemyStepWait(30), 6);
    EXPECT_EQ(StageScene::EnemyStepWait(1), 1);
}

TEST(StageRules, MenuIdsAreTheEnabledEntriesOrTheFirstWhenNoneIs)
{
    Vector<IntEntry> entries(4, IntEntry(1));
    int32_t ids[4] = {};
    EXPECT_EQ(StageScene::BuildMenuIds(entries, ids, 4), 4);
    entries[0].value = 0;
    entries[2].value = 0;
    EXPECT_EQ(StageScene::BuildMenuIds(entries, ids, 4), 2);
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(ids[1], 3);
    for (IntEntry& entry : entries)
        entry.value = 0;
    EXPECT_EQ(StageScene::BuildMenuIds(entries, ids, 4), 1);
    EXPECT_EQ(ids[0], 0);
    // A longer list than the menu has entries is cut to the menu.
    Vector<IntEntry> longer(9, IntEntry(1));
    EXPECT_EQ(StageScene::BuildMenuIds(longer, ids, 4), 4);
}

class StageEndTest : public StageSceneTest {
protected:
    // The stage in its first player turn, then the clear as the test-play key asks for it.
    void StartAndClear()
    {
        MakeScene();
        ASSERT_TRUE(RunUntilState(kStageDeployMenu));
        DeployHeroAndStart();
        TakeSounds();
        scene->state = kStageClear;
        scene->subState = 0;
    }
    int FramesOfAnimation()
    {
        int frames = 0;
        while (scene->subState != 2 && frames < 1000) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(StageEndTest, TheClearPaysTheRewardShowsTheBannerAndReturnsToTheWorldMap)
{
    WorldMapStage entry;
    entry.clearEnding = kClearNothing;
    CurrentProgress.currentStageLink = &entry;
    StartAndClear();
    Step();
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeClear}));
    EXPECT_EQ(CurrentProgress.money, 500 + kClearMoney);
    EXPECT_EQ(scene->shownReward, kClearMoney);
    // 240 at 2 a frame: 120 frames at 60 frames a second, the first of them above.
    EXPECT_EQ(FramesOfAnimation(), 120);
    Press(kDecide);
    EXPECT_EQ(CurrentProgress.flags[kClearFlag], 1);
    EXPECT_EQ(scene->state, kStageExit);
    EXPECT_EQ(gSceneManager.next, kSceneWorldMap);
    ASSERT_TRUE(RunUntilState(-1));
    EXPECT_EQ(gSceneManager.current, kSceneWorldMap);
    EXPECT_FALSE(platform::CloseWasRequested());
}

TEST_F(StageEndTest, DecideSkipsTheAnimationAndASecondPressLeaves)
{
    StartAndClear();
    Step();
    Step();
    Press(kDecide);
    EXPECT_EQ(scene->subState, 2);
    EXPECT_EQ(scene->state, kStageClear);
    Press(kDecide);
    EXPECT_EQ(scene->state, kStageExit);
}

TEST_F(StageEndTest, AReplayPaysTheReplayPercentage)
{
    CurrentProgress.flags[kClearFlag] = 1;
    StartAndClear();
    ASSERT_EQ(scene->replayFlag, 1);
    Step();
    EXPECT_EQ(CurrentProgress.money, 500 + kClearMoney * kReplayPercent / 100);
}

TEST_F(StageEndTest, ANegativeRewardTakesMoneyButNeverBelowZero)
{
    CurrentStage.clearMoney = -1000;
    StartAndClear();
    Step();
    EXPECT_EQ(CurrentProgress.money, 0);
    EXPECT_EQ(scene->shownReward, -1000);
}

TEST_F(StageEndTest, TheGameEndingClearClosesTheProgramAndTheNextLapBegins)
{
    WorldMapStage entry;
    entry.clearEnding = kClearGameEnd;
    CurrentProgress.currentStageLink = &entry;
    StartAndClear();
    Step();
    Press(kDecide);
    Press(kDecide);
    EXPECT_TRUE(platform::CloseWasRequested());

    platform::ResetCloseRequestForTesting();
    entry.clearEnding = kClearNextLap;
    const int32_t lap = CurrentProgress.lap;
    scene->state = kStageClear;
    scene->subState = 0;
    Step();
    Press(kDecide);
    Press(kDecide);
    EXPECT_EQ(CurrentProgress.lap, lap + 1);
    EXPECT_FALSE(platform::CloseWasRequested());
}

TEST_F(StageEndTest, TheGameOverWavesItsBannerAndClosesOnDecide)
{
    for (const int rate : {30, 60, 120}) {
        SCOPED_TRACE(rate);
        gSceneManager.SetTiming(ComputeFrameTiming(rate));
        StartAndClear();
        scene->state = kStageGameOver;
        Step();
        // 200 at 120 / rate a frame.
        EXPECT_EQ(FramesOfAnimation(), (200 + 120 / rate - 1) / (120 / rate));
        EXPECT_FALSE(platform::CloseWasRequested());
        Press(kDecide);
        EXPECT_TRUE(platform::CloseWasRequested());
        platform::ResetCloseRequestForTesting();
    }
}

} // namespace
} // namespace stage_test
