// The preview and execution of one battle action: the attack, the seven skill kinds and medicine.
// The draws come in this order: the hit roll; on a hit the critical roll (not for time and
// terrain skills); then the damage spread of attacks and attack skills.
#include "base/TextFormat.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/UnitProgress.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleMath.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

inline constexpr int kCriticalSound = 9; // SoundEffectId
// A stat-change line is formatted into this many bytes, the last one the terminator.
inline constexpr std::size_t kStatLineBuffer = 112;

// The names stand in the order of the stat indexes. The index is not checked, so it must be from 0
// to kStatCount - 1.
const char* StatName(int stat)
{
    static const char* const names[kStatCount] = {"HP", "SP", "こうげき", "まもり", "まりょく", "ていこう", "わざ", "はんのう", "はやさ"};
    return platform::Sjis(names[stat]);
}

// Relies on the weapon attack being the lowest kind and terrain the highest. ActionRun::Skill
// treats kinds it does not list as terrain, so an unknown kind has to be stopped here first.
bool KnownSkillKind(int kind)
{
    return kind >= kSkillWeaponAttack && kind <= kSkillTerrain;
}

const SkillRecord* FindSkill(int skillId)
{
    return SkillTable.IsValidIndex(skillId) ? &SkillTable[skillId] : nullptr;
}

// An item of another kind gives null as well, so ExecuteAction neither runs it nor takes it from
// the stock.
const ItemRecord* FindMedicine(int itemId)
{
    if (!ItemTable.IsValidIndex(itemId) || ItemTable[itemId].itemKind != kItemMedicine)
        return nullptr;
    return &ItemTable[itemId];
}

// The result is used as an index into state.units, so target codes that name no unit must become
// kNoUnit.
int UnitOfTargetCode(int code)
{
    return code == kFriendlyUnit || code == kEnemyUnit ? code : kNoUnit;
}

// A negative amount heals, a positive one hurts, each adjusted for the target.
int AdjustBySign(const BattleState& state, const BattleUnit& target, int amount, int attribute)
{
    // The guard enters only the hurting side, so it does not weaken healing. Zero goes the way of
    // damage.
    if (amount < 0)
        return AdjustHeal(amount, attribute, target.Resistance(), state.params);
    return AdjustDamage(amount, target.guard, attribute, target.Resistance());
}

// Computes chances and amount without rolling or changing the state. The amount already includes
// guard and resistance, but neither the critical nor the spread.
HitResult PreviewAttack(const BattleState& state, int actorIndex)
{
    const BattleUnit& actor = state.units[actorIndex];
    // The two units have the indexes 0 and 1, so 1 - actorIndex is the opponent.
    const int targetIndex = 1 - actorIndex;
    const BattleUnit& target = state.units[targetIndex];
    HitResult r;
    r.actor = actorIndex;
    r.target = targetIndex;
    r.hit = actor.HitChance(actor.HitBase(), target.Current(kStatReaction), state.params);
    r.critical = actor.CriticalChance(actor.CriticalBase(), target.Current(kStatReaction), state.params);
    r.attribute = actor.WeaponAttribute();
    const int amount = DamageAmount(actor.Current(kStatAttack), target.Current(kStatDefence), 0, 0, state.params);
    r.amount = AdjustDamage(amount, target.guard, r.attribute, target.Resistance());
    return r;
}

