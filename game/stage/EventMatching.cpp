/*
 * Decides which event page answers a timing, reading the stage through the MatchContext it is
 * given. FindNextPage walks events and pages in list order and puts a page through its conditions,
 * its timing, the holder rule and last the area condition, which may fill the list of matched
 * units. The unit scans all end in UnitInArea, so one test settles whether a unit counts.
 * FindNextPage passes over events whose firedFlag is set but does not set the flag, so the caller
 * has to mark an event before asking again, or the same page can come back. The timing functions
 * give the order in which a caller is to ask.
 */
#include "game/stage/EventMatching.h"

#include "data/ValueOperations.h"
#include "game/stage/StageScene.h"

#include <cstring>

namespace {

// Without an isActive function the test falls back to being on the map and not defeated, and an
// enemy's group is then not looked at.
bool Active(const Unit* unit, const MatchContext& context)
{
    if (unit == nullptr)
        return false;
    return context.isActive ? context.isActive(unit) : (unit->onMap != 0 && unit->defeated == 0);
}

// Compares addresses, not contents: the unit must carry this very event object, and an equal copy
// would not count.
bool Holds(const Unit* unit, const Event& event)
{
    return unit != nullptr && unit->heldEvent == static_cast<const CarriedEvent*>(&event);
}

// Appends every unit of the list in the area; stops at the first without a list.
template <class UnitPointer>
bool MatchUnits(Vector<Unit*>* list, const Vector<UnitPointer>* units, const Event& event, int32_t area, int32_t group,
                const MatchContext& context)
{
    // A context without this list is treated like a side with no units.
    if (units == nullptr)
        return false;
    bool any = false;
    for (UnitPointer unit : *units) {
        if (!UnitInArea(unit, event, area, group, context))
            continue;
        any = true;
        if (list == nullptr)
            return true;
        list->push_back(unit);
    }
    return any;
}

bool MatchOne(Vector<Unit*>* list, Unit* unit, const Event& event, int32_t area, int32_t group, const MatchContext& context)
{
    if (!UnitInArea(unit, event, area, group, context))
        return false;
    if (list != nullptr)
        list->push_back(unit);
    return true;
}

} // namespace

// The tests are joined by "and", and a test whose switch field is 0 is passed over. A page with
// all of them 0 can run at any time its timing fires.
bool PageConditionsMet(const EventPage& page, const Event& event, const MatchContext& context)
{
    // The turn must match exactly: a page with turn 3 runs on turn 3 and not on turn 4.
    if (page.turn != 0 && page.turn != context.turn)
        return false;
    if (page.eventVariableTest != 0 &&
        !CompareInt(event.eventVariable, page.eventVariableValue, page.eventVariableComparison))
        return false;
    if (page.variableIndex != 0) {
        // A context that has no variables also fails the page, and the check comes before the read
        // below.
        if (context.variables == nullptr || !context.variables->IsValidIndex(page.variableIndex))
            return false;
        if (!CompareInt((*context.variables)[page.variableIndex], page.variableValue, page.variableComparison))
            return false;
    }
    return page.firstPlayOnly == 0 || context.replayFlag == 0;
}

// Asks whether the timing is worth looking into, without naming an event, while HolderRuleMatches
// settles it for one event. If the ally carries event A and the enemy nothing, the gate opens, but
// a page of event B still fails the rule.
bool HolderGate(int32_t timing, const Unit* unit, const BattleRequest& request)
{
    switch (timing) {
    case kTimingHolderActionEnd:
    case kTimingHolderSpecialCommand:
        return unit != nullptr && unit->heldEvent != nullptr;
    case kTimingHolderBeforeBattle:
    case kTimingHolderAfterBattle:
    case kTimingHolderAllyWon:
    case kTimingHolderAllyLost:
        return request.ally != nullptr && request.enemy != nullptr &&
               (request.ally->heldEvent != nullptr || request.enemy->heldEvent != nullptr);
    default:
        return true;
    }
}

