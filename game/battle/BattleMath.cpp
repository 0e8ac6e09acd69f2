/*
 * Turns unit stats and battle settings into damage, healing, hit and critical figures. Integer
 * products are formed in 64 bits and brought back by ClampInt32, so an extreme value saturates
 * instead of wrapping. The Adjust functions pass their amount through ApplyClassResistance and
 * then narrow it to the range of a displayed stat.
 */
#include "game/battle/BattleMath.h"

#include "data/NumberConversion.h"
#include "data/SystemData.h"
#include "data/UnitRandom.h"
#include "data/ValueOperations.h"

#include <algorithm>
#include <cstdlib>

const BattleParams& SystemBattleParams() { return GameSystem.battle; }

namespace {

int ClampInt32(int64_t value)
{
    return ClampTo(value, INT32_MIN, INT32_MAX);
}

} // namespace

int PercentRound(int value, int percent)
{
    // The integer form of rounding value x percent x 0.01 half away from zero: exact for every
    // product, where the floating form can land a hair below a half.
    const int64_t product = int64_t{value} * percent;
    // The sign is put back after rounding, so both directions behave alike: 5 at 50 percent is
    // (250 + 50) / 100 = 3, and -5 gives -3.
    const int64_t magnitude = (std::llabs(product) + 50) / 100;
    return ClampInt32(product < 0 ? -magnitude : magnitude);
}

bool RandPercent(int percent)
{
    return UnitRandPercent(percent);
}

int DamageAmount(int power, int defence, int bonus, int hpValue, const BattleParams& params)
{
    const int32_t t = CheckedFtol(power * params.attackCoefficient + bonus - defence * params.defenceCoefficient);
    // The floor is applied before hpValue, so a high defence cannot eat into that part: t = -20
    // with hpValue -15 still deals 15.
    return ClampInt32(int64_t{std::max(t, 0)} - hpValue);
}

int HealAmount(int power, int bonus, int hpValue, const BattleParams& params)
{
    const int32_t t = CheckedFtol(power * params.attackCoefficient + bonus);
    return t < 0 ? hpValue : ClampInt32(int64_t{t} + hpValue);
}

int ApplyClassResistance(int amount, int attribute, const Vector<int32_t>& resistance)
{
    if (attribute == 0)
        return amount;
    // The attribute indexes the list directly and must lie within it. -5 at 50 percent becomes -2,
    // not -3.
    return ClampInt32(int64_t{amount} * resistance[attribute] / 100);
}

int RandomizeDamage(int amount, const BattleParams& params)
{
    const int64_t span = int64_t{params.damageRandomMax} - params.damageRandomMin + 1;
    // With 90 and 110 the span is 21, so remainders 0..20 give 90..110. The lower limit of 1 keeps
    // the modulus from being zero.
    const int64_t percent = UnitRand() % std::max<int64_t>(span, 1) + params.damageRandomMin;
    return PercentRound(amount, ClampInt32(percent));
}

int HitChance(int ownSkill, int opponentReaction, int base, const BattleParams& params)
{
    return CheckedFtol(static_cast<double>(int64_t{ownSkill} - opponentReaction) * params.hitCoefficient + base);
}

int CriticalChance(int ownSkill, int opponentReaction, int base, const BattleParams& params)
{
    if (base == 0)
        return 0;
    return CheckedFtol(static_cast<double>(int64_t{ownSkill} - opponentReaction) * params.criticalCoefficient + base);
}

int AdjustDamage(int amount, int guard, int attribute, const Vector<int32_t>& resistance)
{
    const int reduced = ClampStat(int64_t{amount} - guard);
    return ClampStat(ApplyClassResistance(reduced, attribute, resistance));
}

int AdjustHeal(int amount, int attribute, const Vector<int32_t>& resistance, const BattleParams& params)
{
    // -50 at resistance 50 is -25, and a heal percent of 150 then rounds -37.5 to -38.
    const int resisted = ApplyClassResistance(std::min(amount, 0), attribute, resistance);
    return ClampTo(PercentRound(resisted, params.healPercent), -999, 0);
}

int AdjustStatChange(int delta, int attribute, const Vector<int32_t>& resistance)
{
    return ClampTo(ApplyClassResistance(delta, attribute, resistance), -999, 999);
}