HitResult PreviewSkill(const BattleState& state, int actorIndex, const SkillRecord& skill)
{
    const BattleUnit& actor = state.units[actorIndex];
    HitResult r;
    r.actor = actorIndex;
    r.target = UnitOfTargetCode(TargetOf(state, actorIndex, state.action));
    // A skill meant for a unit but aimed at time or terrain has no unit to act on: its rolls
    // stand, its amount is none.
    const BattleUnit* target = r.target != kNoUnit ? &state.units[r.target] : nullptr;
    const int reaction = target != nullptr ? target->Current(kStatReaction) : 0;
    // A skill with hit 0 uses the actor's own base; one with hit 80 uses 80 whoever casts it.
    const int base = skill.hit != 0 ? skill.hit : actor.HitBase();
    r.attribute = skill.attribute;
    switch (skill.skillKind) {
    case kSkillWeaponAttack:
    case kSkillMagicAttack: {
        const bool weapon = skill.skillKind == kSkillWeaponAttack;
        r.hit = actor.HitChance(base, reaction, state.params);
        r.critical = actor.CriticalChance(skill.critical, reaction, state.params);
        // A weapon skill without an attribute takes on the weapon's; a magic skill keeps 0.
        if (weapon && r.attribute == 0)
            r.attribute = actor.WeaponAttribute();
        if (target != nullptr) {
            // Weapon skills set attack against defence, magic skills set magic against resistance.
            const int power = actor.Current(weapon ? kStatAttack : kStatMagic);
            const int defence = target->Current(weapon ? kStatDefence : kStatResistance);
            const int amount = DamageAmount(power, defence, skill.powerBonus, skill.statValue[kStatHp], state.params);
            r.amount = AdjustDamage(amount, target->guard, r.attribute, target->Resistance());
        }
        break;
    }
    case kSkillHeal:
    case kSkillGuard:
    case kSkillSupport:
        // The target's reaction plays no part for these kinds: the base is the chance itself.
        r.hit = base;
        r.critical = skill.critical;
        if (target != nullptr) {
            // Amounts are negative for healing, so the skill's HP value is negated. For guard and
            // support, 30 becomes -30 and heals, while -20 becomes 20 and hurts.
            const int amount = skill.skillKind == kSkillHeal
                                   ? -HealAmount(actor.Current(kStatMagic), skill.powerBonus, skill.statValue[kStatHp],
                                                 state.params)
                                   : -skill.statValue[kStatHp];
            r.amount = AdjustBySign(state, *target, amount, r.attribute);
        }
        break;
    default: // time and terrain: no amount
        r.hit = base;
        r.critical = skill.critical;
        break;
    }
    return r;
}

// Medicine acts on its user, so actor and target are the same unit.
HitResult PreviewItem(const BattleState& state, int actorIndex, const ItemRecord& item)
{
    const BattleUnit& actor = state.units[actorIndex];
    HitResult r;
    r.actor = actorIndex;
    r.target = actorIndex;
    r.hit = item.hit;
    r.critical = item.critical;
    r.attribute = item.attribute;
    const int value = item.statValue[kStatHp];
    // With a maximum of 200 HP, a percent value of 25 gives -50, and a plain value of 25 gives
    // -25.
    const int amount = item.valuesArePercent != 0 ? -PercentRound(actor.stats[kStatHp].max, value) : -value;
    r.amount = AdjustHeal(amount, r.attribute, actor.Resistance(), state.params);
    return r;
}

// The amount doubled by a critical.
int Doubled(int amount)
{
    // Widened before multiplying: 1500000000 doubled would overflow 32 bits and is held at
    // INT32_MAX. The sign is kept, so a heal of -40 becomes -80.
    return ClampTo(int64_t{amount} * 2, INT32_MIN, INT32_MAX);
}

// Carries out one action on the state and records in the outcome what is to be shown.
// state.hitResult must hold the preview of this same action before a run begins, since the
// chances, target and amount are read from it. Both references have to outlive the object.
class ActionRun {
public:
    ActionRun(BattleState& state, BattleOutcome& outcome) : state_(state), outcome_(outcome) {}

    // Skills aimed at no unit have nobody to show a miss over, and kNoUnit must not be used as an
    // index.
    void Miss(int unitIndex)
    {
        if (unitIndex != kNoUnit)
            outcome_.popups[unitIndex] = {true, 0, kPopupMiss};
    }

    bool RollHit()
    {
        outcome_.hit = RandPercent(state_.hitResult.hit);
        return outcome_.hit;
    }

    // Called only after a hit. Each call rolls anew, so the result is kept and not asked for
    // twice.
    bool RollCritical(bool withSound)
    {
        outcome_.critical = RandPercent(state_.hitResult.critical);
        if (outcome_.critical && withSound)
            outcome_.sounds.push_back(kCriticalSound);
        return outcome_.critical;
    }

    // The spread is applied here, after any doubling. The popup shows the damage rolled, not the
    // HP lost: a hit of 50 on a unit with 30 HP leaves 0 and shows 50.
    void ApplyDamage(int unitIndex, int amount)
    {
        BattleUnit& target = state_.units[unitIndex];
        const int d = ClampStat(RandomizeDamage(amount, state_.params));
        BattleStat& hp = target.stats[kStatHp];
        hp.current = ClampTo(int64_t{hp.current} - d, 0, hp.max);
        if (hp.current == 0)
            target.defeated = 1;
        outcome_.popups[unitIndex] = {true, d, kPopupDamage};
    }

