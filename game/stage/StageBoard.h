#pragma once
// The stage map's rules: which unit stands on which cell, the map cursor and the scrolling view,
// the movement, threat and attack ranges of a unit, placing units on cells, and the plan each
// enemy makes for its move. The stage scene owns one board for the stage being played; the board
// works on the live CurrentStage, LandTable and ClassTable, never on copies.
//
// A cell outside the map is absent everywhere: no grid holds it, no walk enters it, no unit is
// placed on it and no cursor is put on it. Walks whose first-found tie decides a result follow the
// visiting order up, down, left, right of a depth-first walk with an explicit stack; the others
// are breadth-first or cheapest-first walks that give the same grids. None of them recurses, so
// the event thread can place units on any map size.
#include "data/EnemyUnit.h"
#include "data/StageMap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class FriendUnit;
class MenuCursor;
class InputState;
struct CursorEntry;

// Enemy groups 0 to 100; only group 0 is on when a stage starts.
inline constexpr int32_t kEnemyGroupCount = 101;

// The view shows 20 x 15 cells of 32 pixels; the map cursor's cell is always drawn at column 9,
// row 7 of it.
inline constexpr int32_t kViewColumns = 20;
inline constexpr int32_t kViewRows = 15;
inline constexpr int32_t kViewCursorColumn = 9;
inline constexpr int32_t kViewCursorRow = 7;
inline constexpr int32_t kMapCursorPixelX = 288;
inline constexpr int32_t kMapCursorPixelY = 224;

// The phase side of the stage scene: 1 while the player moves, 0 during the enemy phase.
inline constexpr int32_t kPhaseEnemy = 0;
inline constexpr int32_t kPhasePlayer = 1;

// What an enemy does after its move.
enum EnemyAiChoice : int32_t { kAiMoveOnly = 0, kAiAttack = 1, kAiSkill = 2 };

// The budget of the walks that cover the whole map, and the distance-field value of a cell the
// walk never reached.
inline constexpr int32_t kWalkBudget = 999999;
inline constexpr int32_t kDistanceUnreached = 1000000;

// PathCost results besides cost + 1: not found, and the two results through a meeting cell.
inline constexpr int32_t kPathNotFound = -1;
inline constexpr int32_t kPathMeetingMissed = 99999;
inline constexpr int32_t kPathThroughMeeting = 100000;

// One 32-bit value per map cell. Reading a cell outside the grid gives 0.
class BoardGrid {
public:
    // width x height cells, all 0 (nothing for a negative size).
    void Resize(int32_t width, int32_t height);
    void Fill(int32_t value);
    [[nodiscard]] int32_t Width() const { return width_; }
    [[nodiscard]] int32_t Height() const { return height_; }
    [[nodiscard]] bool IsInside(int32_t x, int32_t y) const
    {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }
    [[nodiscard]] int32_t At(int32_t x, int32_t y) const { return IsInside(x, y) ? values_[Index(x, y)] : 0; }
    // Sets a cell inside the grid; nothing outside.
    void Set(int32_t x, int32_t y, int32_t value)
    {
        if (IsInside(x, y))
            values_[Index(x, y)] = value;
    }
    friend bool operator==(const BoardGrid&, const BoardGrid&) = default;

private:
    [[nodiscard]] std::size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<int32_t> values_;
};

// A path cost and the meeting cell it went through; (-1, -1) when it used none.
struct PathCostResult {
    int32_t cost = 0;
    MapPoint meet{-1, -1};
};

// An enemy's plan: what it does after its move, its target (null: it only moves) and the skill
// slot of a heal.
struct EnemyPlan {
    int32_t aiChoice = kAiMoveOnly;
    Unit* target = nullptr;
    int32_t skillSlot = 0;
};

// The fight an enemy's plan asks for: the player-side unit, the enemy and the terrain index of
// the defender's cell.
struct PlannedBattle {
    Unit* ally = nullptr;
    Unit* enemy = nullptr;
    int32_t land = 0;
};

struct BoardScratch;

