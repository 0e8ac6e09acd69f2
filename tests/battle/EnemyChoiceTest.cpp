// The enemy's command choice fed with chosen draws: quick rules first, conditions, the highest
// priority, the weight runs; the conditions' values; rules the data makes unusable; the bound on
// chains of quick actions.
#include "tests/battle/BattleFixture.h"

#include "data/ValueOperations.h"

#include <vector>

namespace battle_test {
namespace {

BattleCommandRule Rule(int32_t kind, int32_t skillId, int32_t priority, int32_t weight,
                       std::vector<ConditionRecord> conditions = {})
{
    BattleCommandRule rule;
    rule.kind = kind;
    rule.skillId = skillId;
    rule.priority = priority;
    rule.weight = weight;
    for (const ConditionRecord& condition : conditions)
        rule.conditions.push_back(condition);
    return rule;
}

ConditionRecord Condition(int32_t side, int32_t variable, int32_t percent, int32_t operand, int32_t comparison)
{
    ConditionRecord condition;
    condition.side = side;
    condition.variable = variable;
    condition.percent = percent;
    condition.operand = operand;
    condition.comparison = comparison;
    return condition;
}

inline constexpr int32_t kLess = kCmpBelow;

class EnemyChoiceTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        SkillTable.resize(8);
        for (int id = 1; id < 8; ++id) {
            SkillTable[id].id = id;
            SkillTable[id].skillKind = kSkillMagicAttack;
            SkillTable[id].spCost = 5;
        }
        SkillTable[7].quick = 1;
    }

    // The enemy at that HP of 100 with the rules, at its first turn.
    void Begin(int enemyHp, std::vector<BattleCommandRule> rules, int enemySp = 50)
    {
        ally_ = MakeFriend("F", 1, {100, 100, 0, 0, 10, 0, 0, 0, 0, 0, 10});
        enemy_ = MakeEnemy("E", 3, {enemyHp, 100, enemySp, 50, 10, 0, 0, 0, 0, 0, 10});
        enemy_.battleCommands.clear();
        for (const BattleCommandRule& rule : rules)
            enemy_.battleCommands.push_back(rule);
        SetUpBattle(state_, ally_, enemy_, false, 0);
        ASSERT_EQ(AdvanceToTurn(state_), 2);
    }

    // The choice with the draws given; checks that exactly those were taken.
    BattleAction Choose(std::vector<int> draws)
    {
        const int expected = static_cast<int>(draws.size());
        DrawScript script(std::move(draws));
        const BattleAction action = ChooseEnemyAction(state_, kEnemyUnit);
        EXPECT_EQ(script.Count(), expected);
        return action;
    }

    // The rules of the worked choice: a quick skill while HP is below half, two rules of
    // priority 2 weighted 10 and 30, and a heavier rule of priority 1.
    static std::vector<BattleCommandRule> WorkedRules(int32_t conditionSide)
    {
        return {Rule(kRuleQuick, 7, 1, 10, {Condition(conditionSide, kStatHp, 1, 50, kLess)}),
                Rule(kRuleSkill, 3, 2, 10), Rule(kRuleAttack, 0, 2, 30), Rule(kRuleAttack, 0, 1, 50)};
    }

    FriendUnit ally_;
    EnemyUnit enemy_;
    BattleState state_;
};

