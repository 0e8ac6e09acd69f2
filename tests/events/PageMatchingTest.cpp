// Which page a timing runs: the page conditions, the holder rule of the holder timings, the area
// condition with its subjects and presence, the order of pages and events, the special command.
#include "data/ValueOperations.h"
#include "game/stage/EventMatching.h"
#include "game/stage/StageScene.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Who holds the page's event.
enum class Holder { kNobody, kPassedUnit, kRequestAlly, kRequestEnemy, kAnotherEvent };

// Checks how a page is chosen for a timing, calling the matching functions directly on hand-made
// units and events, without a stage scene. A first table crosses timings, holders, areas and
// subjects, and compares both the decision and the list of matched units. A second table takes the
// page conditions one at a time. The closing tests cover the order of events and pages, the fired
// flags, and the special command, whose lookup follows rules of its own. Everything the functions
// need reaches them through a MatchContext that points at data owned by the test.
struct MatchCase {
    const char* name;
    int32_t timing;
    Holder holder;
    char passed; // the unit passed to the timing: 'A' 'B' 'E' or 0
    // Where the subject has to be. With no area the subject is not looked at, and the matched list
    // stays as it was.
    int32_t area;
    int32_t subject;
    // 0 asks for at least one matching unit; kPresenceNoOne turns the test round, so the page
    // fires when the list comes out empty.
    int32_t presence;
    // Index into the fixture's groups. Just 0 and 1 exist there, so the row with 7 must fail
    // instead of reading past the list.
    int32_t group;
    // True when the holder gate lets the timing through and a page is found as well.
    bool fires;
    // "F" means that the list was not touched, while an empty text means that it was cleared and
    // nothing matched. A failed area test still clears it.
    std::string matched; // the matched-units list afterwards, one letter per unit
};

// Player units A (the leader, at (1,1)) and B (at (3,3), the event's cell); enemy E at (5,4);
// enemy F off the map. Group 1 holds (5,4) and (1,1). The battle request is {A, E}. The matched
// list holds F before each case, so a list left untouched shows.
const MatchCase kCases[] = {
    {"NoAreaFiresAndKeepsTheList", kTimingPlayerTurnStart, Holder::kNobody, 0, kAreaNone, 0, 0, 0, true, "F"},
    {"AnyUnitOnTheMapTakesPlayersThenEnemies", kTimingPlayerActionEnd, Holder::kNobody, 'A', kAreaWholeMap, kSubjectAnyUnit, 0, 0, true, "ABE"},
    {"PlayerUnitsOnly", kTimingPlayerActionEnd, Holder::kNobody, 'A', kAreaWholeMap, kSubjectPlayerUnits, 0, 0, true, "AB"},
    {"EnemiesOnlySkipsTheOneOffTheMap", kTimingEnemyActionEnd, Holder::kNobody, 'E', kAreaWholeMap, kSubjectEnemies, 0, 0, true, "E"},
    {"OnTheEventCell", kTimingAnyActionEnd, Holder::kNobody, 'B', kAreaEventCell, kSubjectAnyUnit, 0, 0, true, "B"},
    {"NoEnemyOnTheEventCell", kTimingAnyActionEnd, Holder::kNobody, 'B', kAreaEventCell, kSubjectEnemies, 0, 0, false, ""},
    {"AbsentEnemyOnTheEventCellFiresWithAnEmptyList", kTimingAnyActionEnd, Holder::kNobody, 'B', kAreaEventCell, kSubjectEnemies, kPresenceNoOne, 0, true, ""},
    {"AbsenceFailsWhileAnEnemyIsActive", kTimingAnyActionEnd, Holder::kNobody, 0, kAreaWholeMap, kSubjectEnemies, kPresenceNoOne, 0, false, ""},
    {"InTheGroupPlayersFirst", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaPositionGroup, kSubjectAnyUnit, 0, 1, true, "AE"},
    {"ActingUnitInTheGroup", kTimingAnyActionEnd, Holder::kNobody, 'E', kAreaPositionGroup, kSubjectActingUnit, 0, 1, true, "E"},
    {"ActingUnitOutsideTheGroup", kTimingAnyActionEnd, Holder::kNobody, 'B', kAreaPositionGroup, kSubjectActingUnit, 0, 1, false, ""},
    {"NoActingUnit", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaWholeMap, kSubjectActingUnit, 0, 0, false, ""},
    {"LeaderAnywhere", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaWholeMap, kSubjectLeader, 0, 0, true, "A"},
    {"LeaderNotOnTheEventCell", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaEventCell, kSubjectLeader, 0, 0, false, ""},
    {"HolderOnItsCell", kTimingAnyActionEnd, Holder::kPassedUnit, 'B', kAreaEventCell, kSubjectHolder, 0, 0, true, "B"},
    {"NoHolder", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaWholeMap, kSubjectHolder, 0, 0, false, ""},
    {"UnknownSubject", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaWholeMap, 6, 0, 0, false, ""},
    {"UnknownArea", kTimingAnyTurnStart, Holder::kNobody, 0, 4, kSubjectAnyUnit, 0, 0, false, ""},
    {"GroupThatDoesNotExist", kTimingAnyTurnStart, Holder::kNobody, 0, kAreaPositionGroup, kSubjectAnyUnit, 0, 7, false, ""},
    {"HolderActionEndOfTheHolder", kTimingHolderActionEnd, Holder::kPassedUnit, 'B', kAreaNone, 0, 0, 0, true, "F"},
    {"HolderActionEndOfAUnitHoldingAnother", kTimingHolderActionEnd, Holder::kAnotherEvent, 'B', kAreaNone, 0, 0, 0, false, "F"},
    {"HolderActionEndOfAUnitHoldingNothing", kTimingHolderActionEnd, Holder::kRequestAlly, 'B', kAreaNone, 0, 0, 0, false, "F"},
    {"HolderActionEndWithoutUnit", kTimingHolderActionEnd, Holder::kPassedUnit, 0, kAreaNone, 0, 0, 0, false, "F"},
    {"HolderSpecialCommandWithArea", kTimingHolderSpecialCommand, Holder::kPassedUnit, 'B', kAreaEventCell, kSubjectActingUnit, 0, 0, true, "B"},
    {"HolderBeforeBattleAllyHolds", kTimingHolderBeforeBattle, Holder::kRequestAlly, 'A', kAreaNone, 0, 0, 0, true, "F"},
    {"HolderAfterBattleEnemyHolds", kTimingHolderAfterBattle, Holder::kRequestEnemy, 'A', kAreaNone, 0, 0, 0, true, "F"},
    {"HolderAllyWonNobodyHolds", kTimingHolderAllyWon, Holder::kNobody, 'A', kAreaNone, 0, 0, 0, false, "F"},
    {"HolderAllyLostOtherEvent", kTimingHolderAllyLost, Holder::kAnotherEvent, 'A', kAreaNone, 0, 0, 0, false, "F"},
    {"PlainTimingIgnoresHolders", kTimingAfterBattle, Holder::kAnotherEvent, 'A', kAreaNone, 0, 0, 0, true, "F"},
};

