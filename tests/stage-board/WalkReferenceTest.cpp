// The board's walks against literal recursive walks written here from the rules: at a cell the
// walk tests and marks, then visits the cell above, below, to the left and finally to the right,
// each inside the map only and with its own reduced budget. On many random small maps (random
// terrain with walls, both route options, walking and uniform-cost classes, units of both sides,
// some of them inactive) both must give the same grids, cells and tie choices.
#include "data/SystemData.h"
#include "tests/stage-board/BoardFixture.h"

#include <cstdlib>
#include <optional>
#include <random>

namespace {

using namespace board_test;

// Walks store the budget left plus one, so a start cell holds 1000000, 0 means not reached, and
// 1000000 minus a stored value is the cost spent to get there.
constexpr int64_t kBudget = 999999;

// Each public call fills the scratch members, runs one or more private walks over them and returns
// a copy of the result. Calls therefore don't depend on each other, but one object can't run two
// of them at once. Units, terrain and the route option are read live from the board and the
// globals.
class ReferenceWalks {
public:
    // Map size, move and step rule are copied here, so the object must be built after the map and
    // the class table are set up and is stale once either changes.
    ReferenceWalks(const StageBoard& board, const Unit& unit)
        : board_(board), unit_(unit), width_(CurrentStage.width), height_(CurrentStage.height),
          move_(ClassTable[unit.classId].move), uniform_(ClassTable[unit.classId].moveIgnoresTerrain != 0)
    {
    }

    [[nodiscard]] bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // Row by row: on a map 8 wide, (2, 1) is index 10. Nothing is range-checked, so callers test
    // Inside first.
    [[nodiscard]] std::size_t At(int32_t x, int32_t y) const { return static_cast<std::size_t>(y * width_ + x); }
    // At(0, height_) is the index one past the last cell, which is the cell count: 24 for an 8 x 3
    // map.
    [[nodiscard]] std::vector<int64_t> Empty() const { return std::vector<int64_t>(At(0, height_), 0); }

    // ---- Movement range
    std::vector<int64_t> MoveRange(int32_t x, int32_t y)
    {
        grid_ = Empty();
        // The start cell's own cost is not charged, so it ends as move + 1. A unit standing on a
        // wall gets a grid of zeros.
        MoveWalk(x, y, move_);
        return grid_;
    }

    // ---- Threat range, from a movement grid
    std::vector<int64_t> ThreatRange(const std::vector<int64_t>& moveGrid, int32_t x, int32_t y)
    {
        moveGrid_ = moveGrid;
        grid_ = Empty();
        // The budget here counts steps, one per cell whatever the terrain; the movement grid is
        // what keeps the walk to cells the unit can enter.
        ThreatWalk(x, y, move_);
        return grid_;
    }

    // ---- Placement near a cell: the cell the unit would be placed on, none for 0.
    std::optional<MapPoint> PlaceNear(const Unit* unit, int32_t x, int32_t y)
    {
        if (!Inside(x, y))
            return std::nullopt;
        const Unit* there = board_.UnitAt(x, y);
        // A cell held by the unit being placed counts as free, so placing it where it already
        // stands succeeds at once.
        if (there == unit || there == nullptr)
            return MapPoint{x, y};
        grid_ = Empty();
        best_ = -1;
        // A negative x survives the walk only when no cell was acceptable, which is how a full map
        // is told apart.
        chosen_ = MapPoint{-1, -1};
        PlaceWalk(x, y, kBudget);
        if (chosen_.x < 0)
            return std::nullopt;
        return chosen_;
    }

    // ---- Distance field
    std::vector<int64_t> Distance(int32_t destX, int32_t destY)
    {
        grid_ = Empty();
        DistanceWalk(destX, destY, kBudget);
        // Turns budget left into cost: the destination becomes 0 and a cell the walk never reached
        // becomes 1000000. As the walk starts at the destination, a cell's value includes its own
        // cost and leaves out the destination's.
        for (int64_t& value : grid_)
            value = 1000000 - value;
        return grid_;
    }

