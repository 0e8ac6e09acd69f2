// The enemy's plan for its turn: whom it goes for, where it moves and what it does there.
#include "data/FriendUnit.h"
#include "data/SystemData.h"
#include "game/battle/BattleMath.h"
#include "game/stage/BoardScratch.h"
#include "game/stage/MapActions.h"
#include "media/sound/SoundEffects.h"

#include <cmath>

namespace {

// The best scores the planners start from: a candidate must score above them.
constexpr int64_t kPlayerSideStart = -100000;
// Own-side scores stay above this start: a missing-HP score is at least 1, and the enemy choosing
// itself scores 0.
constexpr int64_t kOwnSideStart = -10000;

// Target kinds of an action entry.
constexpr int32_t kTargetNearest = 0;
constexpr int32_t kTargetWeaponDamage = 1;
constexpr int32_t kTargetMagicDamage = 2;
constexpr int32_t kTargetLowestHp = 3;
constexpr int32_t kTargetLeader = 4;
constexpr int32_t kTargetNearestOwn = 5;
constexpr int32_t kTargetMostWeakened = 6;
constexpr int32_t kTargetItself = 7;
constexpr int32_t kTargetDestination = 8;

int64_t CurrentHp(const Unit& unit)
{
    return unit.stats[kStatHp].current;
}

// trunc(the damage the enemy's power would do x the AI damage rate), kept in range for the
// score's 64 bits.
int64_t ExpectedDamage(int power, int defence)
{
    // The first expectedActions value is the rate. With damage 33 and a rate of 0.8 the product is
    // 26.4, and 26 is returned.
    const double expected = static_cast<double>(DamageAmount(power, defence, 0, 0)) * GameSystem.battle.expectedActions[0];
    // A NaN would pass through std::clamp unchanged, and turning it into an integer is undefined,
    // so it counts as no damage.
    if (std::isnan(expected))
        return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(expected, -1e15, 1e15)));
}

bool IsPointSet(const MapPoint& point)
{
    // A point counts as unset when both coordinates are -1, which is how the planners start their
    // meet points.
    return !(point.x == -1 && point.y == -1);
}

} // namespace

// The two named ranges look the unit up in a grid as it stands at the call. Any other range lets
// every unit through.
bool StageBoard::InActionReach(const Unit* unit, int32_t range) const
{
    if (range == kRangeActionRange)
        return IsInGrid(unit, threatGrid);
    if (range == kRangeSelfAndNeighbours)
        return IsInGrid(unit, attackGrid);
    return true;
}

// The grid that tells whether a planned attack or heal reaches its target from where the enemy
// ends its move.
static const BoardGrid& ReachGridOf(const StageBoard& board, int32_t range)
{
    // Unlike InActionReach, a range that is neither of the two named ones is still tested here,
    // against threatGrid. An entry without a range limit can therefore choose a distant unit and
    // then fail because the action does not reach it.
    return range == kRangeSelfAndNeighbours ? board.attackGrid : board.threatGrid;
}

// Both calls take the enemy's present cell as the start and must get the same destination, so
// callers settle on one point before coming here.
void StageBoard::MoveToward(EnemyUnit* enemy, const MapPoint& destination)
{
    ComputeAIDistance(enemy, enemy->x, enemy->y, destination.x, destination.y);
    ChooseMoveCell(enemy, enemy->x, enemy->y, destination.x, destination.y);
}

// The destination is the chosen unit's own cell unless aiRouteOption is 0 and the path search gave
// a meeting point. meetFound says that the caller already holds the search result for this unit.
void StageBoard::MoveTowardChosen(EnemyUnit* enemy, const Unit& chosen, MapPoint meet, bool meetFound)
{
    MapPoint destination{chosen.x, chosen.y};
    if (GameSystem.aiRouteOption == 0) {
        // Targets picked by damage, HP or leadership were scored without a path, so one search is
        // run here for the winner instead of one for each candidate.
        if (!meetFound)
            meet = PathCost(enemy, enemy->x, enemy->y, chosen.x, chosen.y).meet;
        if (IsPointSet(meet))
            destination = meet;
    }
    MoveToward(enemy, destination);
}

