// The order in which the stage fires its timings, and how firing runs pages: one page per event in
// a call, a page that ends the stage cutting the rest of the sequence, the turn and side
// bookkeeping of the turn ends.
#include "game/stage/EventMatching.h"
#include "tests/events/EventStageFixture.h"

#include <gtest/gtest.h>

namespace {

using event_test::EventStageTest;
using event_test::MakePage;

// Fires timings through a stage scene and records which pages the inline runner is given.
// TimingOrderTest puts one event with a page for every timing on the stage, so the recorded
// numbers show each sequence as it ran, including the holder timings that the gate held back. The
// tests on the plain stage fixture add their own events and look at single rules: a result that
// stops a sequence, one page per event and call, the gate before the search, and a stage without a
// runner. Side, turn and acted flags are checked around the turn ends.
class TimingOrderTest : public EventStageTest {
protected:
    void SetUp() override
    {
        EventStageTest::SetUp();
        // One event with a page for every timing; the runner records the timing of each page run.
        std::vector<EventPage> pages;
        // The page index equals its timing, and turn, area and conditions keep their defaults, so
        // the timing alone decides which page runs.
        for (int32_t timing = 0; timing < kTriggerTimingCount; ++timing)
            pages.push_back(MakePage(timing, {}));
        AddEvent(0, 0, pages);
        // This points into the event list, so a test of this class must not add events afterwards:
        // growth may move the list and leave the link dangling.
        Aide()->heldEvent = &CurrentStage.events[0];
        Guard()->heldEvent = nullptr;
        // Called while a page runs, when currentPage is the one being run.
        runner.onPage = [this] { fired.push_back(stage->currentPage->timing); };
    }

