// The battle units: their copy of a unit, land modifiers, write-back, and the set-up of a battle.
#include "data/ClassRecord.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/NumberConversion.h"
#include "data/SystemData.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleMath.h"

#include <algorithm>

// Item id 0 in the first equipment slot means no weapon, which hits with a base of 90 and, in the
// two functions below, has no critical base and no attribute.
int BattleUnit::HitBase() const
{
    return equipment[0].itemId == 0 ? 90 : ItemTable[equipment[0].itemId].hit;
}

int BattleUnit::CriticalBase() const
{
    return equipment[0].itemId == 0 ? 0 : ItemTable[equipment[0].itemId].critical;
}

int BattleUnit::WeaponAttribute() const
{
    return equipment[0].itemId == 0 ? 0 : ItemTable[equipment[0].itemId].attribute;
}

int BattleUnit::HitChance(int base, int opponentReaction, const BattleParams& params) const
{
    // The leading :: is needed because the member of the same name hides the free function.
    return ::HitChance(Current(kStatSkill), opponentReaction, base, params);
}

int BattleUnit::CriticalChance(int base, int opponentReaction, const BattleParams& params) const
{
    return ::CriticalChance(Current(kStatSkill), opponentReaction, base, params);
}

// The unit's share of both weighted speeds on a scale of 0 to 200, where 100 means equal. Weighted
// speeds of 60 and 40 give 120 to this unit and 80 to its opponent. The weights depend on which
// unit goes first, so the first flag must be set before this is called.
int BattleUnit::GaugeRate(int opponentSpeed, const BattleParams& params) const
{
    const int64_t offset = params.speedOffset;
    const int64_t ownFactor = first != 0 ? params.speedWeight[0] : params.speedWeight[1];
    const int64_t otherFactor = first != 0 ? params.speedWeight[1] : params.speedWeight[0];
    // The integer product first, then the hundredth, truncated.
    const int64_t own = CheckedFtol(static_cast<double>((Current(kStatSpeed) + offset) * ownFactor) * 0.01);
    const int64_t other = CheckedFtol(static_cast<double>((opponentSpeed + offset) * otherFactor) * 0.01);
    // Offsets or weights can bring a weighted speed to zero or below. These cases keep the share
    // from leaving 0 to 200 and the sum from dividing by zero when the two cancel out.
    if (own <= 0 && other > 0)
        return 0;
    if (own > 0 && other <= 0)
        return 200;
    const int64_t sum = own + other;
    if (sum == 0)
        return 100;
    return CheckedFtol(static_cast<double>(own) / static_cast<double>(sum) * 200.0);
}

const Vector<int32_t>& BattleUnit::Resistance() const
{
    return ClassTable[classId].resistance;
}

int BattleUnit::PendingTurns() const
{
    return static_cast<int>(std::count_if(turns.begin(), turns.end(), [](const TurnEntry& e) { return e.used == 0; }));
}

void BattleUnit::RestoreHpSp()
{
    stats[kStatHp].current = stats[kStatHp].max;
    stats[kStatSp].current = stats[kStatSp].max;
}

// Copies the unit for the battle but keeps a pointer to it, so the unit must stay alive and in
// place until WriteBack. Only an EnemyUnit brings command rules; any other unit gets an empty
// list.
void LoadFrom(BattleUnit& battleUnit, Unit& unit)
{
    battleUnit.unit = &unit;
    battleUnit.name = unit.name;
    battleUnit.side = unit.enemySide;
    battleUnit.leader = unit.leader;
    battleUnit.classId = unit.classId;
    for (int k = 0; k < kStatCount; ++k) {
        const UnitStat& stat = unit.stats[k];
        // HP and SP take their maximum from the base value. For the other stats the value at entry
        // becomes the maximum, which land percentages are then taken from.
        const bool pool = k == kStatHp || k == kStatSp;
        battleUnit.stats[k].max = ClampStat(pool ? stat.base : stat.current);
        battleUnit.stats[k].current = ClampStat(stat.current);
    }
    battleUnit.equipment[0] = unit.equipment[0];
    battleUnit.equipment[1] = unit.equipment[1];
    battleUnit.skills = unit.skillSlots;
    const auto* enemy = dynamic_cast<const EnemyUnit*>(&unit);
    battleUnit.commandRules = enemy != nullptr ? enemy->battleCommands : Vector<BattleCommandRule>{};
}

namespace {

// A land's modifier of a stat for this unit: percent of its maximum when the land is in percent.
int LandModifier(const BattleUnit& battleUnit, const LandRecord& land, int stat)
{
    // The percentage is of the maximum, which land never changes, so the same land yields the same
    // amount when it is applied and when it is taken off. A maximum of 50 with 10 percent gives 5.
    const int m = land.statModifier[stat];
    return m != 0 && land.statsArePercent != 0 ? PercentRound(battleUnit.stats[stat].max, m) : m;
}

} // namespace

