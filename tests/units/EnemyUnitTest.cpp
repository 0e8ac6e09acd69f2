/*
 * Checks how enemies come about: from templates in Enemy.dat, from stage placements that pick a
 * template and set its position and AI entries, and from class stats scaled by percentages and
 * difficulty. Most tests share a fixture whose class 1 and skills 1 to 6 are the basis of the
 * expected numbers. The file tests write a template list into the fixture's folder and read it
 * back, so saving and loading are exercised together. The stat tests change GameSystem or the
 * stock first and call Regenerate afterwards, because the settings take effect in that call.
 */
#include "tests/support/UnitFixture.h"

#include "data/ClassRecord.h"
#include "data/SystemData.h"
#include "data/ValueOperations.h"
#include "tests/support/RecordingMessageBoxes.h"

#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace unit_test {
namespace {

using record_test::Bytes;
using record_test::Hex;

// Class 1 starts with HP 40, SP 10, attack 20 and defence 50, and the expected values below are
// worked out from these, so a change here shifts several tests. Skill 3 is the only magic attack.
// The skills cost 12 SP, two more than the class has, so none can be paid for until a test lowers
// a cost.
class EnemyTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        // Has no effect while the stock's difficulty is 0: the stat percent test expects 20 x 150
        // % = 30 with nothing added.
        GameSystem.enemyBonusPerDifficulty[kStatAttack] = 10;
        AddClass(5, {40, 10, 20, 50, 4, 4, 4, 4, 4}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
        for (int i = 1; i <= 6; ++i)
            AddSkill(0, i == 3 ? kSkillMagicAttack : kSkillWeaponAttack).spCost = 12;
    }

    // Enemy.dat with the dummy and the given templates.
    void WriteEnemyFile(Vector<EnemyUnit> templates)
    {
        // The empty record takes index 0, so the first given template gets id 1. The list is a
        // by-value copy, and the caller's own list does not grow.
        templates.insert(templates.begin(), EnemyUnit{});
        DataStream out = CreateDataBytes();
        SaveEnemyList(*out, templates);
        folder_.WriteFile("data/database/Enemy.dat", out->Bytes());
    }

    [[nodiscard]] PositionGroupLookup Groups()
    {
        // The lambda holds this, so the lookup may be used only while the fixture lives. An index
        // other than 0 or 1 gives null.
        return [this](int32_t index) -> const PositionGroup* {
            return (index >= 0 && index < 2) ? Group(index) : nullptr;
        };
    }

    static EnemyPlacement Place(int32_t enemyId, int32_t x, int32_t y, int32_t group = 0)
    {
        EnemyPlacement placement;
        placement.enemyId = enemyId;
        placement.x = x;
        placement.y = y;
        placement.enemyGroup = group;
        return placement;
    }

    // The stage's groups are only pointed at here, never looked into.
    [[nodiscard]] const PositionGroup* Group(int index) const
    {
        return reinterpret_cast<const PositionGroup*>(&groupStorage_[index]);
    }
    // Two elements give two distinct addresses, which is all that the link comparisons need.
    int groupStorage_[2] = {};
    TestStock stock_;
};

TEST_F(EnemyTest, InitGivesOneAttackRule)
{
    EnemyUnit enemy;
    // Regenerate builds the gains and skill slots first, so that Init has something to clear.
    enemy.Regenerate();
    enemy.name = "x";
    enemy.aiActions.resize(2);
    enemy.battleCommands.resize(3);
    enemy.Init();
    EXPECT_EQ(enemy.name, "");
    EXPECT_TRUE(enemy.gain[kStatHp].empty());
    EXPECT_TRUE(enemy.skillSlots.empty());
    EXPECT_TRUE(enemy.aiActions.empty());
    EXPECT_EQ(enemy.enemySide, 1);
    EXPECT_EQ(enemy.classId, 1);
    EXPECT_EQ(enemy.randomGrowth, 0);
    ASSERT_EQ(enemy.battleCommands.size(), 1u);
    const BattleCommandRule& rule = enemy.battleCommands[0];
    EXPECT_EQ(rule.kind, kRuleAttack);
    EXPECT_EQ(rule.skillId, 1);
    EXPECT_EQ(rule.priority, 1);
    EXPECT_EQ(rule.weight, 10);
}

