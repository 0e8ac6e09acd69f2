// The battle's built-in animations at the frame rates start-up scales them to: a pose or an effect
// lasts as long in seconds at every rate, the standing pose never leaves frame 0, and the acting
// pose goes back to standing.
#include "game/battle/BattleSequences.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> Play(AnimFrame** sequences, int sequence, int frames)
{
    AnimPattern pattern;
    pattern.sequences = sequences;
    AnimPattern::Set(&pattern, sequence);
    std::vector<int> values;
    for (int i = 0; i < frames; ++i)
        values.push_back(AnimPattern::Next(&pattern));
    return values;
}

// The frames a value is shown for, in order, from a played run.
std::vector<std::pair<int, int>> Runs(const std::vector<int>& values)
{
    std::vector<std::pair<int, int>> runs;
    for (int value : values) {
        if (runs.empty() || runs.back().first != value)
            runs.emplace_back(value, 0);
        ++runs.back().second;
    }
    return runs;
}

class BattleSequencesTest : public ::testing::Test {
protected:
    void TearDown() override { ScaleBattleSequences(1.0); }
};

TEST_F(BattleSequencesTest, TheActingPoseAndTheEffectLastAsLongAtEveryFrameRate)
{
    struct Case {
        double frameScale; // frame rate / 60
        int actingFrames;  // each of the acting pose's three frames
        int effectFirst, effectSecond;
    };
    const Case cases[] = {{1.0, 6, 11, 18}, {0.5, 3, 5, 9}, {2.0, 12, 22, 36}, {10.0, 60, 110, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameScale);
        ScaleBattleSequences(c.frameScale);
        // Next advances before it answers, so the first step shows one frame less.
        const auto acting = Runs(Play(BattleUnitSequences, 1, 3 * c.actingFrames + 100));
        ASSERT_EQ(acting.size(), 4u);
        EXPECT_EQ(acting[0], std::make_pair(0, c.actingFrames - 1));
        EXPECT_EQ(acting[1], std::make_pair(1, c.actingFrames));
        EXPECT_EQ(acting[2], std::make_pair(2, c.actingFrames));
        EXPECT_EQ(acting[3], std::make_pair(0, 101)) << "back to the standing pose, and it stays";

        const auto effect = Runs(Play(ActionEffectSequences, 0, c.effectFirst + c.effectSecond + 5));
        ASSERT_EQ(effect.size(), 3u);
        EXPECT_EQ(effect[0], std::make_pair(0, c.effectFirst - 1));
        EXPECT_EQ(effect[1], std::make_pair(1, c.effectSecond));
        EXPECT_EQ(effect[2], std::make_pair(kActionEffectEnd, 6)) << "and it stays there";
    }
}

TEST_F(BattleSequencesTest, TheStandingHoldStaysAHoldAndScalingStartsFromTheSixtyFrameCounts)
{
    ScaleBattleSequences(2.0);
    EXPECT_EQ(BattleUnitSequences[0][0].duration, 2147483647);
    EXPECT_EQ(BattleUnitSequences[1][3].value, kAnimSwitch);
    EXPECT_EQ(BattleUnitSequences[1][3].duration, 0) << "the switch still goes to the standing pose";
    ScaleBattleSequences(0.5);
    EXPECT_EQ(BattleUnitSequences[0][0].duration, 2147483647);
    EXPECT_EQ(BattleUnitSequences[1][0].duration, 3);
    EXPECT_EQ(ActionEffectSequences[0][1].duration, 9);
}

} // namespace
