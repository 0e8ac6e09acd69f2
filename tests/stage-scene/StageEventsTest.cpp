// The stage played with event pages: the start page's message waits for its key, the page of the
// event a guard carries fires when the guard falls, a turn-3 page brings in the second guard's
// group, and the goal's page clears the stage. The pages run on the test's thread, one step per
// frame of their own; every sound they ask for reaches the game thread once.
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/EventCommands.h"
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/ValueOperations.h"
#include "game/stage/EventMatching.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"
#include "tests/support/InlinePageRunner.h"

namespace stage_test {
namespace {

EventAct Act(int32_t code, std::initializer_list<int32_t> ints, const char* utf8Text = nullptr)
{
    EventAct act;
    act.code = code;
    act.m_nValParam.clear();
    for (int32_t value : ints)
        act.m_nValParam.push_back(value);
    while (act.m_nValParam.size() < 4)
        act.m_nValParam.push_back(0);
    act.stringParams.clear();
    if (utf8Text != nullptr)
        act.stringParams.push_back(EventStringParam(platform::Sjis(utf8Text)));
    return act;
}

Event EventAt(int32_t x, int32_t y, EventPage page)
{
    Event event;
    event.x = x;
    event.y = y;
    event.pages.assign(1, page);
    return event;
}

EventPage Page(int32_t timing, std::initializer_list<EventAct> acts)
{
    EventPage page;
    page.timing = timing;
    page.acts.clear();
    for (const EventAct& act : acts)
        page.acts.push_back(act);
    return page;
}

constexpr int32_t kDefeatVariable = 10;

class StageEventsTest : public StageSceneTest {
protected:
    void SetUp() override
    {
        StageSceneTest::SetUp();
        CurrentProgress.variables.assign(256, 0);
        CurrentStage.events.push_back(
            EventAt(0, 0, Page(kTimingStageStart, {Act(kEventMessage, {}, "テストかいし")})));
        Event carried = EventAt(5, 4, Page(kTimingHolderAllyWon, {Act(kEventVariable, {kDefeatVariable, kOpAssign, 1}),
                                                                   Act(kEventMessage, {}, "たおした")}));
        carried.heldFlag = 1;
        CurrentStage.events.push_back(carried);
        EventPage reinforcement = Page(kTimingPlayerTurnStart, {Act(kEventEnemyGroup, {1, 1})});
        reinforcement.turn = 3;
        CurrentStage.events.push_back(EventAt(0, 1, reinforcement));
        EventPage goal = Page(kTimingPlayerActionEnd, {Act(kEventMessage, {}, "ゴール！"), Act(kEventStageClear, {})});
        goal.area = kAreaEventCell;
        goal.subject = kSubjectPlayerUnits;
        CurrentStage.events.push_back(EventAt(3, 6, goal));
        // A page's sounds go to the request list; the game thread's are recorded by the fixture.
        SetSoundRequestHook([this](int id) {
            if (!QueueSoundOfPage(id))
                sounds.push_back(id);
            return true;
        });
        runner.PressDecideAt(kDecideStep);
    }

    // From the map cursor on an empty cell: the map menu's turn end, the enemy phase, the next turn.
    void EndTurn(int leftOfHero)
    {
        Step();
        Move(kLeft, leftOfHero);
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageMapMenu);
        Move(kDown, 3);
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageTurnEnd);
        Step();
        Move(kUp);
        Press(kDecide);
        ASSERT_TRUE(RunUntilState(kStageMapCursor));
    }

    static constexpr int kDecideStep = 4;
    test_support::InlinePageRunner runner;
};

TEST_F(StageEventsTest, StartMessageHolderPageReinforcementAndGoal)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(runner.presents, kDecideStep + 1) << "the message showed until its key";
    EXPECT_EQ(runner.Served(kRequestPlaySound), std::vector<int>{kSeMessage});

    DeployHeroAndStart();
    ASSERT_EQ(stage.state, kStageMapCursor);
    EXPECT_EQ(CurrentStage.events[1].holder, stage.enemies[0]) << "the guard carries the event";
    EXPECT_EQ(runner.pagesRun, 1) << "the reinforcement waits for turn 3";

    // Hero beats the guard next to it.
    Step();
    Press(kDecide);
    Move(kRight, 3);
    Press(kDecide);
    Press(kDecide); // たたかう
    Step();
    Move(kRight);
    Press(kDecide);
    FightBattle(0, 100000);
    ASSERT_TRUE(RunUntilState(kStageMapCursor));
    EXPECT_EQ(CurrentProgress.variables[kDefeatVariable], 1) << "the carried event's page ran";
    EXPECT_EQ(runner.pagesRun, 2);

    EnemyUnit* second = stage.enemies[1];
    EndTurn(1);
    EXPECT_EQ(stage.turn, 2);
    EXPECT_EQ(second->onMap, 0);
    EndTurn(1);
    EXPECT_EQ(stage.turn, 3);
    EXPECT_EQ(second->onMap, 1) << "group 1 came in at turn 3";
    EXPECT_EQ(stage.UnitAtPoint({8, 1}), second);
    EXPECT_EQ(stage.enemyGroupFlags[1], 1);

    // Hero walks from (4, 4) onto the goal and waits there.
    Step();
    Press(kDecide);
    Move(kDown, 2);
    Move(kLeft);
    Press(kDecide);
    ASSERT_EQ(stage.UnitAtPoint({3, 6}), &Hero());
    Press(kDecide); // たいき
    ASSERT_TRUE(RunUntil([&] { return stage.state == kStageClear; }, 20));
    EXPECT_EQ(stage.eventResult, kEventResultClear);
    EXPECT_EQ(runner.Served(kRequestPlaySound), (std::vector<int>{kSeMessage, kSeMessage, kSeMessage}))
        << "each message's sound once, none lost";
}

} // namespace
} // namespace stage_test
