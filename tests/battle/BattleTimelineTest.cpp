// The speed-gauge timeline: who acts in which round for speeds, weights, start gauges, the
// second-waits setting and a land that shortens the battle; the forecast bar's marks; the time
// skill's shift of the round.
#include "tests/battle/BattleFixture.h"

#include <vector>

namespace battle_test {
namespace {

// Checks when each side gets its turns, where the forecast bar draws them and how a time skill
// moves the battle along its rounds. A table of cases sets speeds, battle parameters and the land,
// lets SetUpBattle read them and steps with AdvanceToTurn until the battle ends, noting the round
// of each turn. The time skill tests stop at the friend's first turn, execute a skill and then
// record what follows in the same way. Results 1 and 2 of a step stand for the friendly and the
// enemy unit, and 3 for the end.
struct TimelineCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    int friendSpeed;
    int enemySpeed;
    bool playerPhase;
    // May be empty for a case that keeps the defaults. It changes the parameters and land 0 before
    // the battle is set up.
    std::function<void(BattleParams&, LandRecord&)> setUp;
    std::vector<int> friendTurns;
    std::vector<int> enemyTurns;
    int limit;
};

class TimelineTable : public BattleTest, public ::testing::WithParamInterface<TimelineCase> {};

TEST_P(TimelineTable, HandsOutTurnsInTheseRounds)
{
    const TimelineCase& c = GetParam();
    BattleParams params;
    // An empty function must not be called, as std::function would throw. The change has to come
    // before SetUpBattle, which works out the round limit and the start gauges from these values.
    if (c.setUp)
        c.setUp(params, LandTable[0]);
    FriendUnit ally = MakeFriend("F", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, c.friendSpeed});
    EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, c.enemySpeed});
    BattleState state;
    SetUpBattle(state, ally, enemy, c.playerPhase, 0, params);
    EXPECT_EQ(state.roundLimit, c.limit);
    std::vector<int> turns[2];
    while (true) {
        const int result = AdvanceToTurn(state);
        if (result == 3)
            break;
        // Results 1 and 2 become the unit indices 0 and 1, which the checks below rely on. No
        // action is executed, so the rounds depend on the gauges alone.
        turns[result - 1].push_back(state.round);
    }
    EXPECT_EQ(turns[kFriendlyUnit], c.friendTurns);
    EXPECT_EQ(turns[kEnemyUnit], c.enemyTurns);
    // The battle ends exactly on its limit, even when the last turn came some rounds earlier.
    EXPECT_EQ(state.round, c.limit);
}

// The rows fit one rule: a turn costs 1000 gauge, both sides share 200 a round by speed, and the
// first side starts with 500. At 30 against 20 the friend fills 120 a round and has 1100 at round
// 5; the 100 left over give the next turn at 13. The enemy, at 80 a round, is also full at 13, but
// a round in which the first side acted is closed to the second, so it acts at 14. Two speeds of
// zero share equally.
INSTANTIATE_TEST_SUITE_P(
    Rounds, TimelineTable,
    ::testing::Values(
        TimelineCase{"EqualSpeeds", 10, 10, true, nullptr, {5, 15, 25}, {10, 20}, 27},
        TimelineCase{"Speeds30Against20", 30, 20, true, nullptr, {5, 13, 21}, {14, 25}, 27},
        TimelineCase{"EnemyPhase", 30, 20, false, nullptr, {9, 17, 25}, {7, 19}, 27},
        TimelineCase{"SecondWaits", 10, 10, true, [](BattleParams& p, LandRecord&) { p.secondWaitsForFirst = 1; },
                     {5, 15, 25}, {16, 26}, 27},
        TimelineCase{"TwoTurnsInRoundZero", 10, 10, true, [](BattleParams& p, LandRecord&) { p.gaugeStart[0] = 2500; },
                     {0, 0, 5, 15, 25}, {10, 20}, 27},
        TimelineCase{"SpeedZeroNeverActs", 0, 10, true, nullptr, {}, {5, 10, 15, 20, 25}, 27},
        TimelineCase{"BothSpeedsZero", 0, 0, true, nullptr, {5, 15, 25}, {10, 20}, 27},
        TimelineCase{"LandHalvesTheBattle", 10, 10, true,
                     [](BattleParams&, LandRecord& land) {
                         // 27 x 50 % is 13.5 and rounds to 14, so the friend's turn at 15 and the
                         // enemy's at 20 fall outside the battle.
                         land.battleEffect = kLandEffectBattleTimePercent;
                         land.battleEffectValue = 50;
                     },
                     {5}, {10}, 14},
        TimelineCase{"LandOfNegativeEffectEndsAtOnce", 10, 10, true,
                     [](BattleParams&, LandRecord& land) {
                         // A negative percentage gives a limit of 0 and not a negative one, so the
                         // battle is over before the first turn.
                         land.battleEffect = kLandEffectBattleTimePercent;
                         land.battleEffectValue = -50;
                     },
                     {}, {}, 0},
        TimelineCase{"WeightsAndOffset", 20, 25, true,
                     [](BattleParams& p, LandRecord&) {
                         // The expected rounds fit (20 + 5) x 150 % = 37.5 against 25 + 5 = 30,
                         // about 111 and 89 gauge a round. The enemy is full again at 23, where
                         // the friend acts, and so moves to 24.
                         p.speedWeight[0] = 150;
                         p.speedOffset = 5;
                     },
                     {5, 14, 23}, {12, 24}, 27}),
    [](const ::testing::TestParamInfo<TimelineCase>& row) { return std::string(row.param.name); });

