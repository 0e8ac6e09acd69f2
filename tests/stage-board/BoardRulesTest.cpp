// The board's rules one at a time on 7 x 7 maps: terrain costs, who blocks a move, path costs
// with and without a meeting cell, deployment and the unit grid, the cursor and the view.
#include "data/SystemData.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "tests/stage-board/BoardFixture.h"

#include <cctype>

namespace {

using namespace board_test;

// The grid as rows of digits ('.' for 0, '+' above 9), for readable comparisons.
std::vector<std::string> Rows(const BoardGrid& grid)
{
    std::vector<std::string> rows;
    for (int32_t y = 0; y < grid.Height(); ++y) {
        std::string row;
        for (int32_t x = 0; x < grid.Width(); ++x) {
            const int32_t value = grid.At(x, y);
            row += value == 0 ? '.' : value > 9 ? '+' : static_cast<char>('0' + value);
        }
        rows.push_back(row);
    }
    return rows;
}

using BoardRulesTest = BoardTest;

TEST_F(BoardRulesTest, ForestCostsTwoPointsAndAWallStopsTheMove)
{
    UseMap({".......",
            ".......",
            "..fff..",
            "...#...",
            ".......",
            ".......",
            "......."});
    FriendUnit& hero = AddAlly(3, 4);
    board_.ComputeMoveRange(&hero, 3, 4);
    EXPECT_EQ(Rows(board_.moveGrid), (std::vector<std::string>{".......",
                                                               ".......",
                                                               ".11.11.",
                                                               "123.321",
                                                               "2345432",
                                                               "1234321",
                                                               ".12321."}));

    // The same map at cost 1 everywhere for a uniform-cost class; the wall still stops it.
    FriendUnit& bird = AddAlly(3, 0, kFlier);
    board_.ComputeMoveRange(&bird, 3, 0);
    EXPECT_EQ(Rows(board_.moveGrid)[2], ".12321.");
    EXPECT_EQ(board_.moveGrid.At(3, 3), 0);
}

TEST_F(BoardRulesTest, AFriendIsPassedAnOpponentBlocksAndAnInactiveOneBlocksNothing)
{
    UseMap({"#######",
            "#.....#",
            "#######",
            "#.....#",
            "#######",
            "#.....#",
            "#######"});
    // Three corridors, each with a unit in the middle: a friend, an opponent, a defeated opponent.
    FriendUnit& first = AddAlly(1, 1);
    AddAlly(3, 1);
    FriendUnit& second = AddAlly(1, 3);
    AddEnemy(3, 3);
    FriendUnit& third = AddAlly(1, 5);
    AddEnemy(3, 5).defeated = 1;

    board_.ComputeMoveRange(&first, 1, 1);
    EXPECT_EQ(Rows(board_.moveGrid)[1], ".54321.");
    // The friend's cell is marked but is no place to end the move.
    EXPECT_FALSE(board_.MoveUnit(&first, 3, 1, &board_.moveGrid));
    EXPECT_TRUE(board_.MoveUnit(&first, 4, 1, &board_.moveGrid));

    board_.ComputeMoveRange(&second, 1, 3);
    EXPECT_EQ(Rows(board_.moveGrid)[3], ".54....");
    board_.ComputeThreatRange(&second, 1, 3);
    EXPECT_EQ(Rows(board_.threatGrid)[3], "1111...") << "next to every cell where the move can end";

    board_.ComputeMoveRange(&third, 1, 5);
    EXPECT_EQ(Rows(board_.moveGrid)[5], ".54321.");
}

TEST_F(BoardRulesTest, APlainNeighbourCostsTwoAndTheTargetsTerrainIsPaid)
{
    UseMap({".......",
            ".......",
            ".......",
            "...f...",
            ".......",
            ".......",
            "......."});
    EnemyUnit& raider = AddEnemy(3, 2);
    EXPECT_EQ(board_.PathCost(&raider, 3, 2, 4, 2).cost, 2);
    EXPECT_EQ(board_.PathCost(&raider, 3, 2, 3, 2).cost, 1);
    // The cost of each cell entered on the way from the target to the unit's cell.
    EXPECT_EQ(board_.PathCost(&raider, 3, 2, 3, 4).cost, 4);
    EXPECT_EQ(board_.PathCost(&raider, 3, 2, 3, 4).meet, (MapPoint{-1, -1}));
    // From outside the map: 0; to outside it: not found.
    EXPECT_EQ(board_.PathCost(&raider, -1, 2, 3, 4).cost, 0);
    EXPECT_EQ(board_.PathCost(&raider, 3, 2, 7, 2).cost, kPathNotFound);
}

TEST_F(BoardRulesTest, UnderRouteOptionZeroATargetBehindDeepMarshIsReachedThroughAMeetingCell)
{
    // The hero stands inside a ring of marsh the raider (4 points) can never enter.
    UseMap({".......",
            "..mmm..",
            ".mm.mm.",
            "..mmm..",
            ".......",
            ".......",
            "......."});
    EnemyUnit& raider = AddEnemy(3, 6);
    const PathCostResult path = board_.PathCost(&raider, 3, 6, 3, 2);
    // The reachable cells nearest to the hero are (3, 0) and (3, 4), two cells away; (3, 4) is
    // the cheaper for the raider (2 steps).
    EXPECT_EQ(path.meet, (MapPoint{3, 4}));
    EXPECT_EQ(path.cost, kPathThroughMeeting + 3);

    // From (0, 2) both cost 5: of equally near and equally cheap cells the one the walk from the
    // hero meets first wins, and it goes up before down.
    EnemyUnit& flanker = AddEnemy(0, 2);
    const PathCostResult fromSide = board_.PathCost(&flanker, 0, 2, 3, 2);
    EXPECT_EQ(fromSide.meet, (MapPoint{3, 0}));
    EXPECT_EQ(fromSide.cost, kPathThroughMeeting + 6);

    // Route option 1 goes through the marsh; a uniform-cost class never looks for a meeting cell.
    GameSystem.aiRouteOption = 1;
    EXPECT_EQ(board_.PathCost(&raider, 3, 6, 3, 2).cost, 5 + 1 + 1 + 1 + 1);
    GameSystem.aiRouteOption = 0;
    EnemyUnit& bat = AddEnemy(0, 6, kFlier);
    EXPECT_EQ(board_.PathCost(&bat, 0, 6, 3, 2).cost, 8);
    EXPECT_EQ(board_.PathCost(&bat, 0, 6, 3, 2).meet, (MapPoint{-1, -1}));
}

TEST_F(BoardRulesTest, AUnitOnAWallMovesNowhereAndFindsNoMeetingCell)
{
    UseMap({"...", ".#.", "..."});
    EnemyUnit& stuck = AddEnemy(1, 1);
    board_.ComputeMoveRange(&stuck, 1, 1);
    EXPECT_EQ(Rows(board_.moveGrid), (std::vector<std::string>{"...", "...", "..."}));
    // Nothing is reachable from a wall: the board takes the target as out of reach.
    const PathCostResult path = board_.PathCost(&stuck, 1, 1, 0, 0);
    EXPECT_EQ(path.cost, kPathNotFound);
    EXPECT_EQ(path.meet, (MapPoint{-1, -1}));
}

TEST_F(BoardRulesTest, TheAttackRangeIsTheCellAndItsFourNeighboursInsideTheMap)
{
    board_.ComputeAttackRange(0, 3, true);
    EXPECT_EQ(Rows(board_.attackGrid)[2], "1......");
    EXPECT_EQ(Rows(board_.attackGrid)[3], "21.....");
    EXPECT_EQ(Rows(board_.attackGrid)[4], "1......");
    board_.ComputeAttackRange(6, 6, false);
    EXPECT_EQ(Rows(board_.attackGrid)[6], ".....1.");
    EXPECT_EQ(Rows(board_.attackGrid)[5], "......1");
    // Outside the map nothing changes.
    board_.ComputeAttackRange(7, 6, true);
    EXPECT_EQ(Rows(board_.attackGrid)[6], ".....1.");
}

TEST_F(BoardRulesTest, MovingNeverWipesAnotherUnitFromTheGrid)
{
    FriendUnit& hero = AddAlly(1, 1);
    FriendUnit& guard = AddAlly(2, 1);
    // The hero's record says (2, 1), yet the cell there is the guard's.
    hero.x = 2;
    EXPECT_TRUE(board_.MoveUnit(&hero, 4, 4, nullptr));
    EXPECT_EQ(board_.UnitAt(2, 1), &guard);
    EXPECT_EQ(board_.UnitAt(4, 4), &hero);
    EXPECT_EQ(board_.UnitAt(1, 1), &hero) << "the cell the record did not name is left alone";
    EXPECT_FALSE(board_.MoveUnit(&hero, 2, 1, nullptr)) << "another unit's cell";
    EXPECT_FALSE(board_.MoveUnit(&hero, 7, 1, nullptr)) << "outside the map";
}

TEST_F(BoardRulesTest, PlacementNearACellTakesTheNearestFreeCellIgnoringTerrain)
{
    UseMap({"#######",
            "#######",
            "#######",
            "###.###",
            "#######",
            "#######",
            "#######"});
    AddAlly(3, 3);
    FriendUnit& tobi = friends_.emplace_back(FixedFriend(kWalker, 1));
    EXPECT_TRUE(board_.PlaceUnitNear(&tobi, 3, 3));
    // Up first: the wall above counts like any free cell.
    EXPECT_EQ((MapPoint{tobi.x, tobi.y}), (MapPoint{3, 2}));
    EXPECT_EQ(board_.UnitAt(3, 2), &tobi);
    EXPECT_TRUE(board_.PlaceUnitNear(&tobi, 3, 2)) << "its own cell";
    EXPECT_FALSE(board_.PlaceUnitNear(&tobi, -1, 2));

    // A defeated unit's cell is free; a full map places nothing.
    UseMap(2, 1);
    AddAlly(0, 0);
    AddEnemy(1, 0).defeated = 1;
    FriendUnit& late = friends_.emplace_back(FixedFriend(kWalker, 1));
    EXPECT_TRUE(board_.PlaceUnitNear(&late, 0, 0));
    EXPECT_EQ(late.x, 1);
    late.onMap = 1;
    FriendUnit& later = friends_.emplace_back(FixedFriend(kWalker, 1));
    later.x = later.y = 5;
    EXPECT_FALSE(board_.PlaceUnitNear(&later, 1, 0));
    EXPECT_EQ(later.x, 5);
}

// Deployment on the area (1, 1), (2, 1), (3, 1), (4, 1) and the listed cell (7, 1) outside the
// map: a on (1, 1), b on (2, 1), an enemy e on (3, 1), c off the map. The cells are shown as a
// string of the four area cells, then the on-map flags of a, b and c.
struct DeployRow {
    const char* what;
    char unit; // 'a', 'b', 'c' or '-' for none
    MapPoint point;
    bool result;
    const char* cells;
    const char* onMap;
};

class DeployTest : public BoardTest, public testing::WithParamInterface<DeployRow> {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        PositionGroup& area = CurrentStage.positionGroups[1];
        area.cells.assign({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {7, 1}});
        CurrentStage.deploymentGroup = 1;
        board_.ResolveDeploymentArea();
        a_ = &AddAlly(1, 1);
        b_ = &AddAlly(2, 1);
        AddEnemy(3, 1);
        c_ = &friends_.emplace_back(FixedFriend(kWalker, 1));
    }
    Unit* Named(char name) const { return name == 'a' ? a_ : name == 'b' ? b_ : name == 'c' ? c_ : nullptr; }
    std::string Cells() const
    {
        std::string cells;
        for (int32_t x = 1; x <= 4; ++x) {
            const Unit* unit = board_.UnitAt(x, 1);
            cells += unit == nullptr ? '.' : unit == a_ ? 'a' : unit == b_ ? 'b' : unit == c_ ? 'c' : 'e';
        }
        return cells;
    }
    std::string Flags() const { return {char('0' + a_->onMap), char('0' + b_->onMap), char('0' + c_->onMap)}; }