class PageMatchingTable : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override
    {
        // The casts give the braced list a single element type; pointers to the two unit classes
        // would not deduce one.
        for (Unit* unit : {static_cast<Unit*>(&a), static_cast<Unit*>(&b), static_cast<Unit*>(&e), static_cast<Unit*>(&f)})
            unit->onMap = 1;
        a.x = a.y = 1;
        a.leader = 1;
        b.x = b.y = 3;
        e.x = 5;
        e.y = 4;
        // F stands on the event's cell, so the off-map flag is all that keeps it from matching
        // there. The two rows for enemies on the event cell depend on this.
        f.onMap = 0;
        f.x = 3;
        f.y = 3;
        allies = {&a, &b};
        enemies = {&e, &f};
        groups.assign(2, PositionGroup());
        // Group 0 stays empty. Group 1 names the enemy's cell before the leader's, yet the
        // expected list is "AE": the order comes from the units, players first, not from the
        // cells.
        groups[1].cells = {{5, 4}, {1, 1}};
        event.x = event.y = 3;
        // The context holds addresses of fixture members, so filling the variables after their
        // address is taken is fine, as the vector object itself stays in place.
        context.allies = &allies;
        context.enemies = &enemies;
        context.leader = &a;
        context.groups = &groups;
        // The battle pair is A and E even in rows that pass B. The holder timings around a battle
        // look at this pair, which is why E can open the gate while A is the passed unit.
        context.request = {&a, &e, 0};
        context.variables = &variables;
        variables.assign(256, 0);
    }

    Unit* UnitOf(char letter)
    {
        switch (letter) {
        case 'A': return &a;
        case 'B': return &b;
        case 'E': return &e;
        case 'F': return &f;
        // The passed value 0 ends here and stands for a timing fired without a unit.
        default: return nullptr;
        }
    }
    char LetterOf(const Unit* unit) const
    {
        // An unknown pointer gives '?', which no row expects, so a stray unit in the list fails
        // the comparison.
        return unit == &a ? 'A' : unit == &b ? 'B' : unit == &e ? 'E' : unit == &f ? 'F' : '?';
    }

    // GoogleTest builds a new fixture for each row, so holder links set for one row do not reach
    // the next.
    FriendUnit a, b;
    EnemyUnit e, f;
    Vector<FriendUnit*> allies;
    Vector<EnemyUnit*> enemies;
    Vector<PositionGroup> groups;
    Vector<int32_t> variables;
    Event event;
    Event otherEvent;
    MatchContext context;
};