class StageBoard {
public:
    StageBoard();
    ~StageBoard();
    StageBoard(const StageBoard&) = delete;
    StageBoard& operator=(const StageBoard&) = delete;

    // ---- The stage (StageBoard.cpp)
    // Sizes the unit grid and every range grid to CurrentStage, all empty.
    void SizeToStage();
    // Every enemy inside the map whose group is on goes on the map and the grid; the others are off
    // the map. An enemy of a group outside 0..100 is reported once here and never takes part.
    void PlaceEnemiesAtStart();
    // Points CurrentStage's deployment area at its deployment group. A stage without that group
    // deploys on no cell, anchored at (0, 0) (reported once).
    void ResolveDeploymentArea();
    [[nodiscard]] const Vector<MapPoint>& DeploymentCells() const;
    [[nodiscard]] MapPoint DeploymentAnchor() const;
    [[nodiscard]] bool IsInside(int32_t x, int32_t y) const;

    // ---- Units (StageBoard.cpp; PlaceUnitNear in BoardWalks.cpp)
    // The unit exists, is on the map, is not defeated and, for an enemy, its group is on.
    [[nodiscard]] bool IsUnitActive(const Unit* unit) const;
    [[nodiscard]] bool IsOnMap(const Unit* unit) const { return unit != nullptr && unit->onMap != 0; }
    // Active, not acted yet, and of the side whose phase it is.
    [[nodiscard]] bool CanAct(const Unit* unit, int32_t phaseSide) const;
    // a is active and of another side than b.
    [[nodiscard]] bool IsOpponent(const Unit* a, const Unit* b) const;
    [[nodiscard]] bool IsGroupOn(const Unit* unit) const;
    [[nodiscard]] static bool IsValidEnemyGroup(int32_t group) { return group >= 0 && group < kEnemyGroupCount; }
    // The first cell, in cell order, holding a player unit with the leader flag.
    [[nodiscard]] std::optional<MapPoint> FindLeaderCell() const;

    [[nodiscard]] Unit* UnitAt(int32_t x, int32_t y) const;
    [[nodiscard]] Unit* UnitAtPoint(const MapPoint& point) const { return UnitAt(point.x, point.y); }
    [[nodiscard]] Unit* UnitAtCursor(const MenuCursor& cursor) const;

    // Puts the unit on the cell: its position, the event it carries and the grid cell follow. Its
    // old cell and its on-map flag are left as they are. False (nothing done) outside the map.
    bool PlaceUnitAt(Unit* unit, int32_t x, int32_t y);
    // Moves the unit to the cell. Refused when a grid is given and its value there is not above 0,
    // or another unit stands there. Only a cell that holds this unit is cleared behind it.
    bool MoveUnit(Unit* unit, int32_t x, int32_t y, const BoardGrid* grid);
    // Clears the first cell holding the unit and its on-map flag; false when it is on no cell.
    bool TakeOffGrid(Unit* unit);
    // Every cell holding the unit becomes empty; the unit's flags stay.
    void RemoveUnitFromGrid(const Unit* unit);
    // Deployment on a cell of the deployment area: a null unit clears a party unit off the cell;
    // a unit replaces the party unit standing there and leaves its own old cell. Refused off the
    // area and on an enemy.
    bool DeployAt(Unit* unit, const MapPoint& point);
    // Places the unit on the cell, or on the free cell nearest to it in four-way steps (terrain
    // does not matter; the first found of equally near cells). False when the cell is outside the
    // map or every cell is taken. The on-map flag and any old cell are left to the caller.
    bool PlaceUnitNear(Unit* unit, int32_t x, int32_t y);
    // Each held event of the stage goes to the first ally, else the first enemy, on its cell.
    void AttachEventsToHolders();

    // ---- Cursor and view (StageBoard.cpp)
    // Cursor on the cell, the view centred on it; false and nothing done outside the map.
    bool SetCursor(MenuCursor& cursor, int32_t x, int32_t y);
    void CenterView(const CursorEntry& entry);
    void CursorToViewCenter(MenuCursor& cursor);
    // One cell per direction pulse, three while button 2 is held; left before right, up before
    // down; kept inside the map; the view follows.
    void MoveMapCursor(MenuCursor& cursor, const InputState& input);