TEST_F(EnemyTest, PlacementsCreateEnemiesInOrderAndSkipBadIds)
{
    EnemyUnit goblin;
    goblin.name = "Goblin\r";
    goblin.aiActions.resize(3); // replaced by the placement's
    WriteEnemyFile({goblin});

    // The file holds the empty record and one template, so 1 is the only usable id. The ids 0, 2
    // and -1 are passed over without failing the load, and the placements at 3 and 4 become the
    // enemies 0 and 1.
    Vector<EnemyPlacement> placements = {Place(0, 1, 1), Place(2, 1, 1), Place(-1, 1, 1), Place(1, 3, 4, 2),
                                         Place(1, 5, 6)};
    placements[3].aiActions.resize(1);
    placements[3].aiActions[0].positionGroup = 1;
    placements[3].aiActions[0].behaviour = kBehaviourFight;
    placements[4].aiActions.resize(2);

    Vector<EnemyUnit> enemies;
    Vector<EnemyUnit*> pointers;
    ASSERT_EQ(LoadStageEnemies(enemies, pointers, placements, Groups()), 1);
    ASSERT_EQ(enemies.size(), 2u);
    ASSERT_EQ(pointers.size(), 2u);
    // The pointers refer to elements of the enemies vector, so growing that vector after the load
    // would leave them dangling.
    EXPECT_EQ(pointers[0], &enemies[0]);
    EXPECT_EQ(pointers[1], &enemies[1]);
    EXPECT_EQ(enemies[0].id, 1);
    EXPECT_EQ(enemies[0].name, "Goblin");
    EXPECT_EQ(enemies[0].x, 3);
    EXPECT_EQ(enemies[0].y, 4);
    EXPECT_EQ(enemies[0].enemyGroup, 2);
    ASSERT_EQ(enemies[0].aiActions.size(), 1u);
    EXPECT_EQ(enemies[0].aiActions[0].behaviour, kBehaviourFight);
    EXPECT_EQ(enemies[0].aiActions[0].positionGroupLink, Group(1));
    EXPECT_EQ(enemies[1].x, 5);
    EXPECT_EQ(enemies[1].y, 6);
    ASSERT_EQ(enemies[1].aiActions.size(), 2u);
    // An entry whose group was not set has index 0, which is a real group, so it is linked to the
    // first one and not left empty.
    EXPECT_EQ(enemies[1].aiActions[1].positionGroupLink, Group(0));
    // 40 is the HP of class 1: the load regenerates the enemies and does not merely copy the
    // templates.
    EXPECT_EQ(enemies[0].stats[kStatHp].current, 40);
    EXPECT_FALSE(platform::CloseWasRequested());
}

TEST_F(EnemyTest, SkillRulesAreExactlyTheSkillsKnown)
{
    EnemyUnit caster;
    caster.learnableSkills.push_back(LearnableSkill(2, 1)); // would be learned; the rules win
    // The attack rule's skill 4 does not count as known, and skill 5, named by a skill rule and a
    // quick rule, is counted once.
    caster.battleCommands = {BattleCommandRule(kRuleAttack, 4, 1, 10), BattleCommandRule(kRuleSkill, 5, 1, 10),
                             BattleCommandRule(kRuleQuick, 5, 2, 10)};
    caster.Regenerate();
    EXPECT_EQ(caster.CountSkills(), 1);
    EXPECT_EQ(caster.skillSlots[0].skillId, 5);
    EXPECT_EQ(caster.HasUsableMagicAttack(), 0);
    // There is no second Regenerate after this, so the answer below must come from the rules
    // themselves and not from the skill slots built earlier.
    caster.battleCommands.push_back(BattleCommandRule(kRuleSkill, 3, 1, 10));
    EXPECT_EQ(caster.HasUsableMagicAttack(), 0); // SP 10 below the cost 12
    // A cost equal to the SP at hand can be paid: 10 against 10.
    SkillTable[3].spCost = 10;
    EXPECT_EQ(caster.HasUsableMagicAttack(), 1);
}