TEST_P(PageMatchingTable, FiresAndCollects)
{
    const MatchCase& c = GetParam();
    Unit* passed = UnitOf(c.passed);
    switch (c.holder) {
    case Holder::kNobody: break;
    case Holder::kPassedUnit:
        // The row HolderActionEndWithoutUnit has this holder but no unit, and so leaves the event
        // unheld.
        if (passed != nullptr)
            passed->heldEvent = &event;
        break;
    case Holder::kRequestAlly: a.heldEvent = &event; break;
    case Holder::kRequestEnemy: e.heldEvent = &event; break;
    // Rows around a battle and at an action end share this case: the unit passed gets the other
    // event, or A if none is passed.
    case Holder::kAnotherEvent: (passed != nullptr ? passed : &a)->heldEvent = &otherEvent; break;
    }
    // Here the link is made from both sides, unit to event and event to unit. The rows for the
    // request's units set the unit's side alone, and they have no area to test.
    if (c.holder == Holder::kPassedUnit && passed != nullptr)
        event.holder = passed;
    event.pages.clear();
    EventPage page;
    page.timing = c.timing;
    page.area = c.area;
    page.subject = c.subject;
    page.presence = c.presence;
    page.positionGroup = c.group;
    event.pages.push_back(page);
    Vector<Event> events;
    // The list takes a copy, so the page must be complete by now; later changes to the member
    // would not reach it.
    events.push_back(event);
    // The holder links point at the event as the stage holds it.
    for (Unit* unit : {static_cast<Unit*>(&a), static_cast<Unit*>(&b), static_cast<Unit*>(&e)})
        if (unit->heldEvent == &event)
            unit->heldEvent = &events[0];

    Vector<Unit*> matched{&f};
    // The gate is asked separately from the search, and a page counts as fired only if both agree.
    // FireTrigger asks it first too, as the timing tests check.
    const bool gate = HolderGate(c.timing, passed, context.request);
    const PageChoice choice = FindNextPage(events, passed, c.timing, &matched, context);
    EXPECT_EQ(gate && choice.page != nullptr, c.fires);
    // Behind a closed gate the list is not compared, so the "F" in those rows is there for the
    // reader.
    if (gate) {
        std::string letters;
        for (const Unit* unit : matched)
            letters += LetterOf(unit);
        EXPECT_EQ(letters, c.matched);
    }
}

// GoogleTest accepts only letters, digits and underscores in these names and wants them unique, so
// new rows need names without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, PageMatchingTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MatchCase>& param) { return std::string(param.param.name); });

// A row switches on one condition and leaves the others at 0, which means not tested. The first
// row has them all off and must be met.
struct ConditionCase {
    const char* name;
    int32_t turn;          // the page's
    int32_t eventVariable; // the event's, tested "at least 2" when the test is on
    int32_t eventTest;
    // Index 0 means no test, so a page cannot test variable 0 through this field.
    int32_t variableIndex; // tested "equal to 7"
    int32_t firstPlayOnly;
    // Goes into the context, not the page: 0 is a first play and 1 a replay.
    int32_t replayFlag;
    bool met;
};

const ConditionCase kConditionCases[] = {
    {"AnyTurn", 0, 0, 0, 0, 0, 0, true},
    {"ItsTurn", 3, 0, 0, 0, 0, 0, true},
    {"AnotherTurn", 2, 0, 0, 0, 0, 0, false},
    {"EventVariableHigh", 0, 2, 1, 0, 0, 0, true},
    {"EventVariableLow", 0, 1, 1, 0, 0, 0, false},
    {"EventVariableNotTested", 0, 1, 0, 0, 0, 0, true},
    {"VariableEqual", 0, 0, 0, 9, 0, 0, true},
    {"VariableDiffers", 0, 0, 0, 10, 0, 0, false},
    {"VariableZeroIsNoTest", 0, 0, 0, 0, 0, 0, true},
    {"VariableOutsideTheList", 0, 0, 0, 300, 0, 0, false},
    {"VariableNegative", 0, 0, 0, -1, 0, 0, false},
    {"FirstPlayOnFirstPlay", 0, 0, 0, 0, 1, 0, true},
    {"FirstPlayOnReplay", 0, 0, 0, 0, 1, 1, false},
};

