// The 18 event commands on the small stage: what each changes, how long it runs, what it asks the
// game thread for, and the commands and parameters that are out of range.
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "game/SceneManager.h"
#include "tests/events/EventStageFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

namespace {

using event_test::ActOf;
using event_test::EventStageTest;
using event_test::MakePage;

// Runs event pages on the fixture's stage and compares the outcome with what the runner counted
// and served. A test hands its commands to RunActs, or builds pages with MakePage and AddEvent and
// fires them with FireTrigger when the page's own settings, the order of events or the result
// matter. The results are then read from shared globals such as CurrentProgress, CurrentStage and
// PartyList, and from the stage. Because that state outlives a single run, tests that loop over
// cases put back what the previous round changed. The class also routes sound requests into the
// page's queue, so that a sound can be checked as a served request.
class EventCommandsTest : public EventStageTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and, in TearDown, taken down last, so the hooks are in
        // place only while its stage exists.
        EventStageTest::SetUp();
        SetSoundRequestHook(QueueSoundOfPage);
        SetCursorSoundRequestHook(QueueSoundOfPage);
    }
    void TearDown() override
    {
        // The hooks are set process-wide, so they are cleared here; otherwise a later test would
        // still send its sounds to QueueSoundOfPage.
        SetSoundRequestHook(nullptr);
        SetCursorSoundRequestHook(nullptr);
        // The wait test changes this global; back at 0, it does not alter the timing of the tests
        // that follow.
        gSceneManager.frameRate = 0;
        EventStageTest::TearDown();
    }
};

// The second command shows that the page is held, not dropped, while the message is open: variable
// 1 gets its 4 after the decide.
TEST_F(EventCommandsTest, MessageWaitsForDecideThenQueuesItsSoundOnce)
{
    runner.PressDecideAt(5);
    EXPECT_EQ(RunActs({{kEventMessage, {}, {"hello"}}, {kEventVariable, {1, kOpAssign, 4}, {}}}), 0);
    EXPECT_EQ(runner.presents, 7) << "five frames before the decide, its own, the variable's";
    // Comparing the whole list also proves the count: a sound queued on every waiting frame would
    // give more than one entry.
    EXPECT_EQ(runner.Served(kRequestPlaySound), std::vector<int>{kSeMessage});
    EXPECT_EQ(CurrentProgress.variables[1], 4) << "the page goes on after the message";
}

// The length is in sixtieths of a second whatever the frame rate: 30 at 30 frames per second is 30
// * 30 / 60 = 15 frames, plus the finishing one, 16. At 60 it is 30 + 1 = 31. Zero and negative
// lengths finish in their first frame.
TEST_F(EventCommandsTest, WaitLastsItsFramesAtTheFrameRate)
{
    struct Case {
        int frameRate;
        int32_t length;
        int presents; // frames in progress, plus the one of the finished step
    };
    for (const Case& c : {Case{30, 30, 16}, Case{60, 30, 31}, Case{60, 0, 1}, Case{60, -5, 1}}) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.frameRate);
        gSceneManager.frameRate = c.frameRate;
        // The counter adds up over runs and the stage keeps its events, so both are emptied before
        // each case.
        runner.presents = 0;
        CurrentStage.events.clear();
        RunActs({{kEventWait, {c.length}, {}}});
        EXPECT_EQ(runner.presents, c.presents);
    }
}

// One row of the table below: a command, and a reader that boils its outcome down to one number.
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct StateCase {
    const char* name;
    ActOf act;
    // Takes the stage because enemy units live there; the party, the progress and the map are
    // globals, so most readers ignore it.
    std::function<int32_t(StageScene&)> read;
    int32_t expected;
};

// Index 0 is the event that RunActs added, as the stage has no other in these cases.
int32_t EventVariable(StageScene&) { return CurrentStage.events[0].eventVariable; }
int32_t HeroHp(StageScene&) { return PartyList[0].stats[kStatHp].current; }