    // ---- Path cost
    struct Path {
        // -1 means no route, and 0 is returned for an origin outside the map. From 100001 up the
        // route goes through a meeting cell, which is then in meet.
        int64_t cost;
        MapPoint meet;
        bool noMeetingCell;
    };
    Path PathCost(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
    {
        Path path{0, MapPoint{-1, -1}, false};
        if (!Inside(fromX, fromY))
            return path;
        origin_ = MapPoint{fromX, fromY};
        // The search runs backwards, from the target to the origin, so the cells charged are those
        // after the target, up to and including the origin.
        FindOrigin(toX, toY);
        if (uniform_ || GameSystem.aiRouteOption == 1) {
            // best_ is the plain budget left, without the added one, so the cost is one more than
            // the steps spent: 1 when origin and target are the same cell, 3 after two steps of
            // cost 1.
            path.cost = best_ == -1 ? -1 : 1000000 - best_;
            return path;
        }
        if (best_ != -1) {
            path.cost = 1000000 - best_;
            return path;
        }
        // Only a terrain-bound class under route option 0 gets this far. Everything it can reach
        // from the origin is flooded first, then the target side is searched for the nearest such
        // cell.
        reach_ = Empty();
        ReachWalk(fromX, fromY, kBudget);
        marks_ = Empty();
        bestDistance_ = kBudget;
        bestCost_ = kBudget;
        meet_ = MapPoint{-1, -1};
        target_ = MapPoint{toX, toY};
        MeetWalk(toX, toY, kBudget);
        // For example when the origin is a wall: the flood then marks nothing and there is no cell
        // to meet.
        if (meet_.x == -1 && meet_.y == -1) {
            path.noMeetingCell = true;
            return path;
        }
        path.meet = meet_;
        // This second search overwrites best_ and grid_ from the failed one; meet_ and origin_
        // must stay as they are for it.
        FindOrigin(meet_.x, meet_.y);
        // The offset keeps these costs apart from direct ones: a meeting cell that is the origin
        // itself gives 100001.
        path.cost = best_ == -1 ? 99999 : 100000 + (1000000 - best_);
        return path;
    }

    // ---- Move choice over a movement grid and a distance grid; the unit's AI destination.
    MapPoint ChooseMoveCell(const std::vector<int64_t>& moveGrid, const std::vector<int64_t>& distance, int32_t x,
                            int32_t y, int32_t destX, int32_t destY, MapPoint start)
    {
        moveGrid_ = moveGrid;
        distance_ = distance;
        dest_ = MapPoint{destX, destY};
        // A cell the distance walk never reached holds 1000000, which does not beat this start
        // value, so it can be chosen only on or right next to the destination. If nothing
        // qualifies, start comes back unchanged.
        key1_ = kBudget;
        key2_ = kBudget;
        choice_ = start;
        ChooseWalk(x, y, move_);
        return choice_;
    }

private:
    [[nodiscard]] const LandRecord& Land(int32_t x, int32_t y) const { return LandTable[TerrainAt(x, y)]; }
    [[nodiscard]] bool Impassable(int32_t x, int32_t y) const { return Land(x, y).impassable != 0; }
    [[nodiscard]] int64_t TerrainCost(int32_t x, int32_t y) const { return Land(x, y).moveCost; }
    [[nodiscard]] int64_t StepCost(int32_t x, int32_t y) const { return uniform_ ? 1 : TerrainCost(x, y); }
    // An enemy counts only while its group's flag is set; for an ally the group is not looked at.
    // An empty cell gives false.
    [[nodiscard]] bool Active(const Unit* unit) const
    {
        if (unit == nullptr || unit->onMap == 0 || unit->defeated != 0)
            return false;
        return unit->enemySide == 0 || board_.groupFlags[unit->enemyGroup] != 0;
    }

    // The order of the four tests matters: the walks are depth-first and replace a choice only by
    // a strictly better one, so among equals the first visited wins.
    template <typename Visit>
    void Around(int32_t x, int32_t y, Visit visit)
    {
        if (Inside(x, y - 1))
            visit(x, y - 1);
        if (Inside(x, y + 1))
            visit(x, y + 1);
        if (Inside(x - 1, y))
            visit(x - 1, y);
        if (Inside(x + 1, y))
            visit(x + 1, y);
    }

    void MoveWalk(int32_t x, int32_t y, int64_t p)
    {
        // Since a cell stores its budget plus one, "greater than p" means it was already entered
        // with at least p left. A cell entered with 3 holds 4: coming back with 3 stops, coming
        // back with 4 walks it again. This also ends the recursion.
        if (p < 0 || grid_[At(x, y)] > p || Impassable(x, y))
            return;
        const Unit* there = board_.UnitAt(x, y);
        // Only an active unit of the other side blocks. Cells of the unit's own side stay in the
        // range although they are occupied, so later choices must check for occupants themselves.
        if (there != nullptr && Active(there) && there->enemySide != unit_.enemySide)
            return;
        grid_[At(x, y)] = p + 1;
        // The cost is that of the cell being entered, and it is taken off before the call; the
        // called walk rejects a negative budget.
        Around(x, y, [&](int32_t nx, int32_t ny) { MoveWalk(nx, ny, p - StepCost(nx, ny)); });
    }

    void ThreatWalk(int32_t x, int32_t y, int64_t n)
    {
        // There is no visited test, so cells are walked repeatedly; the depth is bounded by the
        // move value, at most 5 on these maps.
        if (n < 0 || moveGrid_[At(x, y)] <= 0)
            return;
        const Unit* there = board_.UnitAt(x, y);
        // Another active unit's cell can be passed but not stood on, so nothing is marked from it.
        // The marks go on neighbours without a terrain test, so walls and cells outside the
        // movement range can be threatened too.
        if (there == nullptr || !Active(there) || there == &unit_)
            Around(x, y, [&](int32_t nx, int32_t ny) { grid_[At(nx, ny)] = 1; });
        Around(x, y, [&](int32_t nx, int32_t ny) { ThreatWalk(nx, ny, n - 1); });
    }

    void PlaceWalk(int32_t x, int32_t y, int64_t p)
    {
        if (p < 0 || grid_[At(x, y)] > p)
            return;
        grid_[At(x, y)] = p + 1;
        const Unit* there = board_.UnitAt(x, y);
        // Terrain plays no part in placement, so a wall can be chosen. Cells under inactive units
        // count as free, and the strict comparison keeps the first of several equally near cells.
        if ((there == nullptr || !Active(there)) && p + 1 > best_) {
            best_ = p + 1;
            chosen_ = MapPoint{x, y};
        }
        Around(x, y, [&](int32_t nx, int32_t ny) { PlaceWalk(nx, ny, p - 1); });
    }

    // Whether a walk with the unit's step rules may step onto a neighbour.
    [[nodiscard]] bool MayEnter(int32_t x, int32_t y) const
    {
        if (uniform_ || GameSystem.aiRouteOption == 1)
            return true;
        // A cell dearer than the full move could not be entered even with a fresh budget: with
        // move 1, a cell of cost 2 is closed.
        return TerrainCost(x, y) <= move_;
    }

    void DistanceWalk(int32_t x, int32_t y, int64_t p)
    {
        if (p < 0 || grid_[At(x, y)] > p || Impassable(x, y))
            return;
        grid_[At(x, y)] = p + 1;
        Around(x, y, [&](int32_t nx, int32_t ny) {
            if (MayEnter(nx, ny))
                DistanceWalk(nx, ny, p - StepCost(nx, ny));
        });
    }

    void FindOrigin(int32_t startX, int32_t startY)
    {
        // The result is left in best_: the largest budget with which the origin was reached, or -1
        // if it was not, which includes a start outside the map.
        best_ = -1;
        grid_ = Empty();
        if (Inside(startX, startY))
            OriginWalk(startX, startY, kBudget);
    }
    void OriginWalk(int32_t x, int32_t y, int64_t p)
    {
        // Once the origin is found, walks with no more budget left than that are dropped; this
        // loses nothing as long as no step cost is negative.
        if (p <= best_ || p < 0 || grid_[At(x, y)] > p || Impassable(x, y))
            return;
        grid_[At(x, y)] = p + 1;
        if (x == origin_.x && y == origin_.y && p > best_) {
            best_ = p;
            return;
        }
        Around(x, y, [&](int32_t nx, int32_t ny) {
            // The origin is exempt from the per-cell limit because the unit already stands there,
            // perhaps on terrain dearer than its move. Its cost is still charged, and a wall is
            // still refused.
            if (MayEnter(nx, ny) || (nx == origin_.x && ny == origin_.y))
                OriginWalk(nx, ny, p - StepCost(nx, ny));
        });
    }

    void ReachWalk(int32_t x, int32_t y, int64_t p)
    {
        if (p < 0 || reach_[At(x, y)] > p || Impassable(x, y))
            return;
        reach_[At(x, y)] = p + 1;
        Around(x, y, [&](int32_t nx, int32_t ny) {
            // Terrain cost is used directly, without the uniform case, because PathCost returns
            // before this walk for uniform classes.
            if (TerrainCost(nx, ny) <= move_)
                ReachWalk(nx, ny, p - TerrainCost(nx, ny));
        });
    }

    void MeetWalk(int32_t x, int32_t y, int64_t p)
    {
        // Unlike the other walks, the first visit to a cell is final even if a later one would
        // bring more budget. Walls are not tested, so the search can cross what the unit cannot.
        if (p < 0 || marks_[At(x, y)] != 0)
            return;
        marks_[At(x, y)] = 1;
        if (reach_[At(x, y)] > 0) {
            const int64_t d = std::abs(target_.x - x) + std::abs(target_.y - y);
            // The cost from the origin to this cell, 0 at the origin itself. It decides between
            // cells equally far from the target in a straight count of columns and rows.
            const int64_t c = 1000000 - reach_[At(x, y)];
            if (d < bestDistance_ || (d == bestDistance_ && c < bestCost_)) {
                bestDistance_ = d;
                bestCost_ = c;
                meet_ = MapPoint{x, y};
            }
            // The search ends at the edge of the reachable area, so cells deeper inside it are
            // looked at only if another branch arrives there.
            return;
        }
        Around(x, y, [&](int32_t nx, int32_t ny) { MeetWalk(nx, ny, p - TerrainCost(nx, ny)); });
    }

    void ChooseWalk(int32_t x, int32_t y, int64_t p)
    {
        const int64_t value = moveGrid_[At(x, y)];
        // The movement grid holds the best budget plus one, so this drops arrivals by a worse
        // route: a cell holding 3 is left when reached with 1, since 3 is more than 2. Equally
        // good routes do walk a cell again.
        if (value <= 0 || value > p + 1)
            return;
        const Unit* there = board_.UnitAt(x, y);
        const bool occupied = there != nullptr && there != &unit_ && Active(there);
        if (!occupied) {
            const int64_t dx = std::abs(dest_.x - x);
            const int64_t dy = std::abs(dest_.y - y);
            // On the destination or right beside it the distance field is ignored and both count
            // as 1. The second key then prefers the destination (0) to a neighbour (1).
            const int64_t key1 = dx + dy <= 1 ? 1 : distance_[At(x, y)];
            // Prefers cells whose column and row offsets are balanced: offsets 2 and 2 give 0,
            // while 3 and 1 give 2.
            const int64_t key2 = std::abs(dx - dy);
            if (key1 < key1_ || (key1 == key1_ && key2 < key2_)) {
                key1_ = key1;
                key2_ = key2;
                choice_ = MapPoint{x, y};
            }
        }
        Around(x, y, [&](int32_t nx, int32_t ny) {
            // Here the per-cell limit holds for uniform classes and route option 1 as well, unlike
            // in MayEnter.
            if (TerrainCost(nx, ny) > move_)
                return;
            // The destination cannot be entered from a cell another active unit occupies, though
            // it may still be entered from a free one.
            if (occupied && nx == dest_.x && ny == dest_.y)
                return;
            ChooseWalk(nx, ny, p - StepCost(nx, ny));
        });
    }

    // Both are references, so the board and the unit must outlive this object.
    const StageBoard& board_;
    const Unit& unit_;
    int32_t width_;
    int32_t height_;
    int64_t move_;
    bool uniform_;
    // The input grids and the flood from the origin have their own storage because grid_ is
    // cleared by the next walk that uses it.
    std::vector<int64_t> grid_, moveGrid_, distance_, reach_, marks_;
    int64_t best_ = -1;
    MapPoint chosen_, origin_, meet_, target_, dest_;
    int64_t bestDistance_ = 0, bestCost_ = 0, key1_ = 0, key2_ = 0;
    MapPoint choice_;
};

class WalkReferenceTest : public BoardTest {
protected:
    // A random map of 1 x 1 to 8 x 8 with units; returns the unit the walks are computed for, an
    // enemy when asked for one.
    Unit& MakeRandomStage(bool enemy = false)
    {
        const int32_t width = Pick(1, 8);
        const int32_t height = Pick(1, 8);
        UseMap(width, height);
        // The previous map's units are dropped here, so a unit reference from an earlier call must
        // not be used after this one.
        friends_.clear();
        foes_.clear();
        board_.allies.clear();
        board_.enemies.clear();
        board_.groupFlags.assign(kEnemyGroupCount, 0);
        // Only group 0 is switched on; enemies put into groups 1 and 2 below are inactive without
        // any flag of their own.
        board_.groupFlags[0] = 1;
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) {
                const int32_t roll = Pick(0, 99);
                // Out of 100 rolls, 55 give plain, 17 forest, 12 hill and 16 wall.
                SetLand(x, y, roll < 55 ? kPlain : roll < 72 ? kForest : roll < 84 ? kHill : kWall);
            }
        GameSystem.aiRouteOption = Pick(0, 1);
        ClassTable[kWalker].move = Pick(0, 5);
        ClassTable[kFlier].move = Pick(0, 5);

