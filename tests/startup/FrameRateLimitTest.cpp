// The frame rates the player runs at and the timing they give.
#include "game/FrameTiming.h"
#include "shell/StartupSettings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Feeds stored frame rates, including the extremes of int, through LimitFrameRate and
// ComputeFrameTiming and checks the rate and timing.
struct LimitCase {
    int stored;
    int runs;
    int fadeSpeed;
};

TEST(FrameRateLimit, RatesBelowOneRunAtSixtyAndAboveSixHundredAtSixHundred)
{
    // The fade speeds fit 600 / rate in whole numbers: 30 gives 20 and 599 gives 1. An unlimited
    // 601 would give 0, so the upper limit matters.
    const LimitCase cases[] = {
        {INT_MIN, 60, 10}, {-1, 60, 10}, {0, 60, 10}, {1, 1, 600}, {30, 30, 20}, {599, 599, 1},
        {600, 600, 1},     {601, 600, 1}, {INT_MAX, 600, 1},
    };
    for (const LimitCase& test : cases) {
        SCOPED_TRACE(test.stored);
        EXPECT_EQ(LimitFrameRate(test.stored), test.runs);
        const FrameTiming timing = ComputeFrameTiming(test.stored);
        EXPECT_EQ(timing.frameRate, test.runs);
        EXPECT_EQ(timing.fadeSpeed, test.fadeSpeed);
        EXPECT_GE(timing.fadeSpeed, 1) << "every fade ends";
        EXPECT_GE(timing.keyRepeatInterval, 1);
    }
}

} // namespace
