// The automatic command choice of a unit by its battle command rules: the rules whose conditions
// hold and whose skill can be used, the highest priority among them, then one draw by weight.
#include "data/UnitRandom.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleCore.h"

#include <optional>

namespace {

inline constexpr int kLastConditionVariable = kConditionTerrain;

// The unit a condition speaks of: side 0 the enemy unit of the battle, 1 the friendly unit.
const BattleUnit* ConditionUnit(const BattleState& state, int side)
{
    if (side == kConditionSelf)
        return &state.units[kEnemyUnit];
    if (side == kConditionOpponent)
        return &state.units[kFriendlyUnit];
    return nullptr;
}

// current x 100 / maximum; 0 against a maximum of 0 or less.
double Percent(double current, double maximum)
{
    return maximum > 0 ? current * 100.0 / maximum : 0.0;
}

// The value a condition compares; none when the condition is to be skipped (it holds).
std::optional<double> ConditionValue(const BattleState& state, const ConditionRecord& condition)
{
    const BattleUnit* unit = ConditionUnit(state, condition.side);
    const int variable = condition.variable;
    if (variable < kConditionTime && unit == nullptr)
        return std::nullopt;
    if (variable >= kStatHp && variable < kStatCount) {
        const BattleStat& stat = unit->stats[variable];
        return condition.percent != 0 ? Percent(stat.current, stat.max) : stat.current;
    }
    switch (variable) {
    case kConditionClass:
        return unit->classId;
    case kConditionLevel:
        return unit->unit != nullptr ? unit->unit->level : 0;
    case kConditionTurn:
        return unit->turnsBegun;
    case kConditionTurnsLeft:
        return unit->PendingTurns();
    case kConditionTime:
        return condition.percent != 0 ? Percent(state.round, state.roundLimit) : state.round;
    default: // the terrain, counted from 1
        return state.land + 1.0;
    }
}

bool Holds(const BattleState& state, const ConditionRecord& condition)
{
    // A variable the rules do not know has no value, so its condition never holds.
    if (condition.variable < 0 || condition.variable > kLastConditionVariable)
        return false;
    const std::optional<double> value = ConditionValue(state, condition);
    return !value || CompareReal(*value, condition.operand, condition.comparison) == 1;
}

} // namespace

bool CheckConditions(const BattleState& state, const Vector<ConditionRecord>& conditions)
{
    for (const ConditionRecord& condition : conditions) {
        if (!Holds(state, condition))
            return false;
    }
    return true;
}

bool PickCommandRule(const BattleState& state, int actorIndex, int quick, BattleAction* chosen)
{
    const BattleUnit& actor = state.units[actorIndex];
    std::vector<const BattleCommandRule*> candidates;
    int32_t best = 0;
    for (const BattleCommandRule& rule : actor.commandRules) {
        const bool considered = quick != 0 ? rule.kind == kRuleQuick : rule.kind == kRuleAttack || rule.kind == kRuleSkill;
        if (!considered || !CheckConditions(state, rule.conditions))
            continue;
        if (rule.kind != kRuleAttack && !CanUseSkill(actor, rule.skillId, rule.kind == kRuleQuick ? 1 : 0))
            continue;
        candidates.push_back(&rule);
        best = std::max(best, rule.priority);
    }
    std::erase_if(candidates, [best](const BattleCommandRule* rule) { return rule->priority != best; });
    // A negative weight counts as none.
    const auto weightOf = [](const BattleCommandRule* rule) { return int64_t{std::max(rule->weight, 0)}; };
    int64_t total = 0;
    for (const BattleCommandRule* rule : candidates)
        total += weightOf(rule);
    if (total <= 0)
        return false;
    int64_t r = UnitRand() % total;
    if (r < 0)
        r += total;
    for (const BattleCommandRule* rule : candidates) {
        if (r < weightOf(rule)) {
            *chosen = BattleAction{rule->kind, rule->skillId, 0};
            return true;
        }
        r -= weightOf(rule);
    }
    return false;
}

BattleAction ChooseEnemyAction(BattleState& state, int actorIndex)
{
    BattleUnit& actor = state.units[actorIndex];
    BattleAction action;
    if (actor.quickUsed == 0 && PickCommandRule(state, actorIndex, 1, &action))
        actor.quickUsed = 1;
    else if (!PickCommandRule(state, actorIndex, 0, &action))
        action = BattleAction{};
    state.action = action;
    return action;
}
