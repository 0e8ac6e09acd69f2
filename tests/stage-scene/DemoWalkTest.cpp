// The demo game's stages played to their clear: a new game, the stage's start message, Sera
// deployed, and turn by turn she walks a route of waypoints, each move chosen from her movement
// range; the enemies that reach her are beaten in battles the test plays. On the outskirts she
// crosses the bridge to the tower while the reinforcement of turn 3 appears; in the fort she goes
// through the gate and the hall into the star room. The goal page clears the stage.
#include "data/Database.h"
#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "game/NewGame.h"
#include "game/Shop.h"
#include "game/SceneManager.h"
#include "game/FrameTiming.h"
#include "game/stage/StageScene.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "platform/Clock.h"
#include "platform/CloseRequest.h"
#include "platform/GamePath.h"
#include "tests/support/DemoGameFolder.h"
#include "tests/support/EffectsGame.h"
#include "tests/support/InlinePageRunner.h"
#include "tools/make-demo-game/DemoStory.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::uint16_t kDecide = 1;
constexpr std::uint16_t kCancel = 2;

class DemoWalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::WriteDemoGame(game.folder.Path()));
        ASSERT_TRUE(game.Start());
        game.CreateFonts();
        platform::GameFolder().Invalidate();
        std::string failed;
        ASSERT_EQ(LoadDatabase(&failed), 1) << failed;
        ASSERT_EQ(LoadFriendTemplatesFile(), 1);
        ASSERT_EQ(GameWorldMap.LoadFromFile(kWorldMapPath, 1), 1);
        ASSERT_EQ(StartEvent.LoadFromFile(kStartEventPath, 1), 1);
        CurrentProgress = GameProgress();
        StartNewGame();
        MenuCursorStack.Clear();
        InputStates[0] = InputState{};
        gSceneManager.SetTiming(ComputeFrameTiming(60));
        gSceneManager.current = kSceneStage;
        gSceneManager.next = kSceneStage;
        gSceneManager.previous = kSceneWorldMap;
        gSceneManager.keep = 0;
        // Every message of a page is closed by the next decide; a shop is left by "でる".
        runner.input = [this](int step, InputState& input) {
            if (step % 2 == 0)
                return;
            const bool shop = scene != nullptr && scene->currentAct != nullptr && scene->currentAct->code == kEventShop;
            if (!shop)
                input.buttonBits = kDecide;
            else if (scene->shop.state != kShopMenu)
                input.buttonBits = kCancel;
            else if (MenuCursorStack.current->row != 2)
                input.dirBits = kDirUp;
            else
                input.buttonBits = kDecide;
        };
        platform::SetClockForTesting(&clock);
    }
    void TearDown() override
    {
        scene.reset();
        platform::SetClockForTesting(nullptr);
        InputStates[0] = InputState{};
        MenuCursorStack.Clear();
        CurrentStage.SetDefaults();
        GameWorldMap.SetDefaults();
        StartEvent.Reset();
        FriendTemplates.clear();
        PartyList.assign(kPartySlotCount, FriendUnit());
        CurrentProgress = GameProgress();
        gSceneManager.previous = gSceneManager.current = gSceneManager.next = 0;
        gSceneManager.keep = 0;
        platform::ResetCloseRequestForTesting();
    }

    // The stage of the world-map entry that names the file, as the world map starts it.
    void EnterStage(const char* file)
    {
        ASSERT_EQ(LoadCurrentStage(file), 1);
        for (WorldMapPoint& point : GameWorldMap.points)
            for (WorldMapStage& entry : point.stages)
                if (entry.stageFile == file)
                    CurrentProgress.currentStageLink = &entry;
        ASSERT_NE(CurrentProgress.currentStageLink, nullptr);
        CurrentProgress.clearFlagIndex = CurrentProgress.currentStageLink->clearFlag;
        scene = std::make_unique<StageScene>();
    }

    // Through the start message and the deployment of Sera on the anchor to the first turn, then
    // turn by turn along the route until a page clears the stage.
    void WalkToClear(std::vector<MapPoint> path)
    {
        route_ = std::move(path);
        for (int i = 0; i < 200 && scene->state != kStageDeployMenu; ++i)
            Step();
        ASSERT_EQ(scene->state, kStageDeployMenu);
        EXPECT_EQ(runner.pagesRun, 1); // the start message
        Step(0, kDecide); // はいち
        Step(0, kDecide); // Sera
        Step(0, kDecide); // on the anchor
        Step(0, kCancel);
        Step(0, kCancel);
        for (int i = 0; i < 5; ++i)
            Step(kDirDown);
        Step(0, kDecide); // こうりゃくかいし
        Step(kDirUp);
        Step(0, kDecide);
        ASSERT_EQ(scene->state, kStageMapCursor);
        Unit& sera = PartyList[0];
        ASSERT_EQ(scene->leader, &sera);
        while (scene->state != kStageClear && frames < 20000 && scene->turn <= 12) {
            if (scene->state == kStageStart && gSceneManager.current == kSceneBattle) {
                PlayBattle();
                Step();
            } else if (scene->state == kStageMapCursor && scene->subState == 1 && scene->CanAct(&sera) != 0) {
                PlaySerasTurn(sera);
                if (HasFatalFailure())
                    return;
            } else {
                Step();
            }
            ASSERT_EQ(sera.defeated, 0);
        }
        ASSERT_EQ(scene->state, kStageClear) << "Sera at (" << sera.x << ", " << sera.y << ") in turn " << scene->turn;
    }

    // The banner to its end, then decide: the reward, the clear flag, back to the world map.
    void LeaveTheClear()
    {
        const int32_t money = CurrentProgress.money;
        for (int i = 0; i < 300 && scene->subState != 2; ++i)
            Step();
        Step(0, kDecide);
        EXPECT_EQ(CurrentProgress.money, money + CurrentStage.clearMoney);
        EXPECT_EQ(CurrentProgress.flags[CurrentProgress.clearFlagIndex], 1);
        EXPECT_EQ(gSceneManager.next, kSceneWorldMap);
    }

    void Step(std::uint16_t dirs = 0, std::uint16_t buttons = 0)
    {
        InputStates[0].dirBits = dirs;
        InputStates[0].buttonBits = buttons;
        scene->Run();
        InputStates[0].dirBits = 0;
        InputStates[0].buttonBits = 0;
        ++frames;
    }
    const CursorEntry& Cursor() const { return *MenuCursorStack.current; }
    void CursorTo(int x, int y)
    {
        for (int i = 0; i < 64 && (Cursor().col != x || Cursor().row != y); ++i)
            Step(Cursor().col < x ? kDirRight : Cursor().col > x ? kDirLeft : Cursor().row < y ? kDirDown : kDirUp);
    }

    // The cell of Sera's movement range nearest to the first waypoint she has not reached.
    MapPoint ChooseMove(const Unit& sera)
    {
        const std::vector<MapPoint>& route = route_;
        while (waypoint_ + 1 < static_cast<int>(route.size()) && sera.x == route[waypoint_].x &&
               sera.y == route[waypoint_].y)
            ++waypoint_;
        const MapPoint goal = route[waypoint_];
        MapPoint best{sera.x, sera.y};
        int bestDistance = INT_MAX;
        for (int y = 0; y < CurrentStage.height; ++y)
            for (int x = 0; x < CurrentStage.width; ++x) {
                const Unit* there = scene->UnitAtPoint({x, y});
                if (scene->movementGrid.At(x, y) <= 0 || (there != nullptr && there != &sera))
                    continue;
                const int distance = std::abs(x - goal.x) + std::abs(y - goal.y);
                if (distance < bestDistance) {
                    bestDistance = distance;
                    best = {x, y};
                }
            }
        if (best.x == goal.x && best.y == goal.y && waypoint_ + 1 < static_cast<int>(route.size()))
            ++waypoint_;
        return best;
    }

    // Select Sera, move her, and wait there.
    void PlaySerasTurn(Unit& sera)
    {
        CursorTo(sera.x, sera.y);
        Step(0, kDecide);
        ASSERT_EQ(scene->state, kStageMove);
        Step();
        const MapPoint to = ChooseMove(sera);
        CursorTo(to.x, to.y);
        Step(0, kDecide);
        ASSERT_EQ(scene->subState, 2) << "move to (" << to.x << ", " << to.y << ") refused";
        const auto wait = std::find(scene->actionMenu.begin(), scene->actionMenu.end(), 2u);
        ASSERT_NE(wait, scene->actionMenu.end());
        for (auto row = scene->actionMenu.begin(); row != wait; ++row)
            Step(kDirDown);
        Step(0, kDecide);
    }

    // The battle scene's part: the enemy falls, Sera loses a little.
    void PlayBattle()
    {
        Unit* ally = scene->battleRequest.ally;
        Unit* enemy = scene->battleRequest.enemy;
        ASSERT_NE(ally, nullptr);
        ASSERT_NE(enemy, nullptr);
        ally->stats[kStatHp].current = std::max(ally->stats[kStatHp].current - 1, 1);
        enemy->stats[kStatHp].current = 0;
        enemy->defeated = 2;
        scene->RemoveUnitFromGrid(enemy);
        ++battles;
        gSceneManager.previous = kSceneBattle;
        gSceneManager.current = kSceneStage;
        gSceneManager.keep = 0;
    }

    effects_test::EffectsGame game{effects_test::kDirectDraw32};
    test_support::InlinePageRunner runner;
    platform::VirtualClock clock;
    std::unique_ptr<StageScene> scene;
    int frames = 0;
    int battles = 0;

