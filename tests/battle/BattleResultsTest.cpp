// The end of a battle: recovery by equipment and land, experience by level difference and
// defeat, the pages for a defeat, the round limit, the maximum level and several levels at once.
#include "tests/battle/BattleFixture.h"

#include "data/ItemRecord.h"
#include "platform/Cp932.h"

#include <string>

namespace battle_test {
namespace {

// Checks what BuildResults does once a battle is over, and the recovery step on its own through
// ApplyRecovery. Begin makes a fresh pair of units and loads them into a battle; a test then marks
// a side as defeated or sets experience and gains, and Results builds the pages. The pages, the
// returned numbers, the party unit and the battle's own copies are checked after that one call.
// The battle keeps pointing at the two units, so they are members that live as long as the state.
class ResultsTest : public BattleTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since it makes the classes, the land and the skill table
        // that the units and the battle index.
        BattleTest::SetUp();
        // With these values the experience is (enemy level - friend level) x 2 + 10, times 1.5
        // only for a defeated enemy. Level 5 against 8 gives 16.
        GameSystem.expBase = 10;
        GameSystem.expPerLevel = 2.0;
        GameSystem.expDefeatFactor = 1.5;
    }
    // Changes a test makes to ally_ after this call, such as ex, gain or learnable skills, still
    // reach the results. HP, SP and the defeat mark have to be set on Friend() or Foe(), because
    // the battle works on its own copies of them.
    void Begin(const StatLine& friendStats, const StatLine& enemyStats, int friendLevel = 5, int enemyLevel = 8)
    {
        ally_ = MakeFriend("F", friendLevel, friendStats);
        enemy_ = MakeEnemy("E", enemyLevel, enemyStats);
        SetUpBattle(state_, ally_, enemy_, true, 0);
    }
    BattleResults Results(int percent = 100)
    {
        DrawScript none(std::vector<int>{}); // the results take no draws
        return BuildResults(state_, percent, scoutPoints_);
    }
    BattleUnit& Friend() { return state_.units[kFriendlyUnit]; }
    BattleUnit& Foe() { return state_.units[kEnemyUnit]; }

    FriendUnit ally_;
    EnemyUnit enemy_;
    BattleState state_;
    int32_t scoutPoints_ = 10;
};

