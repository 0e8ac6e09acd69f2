// The enemy planners on 7 x 7 maps: which entries can succeed, whom each target kind picks,
// where the enemy heads, and what its plan does once it has moved (or could not move).
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "media/sound/SoundEffects.h"
#include "tests/stage-board/BoardFixture.h"

namespace {

using namespace board_test;

// Runs the enemy planner on small hand-built maps and checks the plan it returns together with the
// destination it leaves in the unit. Each test places units, gives the enemy a list of action
// entries, calls PrepareRanges and then PlanEnemyAction, which tries the entries in order and
// takes the first that can succeed. When none can, the choice is kAiMoveOnly and the destination
// is the enemy's own cell. Planning itself moves nobody: MoveUnit and ExecuteEnemyAction carry the
// plan out afterwards. Ranges are prepared again only when the enemy, its movement or the map has
// changed.
class EnemyPlanTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        GameSystem.aiRouteOption = 1;
        SkillRecord& magic = AddSkill(0, kSkillMagicAttack);
        magicSkill_ = magic.id;
        SkillRecord& heal = AddSkill(0, kSkillHeal);
        heal.effectTarget = kTargetSelf;
        heal.spCost = 3;
        heal.statValue[0] = 10;
        heal.hit = 100;
        healSkill_ = heal.id;
        // Sized before any entry is built: Group hands out pointers into this container, and a
        // later resize could leave entries pointing at freed groups.
        CurrentStage.positionGroups.resize(4);
    }

    // Movement, threat and attack ranges from the enemy's cell, as the stage computes them before
    // an enemy plans.
    void PrepareRanges(EnemyUnit& enemy)
    {
        // Call this after the units, the terrain and the class's move are set, because the grids
        // describe the board as it is at this moment.
        board_.ComputeMoveRange(&enemy, enemy.x, enemy.y);
        board_.ComputeThreatRange(&enemy, enemy.x, enemy.y);
        board_.ComputeAttackRange(enemy.x, enemy.y, true);
    }

    static AIActionEntry Entry(int32_t range, int32_t target, int32_t behaviour, int32_t skill = 0,
                               const PositionGroup* group = nullptr)
    {
        AIActionEntry entry;
        entry.range = range;
        entry.target = target;
        entry.behaviour = behaviour;
        entry.skillId = skill;
        entry.positionGroupLink = group;
        return entry;
    }

    // Overwrites the group at the index, so two entries of one plan that need different cells need
    // different indexes. The index must be below the 4 set in SetUp.
    const PositionGroup* Group(int32_t index, std::vector<MapPoint> cells)
    {
        PositionGroup& group = CurrentStage.positionGroups[index];
        group.cells.assign(cells.begin(), cells.end());
        return &group;
    }

    // An enemy that can cast a magic attack and knows the heal (in skill slot 2).
    EnemyUnit& AddCaster(int32_t x, int32_t y)
    {
        EnemyUnit& caster = AddEnemy(x, y);
        // The heal sits in a slot other than the first, so a plan whose skillSlot was merely left
        // at 0 cannot pass the check for 2.
        caster.skillSlots[2].skillId = healSkill_;
        caster.battleCommands.emplace_back(kRuleSkill, magicSkill_, 1, 10);
        return caster;
    }

    static MapPoint Destination(const Unit& unit) { return {unit.aiDestinationX, unit.aiDestinationY}; }

    int32_t magicSkill_ = 0;
    int32_t healSkill_ = 0;
};