// The leader starts with 20 of 25 HP. Percentages are of the maximum: -10 percent is 2.5, taken as
// 3, which leaves 17. Some readers pack several values into one number: 2015 is the aide's
// untouched 20 times 100 plus the enemy's 20 - 5 = 15, and 11 means that cells (5, 4) and (1, 1)
// changed while (2, 1), worth 100, did not. For map chips the second parameter is the land to
// replace, -1 for any.
const StateCase kStateCases[] = {
    {"EventVariableSet", {kEventEventVariable, {kOpAssign, 12}, {}}, EventVariable, 12},
    {"EventVariableHeldTo999999", {kEventEventVariable, {kOpAdd, INT_MAX}, {}}, EventVariable, 999999},
    {"EventVariableHeldToMinus999999", {kEventEventVariable, {kOpSubtract, INT_MAX}, {}}, EventVariable, -999999},
    {"Variable", {kEventVariable, {3, kOpAdd, 7}, {}}, [](StageScene&) { return CurrentProgress.variables[3]; }, 7},
    {"Graphic", {kEventGraphic, {41}, {}}, [](StageScene&) { return CurrentStage.events[0].pages[0].graphic; }, 41},
    {"Money", {kEventMoney, {250}, {}}, [](StageScene&) { return CurrentProgress.money; }, 250},
    {"MoneyNeverBelow0", {kEventMoney, {-5000}, {}}, [](StageScene&) { return CurrentProgress.money; }, 0},
    {"Items", {kEventItems, {1, 2}, {}}, [](StageScene&) { return CurrentProgress.GetItemCount(1); }, 2},
    {"HpByAmount", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, 3, 0}, {}}, HeroHp, 23},
    {"HpByHalfOf25Adds13", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, 50, 1}, {}}, HeroHp, 25},
    {"HpByPercentNegative", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, -10, 1}, {}}, HeroHp, 17},
    {"HpNeverBelow1", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, -1000, 0}, {}}, HeroHp, 1},
    {"HugeHealGivesTheMaximum", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, INT_MAX, 0}, {}}, HeroHp, 25},
    {"HugeDamageLeaves1", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 0, INT_MIN, 0}, {}}, HeroHp, 1},
    {"SpNeverBelow0", {kEventStatus, {0, kAreaWholeMap, kSubjectPlayerUnits, 0, 1, INT_MIN, 0}, {}},
     [](StageScene&) { return PartyList[1].stats[kStatSp].current; }, 0},
    {"StatusOfEnemiesLeavesTheAide", {kEventStatus, {0, kAreaWholeMap, kSubjectEnemies, 0, 0, -5, 0}, {}},
     [](StageScene& s) { return PartyList[1].stats[kStatHp].current * 100 + s.enemyUnits[0].stats[kStatHp].current; }, 2015},
    {"StatusOfAnUnknownStat", {kEventStatus, {0, kAreaWholeMap, kSubjectLeader, 0, 2, -5, 0}, {}}, HeroHp, 20},
    {"MapChipOfTheEventCell", {kEventMapChip, {kAreaEventCell, -1, 1}, {}}, [](StageScene&) { return TerrainAt(2, 2); }, 1},
    {"MapChipOfAnotherLand", {kEventMapChip, {kAreaEventCell, 1, 1}, {}}, [](StageScene&) { return TerrainAt(2, 2); }, 0},
    {"MapChipOfAGroup", {kEventMapChip, {kAreaPositionGroup, 0, 1, 1}, {}},
     [](StageScene&) { return TerrainAt(5, 4) * 10 + TerrainAt(1, 1) + 100 * TerrainAt(2, 1); }, 11},
    {"MapChipOfAGroupThatDoesNotExist", {kEventMapChip, {kAreaPositionGroup, -1, 1, 9}, {}},
     [](StageScene&) { return TerrainAt(5, 4); }, 0},
};

// As a parameterised suite each row gets its own SetUp and TearDown, so a row never sees what
// another one changed.
class StateCommandTable : public EventCommandsTest, public ::testing::WithParamInterface<StateCase> {};