TEST_F(EnemyChoiceTest, AQuickRuleComesFirstThenTheHighestPriorityByWeight)
{
    Begin(40, WorkedRules(kConditionSelf));
    BattleAction action = Choose({12345}); // one candidate of weight 10
    EXPECT_EQ(action.type, kActionQuickSkill);
    EXPECT_EQ(action.skillId, 7);
    EXPECT_EQ(state_.units[kEnemyUnit].quickUsed, 1);
    EXPECT_EQ(state_.action.type, kActionQuickSkill);

    // The same unit again after its quick skill: the quick rules are skipped; R1 owns 0..9 and
    // R2 10..39 of the 40; R3's lower priority never wins.
    struct Case {
        int draw;
        int32_t type;
        int32_t skillId;
    };
    const Case cases[] = {{0, kActionSkill, 3},   {9, kActionSkill, 3},  {10, kActionAttack, 0},
                          {39, kActionAttack, 0}, {40, kActionSkill, 3}, {32759, kActionAttack, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draw " << c.draw);
        action = Choose({c.draw});
        EXPECT_EQ(action.type, c.type);
        EXPECT_EQ(action.skillId, c.skillId);
    }
}

TEST_F(EnemyChoiceTest, AFailedConditionSkipsTheQuickRuleWithoutADraw)
{
    Begin(50, WorkedRules(kConditionSelf)); // 50 % is not below 50
    const BattleAction action = Choose({10});
    EXPECT_EQ(action.type, kActionAttack);
    EXPECT_EQ(state_.units[kEnemyUnit].quickUsed, 0);
}

TEST_F(EnemyChoiceTest, AConditionWithoutAUnitIsSkippedAndHolds)
{
    Begin(50, WorkedRules(2));
    EXPECT_EQ(Choose({0}).type, kActionQuickSkill);
}

TEST_F(EnemyChoiceTest, PrioritiesOfZeroCompeteAndNegativeOnesNeverWin)
{
    Begin(100, {Rule(kRuleSkill, 3, 0, 10), Rule(kRuleAttack, 0, 0, 5), Rule(kRuleSkill, 4, -1, 90)});
    EXPECT_EQ(Choose({9}).skillId, 3);
    EXPECT_EQ(Choose({10}).type, kActionAttack);

    Begin(100, {Rule(kRuleSkill, 3, -1, 10), Rule(kRuleAttack, 0, -5, 30)});
    const BattleAction action = Choose({}); // nothing passes: the attack, without a draw
    EXPECT_EQ(action.type, kActionAttack);
    EXPECT_EQ(action.skillId, 0);
}

TEST_F(EnemyChoiceTest, RulesTheDataMakesUnusableAreNeverChosen)
{
    struct Case {
        const char* name;
        std::vector<BattleCommandRule> rules;
        int enemySp;
        std::vector<int> draws;
        int32_t expectedType;
        int32_t expectedSkill;
    };
    SkillTable[5].skillKind = 9; // a kind the rules do not know
    SkillTable[6].skillKind = -2;
    SkillTable[6].quick = 1;
    const Case cases[] = {
        {"quick rule naming a skill that is not quick", {Rule(kRuleQuick, 3, 5, 10)}, 50, {}, kActionAttack, 0},
        {"quick skill beyond the SP", {Rule(kRuleQuick, 7, 5, 10)}, 4, {}, kActionAttack, 0},
        {"skill beyond the SP beside an attack",
         {Rule(kRuleSkill, 3, 5, 10), Rule(kRuleAttack, 0, 1, 10)},
         4,
         {0},
         kActionAttack,
         0},
        {"skill outside the table",
         {Rule(kRuleSkill, 8, 5, 10), Rule(kRuleSkill, -1, 5, 10)},
         50,
         {},
         kActionAttack,
         0},
        {"skill id 0", {Rule(kRuleSkill, 0, 5, 10)}, 50, {}, kActionAttack, 0},
        {"unknown skill kinds", {Rule(kRuleSkill, 5, 5, 10), Rule(kRuleQuick, 6, 5, 10)}, 50, {}, kActionAttack, 0},
        {"negative weights count as none",
         {Rule(kRuleSkill, 3, 1, -50), Rule(kRuleSkill, 4, 1, 10)},
         50,
         {0},
         kActionSkill,
         4},
        {"only negative weights", {Rule(kRuleSkill, 3, 1, -50), Rule(kRuleSkill, 4, 1, 0)}, 50, {}, kActionAttack, 0},
        {"an unknown variable never holds",
         {Rule(kRuleSkill, 3, 5, 10, {Condition(kConditionSelf, 15, 0, 0, 1)}),
          Rule(kRuleSkill, 4, 5, 10, {Condition(kConditionSelf, -1, 0, 0, 1)}), Rule(kRuleAttack, 0, 1, 10)},
         50,
         {3},
         kActionAttack,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(100, c.rules, c.enemySp);
        const BattleAction action = Choose(c.draws);
        EXPECT_EQ(action.type, c.expectedType);
        EXPECT_EQ(action.skillId, c.expectedSkill);
    }
}

TEST_F(EnemyChoiceTest, ConditionValuesByVariable)
{
    Begin(40, {});
    BattleUnit& foe = state_.units[kEnemyUnit];
    foe.stats[kStatMagic] = {0, 0}; // entered with 0: its percentage is 0
    foe.stats[kStatSpeed] = {20, 30}; // 150 % of what it entered with
    state_.units[kFriendlyUnit].stats[kStatSp] = {0, 0};
    struct Case {
        ConditionRecord condition;
        bool holds;
    };
    const int32_t kEqual = kCmpEqual, kAtLeast = kCmpAtLeast, kGreater = kCmpAbove;
    const Case cases[] = {
        {Condition(kConditionSelf, kStatHp, 0, 40, kEqual), true},
        {Condition(kConditionSelf, kStatHp, 1, 40, kEqual), true},
        {Condition(kConditionSelf, kStatHp, 1, 49, kLess), true},
        {Condition(kConditionOpponent, kStatHp, 0, 100, kEqual), true},
        {Condition(kConditionSelf, kStatSpeed, 1, 150, kEqual), true},
        {Condition(kConditionSelf, kStatMagic, 1, 0, kEqual), true},
        {Condition(kConditionOpponent, kStatSp, 1, 0, kEqual), true},
        {Condition(kConditionSelf, kConditionClass, 0, 2, kEqual), true},
        {Condition(kConditionOpponent, kConditionClass, 0, 1, kEqual), true},
        {Condition(kConditionSelf, kConditionLevel, 0, 3, kEqual), true},
        {Condition(kConditionSelf, kConditionTurn, 0, 1, kEqual), true},
        {Condition(kConditionSelf, kConditionTurnsLeft, 0, 2, kEqual), true}, // forecast 15, 25
        {Condition(kConditionSelf, kConditionTime, 0, 5, kEqual), true},
        {Condition(kConditionSelf, kConditionTime, 1, 18, kGreater), true}, // 5 x 100 / 27
        {Condition(kConditionSelf, kConditionTime, 1, 19, kAtLeast), false},
        {Condition(7, kConditionTime, 0, 5, kEqual), true}, // time and terrain need no unit
        {Condition(7, kConditionTerrain, 0, 1, kEqual), true},
        {Condition(7, kConditionTerrain, 0, 0, kEqual), false},
        {Condition(7, kConditionLevel, 0, 99, kEqual), true}, // no unit: skipped
        {Condition(kConditionSelf, 15, 0, 0, 1), false},
        {Condition(kConditionSelf, kStatHp, 0, 40, 9), false}, // an unknown comparison
    };
    EXPECT_EQ(state_.round, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << c.condition.side << " variable " << c.condition.variable
                                        << " percent " << c.condition.percent << " operand " << c.condition.operand
                                        << " code " << c.condition.comparison);
        Vector<ConditionRecord> list;
        list.push_back(c.condition);
        EXPECT_EQ(CheckConditions(state_, list), c.holds);
    }
    EXPECT_TRUE(CheckConditions(state_, Vector<ConditionRecord>{}));
}

TEST_F(EnemyChoiceTest, AFriendlyUnitWithoutRulesAttacks)
{
    Begin(100, {});
    const BattleAction action = [&] {
        DrawScript script(std::vector<int>{});
        return ChooseEnemyAction(state_, kFriendlyUnit);
    }();
    EXPECT_EQ(action.type, kActionAttack);
    EXPECT_EQ(action.skillId, 0);
    EXPECT_EQ(action.itemId, 0);
}

TEST_F(EnemyChoiceTest, AChainOfQuickTimeSkillsThatNeverMovesTimeGivesTheTurnUp)
{
    // A free quick time skill of step 0 frees the quick command again, so the enemy would choose
    // it for ever without the round moving.
    SkillTable[7].skillKind = kSkillTime;
    SkillTable[7].effectTarget = kTargetTime;
    SkillTable[7].spCost = 0;
    SkillTable[7].powerBonus = 0;
    Begin(100, {Rule(kRuleQuick, 7, 1, 10)});
    const int round = state_.round;
    DrawScript draws; // 0, 1, 2, ...: every hit roll hits
    int actions = 0;
    AfterAction after = AfterAction::SameActorAgain;
    while (after == AfterAction::SameActorAgain && actions < 10 * kQuickActionLimit) {
        ASSERT_EQ(ChooseEnemyAction(state_, kEnemyUnit).type, kActionQuickSkill);
        ExecuteAction(state_);
        SettleDefeats(state_);
        after = EndOfAction(state_);
        ++actions;
    }
    EXPECT_EQ(after, AfterAction::NextTurn);
    EXPECT_EQ(actions, kQuickActionLimit);
    EXPECT_EQ(state_.round, round);
    // The next turn of the unit gets a fresh allowance.
    BeginUnitTurn(state_, kEnemyUnit);
    EXPECT_EQ(state_.units[kEnemyUnit].quickActions, 0);
}

TEST_F(EnemyChoiceTest, TurnsThatKeepTurningTimeBackEndTheBattleAtItsLimit)
{
    // A free time skill of step -1 refunds the turn and sends time back each turn, so the enemy
    // takes turn after turn in the same rounds.
    SkillTable[3].skillKind = kSkillTime;
    SkillTable[3].effectTarget = kTargetTime;
    SkillTable[3].spCost = 0;
    SkillTable[3].powerBonus = -1;
    Begin(100, {Rule(kRuleSkill, 3, 1, 10)});
    DrawScript draws;
    int turns = 1;
    int result = 2;
    while (result != 3 && turns < 10 * kStalledTurnLimit) {
        ASSERT_EQ(result, 2);
        ChooseEnemyAction(state_, kEnemyUnit);
        ExecuteAction(state_);
        SettleDefeats(state_);
        ASSERT_EQ(EndOfAction(state_), AfterAction::NextTurn);
        result = AdvanceToTurn(state_);
        if (result != 3)
            ++turns;
    }
    EXPECT_EQ(result, 3);
    EXPECT_LE(turns, kStalledTurnLimit + 1);
    EXPECT_GE(turns, kStalledTurnLimit - 1);
    EXPECT_EQ(state_.round, state_.roundLimit);
}

} // namespace
} // namespace battle_test