// For the battle timings it is enough that either fighter carries the event. Missing units are
// allowed, because Holds answers false for null.
bool HolderRuleMatches(int32_t timing, const Unit* unit, const BattleRequest& request, const Event& event)
{
    switch (timing) {
    case kTimingHolderActionEnd:
    case kTimingHolderSpecialCommand:
        return Holds(unit, event);
    case kTimingHolderBeforeBattle:
    case kTimingHolderAfterBattle:
    case kTimingHolderAllyWon:
    case kTimingHolderAllyLost:
        return Holds(request.ally, event) || Holds(request.enemy, event);
    default:
        return true;
    }
}

bool UnitInArea(const Unit* unit, const Event& event, int32_t area, int32_t group, const MatchContext& context)
{
    // Comes before the area kinds, so even the whole-map area does not count a unit that is null,
    // defeated or off the map.
    if (!Active(unit, context))
        return false;
    switch (area) {
    case kAreaWholeMap:
        return true;
    case kAreaEventCell:
        return unit->x == event.x && unit->y == event.y;
    case kAreaPositionGroup:
        // A group that does not exist has no cells.
        return context.groups != nullptr && context.groups->IsValidIndex(group) &&
               PositionGroupContains(unit->x, unit->y, (*context.groups)[group].cells) != 0;
    // kAreaNone would land here and fail, but EvalCondition and EvalAreaCondition answer it before
    // they ask about a unit.
    default:
        return false;
    }
}

bool EvalCondition(Vector<Unit*>* list, Unit* acting, const Event& event, int32_t area, int32_t subject, int32_t group,
                   const MatchContext& context)
{
    // Emptied before the early return, so a condition without an area holds with an empty list.
    if (list != nullptr)
        list->clear();
    if (area == kAreaNone)
        return true;
    switch (subject) {
    case kSubjectAnyUnit: {
        // The two sides are kept in separate results. Joined in one "or" expression, a matching
        // player unit would skip the enemy scan and leave the enemies out of the list.
        const bool allies = MatchUnits(list, context.allies, event, area, group, context);
        if (allies && list == nullptr)
            return true;
        const bool enemies = MatchUnits(list, context.enemies, event, area, group, context);
        return allies || enemies;
    }
    case kSubjectPlayerUnits:
        return MatchUnits(list, context.allies, event, area, group, context);
    case kSubjectEnemies:
        return MatchUnits(list, context.enemies, event, area, group, context);
    case kSubjectActingUnit:
        return MatchOne(list, acting, event, area, group, context);
    case kSubjectLeader:
        return MatchOne(list, context.leader, event, area, group, context);
    case kSubjectHolder:
        // An event without a holder passes null, which UnitInArea refuses.
        return MatchOne(list, event.holder, event, area, group, context);
    default:
        return false;
    }
}

bool EvalAreaCondition(Unit* unit, const Event& event, const EventPage& page, Vector<Unit*>* list,
                       const MatchContext& context)
{
    if (page.area == kAreaNone)
        return true;
    bool result = EvalCondition(list, unit, event, page.area, page.subject, page.positionGroup, context);
    // With two enemies in the area the scan gives true and a list of two. "No one" turns that into
    // false and drops both, so the list never names units that made the condition fail.
    if (page.presence == kPresenceNoOne) {
        result = !result;
        if (list != nullptr)
            list->clear();
    }
    return result;
}

PageChoice FindNextPage(Vector<Event>& events, Unit* unit, int32_t timing, Vector<Unit*>* matched,
                        const MatchContext& context)
{
    for (Event& event : events) {
        if (event.firedFlag != 0)
            continue;
        for (EventPage& page : event.pages) {
            if (!PageConditionsMet(page, event, context) || page.timing != timing)
                continue;
            if (!HolderRuleMatches(timing, unit, context.request, event))
                continue;
            // A page refused by its area leaves matched empty, so units of a refused page do not
            // mix with those of the chosen one. If the chosen page has no area and no earlier page
            // was evaluated, matched keeps what the caller put in it.
            if (EvalAreaCondition(unit, event, page, matched, context))
                return {&event, &page};
        }
    }
    return {};
}

