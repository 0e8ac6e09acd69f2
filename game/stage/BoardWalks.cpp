// The unit's ranges on the map (movement, threat, attack) and placing a unit near a cell.
#include "data/ClassRecord.h"
#include "data/LandRecord.h"
#include "game/stage/BoardScratch.h"

#include <climits>
#include <cstdlib>
#include <limits>

UnitMovement MovementOf(const Unit* unit)
{
    if (unit == nullptr || !ClassTable.IsValidIndex(unit->classId))
        return {};
    const ClassRecord& unitClass = ClassTable[unit->classId];
    return {unitClass.move, unitClass.moveIgnoresTerrain != 0};
}

void BoardScratch::ReadTerrain(int32_t boardWidth, int32_t boardHeight)
{
    if (terrainHeld && width == boardWidth && height == boardHeight)
        return;
    originFieldValid = false;
    width = boardWidth;
    height = boardHeight;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    cost.assign(count, 1);
    blocked.assign(count, 0);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            const int32_t cell = CurrentStage.CellIndex(x, y);
            if (!CurrentStage.cells.IsValidIndex(cell))
                continue;
            const int32_t land = CurrentStage.cells[cell];
            if (!LandTable.IsValidIndex(land))
                continue;
            // Loading keeps every cost at 1 or more; a walk must never gain budget by a step.
            cost[Index(x, y)] = std::max(LandTable[land].moveCost, 1);
            blocked[Index(x, y)] = LandTable[land].impassable != 0 ? 1 : 0;
        }
}

static int32_t StoredValue(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}

void StageBoard::ComputeMoveRange(const Unit* unit, int32_t x, int32_t y)
{
    if (!IsInside(x, y))
        return;
    BoardScratch& scratch = *scratch_;
    scratch.ReadTerrain(width_, height_);
    const UnitMovement movement = MovementOf(unit);
    const int32_t side = unit != nullptr ? unit->enemySide : 0;
    // Units of the same side are passed through; active units of the other side block.
    auto canEnter = [&](std::size_t cell) {
        const Unit* there = units_[cell];
        return scratch.blocked[cell] == 0 && !(there != nullptr && IsUnitActive(there) && there->enemySide != side);
    };
    auto stepCost = [&](std::size_t cell) -> int64_t { return movement.uniformCost ? 1 : scratch.cost[cell]; };
    WalkMostBudgetLeft(scratch, scratch.walk, x, y, movement.move, canEnter, canEnter, stepCost);
    for (int32_t cy = 0; cy < height_; ++cy)
        for (int32_t cx = 0; cx < width_; ++cx)
            moveGrid.Set(cx, cy, StoredValue(scratch.walk[scratch.Index(cx, cy)]));
}

void StageBoard::ComputeThreatRange(const Unit* unit, int32_t x, int32_t y)
{
    if (!IsInside(x, y))
        return;
    threatGrid.Fill(0);
    BoardScratch& scratch = *scratch_;
    scratch.width = width_;
    scratch.height = height_;
    // Breadth-first over cells the unit can reach this turn, one point per step whatever the
    // terrain; every neighbour of a cell where it could stop is threatened.
    const int64_t points = MovementOf(unit).move;
    std::vector<int64_t>& steps = scratch.walk;
    steps.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), -1);
    if (points < 0 || moveGrid.At(x, y) <= 0)
        return;
    std::vector<QueuedCell>& queue = scratch.queue;
    queue.clear();
    steps[scratch.Index(x, y)] = 0;
    queue.push_back({0, scratch.Index(x, y)});
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const QueuedCell cell = queue[head];
        const int32_t cx = static_cast<int32_t>(cell.index % static_cast<std::size_t>(width_));
        const int32_t cy = static_cast<int32_t>(cell.index / static_cast<std::size_t>(width_));
        const Unit* there = units_[cell.index];
        if (there == nullptr || there == unit || !IsUnitActive(there))
            for (int step = 0; step < 4; ++step)
                threatGrid.Set(cx + kStepX[step], cy + kStepY[step], 1);
        if (cell.budget == points)
            continue;
        for (int step = 0; step < 4; ++step) {
            const int32_t nx = cx + kStepX[step];
            const int32_t ny = cy + kStepY[step];
            if (!IsInside(nx, ny) || moveGrid.At(nx, ny) <= 0 || steps[scratch.Index(nx, ny)] >= 0)
                continue;
            steps[scratch.Index(nx, ny)] = cell.budget + 1;
            queue.push_back({cell.budget + 1, scratch.Index(nx, ny)});
        }
    }
}

void StageBoard::ComputeAttackRange(int32_t x, int32_t y, bool keepCentre)
{
    if (!IsInside(x, y))
        return;
    attackGrid.Fill(0);
    for (int step = 0; step < 4; ++step)
        attackGrid.Set(x + kStepX[step], y + kStepY[step], 1);
    attackGrid.Set(x, y, keepCentre ? 2 : 0);
}

bool StageBoard::IsInGrid(const Unit* unit, const BoardGrid& grid) const
{
    return unit != nullptr && grid.At(unit->x, unit->y) != 0;
}

bool StageBoard::PlaceUnitNear(Unit* unit, int32_t x, int32_t y)
{
    if (unit == nullptr || !IsInside(x, y))
        return false;
    const Unit* there = UnitAt(x, y);
    if (there == unit)
        return true;
    if (there == nullptr)
        return PlaceUnitAt(unit, x, y);

    auto isFree = [this](std::size_t cell) { return units_[cell] == nullptr || !IsUnitActive(units_[cell]); };
    auto steps = [x, y](int32_t cx, int32_t cy) { return std::abs(cx - x) + std::abs(cy - y); };
    // Terrain is ignored, so the nearest free cells are those fewest four-way steps away.
    int32_t nearest = INT32_MAX;
    for (int32_t cy = 0; cy < height_; ++cy)
        for (int32_t cx = 0; cx < width_; ++cx)
            if (isFree(static_cast<std::size_t>(cy) * width_ + cx))
                nearest = std::min(nearest, steps(cx, cy));
    if (nearest == INT32_MAX)
        return false;

    // A depth-first walk (up, down, left, right) that re-enters a cell whenever it brings more
    // budget first enters each cell with its best budget along a shortest way, and those entries
    // come in the order of a depth-first walk that steps only one cell farther from (x, y) each
    // time and enters each cell once. The first nearest free cell it enters is the one the full
    // walk records. This walk is linear in the cells where the full one can take seconds.
    BoardScratch& scratch = *scratch_;
    scratch.width = width_;
    scratch.height = height_;
    std::vector<std::uint8_t>& entered = scratch.marks;
    entered.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    std::vector<WalkFrame>& stack = scratch.stack;
    stack.clear();
    entered[scratch.Index(x, y)] = 1;
    if (isFree(scratch.Index(x, y)))
        return PlaceUnitAt(unit, x, y);
    stack.push_back({x, y, 0, 0});
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        if (frame.nextStep == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t nx = frame.x + kStepX[frame.nextStep];
        const int32_t ny = frame.y + kStepY[frame.nextStep];
        ++frame.nextStep;
        if (!IsInside(nx, ny) || steps(nx, ny) != frame.budget + 1)
            continue;
        const std::size_t cell = scratch.Index(nx, ny);
        if (entered[cell] != 0)
            continue;
        entered[cell] = 1;
        if (steps(nx, ny) == nearest && isFree(cell))
            return PlaceUnitAt(unit, nx, ny);
        if (steps(nx, ny) < nearest)
            stack.push_back({nx, ny, frame.budget + 1, 0});
    }
    return false;
}
