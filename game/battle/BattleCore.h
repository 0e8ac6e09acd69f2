#pragma once
// The rules of one battle between a friendly unit and an enemy unit, without drawing or sound:
// the two battle units, the speed-gauge timeline, the preview and execution of actions, the
// enemy's command choice and the results. Everything is plain data and functions over it; the
// battle scene sequences them, draws what they report and plays the sounds they name. Draws come
// from UnitRand in the order the rules take them (a test scripts them with
// ScopedUnitRandomSource). The catalogue tables and the system data are read where they live.
#include "data/BattleParams.h"
#include "data/EnemyUnit.h"
#include "data/Unit.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameProgress;
class IntEntry;
class LandRecord;

// Index of each unit in BattleState::units; also the battle's target code of that unit.
inline constexpr int kFriendlyUnit = 0;
inline constexpr int kEnemyUnit = 1;
// Target codes beside the two units: the timeline and the terrain.
inline constexpr int kTargetCodeTime = 2;
inline constexpr int kTargetCodeTerrain = 3;
inline constexpr int kNoUnit = -1;

// One turn of a unit on the timeline: taken (used) or forecast (pending).
struct TurnEntry {
    int32_t round = 0;
    int32_t used = 0;
    bool operator==(const TurnEntry&) const = default;
};

struct BattleStat {
    int32_t max = 0;     // HP and SP: the maximum; others: the value the unit entered with
    int32_t current = 0; // within 0..999
};

// A battle's working copy of a unit.
struct BattleUnit {
    Unit* unit = nullptr; // the record it was loaded from and writes back to
    std::string name;
    int32_t side = 0; // 0 friendly, 1 enemy
    int32_t leader = 0;
    int32_t classId = 0;
    BattleStat stats[kStatCount];
    ItemSlot equipment[2]; // 0 the weapon
    Vector<SkillSlot> skills;
    Vector<BattleCommandRule> commandRules; // an enemy's; empty for a friendly unit

    int32_t turnsBegun = 0;
    int32_t gauge = 0;
    std::vector<TurnEntry> turns; // used entries first, in round order, then the forecast
    int32_t first = 0;            // 1 for the side that fills its gauge first
    int32_t acted = 0;            // 1 once it has taken a scheduled turn
    int32_t quickUsed = 0;        // 1 once a quick skill was chosen in this turn
    int32_t quickActions = 0;     // quick actions taken in this turn
    int32_t guard = 0;            // taken off every damage until its own next turn
    int32_t defeated = 0;         // 0 alive, 1 just defeated, 2 defeated

    [[nodiscard]] int Current(int stat) const { return stats[stat].current; }
    // The weapon's hit (90 without one) and critical (0 without one).
    [[nodiscard]] int HitBase() const;
    [[nodiscard]] int CriticalBase() const;
    [[nodiscard]] int WeaponAttribute() const;
    [[nodiscard]] int HitChance(int base, int opponentReaction, const BattleParams& params) const;
    [[nodiscard]] int CriticalChance(int base, int opponentReaction, const BattleParams& params) const;
    // Gauge points gained per round against an opponent of that speed, 0 to 200.
    [[nodiscard]] int GaugeRate(int opponentSpeed, const BattleParams& params) const;
    // The class's percent per attribute.
    [[nodiscard]] const Vector<int32_t>& Resistance() const;
    [[nodiscard]] int PendingTurns() const;
    // Current HP and SP to their maximum (the test-play restore key).
    void RestoreHpSp();
};

// Copies the unit in: name, side, leader, class; HP and SP maximum and current; the other seven
// stats at their current (equipped) value as both maximum and current; equipment, skills, and an
// enemy's command rules. The timeline fields, guard and defeated state are left as they are.
void LoadFrom(BattleUnit& battleUnit, Unit& unit);
// Takes the previous land's stat modifiers (attack to speed) off, then adds those of land; a
// land in percent gives the percentage of each stat's maximum.
void ApplyLandModifiers(BattleUnit& battleUnit, const LandRecord& land, const LandRecord* previous);
// Writes HP, SP and the defeated state (0 or 2) back. A defeated friendly unit goes to the fallen
// list as a copy and empties its party slot (class 0) unless fallenRecover is set; every
// defeated unit is taken off the map through removeFromMap.
void WriteBack(const BattleUnit& battleUnit, int fallenRecover, GameProgress& progress,
               const std::function<void(Unit&)>& removeFromMap);