        // One cell is always left over for the unit computed for, so a 1 x 1 map gets no others.
        // This is an upper limit, as picks that hit an occupied cell are skipped.
        const int32_t others = Pick(0, std::min(width * height - 1, 10));
        for (int32_t n = 0; n < others; ++n) {
            const int32_t x = Pick(0, width - 1);
            const int32_t y = Pick(0, height - 1);
            if (board_.UnitAt(x, y) != nullptr)
                continue;
            Unit& unit = Pick(0, 1) == 0 ? static_cast<Unit&>(AddAlly(x, y, Pick(kWalker, kFlier)))
                                         : static_cast<Unit&>(AddEnemy(x, y, Pick(kWalker, kFlier), Pick(0, 2)));
            // Only the flag changes and the unit is not taken off the grid here, so the walks also
            // meet cells whose occupant must be ignored.
            switch (Pick(0, 5)) {
            case 0: unit.defeated = 1; break;
            case 1: unit.onMap = 0; break;
            default: break; // active, or an enemy of a group that is off
            }
        }
        // The unit computed for stands on a cell of its own (any terrain).
        int32_t x = Pick(0, width - 1);
        int32_t y = Pick(0, height - 1);
        // The cell is cleared first so that the grid there holds the new unit rather than an
        // earlier one.
        board_.RemoveUnitFromGrid(board_.UnitAt(x, y));
        Unit& unit = !enemy && Pick(0, 1) == 0 ? static_cast<Unit&>(AddAlly(x, y, Pick(kWalker, kFlier)))
                                               : static_cast<Unit&>(AddEnemy(x, y, Pick(kWalker, kFlier)));
        return unit;
    }