// Tries the enemy's entries in list order and returns the first that a planner accepts with a
// nonzero result. Earlier entries thus have priority, and later ones are fallbacks.
EnemyPlan StageBoard::PlanEnemyAction(EnemyUnit* enemy)
{
    EnemyPlan plan;
    if (enemy == nullptr)
        return plan;
    // Lives until the function returns, so the path searches of all entries run while it is held.
    const TerrainHold hold(*scratch_, width_, height_);
    for (const AIActionEntry& entry : enemy->aiActions) {
        // Each entry starts from an empty plan, so nothing a rejected entry wrote can reach the
        // next one.
        plan = EnemyPlan{};
        if (entry.behaviour == kBehaviourHeal) {
            const int slot = enemy->FindSkillSlot(entry.skillId);
            // The slot index is validated before the slot is read. A heal the enemy does not have
            // or cannot pay for is dropped here, before any target is searched.
            if (!enemy->skillSlots.IsValidIndex(slot) || CanUseHealSkill(enemy, &enemy->skillSlots[slot]) == 0)
                continue;
        }
        int planned = 0;
        // These range tests rely on the numbering of the target kinds: 0 to 4 are player units, 5
        // to 7 the enemy's own side. A new kind must be put in the right block.
        if (entry.target >= kTargetNearest && entry.target <= kTargetLeader)
            planned = PlanTowardPlayerUnit(enemy, entry, plan);
        else if (entry.target >= kTargetNearestOwn && entry.target <= kTargetItself)
            planned = PlanTowardOwnSide(enemy, entry, plan);
        else if (entry.target == kTargetDestination)
            planned = PlanTowardDestination(enemy, entry, plan);
        if (planned != 0) {
            // The behaviour number is stored as it is, and ExecuteEnemyAction compares it with
            // kAiAttack and kAiSkill.
            plan.aiChoice = entry.behaviour;
            return plan;
        }
    }
    // A rejected entry may already have gone through MoveToward, so the destination is put back to
    // the enemy's own cell before the empty plan is returned.
    enemy->aiDestinationX = enemy->x;
    enemy->aiDestinationY = enemy->y;
    return EnemyPlan{};
}

int StageBoard::PlanTowardPlayerUnit(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& plan)
{
    if (entry.target == kTargetMagicDamage && enemy->HasUsableMagicAttack() == 0)
        return 0;
    // Scores must be strictly higher to win, so on a tie the unit that comes first in allies is
    // kept.
    int64_t bestScore = kPlayerSideStart;
    Unit* best = nullptr;
    MapPoint bestMeet{-1, -1};
    for (FriendUnit* ally : allies) {
        if (!IsUnitActive(ally) || !InActionReach(ally, entry.range))
            continue;
        if (entry.target == kTargetLeader) {
            // Every leader replaces the one before: the last one is gone for.
            if (ally->leader != 0)
                best = ally;
            continue;
        }
        int64_t score = 0;
        MapPoint meet{-1, -1};
        switch (entry.target) {
        case kTargetNearest: {
            const PathCostResult path = PathCost(enemy, enemy->x, enemy->y, ally->x, ally->y);
            if (path.cost == kPathNotFound)
                continue;
            // A cheaper path leaves more of the budget: costs of 3 and 5 score budget - 3 and
            // budget - 5, so the nearer unit wins.
            score = kWalkBudget - int64_t{path.cost};
            meet = path.meet;
            break;
        }
        case kTargetWeaponDamage:
            // Damage beyond the remaining HP scores positive. Damage 30 against 20 HP gives 10,
            // and damage 40 against 60 HP gives -20, so the first unit is preferred although it
            // takes less.
            score = ExpectedDamage(enemy->stats[kStatAttack].current, ally->stats[kStatDefence].current) - CurrentHp(*ally);
            break;
        case kTargetMagicDamage:
            score = ExpectedDamage(enemy->stats[kStatMagic].current, ally->stats[kStatResistance].current) -
                    CurrentHp(*ally);
            break;
        default: // kTargetLowestHp
            score = -CurrentHp(*ally);
            break;
        }
        if (score > bestScore) {
            bestScore = score;
            best = ally;
            bestMeet = meet;
        }
    }
    if (best == nullptr)
        return 0;

    MoveTowardChosen(enemy, *best, bestMeet, entry.target == kTargetNearest);
    // Waiting succeeds with plan.target still null, so the enemy has a destination but
    // ExecuteEnemyAction does nothing.
    if (entry.behaviour == kBehaviourWait)
        return 1;
    // Choosing a unit does not mean it can be hit. When the grid does not cover it the result is 0
    // and the next entry is tried.
    if (entry.behaviour == kBehaviourFight && IsInGrid(best, ReachGridOf(*this, entry.range))) {
        plan.target = best;
        return 1;
    }
    return 0;
}

