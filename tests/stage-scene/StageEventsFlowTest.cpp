// The stage's own flow around event pages run inline: the goal page that clears the stage after
// an action, the leader-fallen page that ends the game after a battle, and a before-battle page
// that takes the enemy away so that no battle follows.
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/SceneManager.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "tests/support/InlinePageRunner.h"

#include <cstring>

namespace stage_test {
namespace events_flow {

// The list is emptied first, so the act holds exactly the given numbers in their order, whatever a
// new EventAct starts with; an empty list gives an act without parameters.
EventAct Act(int32_t code, std::initializer_list<int32_t> ints)
{
    EventAct act;
    act.code = code;
    act.m_nValParam.clear();
    for (int32_t value : ints)
        act.m_nValParam.push_back(value);
    return act;
}

// Builds an event with a single page. Fields without a parameter here, such as the special
// command's name or the graphic, are set afterwards through pages[0], before the event is copied
// into CurrentStage.
Event MakeEvent(int32_t x, int32_t y, int32_t timing, int32_t area, std::initializer_list<EventAct> acts)
{
    EventPage page;
    page.timing = timing;
    page.area = area;
    page.subject = 1; // player units
    page.presence = 0;
    page.acts.clear();
    for (const EventAct& act : acts)
        page.acts.push_back(act);
    Event event;
    event.x = x;
    event.y = y;
    event.pages.clear();
    event.pages.push_back(page);
    return event;
}

} // namespace events_flow

namespace {

using events_flow::Act;
using events_flow::MakeEvent;

class StageEventsFlowTest : public StageSceneTest {
protected:
    // Stores a copy, so later changes to the argument do not reach the stage. The tests add their
    // events before the scene is made.
    void AddEvent(const Event& event) { CurrentStage.events.push_back(event); }
    // Deployed and started; Hero at (1, 4) selected.
    void StartAndSelectHero()
    {
        MakeScene();
        ASSERT_TRUE(RunUntilState(kStageDeployMenu));
        DeployHeroAndStart();
        ASSERT_EQ(scene->state, kStageMapCursor);
        Step();
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageMove);
    }
    // Three steps right take Hero from (1, 4) to (4, 4), beside the guard at (5, 4). The first
    // decide confirms the cell, the second picks the attack, and the last takes the target one
    // cell to the right.
    void AttackTheGuardFrom44()
    {
        StartAndSelectHero();
        Move(kRight, 3);
        Press(kDecide);
        Press(kDecide); // たたかう
        Step();
        Move(kRight);
        Press(kDecide);
        ASSERT_EQ(scene->state, kStageBattle);
    }