// For each target kind, whether behaviours wait, fight and heal succeed when every candidate is
// next to the enemy: the player side can only be waited for or fought, the own side waited for
// or healed (not the enemy itself at full HP), a destination only walked to.
TEST_F(EnemyPlanTest, WhichTargetKindsSucceedWithWhichBehaviour)
{
    // The row is the kind and the column the behaviour, in the order wait, fight, heal. "Y-Y" for
    // kind 5 thus reads: waiting succeeds, fighting fails, healing succeeds.
    const char* const outcomes[9] = {"YY-", "YY-", "YY-", "YY-", "YY-", "Y-Y", "Y-Y", "Y--", "Y--"};
    for (int32_t kind = 0; kind <= 8; ++kind)
        for (int32_t behaviour = 0; behaviour <= 2; ++behaviour) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", behaviour " << behaviour);
            UseMap(7, 7);
            // Units of the case before must leave both the fixture's lists and the board's, or
            // they would be candidates in this one as well.
            friends_.clear();
            foes_.clear();
            board_.allies.clear();
            board_.enemies.clear();
            EnemyUnit& caster = AddCaster(3, 3);
            FriendUnit& hero = AddAlly(3, 2);
            // Kind 4 looks for a leader, so without this flag its row would have no candidate.
            hero.leader = 1;
            EnemyUnit& wounded = AddEnemy(4, 3);
            wounded.stats[kStatHp].current = 4;
            // The skill and the group are passed for each kind and behaviour, so no entry fails
            // merely for lack of one. The second entry shows a failure by its destination: (5, 5)
            // is four steps from (3, 3) toward (6, 6).
            caster.aiActions.assign({Entry(kRangeWholeMap, kind, behaviour, healSkill_, Group(1, {{3, 5}})),
                                     Entry(kRangeWholeMap, 8, kBehaviourWait, 0, Group(2, {{6, 6}}))});
            PrepareRanges(caster);

            const EnemyPlan plan = board_.PlanEnemyAction(&caster);
            const bool succeeds = outcomes[kind][behaviour] == 'Y';
            if (!succeeds) {
                // The next entry, toward (6, 6), was taken.
                EXPECT_EQ(Destination(caster), (MapPoint{5, 5}));
                EXPECT_EQ(plan.aiChoice, kAiMoveOnly);
                EXPECT_EQ(plan.target, nullptr);
                continue;
            }
            // This comparison relies on the choices having the same numbers as the behaviours:
            // wait gives kAiMoveOnly, fight kAiAttack and heal kAiSkill.
            EXPECT_EQ(plan.aiChoice, behaviour);
            // The units are already adjacent, so the caster keeps its cell. The group's cell (3,
            // 5) is two steps away and is reached itself.
            EXPECT_EQ(Destination(caster), kind == 8 ? (MapPoint{3, 5}) : (MapPoint{3, 3}));
            const Unit* target = behaviour == kBehaviourFight ? static_cast<Unit*>(&hero)
                                 : behaviour == kBehaviourHeal ? static_cast<Unit*>(&wounded)
                                                               : nullptr;
            EXPECT_EQ(plan.target, target);
            if (behaviour == kBehaviourHeal) {
                EXPECT_EQ(plan.skillSlot, 2);
            }
        }
}

TEST_F(EnemyPlanTest, TheLeaderKindGoesForTheLastLeaderOtherKindsForTheFirstOfEquals)
{
    // All three allies stand three steps from (3, 3), so distance cannot decide between them. What
    // is left is the order in which they were added and the leader flag.
    FriendUnit& west = AddAlly(0, 3);
    west.leader = 1;
    AddAlly(3, 0);
    FriendUnit& east = AddAlly(6, 3);
    east.leader = 1;
    EnemyUnit& raider = AddEnemy(3, 3);
    // Two steps are just enough to stand next to either leader, so the destination tells which one
    // was picked: (5, 3) for east, (1, 3) for west.
    ClassTable[kWalker].move = 2;
    struct Row {
        int32_t kind;
        MapPoint destination;
    };
    for (const Row& row : {Row{4, {5, 3}}, Row{3, {1, 3}}}) {
        SCOPED_TRACE(testing::Message() << "kind " << row.kind);
        raider.aiActions.assign({Entry(kRangeWholeMap, row.kind, kBehaviourWait)});
        PrepareRanges(raider);
        const EnemyPlan plan = board_.PlanEnemyAction(&raider);
        EXPECT_EQ(plan.aiChoice, kAiMoveOnly);
        EXPECT_EQ(Destination(raider), row.destination);
    }
}

