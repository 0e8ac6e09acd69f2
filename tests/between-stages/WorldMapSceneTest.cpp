// The world map run frame by frame: travel (borders, chips, roads, walls), the active entry of a
// point, the confirmation by stepping and by decide, its refusal, the leader check, a stage file
// that does not load, entering a stage and the return from a retreat.
#include "tests/between-stages/BetweenFixture.h"

#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "game/SceneManager.h"
#include "game/WorldMapScene.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <memory>

namespace between_test {
namespace {

using platform::Sjis;

// Cell values for the map's chips; the tests rely on 5 letting the player walk and 0 blocking.
constexpr int kPassable = 5;
constexpr int kImpassable = 0;
// The view's corner is the cursor cell minus 9,7, so at this cell the view stands at 0,0.
constexpr int kStart[2] = {9, 7};

// Builds an entry with just its kind, clear flag and file set; the other fields keep their
// defaults, and tests that need conditions or replay set them afterwards. clearFlag is an index
// into CurrentProgress.flags.
WorldMapStage Entry(int kind, int clearFlag, const char* file)
{
    WorldMapStage entry;
    entry.kind = kind;
    entry.clearFlag = clearFlag;
    entry.stageFile = file;
    return entry;
}

// Builds a point whose entries stand in the order given, which matters because ActiveStage takes
// the first one whose conditions hold. Clearing first makes sure the list holds nothing else.
WorldMapPoint Point(int x, int y, std::initializer_list<WorldMapStage> entries)
{
    WorldMapPoint point;
    point.x = x;
    point.y = y;
    point.stages.clear();
    for (const WorldMapStage& e : entries)
        point.stages.push_back(e);
    return point;
}

// Sets up a small map around the start cell and runs a WorldMapScene on it frame by frame. The
// scene takes its start position from CurrentProgress and keeps its cursor on the shared cursor
// stack, so tests change the globals first and then call Enter. In state 1 the player moves on the
// map, and in state 2 the stage confirmation is open.
class WorldMapSceneTest : public BetweenStagesTest {
protected:
    void SetUp() override
    {
        BetweenStagesTest::SetUp();
        GameWorldMap.SetDefaults();
        for (int32_t& cell : GameWorldMap.cells)
            cell = kPassable;
        // Blocks the cell just right of the stage point; the travel test walks against it from
        // 12,7.
        SetChip(11, 7, kImpassable);
        SetChip(9, 3, kImpassable);  // under a road
        // A stage right of the start, a road on an impassable chip, a wall on a passable one.
        GameWorldMap.points.clear();
        // The stage has to stay the first point, since the tests reach it as points[0].
        GameWorldMap.points.push_back(Point(10, 7, {Entry(kWorldStage, 1, "data\\stg\\Stage01.stg")}));
        GameWorldMap.points.push_back(Point(9, 3, {Entry(kWorldRoad, 0, "")}));
        GameWorldMap.points.push_back(Point(8, 7, {Entry(kWorldWall, 0, "")}));
        CurrentProgress.worldMapX = kStart[0];
        CurrentProgress.worldMapY = kStart[1];
        // The last argument makes this unit the leader, without which the stage cannot be entered.
        PutInParty(0, "セラ", 1);

        StageMap stage;
        stage.SetDefaults();
        stage.name = Sjis("はじまり");
        ASSERT_TRUE(platform::CreateGameFolder("data") && platform::CreateGameFolder("data\\stg"));
        // The map entry names Stage01.stg while the saved file ends in _000, so loading has to get
        // from the one name to the other.
        ASSERT_EQ(stage.SaveToFile("data\\stg\\Stage01.stg_000"), 1);
        // Resets the current stage after saving, so that finding the saved name in it later proves
        // that the scene loaded the file.
        CurrentStage.SetDefaults();
    }
    void TearDown() override
    {
        // The scene goes first, while the global map and stage it works on are still as the test
        // left them.
        scene.reset();
        GameWorldMap.SetDefaults();
        CurrentStage.SetDefaults();
        BetweenStagesTest::TearDown();
    }

    static void SetChip(int x, int y, int chip) { GameWorldMap.cells[GameWorldMap.CellIndex(x, y)] = chip; }