TEST_F(EnemyTest, StatPercentScalesClassStatsOnly)
{
    GameSystem.enemyStatPercent[kStatAttack] = 150;
    GameSystem.enemyStatPercent[kStatDefence] = 150;
    EnemyUnit enemy;
    // A start value of the unit's own takes the place of the class's 50 and is not scaled, so it
    // stays 8 and does not become 12.
    enemy.ownStart[kStatDefence] = 8;
    enemy.Regenerate();
    EXPECT_EQ(enemy.stats[kStatAttack].base, 30);
    EXPECT_EQ(enemy.stats[kStatDefence].base, 8);
}

// One difficulty setting and the defence it must give from the class's 50. At difficulty 2 and 10
// per step, the percent form adds 20 % of 50 and gives 60, the other form adds 20 points and gives
// 70.
struct BonusCase {
    int32_t isPercent;
    int32_t difficulty;
    int32_t perDifficulty;
    int32_t expected;
};

class DifficultyTable : public EnemyTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(DifficultyTable, RaisesTheBasesWithinTheStatRange)
{
    const BonusCase c = GetParam();
    GameSystem.enemyBonusIsPercent = c.isPercent;
    GameSystem.enemyBonusPerDifficulty[kStatDefence] = c.perDifficulty;
    stock_.difficulty = c.difficulty;
    EnemyUnit enemy;
    enemy.Regenerate();
    EXPECT_EQ(enemy.stats[kStatDefence].base, c.expected);
    EXPECT_EQ(enemy.stats[kStatDefence].current, c.expected);
}

// A half rounds away from zero, so -12.5 becomes -13 and the base 37. The products of the last two
// cases do not fit 32 bits, so they have to be formed in a wider type before the result is clamped
// to 0 or kStatMax.
INSTANTIATE_TEST_SUITE_P(Bonus, DifficultyTable,
                         ::testing::Values(BonusCase{1, 2, 10, 60}, BonusCase{0, 2, 10, 70}, BonusCase{1, 0, 10, 50},
                                           BonusCase{1, 1, -25, 37},          // 50 + Nearest(-12.5)
                                           BonusCase{0, 100, 1000, kStatMax}, // clamped, no overflow
                                           BonusCase{0, 3, -INT32_MAX, 0}, BonusCase{1, 1000, INT32_MAX, kStatMax}));

TEST_F(EnemyTest, HpAndSpAreFullAfterRegeneration)
{
    // With a bonus in play, a current value filled in before the bonus was added would show 40 and
    // not 42.
    stock_.difficulty = 1;
    GameSystem.enemyBonusPerDifficulty[kStatHp] = 5;
    EnemyUnit enemy;
    enemy.Regenerate();
    EXPECT_EQ(enemy.stats[kStatHp].base, 42); // 40 + 5 %
    EXPECT_EQ(enemy.stats[kStatHp].current, 42);
}

TEST_F(EnemyTest, RandomGrowthOfAnEnemyKeepsFixedFractionsAndNoAptitudeDraws)
{
    AddClass(3, {10, 1, 1, 1, 1, 1, 1, 1, 1}, {20, 0, 0, 0, 0, 0, 0, 0, 0}).aptitude = {0};
    // Equal bounds fix the total at 1 point, or 100 hundredths. A hit is worth 100 / 27 = 3 of
    // them, and the counting script hits HP at its draws 9, 18 and 27, hence three times three
    // level draws.
    GameSystem.bonusPointsMin = GameSystem.bonusPointsMax = 1;
    GameSystem.aptitudePointsMin = GameSystem.aptitudePointsMax = 5;
    EnemyUnit enemy;
    enemy.classId = 2;
    enemy.randomGrowth = 1;
    enemy.randomSkills = 1;
    DrawScript draws;
    enemy.Regenerate();
    // The total, 27 stat draws, 3 x 3 level draws of HP's bonus; no fractions, no aptitude points,
    // no skill draws at aptitude 0.
    EXPECT_EQ(draws.Count(), 1 + 27 + 3 * 3);
    for (int32_t value : enemy.fraction)
        EXPECT_EQ(value, 50);
}