TEST_F(EnemyPlanTest, AFightOutOfReachFailsAndTheNextEntryIsTried)
{
    FriendUnit& hero = AddAlly(0, 0);
    EnemyUnit& raider = AddEnemy(6, 6);
    raider.aiActions.assign({Entry(kRangeActionRange, 0, kBehaviourFight), Entry(kRangeWholeMap, 0, kBehaviourFight)});
    PrepareRanges(raider);
    EnemyPlan plan = board_.PlanEnemyAction(&raider);
    EXPECT_EQ(plan.aiChoice, kAiMoveOnly) << "the whole-map fight is out of reach too";
    EXPECT_EQ(Destination(raider), (MapPoint{6, 6})) << "no entry: it stays";

    raider.aiActions.push_back(Entry(kRangeWholeMap, 0, kBehaviourWait));
    plan = board_.PlanEnemyAction(&raider);
    EXPECT_EQ(plan.aiChoice, kAiMoveOnly);
    EXPECT_EQ(plan.target, nullptr);
    // The hero is 12 steps away and the raider walks 4, which leaves 8. Several cells fit, such as
    // (4, 4) and (2, 6), so only the sum is checked.
    EXPECT_EQ(Destination(raider).x + Destination(raider).y, 8) << "four steps toward the hero";

    // A defeated hero is no candidate at all.
    hero.defeated = 1;
    plan = board_.PlanEnemyAction(&raider);
    EXPECT_EQ(plan.aiChoice, kAiMoveOnly);
    // The destination from the plan before is not kept: a plan without a usable entry sets it back
    // to the enemy's own cell.
    EXPECT_EQ(Destination(raider), (MapPoint{6, 6}));
}

TEST_F(EnemyPlanTest, ARefusedMoveStillAttacksFromWhereTheEnemyStands)
{
    FriendUnit& hero = AddAlly(3, 0);
    // Only the hero's cell is made forest, so the land reported for the battle shows whose cell
    // was read.
    SetLand(3, 0, kForest);
    EnemyUnit& raider = AddEnemy(3, 3);
    raider.aiActions.assign({Entry(kRangeActionRange, 0, kBehaviourFight)});
    PrepareRanges(raider);
    const EnemyPlan plan = board_.PlanEnemyAction(&raider);
    ASSERT_EQ(plan.aiChoice, kAiAttack);
    ASSERT_EQ(plan.target, &hero);
    ASSERT_EQ(Destination(raider), (MapPoint{3, 1}));

    // Someone takes the cell before the raider gets there.
    AddAlly(3, 1);
    // The move grid was computed before the blocker arrived and still counts (3, 1) as free, so
    // the refusal has to come from the unit standing there now.
    EXPECT_FALSE(board_.MoveUnit(&raider, raider.aiDestinationX, raider.aiDestinationY, &board_.moveGrid));
    EXPECT_EQ(board_.UnitAt(3, 3), &raider);
    PlannedBattle battle;
    // The raider is still three cells from the hero, yet the planned fight goes ahead. A result of
    // 1 means a battle was filled in; the heal in the next test is done on the map and gives 0.
    EXPECT_EQ(board_.ExecuteEnemyAction(&raider, plan, battle), 1);
    EXPECT_EQ(battle.ally, &hero);
    EXPECT_EQ(battle.enemy, &raider);
    EXPECT_EQ(battle.land, kForest) << "the defender's terrain";
}

TEST_F(EnemyPlanTest, AHealPlanHealsOnTheMapWithTheRecoverySound)
{
    EnemyUnit& caster = AddCaster(3, 3);
    EnemyUnit& wounded = AddEnemy(3, 4);
    wounded.stats[kStatHp].current = 4;
    caster.aiActions.assign({Entry(kRangeSelfAndNeighbours, 6, kBehaviourHeal, healSkill_)});
    PrepareRanges(caster);
    const EnemyPlan plan = board_.PlanEnemyAction(&caster);
    ASSERT_EQ(plan.aiChoice, kAiSkill);
    ASSERT_EQ(plan.target, &wounded);

    std::vector<int> sounds;
    // The hook refers to the local vector and must be removed before the test ends. Only EXPECT
    // checks stand in between, since a failing ASSERT would return with the hook still set.
    SetSoundRequestHook([&](int id) {
        sounds.push_back(id);
        return true;
    });
    unit_test::DrawScript draws;
    PlannedBattle battle;
    EXPECT_EQ(board_.ExecuteEnemyAction(&caster, plan, battle), 0);
    SetSoundRequestHook({});
    EXPECT_EQ(sounds, std::vector<int>{kSeRecovery});
    EXPECT_EQ(battle.ally, nullptr);
    EXPECT_EQ(caster.stats[kStatSp].current, 7);
    EXPECT_EQ(wounded.stats[kStatHp].current, 10);

    // Without the SP for it the heal entry is skipped before any planning.
    caster.stats[kStatSp].current = 2;
    // Wounded again, so that the missing SP (2 against a cost of 3) is the only reason for the
    // heal to be passed over.
    wounded.stats[kStatHp].current = 4;
    EXPECT_EQ(board_.PlanEnemyAction(&caster).aiChoice, kAiMoveOnly);
}