    void ApplyHeal(int unitIndex, int amount)
    {
        BattleUnit& target = state_.units[unitIndex];
        // A positive amount becomes 0, so healing cannot hurt. At 40 of 100 HP, -80 fills the unit
        // to 100 and the popup shows 80.
        const int a = ClampTo(amount, -999, 0);
        BattleStat& hp = target.stats[kStatHp];
        hp.current = ClampTo(int64_t{hp.current} - a, 0, hp.max);
        // A unit still at 0 HP after a heal of nothing counts as defeated.
        if (hp.current == 0)
            target.defeated = 1;
        if (a != 0)
            outcome_.popups[unitIndex] = {true, -a, kPopupHeal};
    }

    // A heal or support amount: healing, or harm that leaves at least 1 HP, or nothing.
    void ApplyAmount(int unitIndex, int amount)
    {
        if (amount < 0) {
            ApplyHeal(unitIndex, amount);
        } else if (amount > 0) {
            BattleStat& hp = state_.units[unitIndex].stats[kStatHp];
            const int before = hp.current;
            // With 5 HP, an amount of 20 leaves 1 and the popup shows 4. The upper bound is at
            // least 1, so the range stays valid even when the maximum is 0.
            hp.current = ClampTo(int64_t{hp.current} - amount, 1, std::max(hp.max, 1));
            // The HP actually lost; a unit that came in with no HP is raised to 1 and loses none.
            outcome_.popups[unitIndex] = {true, std::max(before - hp.current, 0), kPopupDamage};
        }
    }

    // The line gives the change asked for, before the clamp: SP 95 of 100 raised by 10 ends at 100
    // and reads + 10.
    void ChangeStat(int unitIndex, int stat, int delta, int maximum)
    {
        if (delta == 0)
            return;
        BattleUnit& unit = state_.units[unitIndex];
        BattleStat& value = unit.stats[stat];
        value.current = ClampTo(int64_t{value.current} + delta, 0, std::max(maximum, 0));
        const std::string line = delta > 0
                                     ? FormatBoundedF(kStatLineBuffer, platform::Sjis("%s の %s + %d"), unit.name.c_str(),
                                                      StatName(stat), delta)
                                     : FormatBoundedF(kStatLineBuffer, platform::Sjis("%s の %s - %d"), unit.name.c_str(),
                                                      StatName(stat), -delta);
        // The list in the state is emptied by EndOfAction and BeginUnitTurn; the outcome keeps its
        // own copy for the caller.
        outcome_.messages.push_back(line);
        state_.messages.push_back(line);
    }

    void ApplyStatChanges(int unitIndex, const int32_t (&values)[kStatCount], bool percent)
    {
        const BattleUnit& unit = state_.units[unitIndex];
        // Starts after HP, whose value already went into the amount of the preview and would
        // otherwise count twice.
        for (int k = kStatSp; k <= kStatSpeed; ++k) {
            const int value = percent ? PercentRound(unit.stats[k].max, values[k]) : values[k];
            const int delta = AdjustStatChange(value, state_.hitResult.attribute, unit.Resistance());
            // SP is limited by the unit's own maximum, the other stats by 999.
            ChangeStat(unitIndex, k, delta, k == kStatSp ? unit.stats[kStatSp].max : 999);
        }
    }

    void Attack()
    {
        const HitResult& r = state_.hitResult;
        if (!RollHit()) {
            Miss(r.target);
            return;
        }
        // The doubling works on the amount after guard and resistance, and before the spread.
        const int amount = RollCritical(true) ? Doubled(r.amount) : r.amount;
        ApplyDamage(r.target, amount);
    }