enum BattleActionType : int32_t { kActionAttack = 0, kActionSkill = 1, kActionQuickSkill = 2, kActionItem = 3 };

struct BattleAction {
    int32_t type = kActionAttack;
    int32_t skillId = 0;
    int32_t itemId = 0;
};

// A previewed action: the units by index (kNoUnit for a time or terrain target), the chances in
// percent, the HP change (> 0 damage, < 0 healing) and the attribute.
struct HitResult {
    int actor = kNoUnit;
    int target = kNoUnit;
    int hit = 0;
    int critical = 0;
    int amount = 0;
    int attribute = 0;
};

enum PopupKind : int32_t { kPopupMiss = 0, kPopupDamage = 1, kPopupHeal = 3 };

// A number to show over a unit after an action.
struct PopupRequest {
    bool active = false;
    int value = 0;
    int kind = kPopupMiss;
};

// What one executed action did, for the scene to show.
struct BattleOutcome {
    bool dispatched = false; // false: the action could not run (unknown skill kind, unusable item)
    bool hit = false;
    bool critical = false;
    PopupRequest popups[2];              // by unit index
    std::vector<int> sounds;             // SoundEffectId values to play, in order
    std::vector<std::string> messages;   // the stat-change lines (also added to the state's list)
    int spPaid = 0;
    int itemUsed = 0;                    // the item id taken from the party stock, 0 for none
    bool timeShifted = false;            // the round moved (time skill)
    bool landChanged = false;            // the battle's land changed: reload its background
    bool roundLimitChanged = false;
};

// The whole battle.
struct BattleState {
    BattleUnit units[2]; // kFriendlyUnit, kEnemyUnit
    int firstSide = kFriendlyUnit; // index of the unit that fills its gauge first
    int32_t round = 0;
    int32_t roundLimit = 27;
    int32_t playerTurn = 0; // 1 while the friendly unit acts
    int32_t firstActed = 0; // 1 in a round where the first side has just taken its turn
    int32_t furthestRound = 0; // the latest round the battle has reached (time skills move back)
    int32_t stalledTurns = 0;  // turns handed out since the battle last passed furthestRound
    int32_t land = 0;       // index into LandTable
    BattleAction action;    // the current action
    HitResult hitResult;    // its preview, renewed by ExecuteAction
    std::vector<std::string> messages;
    BattleParams params;    // the system data's battle settings at set-up

    [[nodiscard]] int ActorIndex() const { return playerTurn != 0 ? kFriendlyUnit : kEnemyUnit; }
};

// Sets up a battle: loads both units, takes the round limit (scaled by a land of that effect),
// gives the side whose phase it is the first gauge, applies the land's modifiers and builds the
// first forecast. Round 0; the first-acted flag starts clear in every battle.
void SetUpBattle(BattleState& state, Unit& ally, Unit& enemy, bool playerPhase, int land, const BattleParams& params);
// The same with the system data's battle settings.
void SetUpBattle(BattleState& state, Unit& ally, Unit& enemy, bool playerPhase, int land);

// The round limit of a battle on the land: the setting, scaled by a land of that effect. A limit
// the data would make negative counts as 0 (the battle ends at once).
[[nodiscard]] int RoundLimitOn(const LandRecord& land, const BattleParams& params);

// The command menu: entries 0-3 of the system data's list that are enabled (an entry the list
// lacks is disabled). With none enabled, the one entry 4, which chooses automatically.
inline constexpr int kAutomaticCommand = 4;
[[nodiscard]] std::vector<int> BattleCommandList(const Vector<IntEntry>& commands);

