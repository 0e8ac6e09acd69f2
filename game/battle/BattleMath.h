#pragma once
// The number rules of a battle action, shared by the battle, the stage's map skills and items and
// the enemies' planning. Every draw goes through UnitRand, so a rule takes its draws in the same
// order wherever it runs and a test can script them with ScopedUnitRandomSource. Products are
// formed in 64 bits; results are truncated and clamped as each rule says.
#include "base/Vector.h"
#include "data/BattleParams.h"

#include <cstdint>

// The system data's battle settings, the rules' default: read at each call, so a rule always uses
// the settings loaded now.
[[nodiscard]] const BattleParams& SystemBattleParams();

// value x percent / 100, rounded half away from zero.
[[nodiscard]] int PercentRound(int value, int percent);
// One draw; succeeds when rand() % 100 + 1 <= percent (100 or more always, 0 or less never).
[[nodiscard]] bool RandPercent(int percent);

// trunc(power x attack coefficient + bonus - defence x defence coefficient), at least 0, minus
// hpValue (the HP the target would gain: -15 adds 15 damage).
[[nodiscard]] int DamageAmount(int power, int defence, int bonus, int hpValue,
                               const BattleParams& params = SystemBattleParams());
// t = trunc(power x attack coefficient + bonus); hpValue when t < 0, else t + hpValue.
[[nodiscard]] int HealAmount(int power, int bonus, int hpValue, const BattleParams& params = SystemBattleParams());

// amount x the class's percent for attribute / 100, truncated toward zero; attribute 0 leaves the
// amount. resistance is the class's list (ClassRecord::resistance).
[[nodiscard]] int ApplyClassResistance(int amount, int attribute, const Vector<int32_t>& resistance);

// One draw: the amount times a percentage drawn from damageRandomMin..damageRandomMax. A range
// whose maximum lies below its minimum is taken as the minimum alone.
[[nodiscard]] int RandomizeDamage(int amount, const BattleParams& params = SystemBattleParams());

// trunc((ownSkill - opponentReaction) x hit coefficient + base).
[[nodiscard]] int HitChance(int ownSkill, int opponentReaction, int base,
                            const BattleParams& params = SystemBattleParams());
// 0 when base is 0; else trunc((ownSkill - opponentReaction) x critical coefficient + base).
[[nodiscard]] int CriticalChance(int ownSkill, int opponentReaction, int base,
                                 const BattleParams& params = SystemBattleParams());

// Damage a target takes before the random spread: amount less its guard, then its resistance,
// each within 0..999.
[[nodiscard]] int AdjustDamage(int amount, int guard, int attribute, const Vector<int32_t>& resistance);
// Healing (a negative amount; a positive one counts as 0) after resistance and the heal percent,
// within -999..0.
[[nodiscard]] int AdjustHeal(int amount, int attribute, const Vector<int32_t>& resistance,
                             const BattleParams& params = SystemBattleParams());
// A stat change after resistance, within -999..999.
[[nodiscard]] int AdjustStatChange(int delta, int attribute, const Vector<int32_t>& resistance);