TEST_F(ResultsTest, RecoveryAddsEquipmentAndLandValuesWithinTheirRanges)
{
    // Each addition may move the table, so the records are taken once both are in.
    const int32_t ringId = AddItem(kItemEquipment).id;
    const int32_t charmId = AddItem(kItemEquipment).id;
    ItemRecord& ring = ItemTable[ringId];
    ItemRecord& charm = ItemTable[charmId];
    // The ring's values are flat while the land below counts in percent. Each source has its own
    // flag, so one recovery can mix both kinds.
    ring.statValue[kStatHp] = 5;
    ring.statValue[kStatSp] = -50;
    LandTable[0].statsArePercent = 1;
    LandTable[0].statModifier[kStatHp] = 10;
    charm.valuesArePercent = 1;
    charm.statValue[kStatHp] = -100;
    struct Case {
        const char* name;
        int itemId;
        int hp;
        int expectedHp;
        int expectedSp;
    };
    // Row one is 40 + 5 + 8 = 53, row two 75 + 13 = 88 cut to 80. The charm takes 100 % of 80
    // while the land still gives 8, so 40 - 72 would fall below zero and stops at 1. Its SP value
    // is 0, which leaves the 10 SP alone.
    const Case cases[] = {
        {"5 and 10 % of 80", ring.id, 40, 53, 0}, // SP stops at 0
        {"up to the maximum", ring.id, 75, 80, 0},
        {"never below 1 HP", charm.id, 40, 1, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BattleUnit unit;
        FriendUnit ally = MakeFriend("F", 1, {c.hp, 80, 10, 20, 0, 0, 0, 0, 0, 0, 10});
        ally.equipment[1] = ItemSlot(c.itemId, 1);
        LoadFrom(unit, ally);
        ApplyRecovery(unit, LandTable[0]);
        EXPECT_EQ(unit.Current(kStatHp), c.expectedHp);
        EXPECT_EQ(unit.Current(kStatSp), c.expectedSp);
    }
}

TEST_F(ResultsTest, ADefeatedFriendGetsOnlyItsPageAndNoExperience)
{
    // The land counts flat here, so the enemy's 20 HP become 27. The friend gets nothing from it:
    // neither the 7 nor the floor of 1 HP lifts a defeated unit off 0.
    LandTable[0].statModifier[kStatHp] = 7;
    Begin({0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {20, 45, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    Friend().defeated = 2;
    ally_.ex = 50;
    const BattleResults results = Results();
    ASSERT_EQ(results.pages.size(), 1u);
    EXPECT_EQ(results.pages[0], platform::Sjis("Fはしんだ…"));
    EXPECT_EQ(results.experience, 0);
    EXPECT_EQ(ally_.ex, 50);
    EXPECT_EQ(Friend().Current(kStatHp), 0); // a defeated unit does not recover
    EXPECT_EQ(Foe().Current(kStatHp), 27); // the enemy still does
    EXPECT_EQ(scoutPoints_, 10);
}

TEST_F(ResultsTest, TheRoundLimitGivesExperienceWithoutTheDefeatFactor)
{
    struct Case {
        const char* name;
        int percent;
        int friendLevel;
        int enemyLevel;
        int expected;
    };
    // The rows give 3 x 2 + 10 = 16, half of that for 50 percent, -4 x 2 + 10 = 2, and -19 x 2 +
    // 10 = -28, which is raised to 0.
    const Case cases[] = {
        {"stage percent", 100, 5, 8, 16},
        {"replay percent", 50, 5, 8, 8},
        {"a weaker enemy", 100, 9, 5, 2},
        {"far weaker: never negative", 100, 20, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin({50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {45, 45, 0, 0, 0, 0, 0, 0, 0, 0, 10}, c.friendLevel, c.enemyLevel);
        ally_.ex = 0;
        const BattleResults results = Results(c.percent);
        // Nobody is defeated, so there is no defeat page ahead of the experience page.
        ASSERT_EQ(results.pages.size(), 1u);
        EXPECT_EQ(results.pages[0], platform::Sjis("EXを") + std::to_string(c.expected) + platform::Sjis("かくとく！"));
        EXPECT_EQ(ally_.ex, c.expected);
        EXPECT_EQ(results.levelsGained, 0);
    }
}

TEST_F(ResultsTest, AUnitAtItsMaximumLevelGainsNothingButStillSeesThePage)
{
    Begin({50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 10}, 30, 8);
    Foe().defeated = 2;
    const BattleResults results = Results();
    // The defeat page comes before the experience page, and the experience page appears even when
    // its amount is 0.
    ASSERT_EQ(results.pages.size(), 2u);
    EXPECT_EQ(results.pages[0], platform::Sjis("Eをたおした！"));
    EXPECT_EQ(results.pages[1], platform::Sjis("EXを0かくとく！"));
    EXPECT_EQ(ally_.level, 30);
}

TEST_F(ResultsTest, SeveralLevelsAtOnceMakeOnePageWithTheSummedGainsAndANewSkill)
{
    SkillRecord& skill = AddBattleSkill(kSkillHeal, kTargetSelf);
    Begin({50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 10}, 2, 8);
    ally_.skillSlots.resize(SkillTable.size());
    // Level 4 is passed on the way from 2 to 5, so a skill must be picked up at each level crossed
    // and not only at the last one.
    ally_.learnableSkills.push_back(LearnableSkill(skill.id, 4));
    // Gains are hundredths of a point, read at the level being left: 2, 3 and 4. HP gets 3 x 3 =
    // 9. Speed starts with the fraction 50 from MakeFriend, so 50 + 3 x 50 = 200 makes 2 points;
    // without the carried fraction it would be 1.
    for (int level = 2; level <= 4; ++level) {
        ally_.gain[kStatHp][level] = 300;
        ally_.gain[kStatSp][level] = 100;
        ally_.gain[kStatSpeed][level] = 50;
    }
    ally_.ex = 280;
    ally_.stats[kStatSp].current = 0;
    Foe().defeated = 2;
    scoutPoints_ = 999;
    // (8 - 2) x 2 + 10 = 22, x 1.5 = 33: 313 EX is three levels.
    const BattleResults results = Results();
    ASSERT_EQ(results.pages.size(), 3u);
    EXPECT_EQ(results.pages[2], platform::Sjis("FのLVが3あがった！\nHP   + 9  SP   + 3\nこうげき + 0  まもり  + 0\n"
                                               "まりょく + 0  ていこう + 0\nわざ   + 0  はんのう + 0\nはやさ  + 2\n"
                                               "あらたにスキルをおぼえた！"));
    EXPECT_EQ(results.levelsGained, 3);
    EXPECT_EQ(ally_.level, 5);
    // Each level costs 100 experience, so 313 leaves 13 towards the next one.
    EXPECT_EQ(ally_.ex, 13);
    EXPECT_EQ(scoutPoints_, 1000); // clamped
    // The gains also raise the current values of the battle's copy: 50 + 9 HP and 0 + 3 SP.
    EXPECT_EQ(Friend().Current(kStatHp), 59);
    EXPECT_EQ(Friend().Current(kStatSp), 3);
}

TEST_F(ResultsTest, PagesWithLongNamesAreBoundedAndCutAtAWholeCharacter)
{
    std::string longName;
    // Each character takes two bytes in this encoding, so the name alone is 400 bytes and passes
    // the page's bound before the rest of the sentence starts.
    while (longName.size() < 400)
        longName += platform::Sjis("竜");
    Begin({50, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    // The page takes the name from the battle's copy, so changing it after Begin is enough.
    Foe().name = longName;
    Foe().defeated = 2;
    const BattleResults results = Results();
    ASSERT_FALSE(results.pages.empty());
    const std::string& page = results.pages[0];
    EXPECT_LE(page.size(), 255u);
    // Together with the upper bound and the even size this leaves only 254 bytes, which is 127
    // whole characters. A cut at 255 would split one.
    EXPECT_GE(page.size(), 253u);
    EXPECT_EQ(page.size() % 2, 0u); // whole two-byte characters only
}

} // namespace
} // namespace battle_test