    Unit* a_ = nullptr;
    Unit* b_ = nullptr;
    Unit* c_ = nullptr;
};

TEST_P(DeployTest, Row)
{
    const DeployRow& row = GetParam();
    EXPECT_EQ(board_.DeployAt(Named(row.unit), row.point), row.result);
    EXPECT_EQ(Cells(), row.cells);
    EXPECT_EQ(Flags(), row.onMap);
    const Unit* unit = Named(row.unit);
    if (row.result && unit != nullptr) {
        EXPECT_EQ((MapPoint{unit->x, unit->y}), row.point);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Deployment, DeployTest,
    testing::Values(DeployRow{"off the area", 'c', {5, 5}, false, "abe.", "110"},
                    DeployRow{"an area cell outside the map", 'c', {7, 1}, false, "abe.", "110"},
                    DeployRow{"removing a party unit", '-', {1, 1}, true, ".be.", "010"},
                    DeployRow{"removing from an empty cell", '-', {4, 1}, true, "abe.", "110"},
                    DeployRow{"removing an enemy is refused", '-', {3, 1}, false, "abe.", "110"},
                    DeployRow{"onto an empty cell", 'c', {4, 1}, true, "abec", "111"},
                    DeployRow{"onto an enemy is refused", 'c', {3, 1}, false, "abe.", "110"},
                    DeployRow{"onto a party unit, which leaves", 'c', {1, 1}, true, "cbe.", "011"},
                    DeployRow{"a unit on the map leaves its old cell", 'a', {4, 1}, true, ".bea", "110"},
                    DeployRow{"a unit onto its own cell", 'a', {1, 1}, true, "abe.", "110"},
                    DeployRow{"a unit onto another's cell", 'a', {2, 1}, true, ".ae.", "100"}),
    [](const testing::TestParamInfo<DeployRow>& row) {
        std::string name;
        for (const char* c = row.param.what; *c != '\0'; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(DeployTest, SwappingDeploysEachUnitOnTheOthersCell)
{
    // The swap: b onto the first cell, then a onto the second.
    ASSERT_TRUE(board_.DeployAt(b_, MapPoint{1, 1}));
    ASSERT_TRUE(board_.DeployAt(a_, MapPoint{2, 1}));
    EXPECT_EQ(Cells(), "bae.");
    EXPECT_EQ(Flags(), "110");

    // With the second cell empty the unit of the first simply moves there.
    ASSERT_TRUE(board_.DeployAt(nullptr, MapPoint{2, 1}));
    ASSERT_TRUE(board_.DeployAt(a_, MapPoint{4, 1}));
    EXPECT_EQ(Cells(), "b.ea");
    EXPECT_EQ(Flags(), "110");
}

TEST_F(BoardRulesTest, AStageWithoutItsDeploymentGroupDeploysNowhere)
{
    CurrentStage.positionGroups.clear();
    CurrentStage.deploymentGroup = 3;
    board_.ResolveDeploymentArea();
    EXPECT_TRUE(board_.DeploymentCells().empty());
    EXPECT_EQ(board_.DeploymentAnchor(), (MapPoint{0, 0}));
    FriendUnit& hero = friends_.emplace_back(FixedFriend(kWalker, 1));
    EXPECT_FALSE(board_.DeployAt(&hero, MapPoint{0, 0}));
    EXPECT_EQ(ReportLines(), 1);
}

TEST_F(BoardRulesTest, EnemiesOfAGroupOutsideTheFlagsNeverTakePart)
{
    EnemyUnit& onDuty = foes_.emplace_back();
    onDuty.x = 1;
    EnemyUnit& asleep = foes_.emplace_back();
    asleep.x = 2;
    asleep.enemyGroup = 4;
    EnemyUnit& stray = foes_.emplace_back();
    stray.x = 3;
    stray.enemyGroup = 101;
    EnemyUnit& outside = foes_.emplace_back();
    outside.x = 9;
    board_.enemies.assign({&onDuty, &asleep, &stray, &outside});
    board_.PlaceEnemiesAtStart();
    EXPECT_EQ(board_.UnitAt(1, 0), &onDuty);
    EXPECT_EQ(onDuty.onMap, 1);
    EXPECT_EQ(board_.UnitAt(2, 0), nullptr);
    EXPECT_EQ(board_.UnitAt(3, 0), nullptr);
    EXPECT_EQ(outside.onMap, 0);
    EXPECT_EQ(ReportLines(), 1) << "the stray group is reported";
    stray.onMap = 1;
    EXPECT_FALSE(board_.IsUnitActive(&stray));
}

TEST_F(BoardRulesTest, TheCursorStepsStaysInsideAndTheViewCentresOnIt)
{
    MenuCursor cursor;
    ASSERT_TRUE(board_.SetCursor(cursor, 2, 5));
    EXPECT_EQ(board_.viewX, 2 - kViewCursorColumn);
    EXPECT_EQ(board_.viewY, 5 - kViewCursorRow);
    EXPECT_EQ(cursor.current->x, 288);
    EXPECT_EQ(cursor.current->y, 224);
    EXPECT_FALSE(board_.SetCursor(cursor, 7, 0)) << "no cursor is put outside the map";

    struct Step {
        uint16_t dirs;
        uint16_t buttons;
        int32_t col, row;
    };
    const Step steps[] = {
        {kDirLeft | kDirRight, 0, 1, 5},        // left before right
        {kDirUp | kDirDown, 0, 1, 4},           // up before down
        {kDirRight, 1u << 2, 4, 4},             // three while button 2 is held
        {kDirRight | kDirDown, 1u << 2, 6, 6},  // kept inside the map
        {kDirLeft | kDirUp, 1u << 2, 3, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "to " << step.col << ", " << step.row);
        InputState input;
        input.dirBits = step.dirs;
        input.buttonBits = step.buttons;
        board_.MoveMapCursor(cursor, input);
        EXPECT_EQ(cursor.current->col, step.col);
        EXPECT_EQ(cursor.current->row, step.row);
        EXPECT_EQ(board_.viewX, step.col - 9);
        EXPECT_EQ(board_.viewY, step.row - 7);
    }
    board_.viewX = -4;
    board_.viewY = 1;
    board_.CursorToViewCenter(cursor);
    EXPECT_EQ(cursor.current->col, 5);
    EXPECT_EQ(cursor.current->row, 8) << "the view centre may lie outside the map";
    EXPECT_EQ(board_.UnitAtCursor(cursor), nullptr);
}

TEST_F(BoardRulesTest, HeldEventsGoToTheFirstAllyElseTheFirstEnemyOnTheirCell)
{
    CurrentStage.events.resize(3);
    CurrentStage.events[0].x = 1;
    CurrentStage.events[0].heldFlag = 1;
    CurrentStage.events[1].x = 2;
    CurrentStage.events[1].heldFlag = 1;
    CurrentStage.events[2].x = 3;
    FriendUnit& hero = AddAlly(1, 0);
    EnemyUnit& raider = AddEnemy(2, 0);
    AddEnemy(3, 0);
    board_.AttachEventsToHolders();
    EXPECT_EQ(CurrentStage.events[0].holder, &hero);
    EXPECT_EQ(CurrentStage.events[1].holder, &raider);
    EXPECT_EQ(CurrentStage.events[2].holder, nullptr) << "not a held event";
    // The event follows its holder.
    ASSERT_TRUE(board_.MoveUnit(&hero, 1, 4, nullptr));
    EXPECT_EQ(CurrentStage.events[0].y, 4);
}

} // namespace