// Has no state of its own; it exists to carry the row to the test.
class PageConditionTable : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(PageConditionTable, Met)
{
    const ConditionCase& c = GetParam();
    Vector<int32_t> variables;
    variables.assign(256, 0);
    // Slot 9 satisfies "equal to 7" and slot 10 misses it by one. Indexes 300 and -1 lie outside
    // the 256 entries and must make the condition fail rather than be read.
    variables[9] = 7;
    variables[10] = 6;
    MatchContext context;
    // The current turn is 3, so a page for turn 3 is met, one for turn 2 is not, and turn 0 fits
    // whatever the current turn is.
    context.turn = 3;
    context.replayFlag = c.replayFlag;
    context.variables = &variables;
    Event event;
    event.eventVariable = c.eventVariable;
    EventPage page;
    page.turn = c.turn;
    page.eventVariableTest = c.eventTest;
    page.eventVariableValue = 2;
    // At least 2: an event variable of 2 passes and 1 fails, but 1 passes again when the test is
    // switched off.
    page.eventVariableComparison = kCmpAtLeast;
    page.variableIndex = c.variableIndex;
    page.variableValue = 7;
    page.variableComparison = kCmpEqual;
    page.firstPlayOnly = c.firstPlayOnly;
    EXPECT_EQ(PageConditionsMet(page, event, context), c.met);
}

INSTANTIATE_TEST_SUITE_P(Cases, PageConditionTable, ::testing::ValuesIn(kConditionCases),
                         [](const ::testing::TestParamInfo<ConditionCase>& param) { return std::string(param.param.name); });

TEST(PageChoice, FirstMatchingPageOfTheFirstEventNotYetFired)
{
    // A default context is enough here, since these pages test no variable, area or holder that
    // would need its pointers.
    MatchContext context;
    Vector<Event> events(3);
    for (Event& event : events) {
        // Only the second page has the timing asked for, so the search must go on past the first
        // page of an event.
        event.pages.assign(2, EventPage());
        event.pages[0].timing = kTimingAnyTurnEnd;
        event.pages[1].timing = kTimingPlayerTurnStart;
    }
    events[0].pages[1].turn = 5; // not this turn
    // Neither a unit nor a list is passed. Both may be null for pages without an area.
    PageChoice choice = FindNextPage(events, nullptr, kTimingPlayerTurnStart, nullptr, context);
    EXPECT_EQ(choice.event, &events[1]);
    EXPECT_EQ(choice.page, &events[1].pages[1]);
    // Set by hand to play a page that has run. The search then passes over the whole event and
    // goes on to the next one.
    events[1].firedFlag = 1;
    choice = FindNextPage(events, nullptr, kTimingPlayerTurnStart, nullptr, context);
    EXPECT_EQ(choice.event, &events[2]);
    events[2].firedFlag = 1;
    // Event 0 has not fired but waits for turn 5, and the other two are used up, so no page is
    // left.
    EXPECT_EQ(FindNextPage(events, nullptr, kTimingPlayerTurnStart, nullptr, context).page, nullptr);
    // The map graphic comes from the first page whose conditions hold, whatever its timing.
    EXPECT_EQ(FirstActivePage(events[0], context), &events[0].pages[0]);
}

TEST(PageChoice, SpecialCommandIgnoresFiredFlagsAndHoldersAndCutsItsName)
{
    MatchContext context;
    FriendUnit unit;
    unit.onMap = 1;
    Vector<Event> events(2);
    events[0].pages.assign(1, EventPage());
    // A decoy with another timing: the lookup has to pass over it and go on to the second event.
    events[0].pages[0].timing = kTimingPlayerActionEnd;
    events[1].firedFlag = 1;
    events[1].pages.assign(1, EventPage());
    events[1].pages[0].timing = kTimingHolderSpecialCommand; // nobody holds the event
    // 15 double-byte characters and one more: 32 bytes do not fit a 32-byte slot with its zero.
    std::string name;
    for (int i = 0; i < 16; ++i)
        name += "\x82\xa0";
    events[1].pages[0].specialCommand = name;
    const PageChoice choice = FindSpecialCommand(events, &unit, context);
    ASSERT_EQ(choice.page, &events[1].pages[0]);
    char slot[kMenuNameBytes];
    // The filler shows a missing terminator: without the closing zero the text read back would run
    // on into the x's.
    std::memset(slot, 'x', sizeof slot);
    CopyMenuName(slot, kMenuNameBytes, choice.page->specialCommand);
    // 31 bytes are free beside the zero. Fifteen characters take 30, and the sixteenth would need
    // byte 32, so one byte stays unused.
    EXPECT_EQ(std::string(slot), name.substr(0, 30));
    // A single-byte character first shifts the cut: never half a character.
    CopyMenuName(slot, kMenuNameBytes, "a" + name);
    // One byte plus fifteen pairs is 31, which fills the slot exactly.
    EXPECT_EQ(std::string(slot), "a" + name.substr(0, 30));
    // A lead byte without its second half is dropped, which leaves an empty name.
    CopyMenuName(slot, kMenuNameBytes, "\x82");
    EXPECT_EQ(std::string(slot), "");
}

} // namespace