TEST_F(EnemyTest, EnemyFileRoundTripsAndChecksItsIndices)
{
    EnemyUnit enemy;
    enemy.name = platform::Sjis("やみのへい");
    // The skill ids 40 and -2 and item 9 name no record, so they come back as 0, while the rules
    // that held them stay in the list.
    enemy.battleCommands = {BattleCommandRule(kRuleSkill, 2, 3, 7), BattleCommandRule(kRuleSkill, 40, 1, 1),
                            BattleCommandRule(kRuleQuick, -2, 1, 1)};
    ConditionRecord condition;
    condition.side = kConditionOpponent;
    condition.variable = kConditionLevel;
    condition.operand = 5;
    condition.comparison = kCmpAtLeast;
    enemy.battleCommands[0].conditions.push_back(condition);
    enemy.equipment[0] = ItemSlot(9, 1);
    WriteEnemyFile({enemy});

    DataStream file = OpenDataFile(kEnemyDataPath);
    ASSERT_TRUE(file);
    Vector<EnemyUnit> templates;
    ASSERT_TRUE(LoadEnemyList(*file, templates));
    ASSERT_EQ(templates.size(), 2u);
    const EnemyUnit& loaded = templates[1];
    EXPECT_EQ(loaded.name, enemy.name);
    ASSERT_EQ(loaded.battleCommands.size(), 3u);
    EXPECT_EQ(loaded.battleCommands[0].skillId, 2);
    EXPECT_EQ(loaded.battleCommands[0].priority, 3);
    ASSERT_EQ(loaded.battleCommands[0].conditions.size(), 1u);
    EXPECT_EQ(loaded.battleCommands[0].conditions[0].variable, kConditionLevel);
    EXPECT_EQ(loaded.battleCommands[0].conditions[0].comparison, kCmpAtLeast);
    EXPECT_EQ(loaded.battleCommands[1].skillId, 0); // past the skill table
    EXPECT_EQ(loaded.battleCommands[2].skillId, 0);
    EXPECT_EQ(loaded.equipment[0].itemId, 0);

    // The first file is left out of the comparison because loading has replaced its bad ids. From
    // the corrected list on, another round of saving and loading must give the same bytes.
    DataStream again = CreateDataBytes();
    SaveEnemyList(*again, templates);
    Vector<EnemyUnit> reread;
    DataStream reopened = OpenDataBytes(again->Bytes());
    ASSERT_TRUE(LoadEnemyList(*reopened, reread));
    DataStream third = CreateDataBytes();
    SaveEnemyList(*third, reread);
    EXPECT_EQ(Hex(third->Bytes()), Hex(again->Bytes()));
}

TEST_F(EnemyTest, AiEntriesOfAPlacementAreValidatedAgainstTheStage)
{
    EnemyPlacement placement = Place(1, 2, 2);
    placement.aiActions.resize(4);
    placement.aiActions[0].positionGroup = -1;
    placement.aiActions[1].positionGroup = 2;
    placement.aiActions[2].positionGroup = 1;
    placement.aiActions[3].skillId = 7;
    DataStream out = CreateDataBytes();
    placement.Save(*out, 3);
    EnemyPlacement loaded;
    DataStream in = OpenDataBytes(out->Bytes());
    // With 2 as the limit, the group indices 0 and 1 are valid: -1 and 2 fall back to 0, and 1 is
    // kept. Skill 7 is one past the fixture's last skill and becomes 0.
    ASSERT_TRUE(loaded.Load(*in, 2));
    ASSERT_EQ(loaded.aiActions.size(), 4u);
    EXPECT_EQ(loaded.aiActions[0].positionGroup, 0);
    EXPECT_EQ(loaded.aiActions[1].positionGroup, 0);
    EXPECT_EQ(loaded.aiActions[2].positionGroup, 1);
    EXPECT_EQ(loaded.aiActions[3].skillId, 0);
    EXPECT_EQ(loaded.x, 2);
    loaded.Reset();
    EXPECT_EQ(loaded.x, -1);
    EXPECT_EQ(loaded.y, -1);
    EXPECT_EQ(loaded.enemyId, 0);
    EXPECT_EQ(loaded.aiActions.size(), 4u); // the list is not touched
}