    // A new scene faded in and standing in the cursor state.
    void Enter()
    {
        // The new scene is built before the assignment destroys the one from an earlier call.
        scene = std::make_unique<WorldMapScene>();
        // A failed ASSERT returns from Enter alone, and the calling test carries on after it.
        ASSERT_TRUE(RunUntilState(*scene, 1));
        TakeSounds();
    }
    void Frame(std::uint16_t dirs = 0, std::uint16_t buttons = 0)
    {
        Step(dirs, buttons, [&] { scene->Run(); });
    }
    // Reads the top cursor, which is the map position just while the map is in control; with the
    // confirmation open the top entry is the menu's, and its row is the chosen answer.
    static std::pair<int, int> Cell() { return {MenuCursorStack.current->col, MenuCursorStack.current->row}; }

    std::unique_ptr<WorldMapScene> scene;
    test_support::RecordingMessageBoxes boxes;
};

TEST_F(WorldMapSceneTest, TravelStopsAtBordersImpassableChipsAndWalls)
{
    struct Case {
        const char* what;
        int fromX, fromY;
        std::uint16_t key;
        int toX, toY, facing;
    };
    // Facing is 0 down, 1 up and 2 left, and it turns even when the step is blocked. An entry at a
    // point overrides the chip below it: a road opens an impassable cell and a wall closes a
    // passable one.
    const Case cases[] = {
        {"left border", 0, 5, kLeft, 0, 5, 2},
        {"bottom border", 3, 14, kDown, 3, 14, 0},
        {"impassable chip", 12, 7, kLeft, 12, 7, 2},
        {"wall on a passable chip", 9, 7, kLeft, 9, 7, 2},
        {"road on an impassable chip", 9, 4, kUp, 9, 3, 1},
        {"left wins over right", 5, 5, kLeft | kRight, 4, 5, 2},
        {"up wins over down", 5, 5, kUp | kDown, 5, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The position has to be set before Enter, as the scene reads it on its way in.
        CurrentProgress.worldMapX = c.fromX;
        CurrentProgress.worldMapY = c.fromY;
        Enter();
        Frame(c.key);
        EXPECT_EQ(Cell(), std::make_pair(c.toX, c.toY));
        EXPECT_EQ(scene->Facing(), c.facing);
        // The view follows the cursor without being held at the map's edge: at column 0 it is -9.
        EXPECT_EQ(scene->ViewX(), c.toX - 9);
        EXPECT_EQ(scene->ViewY(), c.toY - 7);
        EXPECT_EQ(scene->state, 1);
    }
}

TEST_F(WorldMapSceneTest, ThePointsActiveEntryFollowsFlagsAndVariables)
{
    WorldMapStage needsFlag = Entry(kWorldStage, 2, "a");
    needsFlag.requiredFlag = 12;
    WorldMapStage needsVariable = Entry(kWorldStage, 3, "b");
    needsVariable.variableIndex = 4;
    needsVariable.value = 10;
    needsVariable.comparison = 2; // variable >= 10
    WorldMapStage always = Entry(kWorldRoad, 0, "c");
    WorldMapPoint point = Point(1, 1, {needsFlag, needsVariable, always});
    struct Case {
        int flag12, variable4, active;
    };
    // The third entry has no condition and so catches what the others reject. Variable 4 at 10
    // satisfies >= 10 and picks entry 1, while 9 falls through to entry 2; flag 12 picks entry 0.
    for (const Case c : {Case{0, 0, 2}, Case{1, 0, 0}, Case{0, 10, 1}, Case{0, 9, 2}}) {
        CurrentProgress.flags[12] = c.flag12;
        CurrentProgress.variables[4] = c.variable4;
        // Compares addresses: the result points into the point's own list, so changing that list
        // would leave the pointer dangling.
        EXPECT_EQ(WorldMapScene::ActiveStage(&point), &point.stages[c.active]) << c.flag12 << " " << c.variable4;
    }
    EXPECT_EQ(WorldMapScene::ActiveStage(nullptr), nullptr);
}

TEST_F(WorldMapSceneTest, SteppingOntoANewStageOpensItAndARefusalGoesBack)
{
    Enter();
    const int depth = MenuCursorStack.Depth();
    // One frame moves the cursor onto the stage, records the new position and switches to state 2.
    Frame(kRight);
    EXPECT_EQ(scene->state, 2) << "opened without decide";
    EXPECT_EQ(CurrentProgress.worldMapX, 10);
    // The stage is loaded and the confirmation's cursor put up in this next frame, so a key for
    // the menu must come after it.
    Frame();
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeDecide});
    EXPECT_EQ(CurrentStage.name, Sjis("はじまり"));
    EXPECT_EQ(MenuCursorStack.current->row, 1) << "やっぱりやめる preselected";
    EXPECT_EQ(MenuCursorStack.current->y, 304);
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeCancel});
    EXPECT_EQ(scene->state, 1);
    // The stage was opened by stepping, so refusing returns the cursor to the cell it came from.
    EXPECT_EQ(Cell(), std::make_pair(9, 7));
    EXPECT_EQ(MenuCursorStack.Depth(), depth);
    // An idle frame shows that the refused confirmation does not open again by itself.
    Frame();
    EXPECT_EQ(scene->state, 1);
}

