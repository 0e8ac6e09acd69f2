/*
 * Checks how an AnimPattern steps through sequences of values with durations, in which certain
 * values are control codes that loop, hold or switch. Next counts a tick before it returns a
 * value, so the first step of a fresh pattern is seen one time fewer than its duration. The
 * pattern keeps its position between calls and points into the arrays of each test, which must
 * outlive it.
 */
#include "media/graphics/AnimPattern.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> NextValues(AnimPattern& ap, int calls)
{
    std::vector<int> values;
    for (int i = 0; i < calls; ++i) {
        values.push_back(AnimPattern::Next(&ap));
    }
    return values;
}

std::vector<int> Repeat(std::initializer_list<std::pair<int, int>> runs)
{
    std::vector<int> values;
    for (const auto& [value, count] : runs) {
        values.insert(values.end(), count, value);
    }
    return values;
}

TEST(AnimPatternTest, StepsLastTheirDurationAndSwitchStartsTheNamedSequence)
{
    AnimFrame first[] = {{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {kAnimSwitch, 1, 0}};
    AnimFrame second[] = {{7, 2, 0}, {8, 2, 0}, {kAnimLoop, 0, 0}};
    AnimFrame* sequences[] = {first, second};
    AnimPattern ap;
    ap.sequences = sequences;
    AnimPattern::Set(&ap, 0);
    EXPECT_EQ(AnimPattern::Get(&ap), 0);
    // Call 18 reaches the switch and already returns the 7 of the new sequence: 5 + 6 + 6 + 1
    // calls.
    EXPECT_EQ(NextValues(ap, 18), Repeat({{0, 5}, {1, 6}, {2, 6}, {7, 1}}));
    EXPECT_EQ(ap.sequence, 1);
    // One of the two 7s was returned by the calls above, so one more comes before 8; after the
    // loop 7 gets its full two.
    EXPECT_EQ(NextValues(ap, 6), Repeat({{7, 1}, {8, 2}, {7, 2}, {8, 1}}));
}

TEST(AnimPatternTest, SwitchToSequenceZeroReturnsItsFirstValue)
{
    AnimFrame steps[] = {{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {kAnimSwitch, 0, 0}};
    AnimFrame* sequences[] = {steps};
    AnimPattern ap;
    ap.sequences = sequences;
    EXPECT_EQ(NextValues(ap, 18), Repeat({{0, 5}, {1, 6}, {2, 6}, {0, 1}}));
    EXPECT_EQ(ap.frame, 0);
    EXPECT_EQ(ap.tick, 0);
}

TEST(AnimPatternTest, HoldRepeatsTheStepBeforeForEver)
{
    AnimFrame steps[] = {{4, 1, 0}, {5, 3, 0}, {kAnimHold, 0, 0}};
    AnimFrame* sequences[] = {steps};
    AnimPattern ap;
    ap.sequences = sequences;
    // Step 0 lasts one tick, so the first Next already leaves it and 4 is never returned.
    EXPECT_EQ(NextValues(ap, 10), Repeat({{5, 10}}));
    EXPECT_EQ(ap.frame, 1);
}

TEST(AnimPatternTest, ControlStepAtStepZeroIsReturnedUntilTheNextAdvance)
{
    AnimFrame steps[] = {{kAnimLoop, 2, 0}, {9, 5, 0}};
    AnimFrame* sequences[] = {steps};
    AnimPattern ap;
    ap.sequences = sequences;
    EXPECT_EQ(AnimPattern::Get(&ap), kAnimLoop);
    // With a duration of 2 the first Next still returns the code itself, and the second moves on
    // to 9.
    EXPECT_EQ(NextValues(ap, 2), (std::vector<int>{kAnimLoop, 9}));
}

TEST(AnimPatternTest, OrdinaryNegativeValuesAreNotControlCodes)
{
    AnimFrame steps[] = {{-7, 1, 0}, {-4, 1, 0}, {kAnimLoop, 0, 0}};
    AnimFrame* sequences[] = {steps};
    AnimPattern ap;
    ap.sequences = sequences;
    EXPECT_EQ(NextValues(ap, 3), (std::vector<int>{-4, -7, -4}));
}

} // namespace
