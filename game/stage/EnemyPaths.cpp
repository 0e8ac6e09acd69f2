// How far an enemy is from a cell, the distance field toward its destination and the cell it
// moves to.
#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "data/SystemData.h"
#include "game/stage/BoardScratch.h"
#include "platform/Cp932.h"

#include <cstdlib>

namespace {

// Which cells a walk with the unit's step rules may enter, and what a step costs. Under route
// option 0 a unit never enters terrain that costs more than its movement points; a uniform-cost
// class pays 1 for any passable cell.
struct StepRules {
    const BoardScratch& scratch;
    UnitMovement movement;
    bool costLimited;

    StepRules(const BoardScratch& walkScratch, const Unit* unit)
        : scratch(walkScratch), movement(MovementOf(unit)),
          costLimited(!movement.uniformCost && GameSystem.aiRouteOption == 0)
    {
    }
    [[nodiscard]] bool Passable(std::size_t cell) const { return scratch.blocked[cell] == 0; }
    [[nodiscard]] bool MayEnter(std::size_t cell) const
    {
        return Passable(cell) && (!costLimited || scratch.cost[cell] <= movement.move);
    }
    [[nodiscard]] int64_t StepCost(std::size_t cell) const { return movement.uniformCost ? 1 : scratch.cost[cell]; }
};

// For every cell, the most budget left on reaching the origin from there with the unit's rules,
// plus 1 (0: the origin is not reached from there). A walk from a cell pays for every cell it
// enters, the origin too; it starts on any passable cell, enters the origin whatever it costs and
// any other cell under the unit's rules. This is the walk from a start cell toward the origin,
// done once backwards from the origin for all start cells: a plan asks it for many candidates.
// While the terrain is held the field of the last origin and step rules is kept.
const std::vector<int64_t>& BudgetLeftAtOrigin(BoardScratch& scratch, const StepRules& rules, std::size_t origin)
{
    const OriginFieldKey key{origin, rules.movement.move, rules.movement.uniformCost, rules.costLimited};
    if (scratch.originFieldValid && scratch.originFieldKey == key)
        return scratch.originField;
    std::vector<int64_t>& left = scratch.originField;
    left.assign(scratch.cost.size(), 0);
    scratch.originFieldKey = key;
    scratch.originFieldValid = scratch.terrainHeld;
    if (!rules.Passable(origin))
        return left;
    std::vector<QueuedCell>& queue = scratch.queue;
    queue.clear();
    left[origin] = kWalkBudget + 1;
    queue.push_back({kWalkBudget, origin});
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end());
        const QueuedCell cell = queue.back();
        queue.pop_back();
        if (cell.budget + 1 != left[cell.index])
            continue; // improved after it was queued
        // A cell the unit may not enter is only ever a start, never a cell on the way.
        if (cell.index != origin && !rules.MayEnter(cell.index))
            continue;
        const int64_t afterStep = cell.budget - rules.StepCost(cell.index);
        if (afterStep < 0)
            continue;
        const int32_t x = static_cast<int32_t>(cell.index % static_cast<std::size_t>(scratch.width));
        const int32_t y = static_cast<int32_t>(cell.index / static_cast<std::size_t>(scratch.width));
        for (int step = 0; step < 4; ++step) {
            const int32_t nx = x + kStepX[step];
            const int32_t ny = y + kStepY[step];
            if (!scratch.IsInside(nx, ny))
                continue;
            const std::size_t from = scratch.Index(nx, ny);
            if (!rules.Passable(from) || left[from] > afterStep)
                continue;
            left[from] = afterStep + 1;
            queue.push_back({afterStep, from});
            std::push_heap(queue.begin(), queue.end());
        }
    }
    return left;
}

} // namespace

PathCostResult StageBoard::PathCost(const Unit* unit, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    PathCostResult result;
    if (!IsInside(fromX, fromY))
        return result;
    if (!IsInside(toX, toY)) {
        result.cost = kPathNotFound;
        return result;
    }
    BoardScratch& scratch = *scratch_;
    scratch.ReadTerrain(width_, height_);
    const StepRules rules(scratch, unit);
    const std::size_t origin = scratch.Index(fromX, fromY);
    const std::vector<int64_t>& toOrigin = BudgetLeftAtOrigin(scratch, rules, origin);
    const int64_t left = toOrigin[scratch.Index(toX, toY)] - 1;
    if (left >= 0 || !rules.costLimited) {
        result.cost = left >= 0 ? static_cast<int32_t>(kDistanceUnreached - left) : kPathNotFound;
        return result;
    }

    // Every cell the unit can ever reach from its own cell, with its cost from there.
    WalkMostBudgetLeft(
        scratch, scratch.reach, fromX, fromY, kWalkBudget, [&](std::size_t cell) { return rules.Passable(cell); },
        [&](std::size_t cell) { return rules.MayEnter(cell); }, [&](std::size_t cell) { return scratch.cost[cell]; });

    // The meeting walk: depth-first from the target through any terrain, each cell once; a
    // reachable cell ends its branch and is a candidate. The nearest to the target (in cells)
    // wins, then the cheapest for the unit, then the first found.
    const std::size_t count = scratch.cost.size();
    scratch.marks.assign(count, 0);
    int64_t bestDistance = kWalkBudget;
    int64_t bestCost = kWalkBudget;
    MapPoint meet{-1, -1};
    auto enter = [&](int32_t x, int32_t y, int64_t budget) {
        const std::size_t cell = scratch.Index(x, y);
        if (budget < 0 || scratch.marks[cell] != 0)
            return false;
        scratch.marks[cell] = 1;
        if (scratch.reach[cell] <= 0)
            return true;
        const int64_t distance = std::abs(static_cast<int64_t>(toX) - x) + std::abs(static_cast<int64_t>(toY) - y);
        const int64_t cost = kDistanceUnreached - scratch.reach[cell];
        if (distance < bestDistance || (distance == bestDistance && cost < bestCost)) {
            bestDistance = distance;
            bestCost = cost;
            meet = MapPoint{x, y};
        }
        return false;
    };
    std::vector<WalkFrame>& stack = scratch.stack;
    stack.clear();
    if (enter(toX, toY, kWalkBudget))
        stack.push_back({toX, toY, kWalkBudget, 0});
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        if (frame.nextStep == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t nx = frame.x + kStepX[frame.nextStep];
        const int32_t ny = frame.y + kStepY[frame.nextStep];
        ++frame.nextStep;
        if (!IsInside(nx, ny))
            continue;
        const int64_t budget = frame.budget - scratch.cost[scratch.Index(nx, ny)];
        if (enter(nx, ny, budget))
            stack.push_back({nx, ny, budget, 0});
    }

    if (meet.x < 0) {
        // Only a unit on impassable terrain reaches nothing; it is then treated as out of reach.
        DebugErrorBox("%s", platform::Sjis("ここには来ないはず…"));
        result.cost = kPathNotFound;
        return result;
    }
    result.meet = meet;
    const int64_t viaMeet = toOrigin[scratch.Index(meet.x, meet.y)] - 1;
    result.cost = viaMeet >= 0 ? static_cast<int32_t>(kPathThroughMeeting + kDistanceUnreached - viaMeet)
                               : kPathMeetingMissed;
    return result;
}