    // As a fixture member it exists before SetUp and until after TearDown, so pages that run while
    // the stage starts are counted in pagesRun too.
    test_support::InlinePageRunner runner;
};

// Byte 31 would be the first half of the 16th character, so the cut falls after byte 30.
TEST_F(StageEventsFlowTest, ASpecialCommandIsOfferedByItsPageWithItsNameCutOnAWholeCharacter)
{
    // 17 full-width characters: 34 bytes; the slot keeps 15 of them (30 of its 31 bytes).
    Event command = MakeEvent(0, 0, kTimingPlayerSpecialCommand, 0, {Act(kEventNone, {})});
    command.pages[0].specialCommand = platform::Sjis("とくべつなこまんどをつかうのですよ");
    AddEvent(command);
    StartAndSelectHero();
    Press(kDecide); // stays
    EXPECT_EQ(scene->actionMenu, (std::vector<unsigned>{0, 2, 3, 4}));
    EXPECT_STREQ(scene->specialCommandName, platform::Sjis("とくべつなこまんどをつかうので"));
    EXPECT_EQ(std::strlen(scene->specialCommandName), 30u);
    // The cursor has not moved since the menu opened, so this takes the entry it starts on, the
    // special command. The next step runs the page, and the one after marks Hero as having acted.
    Press(kDecide);
    EXPECT_EQ(scene->state, kStageSpecialCommand);
    Step();
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(scene->state, kStageActionDone);
    Step();
    EXPECT_EQ(Hero().acted, 1);
}

TEST_F(StageEventsFlowTest, WithActAgainAUnitThatDefeatsItsEnemyMayActOnceMore)
{
    GameSystem.actAgainAfterDefeat = 1;
    AttackTheGuardFrom44();
    // The first number falls on Hero and the second on the guard: here the guard is defeated,
    // while 100000 and 0 make the leader fall.
    FightBattle(0, 100000);
    ASSERT_TRUE(RunUntilState(kStageMapCursor));
    EXPECT_EQ(scene->enemies[0]->defeated, 2);
    EXPECT_EQ(scene->UnitAtPoint({5, 4}), nullptr);
    // A finished action normally leaves acted at 1. Here it stays 0 and the pending mark is
    // already used up, so selecting Hero again must lead to kStageMove.
    EXPECT_EQ(Hero().acted, 0);
    EXPECT_EQ(scene->actAgainPending, 0);
    Step();
    Press(kDecide);
    EXPECT_EQ(scene->state, kStageMove);
}

TEST_F(StageEventsFlowTest, TheGoalPageClearsTheStageAfterTheActionThere)
{
    AddEvent(MakeEvent(3, 6, kTimingPlayerActionEnd, 2, {Act(kEventStageClear, {})}));
    StartAndSelectHero();
    // From (1, 4), two down and two right end on (3, 6), the event's own cell.
    Move(kDown, 2);
    Move(kRight, 2);
    Press(kDecide);
    ASSERT_EQ(scene->UnitAtPoint({3, 6}), &Hero());
    Press(kDecide); // たいき: the action ends on the goal
    EXPECT_EQ(scene->state, kStageActionDone);
    Step();
    EXPECT_EQ(scene->state, kStageClear);
    EXPECT_EQ(scene->eventResult, kEventResultClear);
    EXPECT_EQ(runner.pagesRun, 1);
    // The reward is paid by the first step in kStageClear, not by the page that asked for the
    // clear.
    Step();
    EXPECT_EQ(CurrentProgress.money, 500 + kClearMoney);
}

TEST_F(StageEventsFlowTest, TheLeaderFallingInABattleEndsTheGame)
{
    // Nobody stands on (0, 0) when the page fires: with area 0 the event's cell does not matter.
    AddEvent(MakeEvent(0, 0, kTimingLeaderLost, 0, {Act(kEventGameOver, {})}));
    AttackTheGuardFrom44();
    FightBattle(100000, 0);
    ASSERT_TRUE(RunUntilState(kStageGameOver));
    EXPECT_EQ(scene->eventResult, kEventResultGameOver);
    // Sub-state 2 means that the banner has come to rest. It needs 200 / (120 / rate) frames, 100
    // at 60 frames a second, so 300 leaves room and still ends a run that hangs.
    RunUntil([&] { return scene->subState == 2; }, 300);
    Step();
    Press(kDecide);
    EXPECT_TRUE(platform::CloseWasRequested());
}

TEST_F(StageEventsFlowTest, ABeforeBattlePageThatSwitchesTheEnemyOffSkipsTheBattle)
{
    // The parameters are the group and its new switch: group 0, the guard's, goes off.
    AddEvent(MakeEvent(0, 0, kTimingBeforeBattle, 0, {Act(kEventEnemyGroup, {0, 0})}));
    AttackTheGuardFrom44();
    Step();
    EXPECT_EQ(runner.pagesRun, 1);
    EXPECT_EQ(scene->enemyGroupFlags[0], 0);
    EXPECT_EQ(scene->state, kStageActionDone);
    // The next scene is still the stage, so no change to the battle was asked for. The attack
    // still uses up Hero's action.
    EXPECT_EQ(gSceneManager.next, kSceneStage);
    Step();
    EXPECT_EQ(Hero().acted, 1);
    EXPECT_EQ(scene->state, kStageMapCursor);
}

} // namespace
} // namespace stage_test

namespace stage_test {
namespace {

using events_flow::MakeEvent;

// Chip and event-graphic numbers of the data that name no cell inside their sheet draw nothing.
TEST_F(StageSceneTest, ChipsAndEventGraphicsOutsideTheirSheetsAreSkipped)
{
    // One number lies beyond the sheet and one below zero, and the two graphics follow the same
    // pattern, so both ends of the range check are covered for chips and for graphics.
    LandTable[kPlain].chipIndex = 100000;
    LandTable[kForest].chipIndex = -7;
    Event far = MakeEvent(0, 0, kTimingPlayerTurnStart, 0, {});
    far.pages[0].graphic = 99999;
    Event negative = MakeEvent(2, 4, kTimingPlayerTurnStart, 0, {});
    negative.pages[0].graphic = -1;
    CurrentStage.events.push_back(far);
    CurrentStage.events.push_back(negative);
    StageScene& stage = MakeScene();
    Step();
    // Without an active page the graphic would not be drawn at all, and the pixel checks would
    // pass without testing it.
    ASSERT_NE(stage.FirstActivePage(&CurrentStage.events[0]), nullptr);
    stage.DrawBackground();
    const platform::XrgbFrame frame = game.Present();
    // The sampled pixels are opposite corners of two 32-pixel cells: (2, 4) starts at 256 + 2 * 32
    // = 320 and 96 + 4 * 32 = 224. Any chip or graphic drawn there would replace this fill colour.
    const std::uint32_t background = effects_test::FilledColour(game.mode, 16);
    // Map cell (0, 0) is drawn at (256, 96), the forest (2, 4) at (320, 224).
    for (const auto& [x, y] : {std::pair{256, 96}, std::pair{287, 127}, std::pair{320, 224}, std::pair{351, 255}})
        EXPECT_EQ(effects_test::Rgb(frame, x, y), background) << x << ", " << y;
}

} // namespace
} // namespace stage_test