TEST_F(WorldMapSceneTest, AClearedStageOpensOnlyOnDecideAndOnlyWhenReplayable)
{
    // Entry 0 of the stage point has clear flag 1, so this marks it as cleared before the scene
    // starts.
    CurrentProgress.flags[1] = 1;
    Enter();
    Frame(kRight);
    EXPECT_EQ(scene->state, 1) << "no opening by stepping";
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 1) << "not replayable: silently refused";
    EXPECT_TRUE(TakeSounds().empty());
    // Changed while the scene is running: the next decide must read the entry afresh.
    GameWorldMap.points[0].stages[0].replayable = 1;
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 2);
    Frame();
    Frame(0, kCancel);
    EXPECT_EQ(Cell(), std::make_pair(10, 7)) << "opened by decide: a refusal leaves the cursor on the point";
}

TEST_F(WorldMapSceneTest, StartingOnANewStageCanBeRefusedAndLeftForTheIntermission)
{
    CurrentProgress.worldMapX = 10;
    Enter();
    EXPECT_EQ(scene->state, 1);
    // Entering ends in state 1, and the confirmation opens in the first frame after that although
    // no step was made.
    Frame();
    ASSERT_EQ(scene->state, 2) << "opens at once";
    Frame();
    Frame(0, kCancel);
    EXPECT_EQ(scene->state, 1);
    // The cursor still stands on the uncleared stage, so the scene has to remember that this cell
    // was refused or the window would reopen every frame.
    Frame();
    EXPECT_EQ(scene->state, 1) << "not again on the same cell";
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 2) << "decide still opens it";
    Frame();
    Frame(0, kDecide); // on "やっぱりやめる"
    EXPECT_EQ(scene->state, 1);
    // Moving off the cell lifts that memory, so stepping back on counts as a new arrival.
    Frame(kLeft);
    Frame(kRight);
    EXPECT_EQ(scene->state, 2) << "after leaving the cell it opens by stepping again";
    Frame();
    // This time it was opened by a step, so the refusal returns the cursor to column 9, the
    // position that is left behind at the end.
    Frame(0, kCancel);
    TakeSounds();
    // With no confirmation open, cancel leaves the map for the intermission.
    Frame(0, kCancel);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeCancel});
    EXPECT_EQ(scene->state, scene->ExitState());
    EXPECT_EQ(gSceneManager.next.load(), kSceneIntermission);
    EXPECT_EQ(CurrentProgress.worldMapX, 9);
}

