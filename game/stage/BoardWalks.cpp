// The unit's ranges on the map (movement, threat, attack) and placing a unit near a cell.
#include "data/ClassRecord.h"
#include "data/Database.h"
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
    // The nearest free cell's value; once the walk has recorded one, no later cell can replace
    // it, so the walk ends there.
    int64_t nearest = -1;
    for (int32_t cy = 0; cy < height_; ++cy)
        for (int32_t cx = 0; cx < width_; ++cx)
            if (isFree(static_cast<std::size_t>(cy) * width_ + cx))
                nearest = std::max<int64_t>(nearest, kWalkBudget + 1 - (std::abs(cx - x) + std::abs(cy - y)));
    if (nearest < 0)
        return false;

    // Depth-first from (x, y), terrain ignored: a cell is entered again only with more budget than
    // it holds. The first cell recorded with the most budget left wins. Entries with no more
    // budget than the best so far can record nothing below them and are cut off.
    BoardScratch& scratch = *scratch_;
    scratch.width = width_;
    scratch.height = height_;
    std::vector<int64_t>& value = scratch.walk;
    value.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
    int64_t best = -1;
    MapPoint chosen{-1, -1};
    auto enter = [&](int32_t cx, int32_t cy, int64_t budget) {
        const std::size_t cell = scratch.Index(cx, cy);
        if (budget < 0 || value[cell] > budget || budget < best)
            return false;
        value[cell] = budget + 1;
        if (isFree(cell) && budget + 1 > best) {
            best = budget + 1;
            chosen = MapPoint{cx, cy};
        }
        return best < nearest;
    };
    std::vector<WalkFrame>& stack = scratch.stack;
    stack.clear();
    if (enter(x, y, kWalkBudget))
        stack.push_back({x, y, kWalkBudget, 0});
    while (!stack.empty() && best < nearest) {
        WalkFrame& frame = stack.back();
        if (frame.nextStep == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t nx = frame.x + kStepX[frame.nextStep];
        const int32_t ny = frame.y + kStepY[frame.nextStep];
        const int64_t budget = frame.budget - 1;
        ++frame.nextStep;
        if (IsInside(nx, ny) && enter(nx, ny, budget))
            stack.push_back({nx, ny, budget, 0});
    }
    if (chosen.x < 0)
        return false;
    return PlaceUnitAt(unit, chosen.x, chosen.y);
}