void StageBoard::ComputeAIDistance(const Unit* unit, int32_t /*x*/, int32_t /*y*/, int32_t destX, int32_t destY)
{
    BoardScratch& scratch = *scratch_;
    scratch.ReadTerrain(width_, height_);
    const StepRules rules(scratch, unit);
    WalkMostBudgetLeft(
        scratch, scratch.walk, destX, destY, kWalkBudget, [&](std::size_t cell) { return rules.Passable(cell); },
        [&](std::size_t cell) { return rules.MayEnter(cell); }, [&](std::size_t cell) { return rules.StepCost(cell); });
    for (int32_t cy = 0; cy < height_; ++cy)
        for (int32_t cx = 0; cx < width_; ++cx)
            distanceGrid.Set(cx, cy, static_cast<int32_t>(kDistanceUnreached - scratch.walk[scratch.Index(cx, cy)]));
}

void StageBoard::ChooseMoveCell(Unit* unit, int32_t x, int32_t y, int32_t destX, int32_t destY)
{
    if (unit == nullptr || !IsInside(x, y))
        return;
    BoardScratch& scratch = *scratch_;
    scratch.ReadTerrain(width_, height_);
    const UnitMovement movement = MovementOf(unit);
    const bool destInside = IsInside(destX, destY);
    auto occupied = [&](int32_t cx, int32_t cy) {
        const Unit* there = UnitAt(cx, cy);
        return there != nullptr && there != unit && IsUnitActive(there);
    };

    // Depth-first along the cheapest ways of the movement grid only. The walk has no revisit test
    // of its own, but a cell entered again with the same budget explores what it explored before
    // and so can change nothing: it is skipped.
    std::vector<int64_t>& seen = scratch.seen;
    seen.assign(scratch.cost.size(), 0);
    int64_t bestNear = kWalkBudget;
    int64_t bestAxis = kWalkBudget;
    auto enter = [&](int32_t cx, int32_t cy, int64_t budget) {
        const int32_t value = moveGrid.At(cx, cy);
        if (value <= 0 || value > budget + 1)
            return false;
        const std::size_t cell = scratch.Index(cx, cy);
        if (seen[cell] == budget + 1)
            return false;
        seen[cell] = budget + 1;
        if (occupied(cx, cy))
            return true;
        const int64_t dx = std::abs(static_cast<int64_t>(destX) - cx);
        const int64_t dy = std::abs(static_cast<int64_t>(destY) - cy);
        const int64_t near = destInside && dx + dy <= 1 ? 1 : distanceGrid.At(cx, cy);
        const int64_t axis = std::abs(dx - dy);
        if (near < bestNear || (near == bestNear && axis < bestAxis)) {
            bestNear = near;
            bestAxis = axis;
            unit->aiDestinationX = cx;
            unit->aiDestinationY = cy;
        }
        return true;
    };
    std::vector<WalkFrame>& stack = scratch.stack;
    stack.clear();
    if (enter(x, y, movement.move))
        stack.push_back({x, y, movement.move, 0});
    while (!stack.empty()) {
        WalkFrame& frame = stack.back();
        if (frame.nextStep == 4) {
            stack.pop_back();
            continue;
        }
        const int32_t nx = frame.x + kStepX[frame.nextStep];
        const int32_t ny = frame.y + kStepY[frame.nextStep];
        ++frame.nextStep;
        if (!IsInside(nx, ny))
            continue;
        const std::size_t next = scratch.Index(nx, ny);
        if (scratch.cost[next] > movement.move)
            continue;
        // From a cell another unit holds, the walk does not step onto the destination itself.
        if (nx == destX && ny == destY && occupied(frame.x, frame.y))
            continue;
        const int64_t budget = frame.budget - (movement.uniformCost ? 1 : scratch.cost[next]);
        if (enter(nx, ny, budget))
            stack.push_back({nx, ny, budget, 0});
    }
}
