// The planning of a whole enemy phase: 60 enemies with movement 8 on a 64 x 64 map of mixed
// terrain against 16 party units, each enemy with its three ranges computed and its plan made, as
// the stage does before each enemy moves. Reported against the 16.7 ms frame budget: the phase as
// a share of one frame, and the time per enemy (the goal is under 1 ms).
#include "data/ClassRecord.h"
#include "data/FriendUnit.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/stage/StageBoard.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <deque>
#include <random>

namespace {

constexpr int32_t kSide = 64;
constexpr int kEnemies = 60;
constexpr int kAllies = 16;
constexpr double kFrameBudgetMs = 1000.0 / 60.0;

// Owns the units of one run, while the board keeps plain pointers to them. They sit in deques
// because emplace_back there leaves existing elements in place; a std::vector could move them and
// leave the board's pointers dangling.
struct Phase {
    StageBoard board;
    std::deque<FriendUnit> friends;
    std::deque<EnemyUnit> foes;
};

void SetUpTables(int routeOption)
{
    // Plain, forest, hill, wall, and a deep marsh no walker with 8 points may enter.
    const int32_t costs[] = {1, 2, 3, 1, 9};
    LandTable.resize(5);
    for (int32_t land = 0; land < 5; ++land) {
        LandTable[land].moveCost = costs[land];
        // The wall costs only 1, so this flag alone bars it. The marsh is the reverse: not
        // flagged, but its 9 is more than the movement of 8.
        LandTable[land].impassable = land == 3 ? 1 : 0;
    }
    // Both sides use class 1, so index 1 has to exist.
    ClassTable.resize(2);
    ClassTable[1].move = 8;
    ClassTable[1].moveIgnoresTerrain = 0;
    GameSystem.aiRouteOption = routeOption;
}

void SetUpPhase(Phase& phase)
{
    // The fixed seed gives both route options the same map and units, so their times can be
    // compared.
    std::mt19937 random(64);
    auto roll = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    CurrentStage.cells.clear();
    CurrentStage.Resize(kSide, kSide);
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            const int r = roll(0, 99);
            // A roll of 0 to 99 makes 60 % plain, 18 % forest, 10 % hill, 9 % wall and 3 % marsh;
            // 87, for example, is below 88 and gives hill.
            CurrentStage.cells[CurrentStage.CellIndex(x, y)] = r < 60 ? 0 : r < 78 ? 1 : r < 88 ? 2 : r < 97 ? 3 : 4;
        }
    StageBoard& board = phase.board;
    board.SizeToStage();
    // Draws cells until one is unoccupied and passable, marsh included. It would never return if
    // the columns held no such cell; with 22 x 64 cells for 16 allies there is ample room.
    auto freeCell = [&](int32_t left, int32_t right) {
        for (;;) {
            const int32_t x = roll(left, right);
            const int32_t y = roll(0, kSide - 1);
            if (board.UnitAt(x, y) == nullptr && LandTable[CurrentStage.cells[CurrentStage.CellIndex(x, y)]].impassable == 0)
                return MapPoint{x, y};
        }
    };
    for (int n = 0; n < kAllies; ++n) {
        FriendUnit& ally = phase.friends.emplace_back();
        ally.classId = 1;
        ally.onMap = 1;
        ally.leader = n == 0 ? 1 : 0;
        ally.stats[kStatHp].base = 30;
        // Gives the allies 10 to 25 points out of 30, so no two of them are equal.
        ally.stats[kStatHp].current = 10 + n;
        // Columns 0 to 21; the enemies draw from 21 to 63, so the sides share column 21 and start
        // close together there.
        const MapPoint cell = freeCell(0, kSide / 3);
        board.PlaceUnitAt(&ally, cell.x, cell.y);
        board.allies.push_back(&ally);
    }
    for (int n = 0; n < kEnemies; ++n) {
        EnemyUnit& enemy = phase.foes.emplace_back();
        enemy.classId = 1;
        enemy.enemySide = 1;
        enemy.onMap = 1;
        enemy.stats[kStatHp].base = enemy.stats[kStatHp].current = 20;
        AIActionEntry fight;
        fight.range = kRangeActionRange;
        // Even and odd enemies get different targets, so each measured phase mixes both settings.
        fight.target = n % 2 == 0 ? 0 : 3;
        fight.behaviour = kBehaviourFight;
        AIActionEntry approach;
        approach.target = n % 2 == 0 ? 0 : 4;
        approach.behaviour = kBehaviourWait;
        enemy.aiActions.assign({fight, approach});
        const MapPoint cell = freeCell(kSide / 3, kSide - 1);
        board.PlaceUnitAt(&enemy, cell.x, cell.y);
        board.enemies.push_back(&enemy);
    }
}

void EnemyPhasePlanning(benchmark::State& state)
{
    SetUpTables(static_cast<int>(state.range(0)));
    Phase phase;
    SetUpPhase(phase);
    StageBoard& board = phase.board;
    std::chrono::duration<double, std::milli> spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The three ranges are computed anew for each enemy before its plan is made. No plan is
        // carried out here, so passes do not move the units on.
        for (EnemyUnit* enemy : board.enemies) {
            board.ComputeMoveRange(enemy, enemy->x, enemy->y);
            board.ComputeThreatRange(enemy, enemy->x, enemy->y);
            board.ComputeAttackRange(enemy->x, enemy->y, true);
            const EnemyPlan plan = board.PlanEnemyAction(enemy);
            benchmark::DoNotOptimize(plan);
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    // Averages over all passes. A phase of 5 ms would give about 0.083 ms per enemy and 0.3 of the
    // frame budget.
    const double phaseMs = spent.count() / static_cast<double>(state.iterations());
    state.counters["ms_per_enemy"] = phaseMs / kEnemies;
    state.counters["phase_per_frame_budget"] = phaseMs / kFrameBudgetMs;
    // CurrentStage is global and outlives the run, unlike phase, so it is reset by hand.
    CurrentStage.SetDefaults();
}
BENCHMARK(EnemyPhasePlanning)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