TEST_P(StateCommandTable, ChangesItsValueWithinItsRange)
{
    const StateCase& c = GetParam();
    // The event stands on (2, 2), the cell that the event cell rows read back.
    EXPECT_EQ(RunActs({c.act}, 2, 2), 0);
    EXPECT_EQ(c.read(*stage), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, StateCommandTable, ::testing::ValuesIn(kStateCases),
                         [](const ::testing::TestParamInfo<StateCase>& param) { return std::string(param.param.name); });

TEST_F(EventCommandsTest, MapChipOfTheWholeMapChangesOnlyTheMatchingLand)
{
    // This cell keeps the check honest: on a map of zeros alone, two commands that did nothing
    // would also leave a sum of 0.
    CurrentStage.cells[CurrentStage.CellIndex(4, 4)] = 1;
    RunActs({{kEventMapChip, {kAreaWholeMap, 0, 1}, {}}, {kEventMapChip, {kAreaWholeMap, 1, 0}, {}}});
    // Every 0 became 1, then every 1 became 0: the map is as before except the cell that was 1.
    int ones = 0;
    for (int32_t cell : CurrentStage.cells)
        ones += cell;
    EXPECT_EQ(ones, 0);
}

// A first parameter of 1 makes the command use the units its page matched instead of its own area
// and subject. The hero and the guard stand in position group 1 and drop from 20 to 16; the aide
// stands outside it and keeps 20.
TEST_F(EventCommandsTest, StatusOfTheMatchedUnitsUsesThePagesArea)
{
    EventPage page = MakePage(kTimingStageStart, {{kEventStatus, {1, 0, 0, 0, 0, -4, 0}, {}}});
    page.area = kAreaPositionGroup;
    page.positionGroup = 1;
    page.subject = kSubjectAnyUnit;
    AddEvent(0, 0, {page});
    stage->FireTrigger(nullptr, kTimingStageStart);
    EXPECT_EQ(Hero()->stats[kStatHp].current, 16);
    EXPECT_EQ(Guard()->stats[kStatHp].current, 16);
    EXPECT_EQ(Aide()->stats[kStatHp].current, 20);
}

// Both names are stored, but just the stage slot asks for a restart, so the list holds a single
// entry.
TEST_F(EventCommandsTest, StageMusicChangeAsksTheGameThreadToRestartIt)
{
    RunActs({{kEventBgm, {kBgmSlotBattle}, {"b.mid"}}, {kEventBgm, {kBgmSlotStage}, {"s.mid"}}});
    EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotBattle], "b.mid");
    EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotStage], "s.mid");
    EXPECT_EQ(runner.Served(kRequestRestartStageMusic), std::vector<int>{0});
}

// Variable 1 staying at 1 shows that the rest of the page was skipped, and variable 2 staying at 0
// that the second event's page never ran.
TEST_F(EventCommandsTest, StageClearStopsLaterCommandsAndPages)
{
    AddEvent(0, 0, {MakePage(kTimingStageStart, {{kEventVariable, {1, kOpAssign, 1}, {}}, {kEventStageClear, {}, {}},
                                                 {kEventVariable, {1, kOpAssign, 5}, {}}})});
    AddEvent(0, 1, {MakePage(kTimingStageStart, {{kEventVariable, {2, kOpAssign, 9}, {}}})});
    EXPECT_EQ(stage->FireTrigger(nullptr, kTimingStageStart), kEventResultClear);
    EXPECT_EQ(CurrentProgress.variables[1], 1);
    EXPECT_EQ(CurrentProgress.variables[2], 0);
    EXPECT_EQ(stage->state, kStageClear);
    EXPECT_EQ(runner.pagesRun, 1);
}