int StageBoard::PlanTowardOwnSide(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& plan)
{
    int64_t bestScore = kOwnSideStart;
    Unit* best = nullptr;
    MapPoint bestMeet{-1, -1};
    for (EnemyUnit* other : enemies) {
        if (!IsUnitActive(other) || !InActionReach(other, entry.range))
            continue;
        int64_t score = 0;
        MapPoint meet{-1, -1};
        if (entry.target == kTargetNearestOwn) {
            // The enemy is itself in the enemies list and must not be taken as its own nearest
            // companion.
            if (other == enemy)
                continue;
            const PathCostResult path = PathCost(enemy, enemy->x, enemy->y, other->x, other->y);
            if (path.cost == kPathNotFound)
                continue;
            score = kWalkBudget - int64_t{path.cost};
            meet = path.meet;
        } else if (entry.target == kTargetMostWeakened) {
            // The score is the HP missing from the maximum: 35 of 50 gives 15. Units at full HP
            // are skipped.
            score = int64_t{other->stats[kStatHp].base} - CurrentHp(*other);
            if (score <= 0)
                continue;
        } else { // kTargetItself
            if (other != enemy)
                continue;
        }
        if (score > bestScore) {
            bestScore = score;
            best = other;
            bestMeet = meet;
        }
    }
    if (best == nullptr)
        return 0;

    MoveTowardChosen(enemy, *best, bestMeet, entry.target == kTargetNearestOwn);
    if (entry.behaviour == kBehaviourWait)
        return 1;
    if (entry.behaviour == kBehaviourHeal && IsInGrid(best, ReachGridOf(*this, entry.range))) {
        const SkillSlot skill(entry.skillId);
        // The temporary slot carries just the skill id for this test. It turns down a target on
        // the wrong side or one the heal would not restore.
        if (IsSkillTargetValid(*this, best, enemy, &skill) != 0) {
            plan.target = best;
            // PlanEnemyAction found this same slot valid before the planner ran, so the index can
            // be used as it is.
            plan.skillSlot = enemy->FindSkillSlot(entry.skillId);
            return 1;
        }
    }
    plan.target = nullptr;
    return 0;
}

int StageBoard::PlanTowardDestination(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& /*plan*/)
{
    if (entry.positionGroupLink == nullptr)
        return 0;
    int64_t bestScore = kOwnSideStart;
    MapPoint best{-1, -1};
    MapPoint bestMeet{-1, -1};
    for (const MapPoint& cell : entry.positionGroupLink->cells) {
        if (!IsInside(cell.x, cell.y))
            continue;
        // A destination is a cell to stand on, so the action range is read from moveGrid here, not
        // from threatGrid as for units.
        if (entry.range == kRangeActionRange && moveGrid.At(cell.x, cell.y) == 0)
            continue;
        if (entry.range == kRangeSelfAndNeighbours && attackGrid.At(cell.x, cell.y) == 0)
            continue;
        const PathCostResult path = PathCost(enemy, enemy->x, enemy->y, cell.x, cell.y);
        if (path.cost == kPathNotFound)
            continue;
        const int64_t score = kWalkBudget - int64_t{path.cost};
        if (score > bestScore) {
            bestScore = score;
            best = cell;
            bestMeet = path.meet;
        }
    }
    // Accepted cells lie on the board and have x of 0 or more, so a negative x means that no cell
    // was chosen.
    if (best.x < 0)
        return 0;
    MoveToward(enemy, GameSystem.aiRouteOption == 0 && IsPointSet(bestMeet) ? bestMeet : best);
    // Going to a place completes an entry just for the wait behaviour. Any other behaviour returns
    // 0 and hands over to the next entry.
    return entry.behaviour == kBehaviourWait ? 1 : 0;
}

// Returns 1 when it has filled battle for the caller to fight. A skill is carried out here at once
// and returns 0, the same as having nothing to do.
int StageBoard::ExecuteEnemyAction(EnemyUnit* enemy, const EnemyPlan& plan, PlannedBattle& battle)
{
    if (enemy == nullptr || plan.target == nullptr)
        return 0;
    if (plan.aiChoice == kAiAttack) {
        const bool inside = IsInside(plan.target->x, plan.target->y);
        // The third value is the terrain under the target, not under the attacker, with 0 for a
        // target off the board.
        battle = PlannedBattle{plan.target, enemy, inside ? TerrainAt(plan.target->x, plan.target->y) : 0};
        return 1;
    }
    if (plan.aiChoice == kAiSkill) {
        PlaySystemSe(kSeRecovery);
        if (enemy->skillSlots.IsValidIndex(plan.skillSlot))
            UseSkillOnMap(*this, plan.target, enemy, &enemy->skillSlots[plan.skillSlot]);
    }
    return 0;
}
