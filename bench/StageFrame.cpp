// One whole frame of the stage as the scene composes it in the player phase: the 20 x 15 map chips
// and the events' layer, a movement range over the view, 50 units of both sides, the map cursor,
// and three windows with text (a unit's status window, the action menu and the terrain
// information), then the frame shown. Reported against the 16.7 ms frame budget of 60 frames a
// second: the goal is at most 0.06 of it.
#include "data/ClassRecord.h"
#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"
#include "game/stage/StageScene.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"
#include "platform/display/FrameSink.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace gfx;

// The same budget in milliseconds, about 16.67, to match the unit of the time summed in
// StageFrame.
constexpr double kFrameBudgetMs = 1000.0 / 60.0;
constexpr int kUnitsPerSide = 25;

class NullSink final : public platform::FrameSink {
public:
    void PresentFrame(const platform::XrgbFrame& frame) override { benchmark::DoNotOptimize(frame.pixels.data()); }
};

bool StartLayer(int bpp)
{
    if (!DDInit(0, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0))
        return false;
    for (int i = 0; i < 256; ++i)
        BasePalette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                    static_cast<std::uint8_t>(i * 3), 0};
    BasePalette[0] = {248, 0, 248, 0};
    WorkPalette = BasePalette;
    DDSetTransmit(248, 0, 248);
    return true;
}

// The sheets the stage draws from, filled with cells of colour.
void MakeSheets()
{
    // The number is the index in SurfaceTable under which the stage's drawing code finds the
    // sheet; the last field is the keyed flag handed to DDCreateSurface.
    const struct {
        int number, w, h, keyed;
    } sheets[] = {{2, 640, 480, 0}, {5, 256, 256, 1}, {6, 256, 256, 1},  {7, 256, 256, 1},
                  {12, 256, 512, 0}, {13, 512, 512, 1}, {15, 512, 512, 1}, {20, 320, 256, 1}};
    for (const auto& s : sheets) {
        SD* sd = &SurfaceTable[static_cast<std::size_t>(s.number)];
        DDCreateSurface({sd, s.w, s.h, s.keyed, 0, 0, nullptr, 0});
        // Each 32 x 32 cell gets a 28 x 28 box with a border of 2. Colours start at 1, so no box
        // takes the transparent number 0: the cell at (64, 32) gets 1 + 2 + 8 = 11.
        for (int y = 0; y < s.h; y += 32)
            for (int x = 0; x < s.w; x += 32)
                DDBoxFill(sd, x + 2, y + 2, 28, 28, static_cast<std::uint32_t>(1 + (x / 32 + y / 32 * 8) % 200));
    }
}

// Builds lands, map, board and units in that order, as each step relies on the one before. It runs
// once, ahead of the timed loop.
void SetUpStage(StageScene& stage)
{
    LandTable.resize(3);
    for (int land = 0; land < 3; ++land) {
        LandTable[land].id = land;
        LandTable[land].name = platform::Sjis("へいち");
        LandTable[land].chipIndex = land * 3;
        LandTable[land].moveCost = land + 1;
    }
    ClassTable.resize(2);
    ClassTable[1].name = platform::Sjis("けんし");
    ClassTable[1].move = 6;
    CurrentStage.SetDefaults();
    CurrentStage.cells.clear();
    CurrentStage.Resize(30, 20);
    // Modulo 3 the row drops out and the column counts once, so this gives vertical stripes of
    // lands 0, 1, 2. At x = 4 every row has land 1.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            CurrentStage.cells[CurrentStage.CellIndex(x, y)] = (x * 7 + y * 3) % 3;
    // The board takes its size from the stage, so this follows the resize and precedes the first
    // unit placed.
    stage.board.SizeToStage();
    FriendUnit unit;
    unit.classId = 1;
    unit.name = platform::Sjis("ヒーロー");
    unit.description = platform::Sjis("星見の砦の見張り番。");
    unit.onMap = 1;
    // Both unit lists get their full size before the loop takes addresses into them. Growing one
    // later could move its units and leave the pointers in allies, enemies and the board behind.
    PartyList.assign(kPartySlotCount, unit);
    stage.enemyUnits.clear();
    stage.enemyUnits.resize(kUnitsPerSide);
    for (int n = 0; n < kUnitsPerSide; ++n) {
        FriendUnit& ally = PartyList[n];
        // Each side stands in a 5 x 5 block. Unit 7 of the party goes to (4, 3) and enemy 7 to
        // (14, 4), so the blocks don't overlap.
        stage.board.PlaceUnitAt(&ally, 2 + n % 5, 2 + n / 5);
        stage.allies.push_back(&ally);
        EnemyUnit& enemy = stage.enemyUnits[n];
        enemy.classId = 1;
        enemy.enemySide = 1;
        enemy.onMap = 1;
        stage.board.PlaceUnitAt(&enemy, 12 + n % 5, 3 + n / 5);
        stage.enemies.push_back(&enemy);
    }
    stage.actionMenu = {1, 2, 3, 4};
    MenuCursorStack.Clear();
    stage.SetCursor(MenuCursorStack.current, 4, 4);
    // The range is worked out once here; the loop only draws the grid, so the search isn't part of
    // the frame time.
    stage.ComputeMoveRange(&PartyList[0], 4, 4);
}

// Argument: bits per pixel of the DirectDraw display.
void StageFrame(benchmark::State& state)
{
    NullSink sink;
    DDSetFrameSink(&sink);
    if (!StartLayer(static_cast<int>(state.range(0)))) {
        state.SkipWithError("display set-up failed");
        return;
    }
    MakeSheets();
    // The mode has to be set in the definitions before the fonts are created from them.
    FontDefTable[0].fastMode = FontDefTable[1].fastMode = 1;
    FontCreateAll(Fonts.data(), FontDefTable.data(), kFontCount);
    CurrentProgress.terrainWindowFlag = 1;
    {
        // The inner scope ends the stage before the clean-up below, since its lists point into
        // PartyList.
        StageScene stage;
        SetUpStage(stage);
        InputState input;
        std::chrono::duration<double, std::milli> spent{0};
        for (auto _ : state) {
            const auto start = std::chrono::steady_clock::now();
            // Later calls draw over earlier ones: map, cursor, then windows.
            stage.DrawStage(&stage.movementGrid);
            stage.DrawMapCursor();
            stage.DrawUnitStatus(&PartyList[0]);
            stage.DrawActionMenu();
            stage.DrawTerrainInfo(&input);
            DDPresent(false);
            spent += std::chrono::steady_clock::now() - start;
        }
        // An average over all iterations, taken with a clock of its own so that it can be reported
        // as a counter. A frame of 1 ms gives a share of 0.06.
        const double frameMs = spent.count() / static_cast<double>(state.iterations());
        state.counters["ms_per_frame"] = frameMs;
        state.counters["share_of_frame_budget"] = frameMs / kFrameBudgetMs;
    }
    // Fonts and sheets are released while the layer still exists; the sink is detached after the
    // layer is gone.
    for (Font& font : Fonts)
        font.Release();
    FontList.clear();
    for (SD& sd : SurfaceTable)
        sd.Release();
    PartyList.clear();
    CurrentStage.SetDefaults();
    DDUnInit();
    DDSetFrameSink(nullptr);
}
BENCHMARK(StageFrame)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

} // namespace