TEST_F(EventCommandsTest, AnUnknownCommandCodeIsPassedOver)
{
    AddEvent(0, 0, {MakePage(kTimingStageStart, {{kEventVariable, {1, kOpAssign, 3}, {}}})});
    // The codes are overwritten in the finished page, one above and one below the valid range. The
    // third command must still run, so an unknown code skips itself and not the page.
    CurrentStage.events[0].pages[0].acts[0].code = 99;
    CurrentStage.events[0].pages[0].acts.push_back(event_test::MakeAct({kEventVariable, {2, kOpAssign, 3}, {}}));
    CurrentStage.events[0].pages[0].acts.push_back(event_test::MakeAct({kEventVariable, {3, kOpAssign, 3}, {}}));
    CurrentStage.events[0].pages[0].acts[1].code = -1;
    stage->FireTrigger(nullptr, kTimingStageStart);
    EXPECT_EQ(CurrentProgress.variables[1] + CurrentProgress.variables[2], 0);
    EXPECT_EQ(CurrentProgress.variables[3], 3);
}

// The flags cover groups 0 to 100, so 101 and -1 fall just outside on either side. The size check
// at the end shows that the list did not grow to take 101 in.
TEST_F(EventCommandsTest, EnemyGroupOffTakesItsEnemiesOffAndAGroupOutsideTheFlagsDoesNothing)
{
    Raider()->onMap = 1;
    stage->enemyGroupFlags[3] = 1;
    RunActs({{kEventEnemyGroup, {3, 0}, {}}, {kEventEnemyGroup, {0, 0}, {}}, {kEventEnemyGroup, {101, 1}, {}},
             {kEventEnemyGroup, {-1, 1}, {}}});
    EXPECT_EQ(Raider()->onMap, 0);
    EXPECT_EQ(stage->enemyGroupFlags[3], 0);
    EXPECT_EQ(Guard()->onMap, 1) << "group 0 is never switched";
    EXPECT_EQ(stage->enemyGroupFlags[0], 0);
    EXPECT_EQ(stage->enemyGroupFlags.size(), 101u);
}

TEST_F(EventCommandsTest, EnemyGroupOnPlacesItsEnemyOnTheNearestFreeCell)
{
    // The board keeps its own record of who stands where, so it is sized and the units are placed
    // on it before the search for a free cell can see them.
    stage->board.SizeToStage();
    for (Unit* unit : {Hero(), Aide(), Guard()})
        stage->board.PlaceUnitAt(unit, unit->x, unit->y);
    Raider()->x = 3; // on the aide's cell
    Raider()->y = 3;
    RunActs({{kEventEnemyGroup, {3, 1}, {}}});
    EXPECT_EQ(Raider()->onMap, 1);
    EXPECT_EQ(stage->UnitAtPoint({3, 3}), Aide()) << "the aide keeps its cell";
    EXPECT_EQ(stage->UnitAtPoint({Raider()->x, Raider()->y}), Raider());
    // Any of the four neighbours will do; the test fixes the distance, not the direction.
    EXPECT_EQ(std::abs(Raider()->x - 3) + std::abs(Raider()->y - 3), 1);
}

TEST_F(EventCommandsTest, EnemyGroupOnLeavesAnEnemyWithoutAFreeCellOffTheMap)
{
    // A one-cell map already taken.
    CurrentStage.Resize(1, 1);
    // The board has to follow the new map size before a unit is placed on it.
    stage->board.SizeToStage();
    Hero()->x = Hero()->y = 0;
    stage->board.PlaceUnitAt(Hero(), 0, 0);
    Raider()->x = Raider()->y = 0;
    RunActs({{kEventEnemyGroup, {3, 1}, {}}});
    // The group counts as switched on even though its enemy found no place.
    EXPECT_EQ(stage->enemyGroupFlags[3], 1);
    EXPECT_EQ(Raider()->onMap, 0);
    EXPECT_EQ(stage->UnitAtPoint({0, 0}), Hero());
}