private:
    std::vector<MapPoint> route_;
    int waypoint_ = 0;
};

TEST_F(DemoWalkTest, SeraCrossesTheBridgeToTheTowerAndTheOutskirtsAreCleared)
{
    EnterStage(demo::kStage1File);
    WalkToClear({{1, 6}, {12, 6}, {13, 6}, {13, 2}, {14, 2}});
    if (HasFatalFailure())
        return;
    const Unit& sera = PartyList[0];
    EXPECT_TRUE(sera.x >= 14 && sera.y <= 2);
    EXPECT_GE(scene->turn, 3);
    EXPECT_EQ(scene->enemies[2]->onMap, 1); // the fire-raiser came in turn 3
    EXPECT_GE(battles, 1);
    LeaveTheClear();
    // Tobi joined at the tower.
    int members = 0;
    for (const FriendUnit& unit : PartyList)
        members += unit.classId != 0 ? 1 : 0;
    EXPECT_EQ(members, 2);
}

TEST_F(DemoWalkTest, SeraWalksThroughTheFortsGateAndHallToTheStarRoom)
{
    EnterStage(demo::kStage2File);
    const int32_t storyVariable = CurrentProgress.variables[1];
    WalkToClear({{10, 11}, {10, 9}, {9, 8}, {9, 4}, {9, 3}});
    if (HasFatalFailure())
        return;
    const Unit& sera = PartyList[0];
    EXPECT_TRUE(sera.x >= 9 && sera.x <= 10 && sera.y >= 2 && sera.y <= 3);
    EXPECT_EQ(CurrentProgress.variables[1], storyVariable + 1);
    LeaveTheClear();
}

} // namespace
