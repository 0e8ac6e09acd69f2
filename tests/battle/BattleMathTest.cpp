// The number rules of an action: rounding, the percent roll's single draw, damage and healing
// with the coefficients, resistance, the random spread, hit and critical chances.
#include "game/battle/BattleMath.h"

#include "data/UnitRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A generator that hands out the given draws and counts how many were taken.
struct ScriptedDraws {
    explicit ScriptedDraws(std::vector<int> values)
        : draws(std::move(values)), taken(0), scope([this] { return draws.at(taken++); })
    {
    }
    std::vector<int> draws;
    std::size_t taken = 0;
    ScopedUnitRandomSource scope;
};

TEST(BattleMath, PercentRoundRoundsHalfAwayFromZeroWithoutOverflow)
{
    struct Case {
        int value, percent, expected;
    };
    const Case cases[] = {
        {27, 50, 14},   {-55, 50, -28}, {40, 99, 40},     {40, 110, 44},  {20, 90, 18},
        {24, 50, 12},   {-27, 50, -14}, {1, 49, 0},       {-1, 49, 0},    {0, 100, 0},
        // A product beyond 32 bits keeps its sign and magnitude.
        {2000000000, 200, INT_MAX},     {50000, 50000, 25000000}, {-2000000000, 200, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " x " << c.percent << "%");
        EXPECT_EQ(PercentRound(c.value, c.percent), c.expected);
    }
}

TEST(BattleMath, RandPercentTakesOneDrawEvenWhenTheOutcomeIsCertain)
{
    struct Case {
        int percent, draw;
        bool expected;
    };
    const Case cases[] = {
        {100, 99, true}, {150, 99, true}, {0, 0, false}, {-10, 0, false},
        {15, 14, true},  {15, 15, false}, {4, 3, true},  {140, 123, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% with draw " << c.draw);
        ScriptedDraws draws({c.draw});
        EXPECT_EQ(RandPercent(c.percent), c.expected);
        EXPECT_EQ(draws.taken, 1u);
    }
}

TEST(BattleMath, DamageAndHealAmountsFollowTheCoefficients)
{
    BattleParams params;
    EXPECT_EQ(DamageAmount(50, 30, 0, 0, params), 20);
    EXPECT_EQ(DamageAmount(50, 60, 0, 0, params), 0);
    EXPECT_EQ(DamageAmount(50, 30, 0, -15, params), 35);
    EXPECT_EQ(DamageAmount(40, 25, 10, 0, params), 25);
    EXPECT_EQ(DamageAmount(50, 60, 0, 5, params), -5); // the floor of 0 comes before the HP value
    EXPECT_EQ(HealAmount(40, 15, 0, params), 55);
    EXPECT_EQ(HealAmount(10, -30, 7, params), 7); // a negative power gives only the HP value
    params.attackCoefficient = 1.5;
    params.defenceCoefficient = 0.5;
    EXPECT_EQ(DamageAmount(33, 11, 0, 0, params), 44); // 49.5 - 5.5
    EXPECT_EQ(DamageAmount(33, 12, 0, 0, params), 43); // 49.5 - 6 truncates
    EXPECT_EQ(HealAmount(33, 0, 0, params), 49);
    // Values that would wrap a 32-bit sum stay at the end of the range.
    EXPECT_EQ(DamageAmount(0, 0, 0, INT_MIN, params), INT_MAX);
}

TEST(BattleMath, ClassResistanceTruncatesTowardZero)
{
    const Vector<int32_t> resistance{100, 150, 0, 50};
    EXPECT_EQ(ApplyClassResistance(20, 1, resistance), 30);
    EXPECT_EQ(ApplyClassResistance(15, 1, resistance), 22);
    EXPECT_EQ(ApplyClassResistance(-55, 1, resistance), -82);
    EXPECT_EQ(ApplyClassResistance(-55, 3, resistance), -27);
    EXPECT_EQ(ApplyClassResistance(40, 2, resistance), 0);
    EXPECT_EQ(ApplyClassResistance(40, 0, Vector<int32_t>{}), 40); // no attribute reads no list
}

TEST(BattleMath, RandomizeDamageDrawsOnePercentFromTheRange)
{
    BattleParams params;
    struct Case {
        int amount, min, max, draw, expected;
    };
    const Case cases[] = {
        {20, 90, 110, 20, 22},  // 20 % 21 + 90 = 110
        {40, 90, 110, 0, 36},   // 90
        {1200, 90, 110, 7, 1164},
        {20, 110, 90, 12345, 22}, // a reversed range is its minimum
        {20, 100, 100, 31, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " in " << c.min << ".." << c.max);
        params.damageRandomMin = c.min;
        params.damageRandomMax = c.max;
        ScriptedDraws draws({c.draw});
        EXPECT_EQ(RandomizeDamage(c.amount, params), c.expected);
        EXPECT_EQ(draws.taken, 1u);
    }
}

TEST(BattleMath, HitAndCriticalChances)
{
    BattleParams params;
    EXPECT_EQ(HitChance(20, 10, 90, params), 140);
    EXPECT_EQ(HitChance(12, 15, 90, params), 75);
    EXPECT_EQ(HitChance(10, 30, 90, params), -10);
    EXPECT_EQ(CriticalChance(20, 15, 10, params), 15);
    EXPECT_EQ(CriticalChance(90, 0, 0, params), 0); // no base, no critical
    EXPECT_EQ(CriticalChance(0, 30, 10, params), -20);
    params.hitCoefficient = 2.5;
    EXPECT_EQ(HitChance(11, 10, 0, params), 2);
    EXPECT_EQ(HitChance(10, 11, 0, params), -2); // truncated toward zero
}

TEST(BattleMath, AdjustersClampAndApplyGuardResistanceAndHealPercent)
{
    const BattleParams params;
    const Vector<int32_t> resistance{100, 150};
    EXPECT_EQ(AdjustDamage(10, 15, 0, resistance), 0);
    EXPECT_EQ(AdjustDamage(20, 0, 1, resistance), 30);
    EXPECT_EQ(AdjustDamage(900, 0, 1, resistance), 999);
    EXPECT_EQ(AdjustDamage(-50, 0, 0, resistance), 0);
    EXPECT_EQ(AdjustHeal(-55, 0, resistance, params), -28);
    EXPECT_EQ(AdjustHeal(-60, 0, resistance, params), -30);
    EXPECT_EQ(AdjustHeal(40, 0, resistance, params), 0);
    EXPECT_EQ(AdjustHeal(-5000, 0, resistance, params), -999);
    EXPECT_EQ(AdjustStatChange(-800, 1, resistance), -999);
    EXPECT_EQ(AdjustStatChange(7, 1, resistance), 10);
}

} // namespace