// The first parameter picks the kind of target: 0 the event's cell, 1 the leader, 2 a position
// group, 3 a given cell. A target that cannot be reached leaves the cursor alone and is not pulled
// to the edge: (8, -1) keeps (7, 5), row included.
TEST_F(EventCommandsTest, MoveCursorGoesToItsTargetCellAndNeverOffTheMap)
{
    struct Case {
        const char* name;
        ActOf act;
        bool leaderActive;
        MapPoint expected; // (7, 5) is where the cursor stood
    };
    const Case cases[] = {
        {"event cell", {kEventMoveCursor, {0}, {}}, true, {2, 2}},
        {"leader", {kEventMoveCursor, {1}, {}}, true, {1, 1}},
        {"leader off the map", {kEventMoveCursor, {1}, {}}, false, {7, 5}},
        {"group anchor", {kEventMoveCursor, {2, 1}, {}}, true, {5, 4}},
        {"group that does not exist", {kEventMoveCursor, {2, 9}, {}}, true, {7, 5}},
        {"cell", {kEventMoveCursor, {3, 0, 6, 0}, {}}, true, {6, 0}},
        {"cell off the map", {kEventMoveCursor, {3, 0, 8, -1}, {}}, true, {7, 5}},
        {"unknown kind", {kEventMoveCursor, {4}, {}}, true, {7, 5}},
    };
    stage->board.SizeToStage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CurrentStage.events.clear();
        Hero()->onMap = c.leaderActive ? 1 : 0;
        // No valid target is (7, 5), so a cursor found there afterwards has not moved.
        MenuCursorStack.current->col = 7;
        MenuCursorStack.current->row = 5;
        RunActs({c.act}, 2, 2);
        EXPECT_EQ(MenuCursorStack.current->col, c.expected.x);
        EXPECT_EQ(MenuCursorStack.current->row, c.expected.y);
    }
}

TEST_F(EventCommandsTest, ShopOffersTheKnownItemsRecordsThemAndEndsWhenThePlayerLeaves)
{
    // Up wraps from "かう" to "でる"; decide leaves.
    runner.input = [](int step, InputState& input) {
        // Up and decide are each held for one step, with an idle step between them.
        input.dirBits = step == 1 ? kDirUp : 0;
        input.buttonBits = step == 3 ? 1 : 0;
    };
    // Whatever the shop puts on the cursor stack must be gone again when the player leaves.
    const int depth = MenuCursorStack.Depth();
    AddEvent(0, 0, {MakePage(kTimingStageStart, {{kEventShop, {1}, {}}})});
    // ActOf has no place for item references, so they are added to the act already on the stage.
    Vector<EventItemRef>& refs = CurrentStage.events[0].pages[0].acts[0].itemRefs;
    refs.assign(3, EventItemRef());
    refs[0].itemId = 2;
    refs[1].itemId = 7; // no such item
    refs[2].itemId = 1;
    stage->FireTrigger(nullptr, kTimingStageStart);
    EXPECT_EQ(MenuCursorStack.Depth(), depth);
    // Item 7 is dropped and the other two keep the order of the references, 2 before 1. The
    // assertion stops the test before a short list is indexed.
    ASSERT_EQ(stage->shop.goods.size(), 2u);
    EXPECT_EQ(stage->shop.goods[0].itemId, 2);
    EXPECT_EQ(stage->shop.goods[1].itemId, 1);
    EXPECT_EQ(stage->shop.goods[0].count, 99);
    EXPECT_EQ(CurrentProgress.shopGoods.size(), 2u);
    EXPECT_EQ(runner.presents, 4);
    // The cursor and decide sounds of the shop went to the game thread.
    EXPECT_EQ(runner.Served(kRequestPlaySound), (std::vector<int>{kSeCursor, kSeDecide}));
}

TEST_F(EventCommandsTest, PartyCommandsAddAndRemoveMembers)
{
    RunActs({{kEventParty, {2, -1}, {}}, {kEventCompanionShop, {1, 1}, {}}});
    // A class of 0 marks an empty party slot.
    EXPECT_EQ(PartyList[1].classId, 0) << "the aide left";
    EXPECT_EQ(PartyList[1].onMap, 0);
    EXPECT_EQ(CurrentProgress.companionShop.size(), 1u);
}

} // namespace