    // ---- Ranges (BoardWalks.cpp). Each does nothing when (x, y) is outside the map.
    // 0: not reachable; otherwise 1 + the most movement points left on arrival.
    void ComputeMoveRange(const Unit* unit, int32_t x, int32_t y);
    // 1 on every cell next to a cell where the unit can end its move (from the movement grid).
    void ComputeThreatRange(const Unit* unit, int32_t x, int32_t y);
    // The cell (2, or 0 without keepCentre) and its four neighbours (1).
    void ComputeAttackRange(int32_t x, int32_t y, bool keepCentre);
    [[nodiscard]] bool IsInGrid(const Unit* unit, const BoardGrid& grid) const;

    // ---- Enemy behaviour (EnemyPaths.cpp, EnemyPlanning.cpp)
    // The cost between the unit's cell (from) and a target cell (to): cost + 1 when found;
    // kPathThroughMeeting + cost + 1 through a meeting cell (route option 0); kPathMeetingMissed
    // when a meeting cell was found but led nowhere; kPathNotFound when nothing was found (also when
    // to is outside the map, or no meeting cell was found at all); 0 when from is outside the map.
    [[nodiscard]] PathCostResult PathCost(const Unit* unit, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // The distance grid: cost from the destination, 0 there, kDistanceUnreached where not reached.
    void ComputeAIDistance(const Unit* unit, int32_t x, int32_t y, int32_t destX, int32_t destY);
    // Sets the unit's AI destination to its best cell of the movement grid toward the destination;
    // leaves it when no cell is good enough.
    void ChooseMoveCell(Unit* unit, int32_t x, int32_t y, int32_t destX, int32_t destY);
    // Tries the enemy's action entries in order and sets its AI destination; with none applicable
    // the enemy stays (its own cell) and waits.
    // The movement, threat and attack grids must hold the enemy's ranges from its cell.
    [[nodiscard]] EnemyPlan PlanEnemyAction(EnemyUnit* enemy);
    // 1 when a battle is to follow (battle filled in); a heal is done here (0).
    int ExecuteEnemyAction(EnemyUnit* enemy, const EnemyPlan& plan, PlannedBattle& battle);

    // The party units standing on the map when the attack starts.
    Vector<FriendUnit*> allies;
    // The stage's enemies, and pointers to them in placement order.
    Vector<EnemyUnit> enemyUnits;
    Vector<EnemyUnit*> enemies;
    // One flag per enemy group.
    Vector<int32_t> groupFlags;
    // The map cell drawn at the view's top-left corner; it may lie outside the map.
    int32_t viewX = 0;
    int32_t viewY = 0;

    BoardGrid moveGrid;
    BoardGrid threatGrid;
    BoardGrid attackGrid;
    BoardGrid distanceGrid;

private:
    int PlanTowardPlayerUnit(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& plan);
    int PlanTowardOwnSide(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& plan);
    int PlanTowardDestination(EnemyUnit* enemy, const AIActionEntry& entry, EnemyPlan& plan);
    // The distance field and the move choice toward the planner's chosen destination.
    void MoveToward(EnemyUnit* enemy, const MapPoint& destination);
    // The move toward a chosen unit: under route option 0 toward the cell where the path to it
    // meets (the one the scoring found, or found now), otherwise toward the unit's own cell.
    void MoveTowardChosen(EnemyUnit* enemy, const Unit& chosen, MapPoint meet, bool meetFound);
    [[nodiscard]] bool InActionReach(const Unit* unit, int32_t range) const;

    int32_t width_ = 0;
    int32_t height_ = 0;
    std::vector<Unit*> units_;
    PositionGroup noDeploymentGroup_;
    // Terrain read at the start of each walk, and the walks' work grids and stacks.
    std::unique_ptr<BoardScratch> scratch_;
};