void ApplyLandModifiers(BattleUnit& battleUnit, const LandRecord& land, const LandRecord* previous)
{
    for (int k = kStatAttack; k <= kStatSpeed; ++k) {
        BattleStat& stat = battleUnit.stats[k];
        // The land being left is taken off before the new one is added. Pass null when no land has
        // been applied yet, as SetUpBattle does.
        if (previous != nullptr)
            stat.current = ClampStat(int64_t{stat.current} - LandModifier(battleUnit, *previous, k));
        stat.current = ClampStat(int64_t{stat.current} + LandModifier(battleUnit, land, k));
    }
}

// Only HP, SP and the defeated mark return to the unit; stats changed by land or during the battle
// are dropped with the copy. A unit that survived needs nothing more.
void WriteBack(const BattleUnit& battleUnit, int fallenRecover, GameProgress& progress,
               const std::function<void(Unit&)>& removeFromMap)
{
    Unit* unit = battleUnit.unit;
    if (unit == nullptr)
        return;
    unit->defeated = battleUnit.defeated != 0 ? 2 : 0;
    unit->stats[kStatHp].current = battleUnit.stats[kStatHp].current;
    unit->stats[kStatSp].current = battleUnit.stats[kStatSp].current;
    if (battleUnit.defeated == 0)
        return;
    if (battleUnit.side == 0 && fallenRecover == 0) {
        if (auto* friendUnit = dynamic_cast<FriendUnit*>(unit)) {
            // Copied before the class id is cleared below, so that the entry in the fallen list
            // keeps its class.
            FriendUnit copy = *friendUnit;
            progress.AddToFallenList(copy);
        }
        unit->classId = 0;
    }
    // Comes last, since the unit must still be readable for the steps above. It runs for a fallen
    // unit of either side, and an empty function is skipped.
    if (removeFromMap)
        removeFromMap(*unit);
}

// The order matters: the forecast at the end reads the first flags, the starting gauges, the
// speeds after the land's modifiers and the round limit, so all of these must be set before it.
void SetUpBattle(BattleState& state, Unit& ally, Unit& enemy, bool playerPhase, int land, const BattleParams& params)
{
    // Clears everything from an earlier battle, including turn lists and the stall count.
    state = BattleState{};
    state.params = params;
    state.land = land;
    BattleUnit& friendly = state.units[kFriendlyUnit];
    BattleUnit& opponent = state.units[kEnemyUnit];
    LoadFrom(friendly, ally);
    LoadFrom(opponent, enemy);
    BattleUnit& first = playerPhase ? friendly : opponent;
    BattleUnit& second = playerPhase ? opponent : friendly;
    state.firstSide = playerPhase ? kFriendlyUnit : kEnemyUnit;
    first.first = 1;
    second.first = 0;
    first.gauge = params.gaugeStart[0];
    second.gauge = params.gaugeStart[1];
    const LandRecord& landRecord = LandTable[land];
    ApplyLandModifiers(friendly, landRecord, nullptr);
    ApplyLandModifiers(opponent, landRecord, nullptr);
    state.roundLimit = RoundLimitOn(landRecord, params);
    state.round = 0;
    state.firstActed = 0;
    BuildTurnSchedule(state, 0);
}

void SetUpBattle(BattleState& state, Unit& ally, Unit& enemy, bool playerPhase, int land)
{
    SetUpBattle(state, ally, enemy, playerPhase, land, GameSystem.battle);
}

// A land with the time effect scales the limit: 200 rounds at 50 percent become 100. A negative
// result becomes 0, with which NextTurn reports the end at once.
int RoundLimitOn(const LandRecord& land, const BattleParams& params)
{
    const int limit = land.battleEffect == kLandEffectBattleTimePercent
                          ? PercentRound(params.roundLimit, land.battleEffectValue)
                          : params.roundLimit;
    return std::max(limit, 0);
}

// Lists the indices of the commands switched on, in ascending order; missing entries count as off.
// The list is never empty, so a menu built from it has at least the automatic command.
std::vector<int> BattleCommandList(const Vector<IntEntry>& commands)
{
    std::vector<int> list;
    for (int j = 0; j < kBattleCommandCount; ++j) {
        if (commands.IsValidIndex(j) && commands[j].value != 0)
            list.push_back(j);
    }
    if (list.empty())
        list.push_back(kAutomaticCommand);
    return list;
}

int EffectColourAnimation(int value)
{
    return value >= 0 && value <= 7 ? value : 0;
}

// Counts 0 to 7 and back to 0; a step outside that range also restarts at 0.
int NextColourCycleStep(int step)
{
    return step >= 0 && step < 7 ? step + 1 : 0;
}