TEST_F(WorldMapSceneTest, AcceptingLoadsTheStageRecordsTheEntryAndEntersTheStage)
{
    Enter();
    Frame(kRight);
    Frame();
    // The cursor starts on the refusal in row 1, so Up selects accepting in row 0, 16 pixels
    // higher at 288.
    Frame(kUp);
    EXPECT_EQ(MenuCursorStack.current->y, 288);
    TakeSounds();
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeDecide});
    EXPECT_EQ(scene->state, scene->ExitState());
    EXPECT_EQ(gSceneManager.next.load(), kSceneStage);
    // Points at the entry inside GameWorldMap rather than at a copy, so the map's lists must not
    // be rebuilt while the link is in use.
    EXPECT_EQ(CurrentProgress.currentStageLink, &GameWorldMap.points[0].stages[0]);
    EXPECT_EQ(CurrentProgress.clearFlagIndex, 1);
    // 3 is facing right, from the step onto the stage.
    EXPECT_EQ(CurrentProgress.facing, 3);
    EXPECT_EQ(CurrentProgress.worldMapX, 10);
    // Accepting just names the next scene; current and previous are checked once the exit has run
    // to state -1.
    ASSERT_TRUE(RunUntilState(*scene, -1));
    EXPECT_EQ(gSceneManager.current.load(), kSceneStage);
    EXPECT_EQ(gSceneManager.previous.load(), kSceneWorldMap);
}

TEST_F(WorldMapSceneTest, WithoutALeaderTheStageIsRefused)
{
    PartyList[0].leader = 0;
    Enter();
    Frame(kRight);
    Frame();
    Frame(kUp);
    TakeSounds();
    Frame(0, kDecide);
    // The decide is accepted first and the missing leader found after it, so both sounds play in
    // this order.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeError}));
    EXPECT_EQ(scene->state, 2);
    Frame();
    EXPECT_EQ(scene->state, 2) << "the message stays";
    // The message waits for a key; dismissing it acts like a refusal and puts the cursor back on
    // the start cell.
    Frame(0, kDecide);
    EXPECT_EQ(scene->state, 1);
    EXPECT_EQ(Cell(), std::make_pair(9, 7));
}

TEST_F(WorldMapSceneTest, AStageFileThatDoesNotLoadCanOnlyBeRefused)
{
    // The long name has 9 + 300 + 4 = 313 characters and checks that the message still stays below
    // 1024.
    const std::string longName = "data\\stg\\" + std::string(300, 'x') + ".stg";
    for (const std::string& file : {std::string("data\\stg\\Missing.stg"), longName}) {
        SCOPED_TRACE(file.size());
        GameWorldMap.points[0].stages[0].stageFile = file;
        // The recorder keeps the boxes of both passes, so each pass checks that exactly one was
        // added.
        const std::size_t before = boxes.Boxes().size();
        Enter();
        Frame(kRight);
        Frame();
        ASSERT_EQ(boxes.Boxes().size(), before + 1);
        const std::string text = boxes.Boxes().back().text;
        // rfind with position 0 can match just at the start, which makes this a test of the
        // message's beginning.
        EXPECT_EQ(text.rfind("ステージファイル data\\stg\\", 0), 0u) << text;
        EXPECT_LT(text.size(), 1024u);
        Frame(kUp);
        Frame(0, kDecide);
        EXPECT_EQ(scene->state, 1) << "accepting only leaves";
        EXPECT_NE(gSceneManager.next.load(), kSceneStage);
    }
}

TEST_F(WorldMapSceneTest, BackFromARetreatOntoAStageNotClearedTheCursorStandsOnTheCellBefore)
{
    struct Case {
        int cleared;
        int x;
    };
    // Not cleared, the cursor goes to the previous point at column 9, where no confirmation can
    // open; cleared, it stays on the stage at column 10, which does not open without a decide.
    for (const Case c : {Case{0, 9}, Case{1, 10}}) {
        CurrentProgress.flags[1] = c.cleared;
        CurrentProgress.worldMapX = 10;
        CurrentProgress.previousPointX = 9;
        CurrentProgress.previousPointY = 7;
        CurrentProgress.retreatFlag = 1;
        Enter();
        // The flag is used up on entry, so a later visit to the map does not move the cursor
        // again.
        EXPECT_EQ(CurrentProgress.retreatFlag, 0);
        Frame();
        EXPECT_EQ(Cell(), std::make_pair(c.x, 7)) << c.cleared;
        EXPECT_EQ(scene->ViewX(), c.x - 9);
        EXPECT_EQ(scene->state, 1);
    }
}

} // namespace
} // namespace between_test