TEST_F(BattleTest, TheForecastBarShowsEachTurnAndThePointer)
{
    struct Case {
        int friendSpeed, enemySpeed;
        std::vector<int> friendTicks, enemyTicks;
    };
    // A mark stands at 70 + 500 x round / 27, cut to a whole pixel: round 5 gives 162 and round 15
    // gives 347.
    const Case cases[] = {{10, 10, {162, 347, 532}, {255, 440}}, {30, 20, {162, 310, 458}, {329, 532}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.friendSpeed << " against " << c.enemySpeed);
        FriendUnit ally = MakeFriend("F", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, c.friendSpeed});
        EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, c.enemySpeed});
        BattleState state;
        SetUpBattle(state, ally, enemy, true, 0);
        const std::vector<TimelineMark> marks = TimelineMarks(state, 70, 4);
        std::vector<int> ticks[2];
        // The pointer is the last mark in the list, so the loop stops one short of it.
        for (std::size_t i = 0; i + 1 < marks.size(); ++i)
            ticks[marks[i].sheetX == 528 ? 0 : 1].push_back(marks[i].x);
        EXPECT_EQ(ticks[0], c.friendTicks);
        EXPECT_EQ(ticks[1], c.enemyTicks);
        EXPECT_EQ(marks.back().x, 70);
        // The pointer's picture is 512 plus the blink offset passed in, here 4. TimelineBlink
        // answers with 0 or 4 for the same use.
        EXPECT_EQ(marks.back().sheetX, 516);
    }
}

TEST_F(BattleTest, TheBarMarksTakenTurnsAndThePointerBlinks)
{
    FriendUnit ally = MakeFriend("F", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
    EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
    BattleState state;
    SetUpBattle(state, ally, enemy, true, 0);
    ASSERT_EQ(AdvanceToTurn(state), 1);
    const std::vector<TimelineMark> marks = TimelineMarks(state, 70, 0);
    EXPECT_EQ(marks.front().sheetX, 536); // the turn being taken
    // The pointer has moved from 70 to the mark of round 5, the turn being taken.
    EXPECT_EQ(marks.back().x, 162);
    EXPECT_EQ(marks.back().sheetX, 512);
    // A battle without rounds has no length to place marks along, so even the pointer is left out.
    state.roundLimit = 0;
    EXPECT_TRUE(TimelineMarks(state, 70, 0).empty());

    TimelineBlink blink;
    std::vector<int> frames;
    for (int i = 0; i < 42; ++i)
        frames.push_back(blink.Step(1.0));
    EXPECT_EQ(frames[19], 0); // counter 20
    EXPECT_EQ(frames[20], 4); // counter 21
    EXPECT_EQ(frames[39], 4); // counter 40, then it restarts
    EXPECT_EQ(frames[40], 0);
}

class TimeSkillTest : public BattleTest {
protected:
    // The friendly unit's first action, at round 5, is a time skill of steps; the turns that
    // follow, as (unit, round), until the battle ends.
    std::vector<std::pair<int, int>> TurnsAfterTimeSkill(int steps, bool quick, AfterAction* after)
    {
        SkillRecord& skill = AddBattleSkill(kSkillTime, kTargetTime);
        // The power bonus counts steps along the acting unit's own forecast turns, here 5, 15 and
        // 25; the enemy's turns in between are not counted.
        skill.powerBonus = steps;
        skill.quick = quick ? 1 : 0;
        FriendUnit ally = MakeFriend("F", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
        EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
        BattleState state;
        SetUpBattle(state, ally, enemy, true, 0);
        EXPECT_EQ(AdvanceToTurn(state), 1);
        EXPECT_EQ(state.round, 5);
        state.action = {quick ? kActionQuickSkill : kActionSkill, skill.id, 0};
        // A draw of 0 makes the hit roll succeed, and the count below checks that the shift itself
        // uses no random numbers.
        DrawScript draws({0});
        const BattleOutcome outcome = ExecuteAction(state);
        EXPECT_TRUE(outcome.hit);
        EXPECT_TRUE(outcome.timeShifted);
        EXPECT_EQ(draws.Count(), 1); // the hit roll only
        *after = EndOfAction(state);
        std::vector<std::pair<int, int>> turns;
        // When the shift has ended the battle there is no timeline left to step, so the list stays
        // empty.
        if (*after == AfterAction::Results)
            return turns;
        while (true) {
            const int result = AdvanceToTurn(state);
            if (result == 3)
                break;
            turns.emplace_back(result - 1, state.round);
        }
        return turns;
    }
};

TEST_F(TimeSkillTest, StepBackReturnsToRoundZeroAndActsAgainAtOnce)
{
    AfterAction after;
    // No own turn lies before round 5, so the step lands on round 0. Only the round moves: the
    // friend has its turn back and acts at 0, and the enemy keeps its 500 gauge and is full five
    // rounds later.
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 5}, {0, 10}, {1, 15}, {0, 20}, {1, 25}};
    EXPECT_EQ(TurnsAfterTimeSkill(-1, false, &after), expected);
    EXPECT_EQ(after, AfterAction::NextTurn);
}