    std::vector<int32_t> fired;
};

TEST_F(TimingOrderTest, EachSequenceFiresItsTimingsInOrder)
{
    struct Case {
        const char* name;
        std::function<int(StageScene&)> fire;
        std::vector<int32_t> expected;
    };
    // The timing for one side comes before the one for both, as in 0 then 7, and a holder timing
    // follows its plain one. Rows share one stage and run from top to bottom, so what a row
    // changes is still there for the next.
    const Case cases[] = {
        {"player turn start", [](StageScene& s) { return s.FireTurnStart(kTurnPlayer); }, {0, 7}},
        {"enemy turn start", [](StageScene& s) { return s.FireTurnStart(kTurnEnemy); }, {4, 7}},
        {"player turn end", [](StageScene& s) { return s.FireTurnEnd(kTurnPlayer); }, {1, 8}},
        {"enemy turn end", [](StageScene& s) { return s.FireTurnEnd(kTurnEnemy); }, {5, 8}},
        {"holder's action end", [this](StageScene& s) { return s.FireActionEnd(Aide()); }, {2, 9, 15}},
        {"other player unit's action end", [this](StageScene& s) { return s.FireActionEnd(Hero()); }, {2, 9}},
        {"enemy's action end", [this](StageScene& s) { return s.FireActionEnd(Guard()); }, {6, 9}},
        {"special command of the holder",
         [this](StageScene& s) { return s.FireSequence(Aide(), SpecialCommandTimings()); }, {3, 16}},
        {"before battle, the ally holds",
         [this](StageScene& s) {
             // The holder timings around a battle are gated by the units of the request, so it has
             // to be set before the sequence fires. Here the aide holds the event, and 17 follows
             // 10.
             s.battleRequest = {Aide(), Guard(), 0};
             return s.FireSequence(Aide(), BeforeBattleTimings());
         },
         {10, 17}},
        {"before battle, neither holds",
         [this](StageScene& s) {
             s.battleRequest = {Hero(), Guard(), 0};
             return s.FireSequence(Hero(), BeforeBattleTimings());
         },
         {10}},
        {"after a won battle",
         [this](StageScene& s) {
             s.battleRequest = {Aide(), Guard(), 0};
             // 11 and 18 come after every battle in these rows; the flags pick the rest. Won gives
             // 12 and 19, a fallen unit 13 and 20, and a fallen leader puts 14 in front of 13,
             // with no holder timing of its own.
             return s.FireSequence(Aide(), AfterBattleTimings(true, false, false));
         },
         {11, 18, 12, 19}},
        {"after a plain unit fell",
         [this](StageScene& s) {
             s.battleRequest = {Aide(), Guard(), 0};
             return s.FireSequence(Aide(), AfterBattleTimings(false, true, false));
         },
         {11, 18, 13, 20}},
        {"stage start", [](StageScene& s) { return s.FireTrigger(nullptr, kTimingStageStart); }, {21}},
        {"after the leader fell",
         [this](StageScene& s) {
             // Moves the event from the aide to the hero for good. The row stays last because
             // earlier rows expect the aide to hold it.
             Hero()->heldEvent = &CurrentStage.events[0];
             Aide()->heldEvent = nullptr;
             s.battleRequest = {Hero(), Guard(), 0};
             return s.FireSequence(Hero(), AfterBattleTimings(false, true, true));
         },
         {11, 18, 14, 13, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fired.clear();
        EXPECT_EQ(c.fire(*stage), 0);
        EXPECT_EQ(fired, c.expected);
    }
}

TEST_F(TimingOrderTest, TurnEndsClearActedFlagsSwitchTheSideFirstAndCountTheTurn)
{
    Hero()->acted = 1;
    Guard()->acted = 1;
    std::vector<int32_t> sidesSeen;
    // Replaces the recorder from SetUp; the list captured by reference lives until the test ends.
    runner.onPage = [&] { sidesSeen.push_back(stage->side); };
    EXPECT_EQ(stage->FireTurnEnd(kTurnPlayer), 0);
    EXPECT_EQ(Hero()->acted, 0);
    // The player's turn end clears the flags of the player's units alone; the enemy's flag waits
    // for its own turn end.
    EXPECT_EQ(Guard()->acted, 1);
    EXPECT_EQ(stage->side, kPhaseEnemy);
    EXPECT_EQ(stage->turn, 1);
    EXPECT_EQ(stage->FireTurnEnd(kTurnEnemy), 0);
    EXPECT_EQ(Guard()->acted, 0);
    EXPECT_EQ(stage->side, kPhasePlayer);
    EXPECT_EQ(stage->turn, 2);
    // Each turn end runs two pages, and both already see the new side, so the switch comes before
    // the first page. The turn goes up only at the enemy's turn end, from 1 to 2.
    EXPECT_EQ(sidesSeen, (std::vector<int32_t>{kPhaseEnemy, kPhaseEnemy, kPhasePlayer, kPhasePlayer}));
    EXPECT_EQ(stage->FireActionEnd(Hero()), 0);
    EXPECT_EQ(Hero()->acted, 1);
}

TEST_F(EventStageTest, APageThatEndsTheStageCutsTheRestOfTheSequence)
{
    AddEvent(0, 0, {MakePage(kTimingEnemyTurnEnd, {{kEventStageClear, {}, {}}})});
    AddEvent(0, 1, {MakePage(kTimingAnyTurnEnd, {})});
    stage->state = kStageNextEnemy;
    EXPECT_EQ(stage->FireTurnEnd(kTurnEnemy), kEventResultClear);
    // The event waiting for timing 8 did not run, since the clear result from timing 5 ended the
    // sequence.
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(stage->state, kStageClear);
    EXPECT_EQ(stage->subState, 0);
    EXPECT_EQ(stage->turn, 1) << "a turn that ended the stage is not counted";

    AddEvent(0, 2, {MakePage(kTimingPlayerTurnStart, {{kEventGameOver, {}, {}}})});
    // Takes back the clear result by hand, so that the second half starts as on a running stage.
    stage->eventResult = kEventResultNone;
    EXPECT_EQ(stage->FireTurnStart(kTurnPlayer), kEventResultGameOver);
    EXPECT_EQ(stage->state, kStageGameOver);
}

TEST_F(EventStageTest, EachEventRunsOnePagePerCallAndAgainInTheNextCall)
{
    // Both pages of the first event match; only its first runs. The second event runs too.
    AddEvent(0, 0, {MakePage(kTimingAnyTurnStart, {}), MakePage(kTimingAnyTurnStart, {})});
    AddEvent(0, 1, {MakePage(kTimingAnyTurnStart, {})});
    std::vector<EventPage*> pages;
    runner.onPage = [&] { pages.push_back(stage->currentPage); };
    EXPECT_EQ(stage->FireTrigger(nullptr, kTimingAnyTurnStart), 0);
    // Comparing addresses tells the two equal pages of the first event apart, which their timing
    // could not.
    EXPECT_EQ(pages, (std::vector<EventPage*>{&CurrentStage.events[0].pages[0], &CurrentStage.events[1].pages[0]}));
    EXPECT_EQ(stage->FireTrigger(nullptr, kTimingAnyTurnStart), 0);
    // Two pages in each call make four. A page that has run leaves its event flagged, so a call
    // has to clear the flags before it searches.
    EXPECT_EQ(pages.size(), 4u);
}

TEST_F(EventStageTest, HolderTimingsAreGatedBeforeAnyPageIsLookedFor)
{
    AddEvent(3, 3, {MakePage(kTimingHolderActionEnd, {})});
    // Nobody holds the event: no page, and the fired flags are left alone.
    CurrentStage.events[0].firedFlag = 1;
    EXPECT_EQ(stage->FireTrigger(Aide(), kTimingHolderActionEnd), 0);
    // Had the call cleared the flags before asking the gate, this would read 0.
    EXPECT_EQ(CurrentStage.events[0].firedFlag, 1);
    Aide()->heldEvent = &CurrentStage.events[0];
    // With the link set the gate opens, and the page runs although the flag was still 1 from
    // before.
    EXPECT_EQ(stage->FireTrigger(Aide(), kTimingHolderActionEnd), 0);
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(stage->FireTrigger(Hero(), kTimingHolderActionEnd), 0);
    EXPECT_EQ(runner.pagesRun, 1) << "the hero holds nothing";
}

TEST_F(EventStageTest, WithoutARunnerAPageCountsAsRun)
{
    AddEvent(0, 0, {MakePage(kTimingAnyTurnStart, {{kEventStageClear, {}, {}}})});
    SetEventPageRunner(nullptr);
    EXPECT_EQ(stage->FireTrigger(nullptr, kTimingAnyTurnStart), 0);
    // The page's clear command has no effect without a runner, but the event is still marked,
    // which keeps the search from choosing the same page again.
    EXPECT_EQ(CurrentStage.events[0].firedFlag, 1);
    // The checks above are EXPECTs, which do not leave the test on failure, so the runner is put
    // back either way.
    SetEventPageRunner(&runner);
}

} // namespace