    // Both ends are included. Each call advances the shared generator, so adding, removing or
    // reordering picks changes every map after it.
    int32_t Pick(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }

    template <typename Grid>
    static void ExpectSameGrid(const BoardGrid& board, const std::vector<int64_t>& reference, const Grid& shape,
                               const char* what)
    {
        // A failed assertion leaves only this helper, not the test calling it, which is why the
        // tests check HasFailure after each map.
        for (int32_t y = 0; y < shape.height; ++y)
            for (int32_t x = 0; x < shape.width; ++x)
                ASSERT_EQ(board.At(x, y), reference[static_cast<std::size_t>(y * shape.width + x)])
                    << what << " at (" << x << ", " << y << ")";
    }

    static std::vector<int64_t> Copy(const BoardGrid& grid)
    {
        std::vector<int64_t> values;
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                values.push_back(grid.At(x, y));
        return values;
    }

    // The seed is fixed and each test gets a fresh fixture, so a failing map number can be
    // reproduced by running that test alone.
    std::mt19937 random_{20270104};
};

constexpr int kMaps = 1500;

TEST_F(WalkReferenceTest, RangesMatchTheRecursiveWalks)
{
    for (int n = 0; n < kMaps; ++n) {
        SCOPED_TRACE(testing::Message() << "map " << n);
        Unit& unit = MakeRandomStage();
        ReferenceWalks reference(board_, unit);
        const std::vector<int64_t> move = reference.MoveRange(unit.x, unit.y);
        board_.ComputeMoveRange(&unit, unit.x, unit.y);
        ExpectSameGrid(board_.moveGrid, move, CurrentStage, "movement");

        board_.ComputeThreatRange(&unit, unit.x, unit.y);
        ExpectSameGrid(board_.threatGrid, reference.ThreatRange(move, unit.x, unit.y), CurrentStage, "threat");

        const int32_t destX = Pick(0, CurrentStage.width - 1);
        const int32_t destY = Pick(0, CurrentStage.height - 1);
        const std::vector<int64_t> distance = reference.Distance(destX, destY);
        board_.ComputeAIDistance(&unit, unit.x, unit.y, destX, destY);
        ExpectSameGrid(board_.distanceGrid, distance, CurrentStage, "distance");

        // A point off every map, so that a walk that chooses nothing shows as an untouched
        // destination instead of looking like a real cell.
        const MapPoint start{-7, -7};
        const MapPoint expected = reference.ChooseMoveCell(move, distance, unit.x, unit.y, destX, destY, start);
        unit.aiDestinationX = start.x;
        unit.aiDestinationY = start.y;
        board_.ChooseMoveCell(&unit, unit.x, unit.y, destX, destY);
        EXPECT_EQ((MapPoint{unit.aiDestinationX, unit.aiDestinationY}), expected) << "move choice";
        if (HasFailure())
            return;
    }
}

TEST_F(WalkReferenceTest, PathCostsMatchTheRecursiveWalks)
{
    int throughMeeting = 0;
    for (int n = 0; n < 4 * kMaps; ++n) {
        SCOPED_TRACE(testing::Message() << "map " << n);
        Unit& unit = MakeRandomStage();
        ReferenceWalks reference(board_, unit);
        for (int query = 0; query < 8; ++query) {
            // The first query starts from the unit's own cell; the other seven start anywhere,
            // including walls and other units' cells.
            const int32_t fromX = query == 0 ? unit.x : Pick(0, CurrentStage.width - 1);
            const int32_t fromY = query == 0 ? unit.y : Pick(0, CurrentStage.height - 1);
            const int32_t toX = Pick(0, CurrentStage.width - 1);
            const int32_t toY = Pick(0, CurrentStage.height - 1);
            SCOPED_TRACE(testing::Message() << "(" << fromX << ", " << fromY << ") to (" << toX << ", " << toY << ")");
            const ReferenceWalks::Path expected = reference.PathCost(fromX, fromY, toX, toY);
            const PathCostResult path = board_.PathCost(&unit, fromX, fromY, toX, toY);
            if (expected.noMeetingCell) {
                // Left open by the rules: the board takes it as out of reach.
                EXPECT_EQ(path.cost, kPathNotFound);
                continue;
            }
            EXPECT_EQ(path.cost, expected.cost);
            EXPECT_EQ(path.meet, expected.meet);
            throughMeeting += path.cost >= kPathThroughMeeting ? 1 : 0;
        }
        if (HasFailure())
            return;
    }
    // Guards the test itself: without enough such routes the two-stage search would pass almost
    // unexercised.
    EXPECT_GT(throughMeeting, 50) << "the maps should often need a meeting cell";
}

TEST_F(WalkReferenceTest, PlacementNearACellMatchesTheRecursiveWalk)
{
    for (int n = 0; n < 2 * kMaps; ++n) {
        SCOPED_TRACE(testing::Message() << "map " << n);
        Unit& unit = MakeRandomStage();
        // Often the map is packed but for a few cells (or none), so that the nearest free cells
        // lie far away and several of them equally far.
        if (Pick(0, 2) != 0) {
            for (int32_t y = 0; y < CurrentStage.height; ++y)
                for (int32_t x = 0; x < CurrentStage.width; ++x)
                    if (board_.UnitAt(x, y) == nullptr)
                        AddAlly(x, y);
            // Up to four picks that may hit the same cell twice, so the number of cells freed can
            // be lower, and with 0 the map stays full.
            for (int free = Pick(0, 4); free > 0; --free)
                board_.RemoveUnitFromGrid(board_.UnitAt(Pick(0, CurrentStage.width - 1), Pick(0, CurrentStage.height - 1)));
        }
        // This unit is not put on the grid, so it starts without a cell.
        FriendUnit& placed = friends_.emplace_back(FixedFriend(kWalker, 1));
        placed.onMap = 1;
        const int32_t x = Pick(0, CurrentStage.width - 1);
        const int32_t y = Pick(0, CurrentStage.height - 1);
        ReferenceWalks reference(board_, unit);
        // The reference must run first, because PlaceUnitNear changes the grid it reads.
        const std::optional<MapPoint> expected = reference.PlaceNear(&placed, x, y);
        const bool result = board_.PlaceUnitNear(&placed, x, y);
        ASSERT_EQ(result, expected.has_value());
        if (expected) {
            EXPECT_EQ((MapPoint{placed.x, placed.y}), *expected);
            EXPECT_EQ(board_.UnitAt(expected->x, expected->y), &placed);
        }
    }
}

// The nearest-target planner asks for many path costs in one plan; its choice of target and of
// the cell to move to must be what the rules give with the literal walks.
TEST_F(WalkReferenceTest, NearestTargetPlansMatchTheRecursiveWalks)
{
    int fights = 0;
    for (int n = 0; n < kMaps; ++n) {
        SCOPED_TRACE(testing::Message() << "map " << n);
        EnemyUnit& enemy = static_cast<EnemyUnit&>(MakeRandomStage(true));
        AIActionEntry entry;
        entry.range = Pick(0, 2);
        entry.behaviour = Pick(kBehaviourWait, kBehaviourFight);
        enemy.aiActions.assign({entry});
        board_.ComputeMoveRange(&enemy, enemy.x, enemy.y);
        board_.ComputeThreatRange(&enemy, enemy.x, enemy.y);
        // The three ranges are computed in advance because the range filter below and the expected
        // target are read from the board's own grids.
        board_.ComputeAttackRange(enemy.x, enemy.y, true);

        ReferenceWalks reference(board_, enemy);
        const Unit* best = nullptr;
        // Low enough that any route cost below 1099999 beats it, meeting-cell routes included. The
        // strict comparison below keeps the earlier ally on equal costs.
        int64_t bestScore = -100000;
        MapPoint bestMeet{-1, -1};
        for (const FriendUnit* ally : board_.allies) {
            if (!board_.IsUnitActive(ally))
                continue;
            // Range 1 admits allies on threatened cells, range 2 those on attackable cells, and
            // range 0 admits every active ally.
            if ((entry.range == 1 && board_.threatGrid.At(ally->x, ally->y) == 0) ||
                (entry.range == 2 && board_.attackGrid.At(ally->x, ally->y) == 0))
                continue;
            const ReferenceWalks::Path path = reference.PathCost(enemy.x, enemy.y, ally->x, ally->y);
            if (path.noMeetingCell || path.cost == -1)
                continue;
            if (999999 - path.cost > bestScore) {
                bestScore = 999999 - path.cost;
                best = ally;
                bestMeet = path.meet;
            }
        }
        const MapPoint start{-7, -7};
        enemy.aiDestinationX = start.x;
        enemy.aiDestinationY = start.y;
        // With no ally to go for, the plan must still set the destination, to the enemy's own
        // cell.
        MapPoint expected{enemy.x, enemy.y};
        const Unit* target = nullptr;
        if (best != nullptr) {
            MapPoint destination{best->x, best->y};
            // When the target can't be reached directly, the enemy heads for the meeting cell,
            // while the target it may fight stays the ally.
            if (GameSystem.aiRouteOption == 0 && !(bestMeet.x == -1 && bestMeet.y == -1))
                destination = bestMeet;
            const std::vector<int64_t> move = reference.MoveRange(enemy.x, enemy.y);
            const std::vector<int64_t> distance = reference.Distance(destination.x, destination.y);
            expected = reference.ChooseMoveCell(move, distance, enemy.x, enemy.y, destination.x, destination.y, start);
            const BoardGrid& reach = entry.range == 2 ? board_.attackGrid : board_.threatGrid;
            // A fighter gets a target only if the ally is in reach now; otherwise it stays where
            // it is. With the other behaviour it walks towards the ally and has no target.
            if (entry.behaviour == kBehaviourFight && reach.At(best->x, best->y) != 0)
                target = best;
            else if (entry.behaviour == kBehaviourFight)
                expected = MapPoint{enemy.x, enemy.y};
        }
        const EnemyPlan plan = board_.PlanEnemyAction(&enemy);
        EXPECT_EQ(plan.target, target);
        EXPECT_EQ((MapPoint{enemy.aiDestinationX, enemy.aiDestinationY}), expected);
        fights += target != nullptr ? 1 : 0;
        if (HasFailure())
            return;
    }
    // Makes sure the random maps produce real fights, since plans without a target would match
    // even if target choice were hardly tested.
    EXPECT_GT(fights, 50);
}

} // namespace