TEST_F(EnemyTest, AGroupIndexWithoutAGroupGivesNoLink)
{
    WriteEnemyFile({EnemyUnit{}});
    Vector<EnemyPlacement> placements = {Place(1, 0, 0)};
    placements[0].aiActions.resize(1);
    Vector<EnemyUnit> enemies;
    Vector<EnemyUnit*> pointers;
    // A lookup that finds nothing does not fail the load. The entry keeps a null link, which code
    // following the link has to expect.
    const PositionGroupLookup none = [](int32_t) -> const PositionGroup* { return nullptr; };
    ASSERT_EQ(LoadStageEnemies(enemies, pointers, placements, none), 1);
    EXPECT_EQ(enemies[0].aiActions[0].positionGroupLink, static_cast<const PositionGroup*>(nullptr));
}

TEST_F(EnemyTest, AMissingOrEmptyEnemyFileReportsAndKeepsTheOutputs)
{
    test_support::RecordingMessageBoxes boxes;
    // One old entry in each output shows that a failed load neither clears nor resizes them.
    Vector<EnemyUnit> enemies(1);
    Vector<EnemyUnit*> pointers = {&enemies[0]};
    const Vector<EnemyPlacement> placements = {Place(1, 0, 0)};
    EXPECT_EQ(LoadStageEnemies(enemies, pointers, placements, Groups()), 0);
    EXPECT_EQ(enemies.size(), 1u);
    EXPECT_EQ(pointers.size(), 1u);
    EXPECT_TRUE(platform::CloseWasRequested());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "data\\database\\Enemy.dat のロードに失敗！");

    // The close request of the first failure outlasts the call, so it is cleared before the next
    // loads.
    platform::ResetCloseRequestForTesting();
    // A file that exists can be refused too: this one ends after two integers, the next one after
    // three, and both loads return 0.
    folder_.WriteFile("data/database/Enemy.dat", Bytes().I32(443).I32(0));
    EXPECT_EQ(LoadStageEnemies(enemies, pointers, placements, Groups()), 0);
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    folder_.WriteFile("data/database/Enemy.dat", Bytes().I32(443).I32(2).I32(25));
    EXPECT_EQ(LoadStageEnemies(enemies, pointers, placements, Groups()), 0);
}

// An index outside a table gives an empty string and not null, a difference that EXPECT_STREQ
// notices. The values 3, 15 and -1 are such indices.
TEST(EnemyNames, EndWithAnEmptyName)
{
    EXPECT_STREQ(CommandRuleKindName(kRuleQuick), platform::Sjis("クイック"));
    EXPECT_STREQ(CommandRuleKindName(3), "");
    EXPECT_STREQ(ConditionVariableName(kConditionTerrain), platform::Sjis("地形"));
    EXPECT_STREQ(ConditionVariableName(15), "");
    EXPECT_STREQ(AITargetName(8), platform::Sjis("最も近い目的地"));
    EXPECT_STREQ(AIRangeName(-1), "");
    EXPECT_STREQ(AIBehaviourName(kBehaviourHeal), platform::Sjis("回復"));
    EXPECT_STREQ(ConditionSideName(kConditionOpponent), platform::Sjis("相手"));
}

} // namespace
} // namespace unit_test