    // True for a hit.
    bool Skill(const SkillRecord& skill)
    {
        const HitResult& r = state_.hitResult;
        switch (skill.skillKind) {
        case kSkillWeaponAttack:
        case kSkillMagicAttack: {
            if (!RollHit()) {
                Miss(r.target);
                return false;
            }
            // Rolled before the target is tested, so a skill without a unit to act on still takes
            // its critical roll.
            const int amount = RollCritical(true) ? Doubled(r.amount) : r.amount;
            if (r.target != kNoUnit) {
                ApplyDamage(r.target, amount);
                ApplyStatChanges(r.target, skill.statValue, false);
            }
            return true;
        }
        case kSkillHeal:
        case kSkillSupport: {
            if (!RollHit()) {
                Miss(r.target);
                return false;
            }
            // Healing and support do not play the critical sound, and their amounts get no spread.
            const int amount = RollCritical(false) ? Doubled(r.amount) : r.amount;
            if (r.target != kNoUnit) {
                ApplyAmount(r.target, amount);
                ApplyStatChanges(r.target, skill.statValue, false);
            }
            return true;
        }
        case kSkillGuard: {
            if (!RollHit()) {
                Miss(r.target);
                return false;
            }
            // A critical doubles the guard bonus, 20 to 40, and leaves the HP amount alone.
            const int64_t bonus = RollCritical(false) ? int64_t{skill.powerBonus} * 2 : skill.powerBonus;
            if (r.target != kNoUnit) {
                BattleUnit& target = state_.units[r.target];
                // Guard adds up over several uses until BeginUnitTurn resets it. The HP amount
                // applied next comes from the preview, so the new guard does not alter it.
                target.guard = ClampTo(target.guard + bonus, INT32_MIN, INT32_MAX);
                ApplyAmount(r.target, r.amount);
                ApplyStatChanges(r.target, skill.statValue, false);
            }
            return true;
        }
        case kSkillTime:
            // Time and terrain skills show no miss popup, and have no critical roll.
            if (!RollHit())
                return false;
            TimeShift(skill);
            return true;
        default:
            if (!RollHit())
                return false;
            // The land is counted from 1 in the skill: 3 selects index 2, and 0 gives -1, which
            // ChangeLand ignores.
            ChangeLand(skill.powerBonus - int64_t{1});
            return true;
        }
    }

    void TimeShift(const SkillRecord& skill)
    {
        BattleUnit& actor = state_.units[state_.hitResult.actor];
        outcome_.timeShifted = ShiftTurnList(state_, skill.powerBonus, state_.hitResult.actor);
        actor.quickUsed = 0;
        if (state_.action.type != kActionQuickSkill) {
            // The gauge must be raised before the schedule is built from the state. A quick skill
            // leaves the gauge as it is.
            actor.gauge = ClampTo(int64_t{actor.gauge} + 1000, INT32_MIN, INT32_MAX);
            BuildTurnSchedule(state_, 1);
        } else {
            BuildTurnSchedule(state_, 0);
        }
    }

    void ChangeLand(int64_t land)
    {
        // An index outside the table leaves the land as it was, yet the skill still counts as a
        // hit and its SP is paid.
        if (land < 0 || land >= static_cast<int64_t>(LandTable.size()))
            return;
        const LandRecord previous = LandTable[state_.land];
        state_.land = static_cast<int32_t>(land);
        outcome_.landChanged = true;
        const LandRecord& now = LandTable[state_.land];
        // Both units are changed over from the old land to the new before the schedule is built
        // again.
        for (BattleUnit& unit : state_.units)
            ApplyLandModifiers(unit, now, &previous);
        // A land of that effect sets its limit; any other brings back the setting's.
        const int32_t limit = state_.roundLimit;
        const int32_t limitNow = RoundLimitOn(now, state_.params);
        // A land with the battle time effect rebuilds the schedule even if the limit comes out the
        // same; roundLimitChanged then stays false.
        if (now.battleEffect == kLandEffectBattleTimePercent || limitNow != limit) {
            state_.roundLimit = limitNow;
            BuildTurnSchedule(state_, 0);
        }
        outcome_.roundLimitChanged = limit != state_.roundLimit;
    }

    void Item(const ItemRecord& item)
    {
        const HitResult& r = state_.hitResult;
        // A miss returns before AddItem, so the item stays in stock and itemUsed is not set.
        if (!RollHit()) {
            Miss(r.actor);
            return;
        }
        const int amount = RollCritical(false) ? Doubled(r.amount) : r.amount;
        ApplyHeal(r.actor, amount);
        ApplyStatChanges(r.actor, item.statValue, item.valuesArePercent != 0);
        CurrentUnitProgress().AddItem(item.id, -1);
        outcome_.itemUsed = item.id;
    }

private:
    BattleState& state_;
    BattleOutcome& outcome_;
};

} // namespace

bool CanUseSkill(const BattleUnit& unit, int skillId, int quick)
{
    const SkillRecord* skill = FindSkill(skillId);
    // The record with id 0 is not usable, although its index may be valid.
    if (skill == nullptr || skill->id == 0 || !KnownSkillKind(skill->skillKind))
        return false;
    if (quick != 0 && skill->quick == 0)
        return false;
    // SP equal to the cost is enough: 10 SP pay for a cost of 10 and leave 0.
    return unit.Current(kStatSp) >= skill->spCost;
}

