#pragma once
// The board's work space, shared by its walks (only one thread walks at a time): the terrain of
// the live stage read at the start of a walk, the work grids, the queue of the cheapest-first
// walks and the stack of the depth-first ones.
#include "game/stage/StageBoard.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// What a unit's class gives its walks.
struct UnitMovement {
    int32_t move = 0;
    bool uniformCost = false; // every passable cell costs 1
};
[[nodiscard]] UnitMovement MovementOf(const Unit* unit);

// The four neighbours in the order the depth-first walks visit them: up, down, left, right.
inline constexpr int32_t kStepX[4] = {0, 0, -1, 1};
inline constexpr int32_t kStepY[4] = {-1, 1, 0, 0};

// One level of a depth-first walk: the cell, the budget left there and the next neighbour to try.
struct WalkFrame {
    int32_t x;
    int32_t y;
    int64_t budget;
    int32_t nextStep;
};

struct QueuedCell {
    int64_t budget;
    std::size_t index;
    friend bool operator<(const QueuedCell& a, const QueuedCell& b) { return a.budget < b.budget; }
};

// What a walk toward an origin depends on besides the terrain.
struct OriginFieldKey {
    std::size_t origin = 0;
    int32_t move = 0;
    bool uniformCost = false;
    bool costLimited = false;
    friend bool operator==(const OriginFieldKey&, const OriginFieldKey&) = default;
};

struct BoardScratch {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<int32_t> cost;          // terrain movement cost per cell
    std::vector<std::uint8_t> blocked;  // terrain impassable per cell
    std::vector<int64_t> reach;         // work grids
    std::vector<int64_t> walk;
    std::vector<std::uint8_t> marks;
    std::vector<int64_t> seen;
    std::vector<QueuedCell> queue;
    std::vector<WalkFrame> stack;
    // The budget left at an origin from each cell, kept while the terrain is held.
    std::vector<int64_t> originField;
    OriginFieldKey originFieldKey;
    bool originFieldValid = false;
    // While set, the terrain read last stands for the live one (nothing changes it meanwhile).
    bool terrainHeld = false;

    // Reads the terrain of CurrentStage through LandTable for a width x height board, unless it
    // is held at that size.
    void ReadTerrain(int32_t boardWidth, int32_t boardHeight);
    [[nodiscard]] bool IsInside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    [[nodiscard]] std::size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    }
};

// Reads the terrain once for the walks of one enemy's plan, which change neither the terrain nor
// the units, so that they share what they compute from it.
class TerrainHold {
public:
    TerrainHold(BoardScratch& scratch, int32_t width, int32_t height) : scratch_(scratch)
    {
        scratch_.ReadTerrain(width, height);
        scratch_.terrainHeld = true;
    }
    ~TerrainHold()
    {
        scratch_.terrainHeld = false;
        scratch_.originFieldValid = false;
    }
    TerrainHold(const TerrainHold&) = delete;
    TerrainHold& operator=(const TerrainHold&) = delete;

private:
    BoardScratch& scratch_;
};

// The cheapest-first walk shared by the movement range, the distance field and the path costs:
// best[cell] := 1 + the most budget left on arriving there, 0 where the walk never came. The
// start is entered when canStart(start) holds; a neighbour n when canEnter(n), at stepCost(n).
// Stops early once stopAt (an index, or SIZE_MAX for none) has been settled. This gives what the
// depth-first walk with "stop when the cell already holds more" gives, in any order.
template <typename CanStart, typename CanEnter, typename StepCost>
void WalkMostBudgetLeft(BoardScratch& scratch, std::vector<int64_t>& best, int32_t startX, int32_t startY,
                        int64_t budget, CanStart canStart, CanEnter canEnter, StepCost stepCost,
                        std::size_t stopAt = SIZE_MAX)
{
    best.assign(static_cast<std::size_t>(scratch.width) * static_cast<std::size_t>(scratch.height), 0);
    if (!scratch.IsInside(startX, startY) || budget < 0 || !canStart(scratch.Index(startX, startY)))
        return;
    std::vector<QueuedCell>& queue = scratch.queue;
    queue.clear();
    best[scratch.Index(startX, startY)] = budget + 1;
    queue.push_back({budget, scratch.Index(startX, startY)});
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end());
        const QueuedCell cell = queue.back();
        queue.pop_back();
        if (cell.budget + 1 != best[cell.index])
            continue; // improved after it was queued
        if (cell.index == stopAt)
            return;
        const int32_t x = static_cast<int32_t>(cell.index % static_cast<std::size_t>(scratch.width));
        const int32_t y = static_cast<int32_t>(cell.index / static_cast<std::size_t>(scratch.width));
        for (int step = 0; step < 4; ++step) {
            const int32_t nx = x + kStepX[step];
            const int32_t ny = y + kStepY[step];
            if (!scratch.IsInside(nx, ny))
                continue;
            const std::size_t next = scratch.Index(nx, ny);
            const int64_t left = cell.budget - stepCost(next);
            if (left < 0 || best[next] > left || !canEnter(next))
                continue;
            best[next] = left + 1;
            queue.push_back({left, next});
            std::push_heap(queue.begin(), queue.end());
        }
    }
}