// Timeline.
// 0 a round advanced and nobody acts yet, 1 the friendly unit's turn, 2 the enemy's, 3 the round
// limit is reached. Advances at most one round. A battle whose time skills keep turning time back
// would never reach its limit: once kStalledTurnLimit turns have been handed out without the
// round passing the latest round reached, the round jumps to the limit and the battle ends.
inline constexpr int kStalledTurnLimit = 1000;
[[nodiscard]] int NextTurn(BattleState& state);
// Hands out a turn in the current round without advancing: 1, 2 or 0.
int TakeTurnEntry(BattleState& state);
// Rebuilds both units' forecasts from the current round; with refund the current round's last
// taken turn of each unit is removed first.
void BuildTurnSchedule(BattleState& state, int refund);
void PruneTurnList(BattleState& state, int unitIndex, int refund);
// Moves the round steps entries along the unit's list from its action in the current round and
// drops every taken turn from the new round on. False (nothing changes) when the unit has no
// action in the current round.
bool ShiftTurnList(BattleState& state, int steps, int unitIndex);

// The timeline bar as numbers: where each tick and the pointer go and which 4-pixel cell of the
// timeline sheet each takes.
inline constexpr int kTimelineWidth = 500;
struct TimelineMark {
    int x = 0;
    int sheetX = 0; // cell of the sheet, at y 0
};
// Ticks of the friendly unit's entries, then the enemy's, then the pointer last. Empty when the
// round limit is 0.
[[nodiscard]] std::vector<TimelineMark> TimelineMarks(const BattleState& state, int x, int pointerFrame);
// The pointer's blink: advance once per drawn frame; Step gives the frame (0 or 4).
struct TimelineBlink {
    int counter = 0;
    int Step(double frameScale);
};

// Actions.
// 1 when the unit may use the skill: a skill of the table with a non-zero id and a known kind,
// quick when asked for, affordable.
[[nodiscard]] bool CanUseSkill(const BattleUnit& unit, int skillId, int quick);
// The target code of an action by the unit at actorIndex.
[[nodiscard]] int TargetOf(const BattleState& state, int actorIndex, const BattleAction& action);
// The start of a unit's turn: quick flag, quick count and guard cleared, turns begun + 1, the
// message list emptied.
void BeginUnitTurn(BattleState& state, int unitIndex);
// The current action of the acting unit (by the player-turn flag) previewed; takes no draws.
[[nodiscard]] HitResult PreviewAction(const BattleState& state);
// Performs the current action: preview into the state's hitResult, then the rolls.
BattleOutcome ExecuteAction(BattleState& state);
// Every defeated state 1 (just defeated) becomes 2.
void SettleDefeats(BattleState& state);

// What follows an executed action.
enum class AfterAction { Results, SameActorAgain, NextTurn };
// Clears the messages; after a quick action rebuilds the forecast and lets the same unit act
// again, unless the round limit is reached or the unit has taken kQuickActionLimit quick actions
// in this turn (then its turn ends, so a chain of quick actions that never moves time ends).
inline constexpr int kQuickActionLimit = 16;
[[nodiscard]] AfterAction EndOfAction(BattleState& state);

// Enemy command choice.
// Whether every condition holds for the state (an empty list holds).
[[nodiscard]] bool CheckConditions(const BattleState& state, const Vector<ConditionRecord>& conditions);
// Picks one of the unit's rules (quick rules, or attack and skill rules): the passing rules of
// the highest priority (at least 0), one draw by weight. False, without a draw, when none has
// weight.
bool PickCommandRule(const BattleState& state, int actorIndex, int quick, BattleAction* chosen);
// The automatic action of a turn, set as the state's action: a quick rule first (once a turn),
// else a rule, else the attack.
BattleAction ChooseEnemyAction(BattleState& state, int actorIndex);

// Results.
// HP and SP recovery by the unit's equipment and the land.
void ApplyRecovery(BattleUnit& battleUnit, const LandRecord& land);
struct BattleResults {
    std::vector<std::string> pages;
    int experience = 0;
    int levelsGained = 0;
};
// The result pages; recovery of the units still standing, experience and level-ups of the
// friendly unit's record (experiencePercent is the stage's, or its replay's), scout points + the
// levels gained. Takes no draws.
BattleResults BuildResults(BattleState& state, int experiencePercent, int32_t& scoutPoints);

// Colour animation of an effect: 0 none, 1 own colours, 2-7 recoloured; other values count as 0.
[[nodiscard]] int EffectColourAnimation(int value);
// The colour-cycle step, 0 to 7 at every frame rate.
[[nodiscard]] int NextColourCycleStep(int step);