// The result is a target code, not yet an index: a skill may name something other than a unit,
// which UnitOfTargetCode sorts out. An unknown skill counts as aimed at the opponent.
int TargetOf(const BattleState& state, int actorIndex, const BattleAction& action)
{
    const int side = state.units[actorIndex].side;
    switch (action.type) {
    case kActionSkill:
    case kActionQuickSkill: {
        const SkillRecord* skill = FindSkill(action.skillId);
        return skill != nullptr ? skill->TestSide(side) : 1 - actorIndex;
    }
    case kActionItem:
        return ItemRecord::TestSide(side);
    default:
        return actorIndex == kEnemyUnit ? kFriendlyUnit : kEnemyUnit;
    }
}

// Guard is dropped here and not at the end of a turn, so it also protects the unit while the
// opponent acts.
void BeginUnitTurn(BattleState& state, int unitIndex)
{
    BattleUnit& unit = state.units[unitIndex];
    unit.quickUsed = 0;
    unit.quickActions = 0;
    unit.guard = 0;
    ++unit.turnsBegun;
    state.messages.clear();
}

// Draws no random numbers and changes nothing, so it can be repeated while the player is choosing.
// An action that cannot be resolved returns the result already in the state.
HitResult PreviewAction(const BattleState& state)
{
    const int actor = state.ActorIndex();
    switch (state.action.type) {
    case kActionAttack:
        return PreviewAttack(state, actor);
    case kActionSkill:
    case kActionQuickSkill:
        if (const SkillRecord* skill = FindSkill(state.action.skillId); skill != nullptr && KnownSkillKind(skill->skillKind))
            return PreviewSkill(state, actor, *skill);
        break;
    case kActionItem:
        if (const ItemRecord* item = FindMedicine(state.action.itemId))
            return PreviewItem(state, actor, *item);
        break;
    default:
        break;
    }
    return state.hitResult;
}

// The preview is computed again here, so the rolls use the units as they are now. An unknown skill
// or an item that is no medicine leaves the state untouched and dispatched unset.
BattleOutcome ExecuteAction(BattleState& state)
{
    BattleOutcome outcome;
    ActionRun run(state, outcome);
    switch (state.action.type) {
    case kActionAttack:
        state.hitResult = PreviewAction(state);
        outcome.dispatched = true;
        run.Attack();
        break;
    case kActionSkill:
    case kActionQuickSkill: {
        const SkillRecord* skill = FindSkill(state.action.skillId);
        if (skill == nullptr || !KnownSkillKind(skill->skillKind))
            break;
        state.hitResult = PreviewAction(state);
        outcome.dispatched = true;
        const bool hit = run.Skill(*skill);
        if (hit || state.params.failedSkillFree == 0) {
            // Paid after the skill has run, so a change of SP by the skill comes first and is not
            // part of spPaid. With 3 SP and a cost of 5, the unit drops to 0 and spPaid is 3.
            BattleStat& sp = state.units[state.hitResult.actor].stats[kStatSp];
            const int before = sp.current;
            sp.current = ClampTo(int64_t{sp.current} - skill->spCost, 0, std::max(sp.max, 0));
            outcome.spPaid = before - sp.current;
        }
        break;
    }
    case kActionItem:
        if (const ItemRecord* item = FindMedicine(state.action.itemId)) {
            state.hitResult = PreviewAction(state);
            outcome.dispatched = true;
            run.Item(*item);
        }
        break;
    default:
        break;
    }
    return outcome;
}

// Moves a fresh defeat from 1 to 2 and leaves other values alone, so a second call changes
// nothing. EndOfAction accepts either value.
void SettleDefeats(BattleState& state)
{
    for (BattleUnit& unit : state.units) {
        if (unit.defeated == 1)
            unit.defeated = 2;
    }
}

AfterAction EndOfAction(BattleState& state)
{
    // Tested before the messages are cleared, so the last action's lines remain in the state when
    // the battle ends.
    if (state.units[kEnemyUnit].defeated != 0 || state.units[kFriendlyUnit].defeated != 0)
        return AfterAction::Results;
    state.messages.clear();
    if (state.action.type != kActionQuickSkill)
        return AfterAction::NextTurn;
    // Only a quick skill gets this far. The schedule is rebuilt before the round limit is
    // compared.
    BuildTurnSchedule(state, 0);
    if (state.round >= state.roundLimit)
        return AfterAction::Results;
    BattleUnit& actor = state.units[state.ActorIndex()];
    ++actor.quickActions;
    // With a limit of 3, the first two quick skills of a turn let the same unit act again and the
    // third passes the turn on.
    return actor.quickActions < kQuickActionLimit ? AfterAction::SameActorAgain : AfterAction::NextTurn;
}