TEST_F(EnemyPlanTest, UnderRouteOptionZeroTheEnemyHeadsForTheMeetingCell)
{
    UseMap({".......",
            "..mmm..",
            ".mm.mm.",
            "..mmm..",
            ".......",
            ".......",
            "......."});
    // Replaces the 1 from SetUp. The ally's cell (3, 2) has an 'm' cell on all four sides.
    GameSystem.aiRouteOption = 0;
    AddAlly(3, 2);
    EnemyUnit& raider = AddEnemy(3, 6);
    ClassTable[kWalker].move = 1;
    for (int32_t kind : {0, 3}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        // Cleared so that the destination written for the kind before cannot pass for this one's.
        raider.aiDestinationX = raider.aiDestinationY = -1;
        raider.aiActions.assign({Entry(kRangeWholeMap, kind, kBehaviourWait)});
        PrepareRanges(raider);
        EXPECT_EQ(board_.PlanEnemyAction(&raider).aiChoice, kAiMoveOnly);
        EXPECT_EQ(Destination(raider), (MapPoint{3, 5})) << "one step toward the meeting cell (3, 4)";
    }
}

TEST_F(EnemyPlanTest, ADestinationSkipsCellsOutsideTheMapAndOutOfItsRange)
{
    EnemyUnit& raider = AddEnemy(3, 3);
    // The first two cells lie outside the 7 x 7 map and must be passed over without ending the
    // search. (0, 0) is six steps away, so after four steps the coordinates add up to 2.
    const PositionGroup* corner = Group(1, {{9, 9}, {-1, 3}, {0, 0}});
    raider.aiActions.assign({Entry(kRangeWholeMap, 8, kBehaviourWait, 0, corner)});
    PrepareRanges(raider);
    EXPECT_EQ(board_.PlanEnemyAction(&raider).aiChoice, kAiMoveOnly);
    EXPECT_EQ(Destination(raider).x + Destination(raider).y, 2) << "four steps toward (0, 0)";

    // Within the movement range only: (0, 0) is six steps away.
    raider.aiActions.assign({Entry(kRangeActionRange, 8, kBehaviourWait, 0, corner)});
    EXPECT_EQ(board_.PlanEnemyAction(&raider).aiChoice, kAiMoveOnly);
    EXPECT_EQ(Destination(raider), (MapPoint{3, 3}));

    // A destination cell is reached itself when it is free.
    raider.aiActions.assign({Entry(kRangeActionRange, 8, kBehaviourWait, 0, Group(2, {{0, 0}, {1, 2}}))});
    // (0, 0) comes first in the group but is out of range; (1, 2) is three steps away and is
    // taken.
    EXPECT_EQ(board_.PlanEnemyAction(&raider).aiChoice, kAiMoveOnly);
    EXPECT_EQ(Destination(raider), (MapPoint{1, 2}));

    // No group at all, and an unknown kind: the enemy stays.
    raider.aiActions.assign({Entry(kRangeWholeMap, 8, kBehaviourWait), Entry(kRangeWholeMap, 9, kBehaviourWait)});
    EXPECT_EQ(board_.PlanEnemyAction(&raider).target, nullptr);
    EXPECT_EQ(Destination(raider), (MapPoint{3, 3}));
}

} // namespace