PageChoice FindSpecialCommand(Vector<Event>& events, Unit* unit, const MatchContext& context)
{
    for (Event& event : events) {
        for (EventPage& page : event.pages) {
            if (!PageConditionsMet(page, event, context))
                continue;
            if (page.timing != kTimingPlayerSpecialCommand && page.timing != kTimingHolderSpecialCommand)
                continue;
            // No list is passed, since just the offer of the command matters, and the scan can
            // stop at the first unit.
            if (EvalAreaCondition(unit, event, page, nullptr, context))
                return {&event, &page};
        }
    }
    return {};
}

EventPage* FirstActivePage(Event& event, const MatchContext& context)
{
    // Page order is priority: an earlier page whose conditions hold hides the later ones.
    for (EventPage& page : event.pages)
        if (PageConditionsMet(page, event, context))
            return &page;
    return nullptr;
}

void CopyMenuName(char* slot, int slotBytes, const std::string& name)
{
    if (slot == nullptr || slotBytes <= 0)
        return;
    // One byte is kept back for the terminator, so a slot of one byte receives an empty string.
    const std::size_t room = static_cast<std::size_t>(slotBytes - 1);
    std::size_t length = 0;
    while (length < name.size()) {
        const auto lead = static_cast<unsigned char>(name[length]);
        // These are the ranges of first bytes of double-byte characters in code page 932. Other
        // bytes, half-width kana included, stand alone.
        const bool doubleByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
        const std::size_t width = doubleByte && length + 1 < name.size() ? 2 : 1;
        // Stops at a character that does not fit whole, or at a first byte with nothing after it.
        // With a slot of 6 the room is 5, so of three double-byte characters two are copied, and
        // the terminator goes to index 4.
        if (length + width > room || (doubleByte && width == 1))
            break;
        length += width;
    }
    std::memcpy(slot, name.data(), length);
    slot[length] = '\0';
}

std::vector<int32_t> TurnStartTimings(int32_t turnSide)
{
    if (turnSide == kTurnPlayer)
        return {kTimingPlayerTurnStart, kTimingAnyTurnStart};
    // Any side other than the player's gets the enemy timing. The timing for either side comes
    // after the particular one.
    return {kTimingEnemyTurnStart, kTimingAnyTurnStart};
}

std::vector<int32_t> TurnEndTimings(int32_t turnSide)
{
    if (turnSide == kTurnPlayer)
        return {kTimingPlayerTurnEnd, kTimingAnyTurnEnd};
    return {kTimingEnemyTurnEnd, kTimingAnyTurnEnd};
}

std::vector<int32_t> ActionEndTimings(const Unit* unit)
{
    // A null unit counts as the player's.
    const bool enemy = unit != nullptr && unit->enemySide == kUnitEnemySide;
    return {enemy ? kTimingEnemyActionEnd : kTimingPlayerActionEnd, kTimingAnyActionEnd, kTimingHolderActionEnd};
}

std::vector<int32_t> BeforeBattleTimings()
{
    return {kTimingBeforeBattle, kTimingHolderBeforeBattle};
}

std::vector<int32_t> SpecialCommandTimings()
{
    return {kTimingPlayerSpecialCommand, kTimingHolderSpecialCommand};
}

std::vector<int32_t> AfterBattleTimings(bool enemyDefeated, bool allyDefeated, bool allyIsLeader)
{
    std::vector<int32_t> timings{kTimingAfterBattle, kTimingHolderAfterBattle};
    // The enemy's fall is looked at first, so if both flags are set just the winning timings are
    // added.
    if (enemyDefeated) {
        timings.insert(timings.end(), {kTimingAllyWon, kTimingHolderAllyWon});
    } else if (allyDefeated) {
        // Put in before the general loss timings, so pages for the leader's defeat get their turn
        // first.
        if (allyIsLeader)
            timings.push_back(kTimingLeaderLost);
        timings.insert(timings.end(), {kTimingAllyLost, kTimingHolderAllyLost});
    }
    return timings;
}
