/*
 * Checks the generator against a fixed sequence, its range, and that a seed alone decides what
 * follows, both for an object and for the process-wide functions.
 */
#include "platform/CRandom.h"

#include <gtest/gtest.h>

TEST(CRandom, FirstOutputsForSeedOneAreThoseOfTheOriginalLibrary)
{
    platform::CRandom random(1);
    for (int expected : {41, 18467, 6334, 26500, 19169})
        EXPECT_EQ(random.Next(), expected);
}

TEST(CRandom, StaysWithinRandMaxAndRepeatsAfterReseeding)
{
    platform::CRandom random(12345);
    int first[100];
    for (int& value : first) {
        value = random.Next();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, platform::kRandMax);
    }
    // Reseeding must drop all progress: the 100 values drawn before come again from the first.
    random.Seed(12345);
    for (int value : first)
        EXPECT_EQ(random.Next(), value);
}

TEST(CRandom, ProcessGeneratorFollowsItsSeed)
{
    platform::SeedRandom(1);
    EXPECT_EQ(platform::Random(), 41);
    EXPECT_EQ(platform::Random(), 18467);
}
