/*
 * Pins down how units grow: gains per level, random bonuses, learned skills, experience and the
 * effect of equipment. Growth is counted in hundredths: a gain is added to the stat's fraction,
 * whole hundreds move into the base, and the rest is carried to the next level. A DrawScript
 * replaces the random numbers with given ones, or with 0, 1, 2 and so on, and counts them, so the
 * tests fix the order and number of draws as well as the results. It has to exist before the unit
 * is generated; without one the draws come from the process generator.
 */
#include "tests/support/UnitFixture.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"
#include "platform/CRandom.h"

#include <gtest/gtest.h>

namespace unit_test {
namespace {

class GrowthTest : public UnitTest {};

// The scripted sequence 0, 1, 2, ... through a unit with every random flag: name, fractions,
// bonus total, 27 stat draws, 99 level draws, aptitude points and skill learning, fractions again.
TEST_F(GrowthTest, ScriptedDrawsGiveTheWorkedExample)
{
    GameSystem.scoutEnabled = 0;
    // Equal bounds fix the total at 9 points whatever is drawn. That makes 900 / 27 = 33
    // hundredths a hit, and the draws 18, 27 and 36 hit HP, which gives the 99 level draws.
    GameSystem.bonusPointsMin = GameSystem.bonusPointsMax = 9;
    GameSystem.bonusPointsCapped = 1;
    GameSystem.aptitudePointsMin = 1;
    GameSystem.aptitudePointsMax = 2;
    GameSystem.skillKinds.resize(2);
    ClassRecord& warrior = AddClass(3, {10, 5, 3, 3, 3, 3, 3, 3, 3}, {20, 0, 0, 0, 0, 0, 0, 0, 0});
    warrior.aptitude = {1, 0};
    SkillRecord& slash = AddSkill(0);
    slash.learnChance = 50;
    slash.learnChancePerAptitude = 10;
    slash.learnLevelMin = 2;
    slash.learnLevelMax = 3;
    SkillRecord& spark = AddSkill(1);
    spark.learnChance = 100;
    spark.learnLevelMin = spark.learnLevelMax = 2;
    folder_.WriteFile("data/RandomName.txt", "Name0\nName1\nName2\n");

    FriendUnit unit;
    unit.classId = 1;
    unit.level = 3;
    DrawScript draws;
    unit.Regenerate();

    // Name, fractions, total, stat draws and level draws make 1 + 9 + 1 + 27 + 99 = 137. Aptitude
    // and skills add 7 and the second fractions 9. One draw more or less anywhere would shift the
    // values that follow it.
    EXPECT_EQ(draws.Count(), 153);
    EXPECT_EQ(unit.name, "Name0");
    EXPECT_EQ(unit.level, 3);
    EXPECT_EQ(unit.ex, 0);
    // The rise of 10 points over two levels is 500 hundredths a level. The level draws are the
    // numbers 38 to 136: the 50 even ones add to level 2, the 49 odd ones to level 3.
    EXPECT_EQ(unit.gain[kStatHp], (Vector<int32_t>{0, 550, 549}));
    // The second round of fractions gives HP 53. Then 53 + 550 + 549 = 1152 hundredths lift the
    // base from 10 to 21 and leave the 52 expected below.
    EXPECT_EQ(unit.stats[kStatHp].base, 21);
    EXPECT_EQ(unit.stats[kStatHp].current, 21);
    EXPECT_EQ(unit.stats[kStatSp].base, 5);
    for (int s = kStatAttack; s < kStatCount; ++s)
        EXPECT_EQ(unit.stats[s].current, 3) << s;
    // Spark can be learned only at level 2 and slash gets level 3 here, so the skill with the
    // higher id takes the first slot. The slot with id 0 is an empty one.
    ASSERT_EQ(unit.skillSlots.size(), 3u);
    EXPECT_EQ(unit.skillSlots[0].skillId, 2);
    EXPECT_EQ(unit.skillSlots[1].skillId, 1);
    EXPECT_EQ(unit.skillSlots[2].skillId, 0);
    EXPECT_TRUE(unit.learnableSkills.empty());
    // The stats after HP have no gains, so their fractions are the plain results of consecutive
    // draws and rise by one.
    const int32_t expectedFractions[9] = {52, 54, 55, 56, 57, 58, 59, 60, 61};
    for (int s = 0; s < kStatCount; ++s)
        EXPECT_EQ(unit.fraction[s], expectedFractions[s]) << s;
}

TEST_F(GrowthTest, WithoutRandomFlagsNothingIsDrawn)
{
    AddClass(5, {10, 5, 3, 3, 3, 3, 3, 3, 3}, {30, 9, 0, 0, 0, 0, 0, 0, 0});
    // The file is there so that the empty name is due to the flag that is off and not to a missing
    // list.
    folder_.WriteFile("data/RandomName.txt", "Name0\n");
    FriendUnit unit = FixedFriend(1, 4);
    DrawScript draws;
    unit.Regenerate();
    EXPECT_EQ(draws.Count(), 0);
    EXPECT_EQ(unit.stats[kStatHp].base, 25); // 10 + 3 x 500 hundredths
    EXPECT_EQ(unit.name, "");
}

// T x 100 first, then the weight, then 1/27: with T 9 and weight 0.3 each hit adds 10 (the other
// order gives 9).
TEST_F(GrowthTest, BonusPerDrawIsFormedLeftToRight)
{
    GameSystem.bonusPointsMin = GameSystem.bonusPointsMax = 9;
    GameSystem.bonusWeight[kStatHp] = 0.3;
    // A maximum level of 2 leaves one gain to raise, so the level draws can add only to index 1.
    AddClass(2, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {20, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.randomGrowth = 1;
    // 9 fractions, the total, 27 stat draws of which one hits HP, then 10 level draws.
    std::vector<int> script(9, 0);
    script.push_back(0);
    script.push_back(0);               // HP
    script.insert(script.end(), 26, 1); // SP: not end-given
    script.insert(script.end(), 10, 0);
    script.insert(script.end(), 9, 0); // fractions of SetLevel
    DrawScript draws(script);
    unit.Regenerate();
    // A level draw adds one hundredth, so a hit worth 9 would also show here as one draw too few.
    EXPECT_EQ(draws.Count(), static_cast<int>(script.size()));
    EXPECT_EQ(unit.gain[kStatHp][1], 1000 + 10);
}

TEST_F(GrowthTest, AnEmptyDrawRangeStillTakesItsDrawAndGivesTheMinimum)
{
    GameSystem.bonusPointsMin = 5;
    GameSystem.bonusPointsMax = 3; // range -1
    AddClass(1, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.randomGrowth = 1;
    DrawScript draws;
    // Called directly, GenerateFromClass draws the fractions once. The second round belongs to
    // setting the level, which Regenerate does afterwards.
    unit.GenerateFromClass(1, 0);
    EXPECT_EQ(draws.Count(), 9 + 1 + 27); // fractions, total, stat draws; max level 1 has no gains
}

// rand() % (high - low + 1) + low: only a range of 0 has no remainder; a negative one gives the
// remainder of the C library's truncating division.
TEST(UnitRandRange, TakesTheRemainderOfTheRange)
{
    struct Case {
        int low, high, draw, expected;
    };
    // With 6 and 3 the range is -2: a draw of 7 leaves 1 and gives 7, above both bounds. With 10
    // and 0 the range is -9, and 32767 leaves 7, which gives 17. In the last case low plus
    // remainder would pass the 32-bit range, so the result stops at 2147483647.
    const Case cases[] = {
        {0, 2, 7, 1}, {5, 4, 7, 5}, {5, 3, 7, 5}, {6, 3, 7, 7}, {6, 3, 6, 6}, {10, 0, 32767, 17},
        {2147483647 - 5, 0, 32767, 2147483647},
    };
    for (const Case& c : cases) {
        DrawScript draws({c.draw});
        EXPECT_EQ(UnitRandRange(c.low, c.high), c.expected) << c.low << ".." << c.high << " draw " << c.draw;
        // A draw is used up even when the range is 0, so the numbers that follow in a sequence
        // keep their places.
        EXPECT_EQ(draws.Count(), 1);
    }
}

TEST_F(GrowthTest, ScoutPointsCountOnlyWhenScoutingIsOn)
{
    GameSystem.bonusPointsPerScout = 1.0;
    GameSystem.bonusPointsCapped = 0;
    AddClass(2, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {20, 0, 0, 0, 0, 0, 0, 0, 0});
    for (const int scoutEnabled : {0, 1}) {
        GameSystem.scoutEnabled = scoutEnabled;
        FriendUnit unit = FixedFriend(1, 1);
        unit.randomGrowth = 1;
        DrawScript draws;
        unit.GenerateFromClass(1, 500);
        // Every stat draw hits HP (draw % 9 == 0 only for draws 18, 27, 36 of the counting script).
        const int bonusDraws = scoutEnabled != 0 ? 3 * (500 * 100 / 27) : 0;
        // At 1.0 per scout point, 500 of them are 50000 hundredths. A hit is worth 50000 / 27 =
        // 1851, and three hits take 5553 level draws.
        EXPECT_EQ(draws.Count(), 9 + 1 + 27 + bonusDraws) << scoutEnabled;
    }
}

// One growth curve for HP: start and end value, maximum level, then the base and fraction expected
// at level 2 and upwards, and the gain per level in hundredths.
struct LevelCase {
    int32_t start;
    int32_t end;
    int32_t maxLevel;
    std::vector<int32_t> basesFromLevel2;
    std::vector<int32_t> fractionsFromLevel2;
    int32_t gain;
};

class LevelTable : public GrowthTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTable, GrowsByTheGainWithCarriedHundredths)
{
    const LevelCase c = GetParam();
    AddClass(c.maxLevel, {c.start, 1, 1, 1, 1, 1, 1, 1, 1}, {c.end, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    ASSERT_GE(unit.gain[kStatHp].size(), 2u);
    EXPECT_EQ(unit.gain[kStatHp][1], c.gain);
    for (std::size_t i = 0; i < c.basesFromLevel2.size(); ++i) {
        // A level costs 100, so each pass climbs exactly one level and the carried fraction can be
        // checked step by step.
        unit.ex = 100;
        unit.ApplyExperience();
        EXPECT_EQ(unit.level, static_cast<int32_t>(i + 2));
        EXPECT_EQ(unit.stats[kStatHp].base, c.basesFromLevel2[i]) << "level " << i + 2;
        EXPECT_EQ(unit.fraction[kStatHp], c.fractionsFromLevel2[i]) << "level " << i + 2;
    }
    EXPECT_EQ(unit.ex, 0);
}

// In the falling case 50 - 999 = -949 hundredths take 10 points off and leave 51. In the last case
// 50 + 333 = 383 gives 13 and leaves 83, then 83 + 333 = 416 gives 17 and leaves 16.
INSTANTIATE_TEST_SUITE_P(
    Gains, LevelTable,
    ::testing::Values(LevelCase{10, 40, 4, {20, 30, 40}, {50, 50, 50}, 1000},
                      // -999 per level: 30, 20, and the end value 10 at the top (fraction 53 kept).
                      LevelCase{40, 10, 4, {30, 20, 10}, {51, 52, 53}, -999},
                      // 333 per level: 13, 17, then the end value 20.
                      LevelCase{10, 20, 4, {13, 17, 20}, {83, 16, 49}, 333}));

TEST_F(GrowthTest, MaxLevelOneStaysAtLevelOne)
{
    // With a single level there is no step over which to spread the rise to 40, so the only gain
    // is the 0 of level 1. The requested level 5 is cut to 1.
    AddClass(1, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {40, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 5);
    unit.Regenerate();
    EXPECT_EQ(unit.level, 1);
    EXPECT_EQ(unit.ex, 0);
    EXPECT_EQ(unit.gain[kStatHp], (Vector<int32_t>{0}));
    // Experience is not saved up at the maximum level: the 500 are dropped to 0.
    unit.ex = 500;
    unit.ApplyExperience();
    EXPECT_EQ(unit.level, 1);
    EXPECT_EQ(unit.ex, 0);
}

TEST_F(GrowthTest, ExperienceTurnsIntoLevelsAndTheRestStays)
{
    AddClass(10, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {100, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 3);
    unit.Regenerate();
    // Two levels are paid for with 200. The gain is 9000 / 9 = 1000 hundredths, and level 5 lies
    // four gains above the start.
    unit.ex = 250;
    unit.ApplyExperience();
    EXPECT_EQ(unit.level, 5);
    EXPECT_EQ(unit.ex, 50);
    EXPECT_EQ(unit.stats[kStatHp].base, 50); // 10 + 4 x 1000 hundredths
}

TEST_F(GrowthTest, SetLevelZeroLeavesNegativeExperience)
{
    AddClass(10, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {100, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    // The result matches (0 - 1) x 100 = -100. A negative amount buys no level and is not reset to
    // 0, so the unit must first earn it back.
    unit.SetLevel(0);
    EXPECT_EQ(unit.level, 1);
    EXPECT_EQ(unit.ex, -100);
}

TEST_F(GrowthTest, AFractionSumOfMinusOneHundredLowersTheBaseByTwo)
{
    AddClass(3, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    // A negative sum takes off its whole hundreds and one point more, and 100 is added to the
    // remainder. For -100 that is two points down and a fraction of 100, so nothing is lost: 8
    // points and 100 hundredths are still 9. A fraction can therefore reach 100 and not just 99.
    unit.gain[kStatHp][1] = -150; // with the fraction 50: -100
    unit.ex = 100;
    unit.ApplyExperience();
    EXPECT_EQ(unit.stats[kStatHp].base, 8);
    EXPECT_EQ(unit.fraction[kStatHp], 100);
}

TEST_F(GrowthTest, HugeGainsClampTheBaseWithoutOverflow)
{
    AddClass(3, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    FriendUnit unit = FixedFriend(1, 1);
    unit.randomGrowth = 1; // keeps the bases at the top level
    DrawScript draws;
    unit.Regenerate();
    // Both sums leave the 32-bit range. Wrapped around, HP would get -2 and fall slightly, and SP
    // would get 0 and stay as it was, so the sums have to be formed in a wider type before the
    // base is clamped.
    unit.fraction[kStatHp] = INT32_MAX;
    unit.gain[kStatHp][1] = INT32_MAX;
    unit.fraction[kStatSp] = INT32_MIN;
    unit.gain[kStatSp][1] = INT32_MIN;
    unit.ex = 100;
    unit.ApplyExperience();
    EXPECT_EQ(unit.stats[kStatHp].base, 999);
    EXPECT_EQ(unit.stats[kStatSp].base, 0);
    EXPECT_GE(unit.fraction[kStatHp], 0);
    EXPECT_LE(unit.fraction[kStatSp], 100);
}

TEST_F(GrowthTest, LearnableSkillsAreLearnedAtTheirLevel)
{
    AddClass(5, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    AddSkill(0);
    AddSkill(0);
    FriendUnit unit = FixedFriend(1, 2);
    // An entry holds a skill id and the level at which it is learned. At level 2 only the first
    // two are due: skill 2 takes slot 0, and id 0 is removed without taking a slot.
    unit.learnableSkills = {LearnableSkill(2, 1), LearnableSkill(0, 1), LearnableSkill(1, 3), LearnableSkill(2, 4)};
    unit.Regenerate();
    ASSERT_EQ(unit.skillSlots.size(), 3u);
    EXPECT_EQ(unit.skillSlots[0].skillId, 2);
    EXPECT_EQ(unit.skillSlots[1].skillId, 0);
    ASSERT_EQ(unit.learnableSkills.size(), 2u); // the id-0 entry is gone
    unit.ex = 200;
    unit.ApplyExperience();
    EXPECT_EQ(unit.skillSlots[1].skillId, 1);
    EXPECT_TRUE(unit.learnableSkills.empty()); // skill 2 again: removed, not learned twice
    EXPECT_EQ(unit.CountSkills(), 2);
    EXPECT_EQ(unit.FindSkillSlot(1), 1);
    EXPECT_EQ(unit.FindSkillSlot(2), 0);
    // An unknown skill gives 0, which is also the index of the first slot, so the result alone
    // does not tell whether the skill is known.
    EXPECT_EQ(unit.FindSkillSlot(99), 0);
}

// One battle result for a unit with a base of 10 and 2 per level of difference: level 3 against 5
// gives 10 + 2 x 2 = 14 before the defeat factor and the class rate.
struct ExperienceCase {
    int32_t level;
    int32_t opponentLevel;
    int defeated;
    int expected;
};

class ExperienceTable : public GrowthTest, public ::testing::WithParamInterface<ExperienceCase> {};

TEST_P(ExperienceTable, GivesTheBattleExperience)
{
    const ExperienceCase c = GetParam();
    GameSystem.expBase = 10;
    GameSystem.expPerLevel = 2.0;
    GameSystem.expDefeatFactor = 1.5;
    AddClass(20, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}).expRate = 150;
    FriendUnit unit = FixedFriend(1, c.level);
    unit.Validate();
    EXPECT_EQ(unit.ExperienceGain(c.opponentLevel, c.defeated), c.expected);
}

// The third case is 10 + 2 x (3 - 10) = -4, which is raised to 0 so that a battle never costs
// experience. The last one is far beyond 32 bits and stops at INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Gains, ExperienceTable,
                         ::testing::Values(ExperienceCase{3, 5, 0, 21}, // 14 x 150 %
                                           ExperienceCase{3, 5, 1, 31}, // ftol(14 x 1.5) = 21, x 150 %
                                           ExperienceCase{10, 3, 0, 0}, // -4: none
                                           ExperienceCase{1, INT32_MAX, 1, INT32_MAX}));

// The items get the ids 1 for the blade, 2 for the ring and 3 for the spear. The class starts with
// HP 30, attack 20 and defence 3, and its maximum level of 1 keeps growth out of the results.
class EquipmentTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        AddClass(1, {30, 10, 20, 3, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
        ItemRecord& blade = AddItem(kItemWeapon);
        blade.valuesArePercent = 1;
        blade.statValue[kStatAttack] = 150;
        blade.statValue[kStatDefence] = -150;
        blade.statValue[kStatHp] = 500; // HP and SP are not changed by equipment
        blade.stackLimit = 2;
        blade.hit = 75;
        ItemRecord& ring = AddItem(kItemEquipment);
        ring.statValue[kStatSpeed] = 5;
        ItemRecord& spear = AddItem(kItemWeapon);
        spear.statValue[kStatAttack] = 2000;
    }
    TestStock stock_;
};

TEST_F(EquipmentTest, ItemsChangeTheCurrentValuesWithinTheRange)
{
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    EXPECT_EQ(unit.GetWeaponHit(), 90);
    stock_.items[1] = 1;
    // Equipping takes the item out of the stock, and an item that is replaced later goes back into
    // it.
    ASSERT_EQ(unit.Equip(0, ItemSlot(1, 1)), 1);
    EXPECT_EQ(stock_.items[1], 0);
    EXPECT_EQ(unit.stats[kStatAttack].current, 50); // 20 + 30
    EXPECT_EQ(unit.stats[kStatDefence].current, 0); // 3 + Nearest(-4.5) = -2, clamped
    EXPECT_EQ(unit.stats[kStatHp].current, 30);
    EXPECT_EQ(unit.GetWeaponHit(), 75);
    ASSERT_EQ(unit.Equip(1, ItemSlot(2, 1)), 1);
    EXPECT_EQ(unit.stats[kStatSpeed].current, 6);
    // The spear's 2000 is a plain amount and not a percentage, so 20 + 2000 runs into the upper
    // limit of 999.
    ASSERT_EQ(unit.Equip(0, ItemSlot(3, 1)), 1);
    EXPECT_EQ(unit.stats[kStatAttack].current, 999);
    EXPECT_EQ(stock_.items[1], 1); // the blade went back
}

TEST_F(EquipmentTest, AFullStockRefusesTheItemComingBack)
{
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    ASSERT_EQ(unit.Equip(0, ItemSlot(1, 1)), 1);
    // The blade would have to return to a stock that has no room for it. Both calls must refuse
    // before they change the slot, or the blade would be lost.
    stock_.items[1] = 2; // the blade's stack limit
    EXPECT_EQ(unit.Equip(0, ItemSlot(3, 1)), 0);
    EXPECT_EQ(unit.Unequip(0), 0);
    EXPECT_EQ(unit.equipment[0].itemId, 1);
    stock_.items[1] = 1;
    EXPECT_EQ(unit.Unequip(0), 1);
    EXPECT_EQ(stock_.items[1], 2);
    EXPECT_EQ(unit.equipment[0].itemId, 0);
    EXPECT_EQ(unit.stats[kStatAttack].current, 20);
    // Slot 2 is refused although two blades are in stock.
    EXPECT_EQ(unit.Equip(2, ItemSlot(1, 1)), 0);
}

TEST_F(EquipmentTest, PercentModifiersLeaveOwnStatsAlone)
{
    FriendUnit unit = FixedFriend(1, 1);
    unit.ownStart[kStatDefence] = 7;
    unit.Regenerate();
    // 100 leaves a stat as it is. Attack comes from the class and goes from 20 to 30, while the
    // unit's own defence of 7 is passed over.
    int32_t percent[kStatCount] = {100, 100, 150, 150, 100, 100, 100, 100, 100};
    unit.ApplyPercentModifiers(percent);
    EXPECT_EQ(unit.stats[kStatAttack].base, 30);
    EXPECT_EQ(unit.stats[kStatDefence].base, 7);
}

} // namespace
} // namespace unit_test

namespace unit_test {
namespace {

// Without a script the draws come from the process generator of the original C library.
TEST_F(GrowthTest, DrawsComeFromTheProcessGenerator)
{
    folder_.WriteFile("data/RandomName.txt", "N0\nN1\nN2\nN3\nN4\nN5\nN6\n");
    AddClass(10, {10, 5, 3, 3, 3, 3, 3, 3, 3}, {90, 40, 30, 30, 30, 30, 30, 30, 30});
    GameSystem.bonusPointsMin = 2;
    GameSystem.bonusPointsMax = 6;
    // Seeding inside the lambda starts the sequence anew for each unit. No DrawScript may be alive
    // here, or the draws would come from it and the seed would not matter.
    const auto grown = [](std::uint32_t seed) {
        platform::SeedRandom(seed);
        FriendUnit unit;
        unit.classId = 1;
        unit.level = 6;
        unit.Regenerate();
        return unit;
    };
    const FriendUnit first = grown(1234);
    const FriendUnit again = grown(1234);
    // The name takes the first draw after seeding, so a separate generator with the same seed can
    // predict it from the seven names. A draw placed before the name would break this.
    EXPECT_EQ(first.name, "N" + std::to_string(platform::CRandom(1234).Next() % 7));
    EXPECT_EQ(again.name, first.name);
    for (int s = 0; s < kStatCount; ++s) {
        EXPECT_EQ(again.stats[s].base, first.stats[s].base) << s;
        EXPECT_EQ(again.gain[s], first.gain[s]) << s;
    }
}

} // namespace
} // namespace unit_test
