#pragma once
// Which event page runs when the stage fires a timing, as plain functions of the stage in play:
// the page's own conditions (turn, event variable, progress variable, first play), the holder rule
// of the holder timings, the area condition (which units stand where), and the order in which the
// stage fires its timings. The stage scene's members of the same names call these.
#include "base/Vector.h"
#include "game/stage/BattleHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class EnemyUnit;
class Event;
class EventPage;
class FriendUnit;
class PositionGroup;
class Unit;

// Area kinds, subjects and presence of a page.
enum EventArea : int32_t { kAreaNone = 0, kAreaWholeMap = 1, kAreaEventCell = 2, kAreaPositionGroup = 3 };
enum EventSubject : int32_t {
    kSubjectAnyUnit = 0, // player units first, then enemies
    kSubjectPlayerUnits = 1,
    kSubjectEnemies = 2,
    kSubjectActingUnit = 3,
    kSubjectLeader = 4,
    kSubjectHolder = 5,
};
enum EventPresence : int32_t { kPresenceSomeone = 0, kPresenceNoOne = 1 };

// What matching reads of the stage in play.
struct MatchContext {
    int32_t turn = 1;
    int32_t replayFlag = 0;
    const Vector<int32_t>* variables = nullptr; // the progress variables
    const Vector<FriendUnit*>* allies = nullptr;
    const Vector<EnemyUnit*>* enemies = nullptr;
    Unit* leader = nullptr;
    BattleRequest request;
    const Vector<PositionGroup>* groups = nullptr;
    // On the map, not defeated and, for an enemy, its group on.
    std::function<bool(const Unit*)> isActive;
};

// Turn (0: any), the event-variable test, the progress-variable test (index 0: none; an index
// outside the variables fails) and first-play-only, in that order.
[[nodiscard]] bool PageConditionsMet(const EventPage& page, const Event& event, const MatchContext& context);

// Whether a timing can fire at all for the unit: the holder timings 15 and 16 need the unit to
// carry an event, 17 to 20 both units of the battle request with at least one carrying an event.
[[nodiscard]] bool HolderGate(int32_t timing, const Unit* unit, const BattleRequest& request);
// Whether the page's event is the one the holder timing is about; true for other timings.
[[nodiscard]] bool HolderRuleMatches(int32_t timing, const Unit* unit, const BattleRequest& request, const Event& event);

// Collects into list (emptied first, when given) the subject units that stand in the area; true
// when any does. Without a list the scan stops at the first match.
bool EvalCondition(Vector<Unit*>* list, Unit* acting, const Event& event, int32_t area, int32_t subject, int32_t group,
                   const MatchContext& context);
// The page's area condition. Area 0 holds and leaves the list as it was; presence 1 inverts the
// result and empties the list.
bool EvalAreaCondition(Unit* unit, const Event& event, const EventPage& page, Vector<Unit*>* list,
                       const MatchContext& context);
// One unit against an area: active, and on the map / on the event's cell / on a cell of the group.
[[nodiscard]] bool UnitInArea(const Unit* unit, const Event& event, int32_t area, int32_t group, const MatchContext& context);

struct PageChoice {
    Event* event = nullptr;
    EventPage* page = nullptr;
};
// The first page, of the first event not fired in this pass, that meets its conditions, has the
// timing, passes the holder rule and the area condition (which fills matched). None: both null.
PageChoice FindNextPage(Vector<Event>& events, Unit* unit, int32_t timing, Vector<Unit*>* matched,
                        const MatchContext& context);
// The first page of any event (fired or not) offering a special command to the unit: timing 3 or
// 16, its conditions met and its area condition holding. The holder rule is not applied.
PageChoice FindSpecialCommand(Vector<Event>& events, Unit* unit, const MatchContext& context);
// The first page whose conditions are met, whatever its timing (the event's map graphic).
[[nodiscard]] EventPage* FirstActivePage(Event& event, const MatchContext& context);

// Copies name into a slot of slotBytes: at most slotBytes - 1 bytes, never half a double-byte
// character, always terminated.
void CopyMenuName(char* slot, int slotBytes, const std::string& name);

// The timings in the order the stage fires them.
[[nodiscard]] std::vector<int32_t> TurnStartTimings(int32_t turnSide);
[[nodiscard]] std::vector<int32_t> TurnEndTimings(int32_t turnSide);
[[nodiscard]] std::vector<int32_t> ActionEndTimings(const Unit* unit);
[[nodiscard]] std::vector<int32_t> BeforeBattleTimings();
[[nodiscard]] std::vector<int32_t> SpecialCommandTimings();
// After a battle: 11, 18, then 12, 19 when the enemy fell, else (14 for the leader,) 13, 20 when
// the player's unit fell.
[[nodiscard]] std::vector<int32_t> AfterBattleTimings(bool enemyDefeated, bool allyDefeated, bool allyIsLeader);