TEST_F(TimeSkillTest, StepForwardJumpsToTheNextForecastTurn)
{
    AfterAction after;
    // One step leads from the friend's turn at 5 to its next at 15, where it acts with the
    // refunded gauge. The enemy's turn at 10 is jumped over; its 500 gauge is kept and fills at
    // 20.
    const std::vector<std::pair<int, int>> expected = {{0, 15}, {1, 20}, {0, 25}};
    EXPECT_EQ(TurnsAfterTimeSkill(1, false, &after), expected);
}

TEST_F(TimeSkillTest, QuickStepBeyondTheListEndsTheBattle)
{
    AfterAction after;
    EXPECT_TRUE(TurnsAfterTimeSkill(99, true, &after).empty());
    EXPECT_EQ(after, AfterAction::Results);
}

TEST_F(BattleTest, ATimeSkillWithoutACurrentActionStillHitsAndRefundsTheTurn)
{
    // A quick time skill of step 0 drops the unit's own action of this round; a time skill after
    // it finds nothing to shift, yet it hits, costs its SP and, not being quick, gives the turn
    // back.
    // Each addition may move the table, so the records are taken once both are in.
    const int32_t quickId = AddBattleSkill(kSkillTime, kTargetTime).id;
    const int32_t slowId = AddBattleSkill(kSkillTime, kTargetTime).id;
    SkillRecord& quick = SkillTable[quickId];
    SkillRecord& slow = SkillTable[slowId];
    quick.quick = 1;
    slow.spCost = 5;
    slow.powerBonus = -1;
    FriendUnit ally = MakeFriend("F", 1, {50, 50, 20, 20, 1, 1, 1, 1, 1, 1, 10});
    EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
    BattleState state;
    SetUpBattle(state, ally, enemy, true, 0);
    ASSERT_EQ(AdvanceToTurn(state), 1);
    // One draw for the hit roll of each of the two skills.
    DrawScript draws({0, 0});
    state.action = {kActionQuickSkill, quick.id, 0};
    EXPECT_TRUE(ExecuteAction(state).timeShifted);
    ASSERT_EQ(EndOfAction(state), AfterAction::SameActorAgain);
    state.action = {kActionSkill, slow.id, 0};
    const BattleOutcome outcome = ExecuteAction(state);
    EXPECT_TRUE(outcome.hit);
    EXPECT_FALSE(outcome.timeShifted);
    EXPECT_EQ(outcome.spPaid, 5);
    EXPECT_EQ(state.round, 5);
    // The refund is a full gauge, which is why the next step gives the same unit another turn in
    // round 5.
    EXPECT_EQ(state.units[kFriendlyUnit].gauge, 1000);
    ASSERT_EQ(EndOfAction(state), AfterAction::NextTurn);
    EXPECT_EQ(AdvanceToTurn(state), 1);
    EXPECT_EQ(state.round, 5);
}

TEST_F(BattleTest, TheFirstActedFlagStartsClearInEveryBattle)
{
    // A battle that ended on a first-side turn must not block the next battle's second side,
    // whose full start gauge gives it a turn in round 0.
    BattleParams params;
    params.gaugeStart[1] = 1000;
    FriendUnit ally = MakeFriend("F", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
    EnemyUnit enemy = MakeEnemy("E", 1, {50, 50, 0, 0, 1, 1, 1, 1, 1, 1, 10});
    BattleState state;
    // Stands for the value left by an earlier battle in the same state object.
    state.firstActed = 1;
    SetUpBattle(state, ally, enemy, true, 0, params);
    EXPECT_EQ(state.firstActed, 0);
    // The first side has only 500 gauge in round 0, so the enemy's full gauge decides the turn
    // unless the old flag blocks it.
    EXPECT_EQ(AdvanceToTurn(state), 2);
    EXPECT_EQ(state.round, 0);
}

} // namespace
} // namespace battle_test
