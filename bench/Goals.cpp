// Every speed goal of the player measured beside its yardstick in the same run, printed as one
// line per goal with the ratio (ours / yardstick) and the goal, so a regression shows at a glance:
//   present     an 8-bit frame converted and handed to the window thread  / memcpy of the 32-bit frame
//   present-16  the same for a 16-bit (R5G6B5, full-screen) frame           / memcpy of the 32-bit frame
//   database    the database of a large game loaded from its files         / reading the same files
//   d3d-copy    a 640 x 480 unkeyed copy through the Direct3D layer         / SDL_BlitSurface, 32-bit
//   d3d-fade    one Direct3D fade step over a redrawn frame                 / the 16.7 ms frame budget
//   dd-frame    a stage-like frame drawn and presented, DirectDraw 32-bit   / the 16.7 ms frame budget
//   keyed-blit  300 keyed 32 x 32 blits through the DirectDraw layer, 32-bit / SDL's keyed blit
// The idle player's CPU is measured by bench/idle-cpu.sh.
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/display/FrameHandOff.h"
#include "platform/display/FrameSink.h"
#include "platform/display/PixelKernels.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowPresenter.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace gfx;

// One frame at 60 frames a second is about 16,666,667 ns. It turns a goal given in time into a
// ratio, and main divides by it for goals that have no yardstick benchmark of their own.
constexpr double kFrameBudgetNs = 1e9 / 60.0;

// Ends the chain of the drawing layer without a window. Only the address of the pixels is taken,
// which keeps the compiler from dropping the work that made them; nothing is read or copied here,
// so the sink adds next to no time.
class NullSink final : public platform::FrameSink {
public:
    void PresentFrame(const platform::XrgbFrame& frame) override { benchmark::DoNotOptimize(frame.pixels.data()); }
};

// --- present --------------------------------------------------------------------------------

// A frame of format through the hand-off into a real presenter, every frame different from the
// one before from its first row on: the whole frame is compared, kept, converted and handed over.
void PresentFrames(benchmark::State& state, platform::PixelFormat format)
{
    // The window, the presenter and the hand-off are declared in this order because each later one
    // is given the one before it. Locals are destroyed in reverse, so the hand-off goes before its
    // sink and the presenter before its window.
    platform::SdlWindow window;
    std::string error;
    if (!window.Create(0, 0, 640, 480, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::WindowPresenter presenter(window);
    platform::FrameHandOff handOff;
    handOff.SetSink(&presenter);
    platform::PixelSurface back(640, 480, format);
    const bool indexed = format == platform::PixelFormat::I8;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            // Both patterns wrap by the cast, modulo 256 or 65536, so neighbouring pixels differ
            // and the picture is not one flat colour. At x = 40, y = 10 the 8-bit value is 280 +
            // 30 = 310, stored as 54.
            if (indexed)
                back.Row<std::uint8_t>(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 3);
            else
                back.Row<std::uint16_t>(y)[x] = static_cast<std::uint16_t>(x * 97 + y * 3001);
        }
    platform::Palette256 palette;
    platform::PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3), 0};
    palette.SetEntries(0, 256, entries);
    std::uint8_t step = 0;
    for (auto _ : state) {
        // Counting up before the first frame matters: the pattern's pixel (0, 0) starts at 0 and
        // the first step writes 1. The counter wraps from 255 to 0, so two frames in a row still
        // differ in that pixel.
        ++step;
        if (indexed)
            back.Row<std::uint8_t>(0)[0] = step;
        else
            back.Row<std::uint16_t>(0)[0] = step;
        // Only the 8-bit frame needs colours looked up; a 16-bit pixel carries its own colour, so
        // that case passes no palette.
        handOff.Present(back, indexed ? &palette : nullptr);
        // True once every 256 frames, when the counter is back at 0. Events would otherwise pile
        // up in SDL's queue over a long run, and at this interval the flush adds little to the
        // time per frame.
        if ((step & 255) == 0)
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // the window thread's wake-ups
    }
}

void PresentOurs(benchmark::State& state)
{
    PresentFrames(state, platform::PixelFormat::I8);
}

void Present16Ours(benchmark::State& state)
{
    PresentFrames(state, platform::PixelFormat::R5G6B5);
}

// Copies 640 x 480 x 4 = 1,228,800 bytes per iteration. It serves the 8-bit and the 16-bit goal
// alike, as both are judged against the size of the 32-bit result and not of their source.
void PresentYardstick(benchmark::State& state)
{
    std::vector<std::uint32_t> from(640 * 480, 0xFF102030u), to(640 * 480);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), from.size() * 4);
        // Together these two lines make the compiler assume the copy is read, so the memcpy can't
        // be removed as a dead store.
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// --- database -------------------------------------------------------------------------------

const char* const kDatabaseFiles[] = {"data/database/System.dat", "data/database/Land.dat", "data/database/Skill.dat",
                                      "data/database/Item.dat", "data/database/Class.dat"};

// Numbers the records by their position, 0 to size - 1, and returns the bytes the catalogue would
// have on disk. The ids are written into the caller's table, which is why it isn't const.
template <typename Record>
std::string ListFile(Vector<Record>& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        table[static_cast<int>(i)].id = static_cast<int>(i);
    DataStream file = CreateDataBytes();
    SaveCatalogue(*file, table);
    return file->Bytes();
}

// A large game (2000 items, 500 skills, 200 classes, 300 lands) in a temporary folder, which is
// the current folder while it lives.
class LargeGame {
public:
    // Builds the whole folder before any timing starts. The ready flag is set as the last step, so
    // a failed mkdtemp leaves an object that has changed neither the current folder nor the
    // database.
    LargeGame()
    {
        folder_ = (std::filesystem::temp_directory_path() / "player-goals-XXXXXX").string();
        // mkdtemp replaces the six X in place, so from here on the string holds the real folder
        // name that the destructor removes.
        if (mkdtemp(folder_.data()) == nullptr)
            return;
        // The old folder has to be noted before the change, as the destructor returns to it.
        previous_ = std::filesystem::current_path();
        // The paths in kDatabaseFiles are relative, so both the writing below and the benchmarks
        // that read depend on this being the current folder.
        std::filesystem::current_path(folder_);
        std::filesystem::create_directories("data/database");
        GameSystem.SetDefaults();
        GameSystem.gameTitle = platform::Sjis("大きな試験用のゲーム");
        DataStream system = CreateDataBytes();
        GameSystem.Save(*system);
        const std::string name = platform::Sjis("とても長い名前の項目");
        const std::string description = platform::Sjis("説明文：この項目は性能試験のために作られました。");
        Vector<LandRecord> lands(300);
        Vector<SkillRecord> skills(500);
        Vector<ItemRecord> items(2000);
        Vector<ClassRecord> classes(200);
        for (LandRecord& land : lands)
            land.name = name, land.description = description;
        for (SkillRecord& skill : skills)
            skill.name = name, skill.description = description;
        for (ItemRecord& item : items)
            item.name = name, item.description = description;
        for (ClassRecord& job : classes)
            job.name = name;
        // The order must match kDatabaseFiles (system, land, skill, item, class), since the loop
        // below pairs the two arrays by index. A new file has to be added at the same place in
        // both, and the count of 5 raised.
        const std::string bytes[] = {system->Bytes(), ListFile(lands), ListFile(skills), ListFile(items), ListFile(classes)};
        for (int i = 0; i < 5; ++i) {
            std::FILE* file = std::fopen(kDatabaseFiles[i], "wb");
            std::fwrite(bytes[i].data(), 1, bytes[i].size(), file);
            std::fclose(file);
        }
        // The current folder and its contents have just changed, so the game folder is told to
        // forget what it knew; the destructor does the same once the files are gone again.
        platform::GameFolder().Invalidate();
        ready_ = true;
    }
    // Goes back to the previous folder first, so that the process isn't standing in the folder it
    // removes. Nothing is undone when the constructor gave up early.
    ~LargeGame()
    {
        if (!ready_)
            return;
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
        platform::GameFolder().Invalidate();
    }
    [[nodiscard]] bool Ready() const { return ready_; }

private:
    std::string folder_;
    std::filesystem::path previous_;
    bool ready_ = false;
};

void DatabaseOurs(benchmark::State& state)
{
    LargeGame game;
    if (!game.Ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    for (auto _ : state) {
        // LoadDatabase reports success with 1. The files were written by the constructor, so their
        // making isn't in the measured time.
        if (LoadDatabase() != 1)
            state.SkipWithError("the database did not load");
    }
}

void DatabaseYardstick(benchmark::State& state)
{
    LargeGame game;
    if (!game.Ready()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // Kept outside the loop so that its memory is reused: after the first pass it has the capacity
    // of the largest file, and later passes measure reading rather than allocation.
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const char* path : kDatabaseFiles) {
            std::FILE* file = std::fopen(path, "rb");
            // The size is found by seeking to the end and asking for the position; the second seek
            // goes back so that the read covers the file from its first byte.
            std::fseek(file, 0, SEEK_END);
            buffer.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fseek(file, 0, SEEK_SET);
            benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), file));
            std::fclose(file);
        }
    }
}

// --- the drawing layer ----------------------------------------------------------------------

bool StartLayer(int useD3D, int bpp, NullSink& sink)
{
    // The sink belongs to the calling benchmark and must outlive the layer, so a caller that
    // succeeds here has to end with StopLayer before its sink goes out of scope.
    DDSetFrameSink(&sink);
    if (!DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0))
        return false;
    // Gives each number its own colour: entry 40 is (40, 215, 120), and entry 100 is (100, 155,
    // 44) because 300 wraps to 44. No entry of this ramp equals the key (248, 0, 248), so boxes
    // filled with numbers 1 to 255 stay visible.
    for (int i = 0; i < 256; ++i)
        BasePalette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                    static_cast<std::uint8_t>(i * 3), 0};
    BasePalette[0] = {248, 0, 248, 0}; // palette number 0 is the transparent colour
    WorkPalette = BasePalette;
    DDSetTransmit(248, 0, 248);
    return true;
}

// The layer is shut down while its sink is still attached, then the sink is dropped and the
// configuration put back to its defaults, so the next benchmark doesn't inherit settings from this
// one.
void StopLayer()
{
    DDUnInit();
    DDSetFrameSink(nullptr);
    DDConfig = {};
}

void D3DCopyOurs(benchmark::State& state)
{
    NullSink sink;
    if (!StartLayer(1, 32, sink)) {
        state.SkipWithError("display set-up failed");
        return;
    }
    SD picture;
    DDCreateSurface({&picture, 640, 480, 0, 0, 0, nullptr, 0});
    DDBoxFillAll(&picture, 40);
    for (auto _ : state) {
        DDBlt(&BackBuffer, 0, 0, 640, 480, &picture, 0, 0, 0);
        benchmark::ClobberMemory();
    }
    // The scene is ended before the picture that its blits drew from is released, and the layer
    // goes last.
    DDEndScene();
    picture.Release();
    StopLayer();
}

void D3DCopyYardstick(benchmark::State& state)
{
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    // SDL gives a surface with an alpha channel the blending mode by default. Switching it off
    // makes this a plain copy, comparable with the unkeyed blit it is measured against.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_FillRect(from, nullptr, 0xFF405060u);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
}

// Times the fade alone. It has no yardstick benchmark, so main sets it against the frame budget;
// the goal of 0.3 ms becomes a ratio of 0.018.
void D3DFadeOurs(benchmark::State& state)
{
    NullSink sink;
    if (!StartLayer(1, 32, sink)) {
        state.SkipWithError("display set-up failed");
        return;
    }
    SD picture;
    DDCreateSurface({&picture, 640, 480, 0, 0, 0, nullptr, 0});
    DDBoxFillAll(&picture, 40);
    // Fade state outlives a call, so it is reset here for a known start and again after the loop
    // for the benchmarks that follow.
    DDResetFadesForTesting();
    for (auto _ : state) {
        // The redraw gives every fade step a fresh picture to work on, but its cost must not
        // count, so the clock is stopped around it.
        state.PauseTiming();
        DDBlt(&BackBuffer, 0, 0, 640, 480, &picture, 0, 0, 0); // the scene redrawn, as each frame does
        state.ResumeTiming();
        benchmark::DoNotOptimize(DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette));
        benchmark::ClobberMemory();
    }
    DDEndScene();
    DDResetFadesForTesting();
    picture.Release();
    StopLayer();
}

void StageFrameOurs(benchmark::State& state)
{
    NullSink sink;
    if (!StartLayer(0, 32, sink)) {
        state.SkipWithError("display set-up failed");
        return;
    }
    SD chips, sprites, window;
    DDCreateSurface({&chips, 640, 320, 0, 0, 0, nullptr, 0});
    DDCreateSurface({&sprites, 512, 256, 1, 0, 0, nullptr, 0});
    DDCreateSurface({&window, 256, 128, 0, 0, 0, nullptr, 0});
    // The chips fill the sheet as 20 x 10 cells. The sprites have only 10 x 5 cells of 48 x 48, so
    // each is painted four times and the last colour stays: cell 0 gets 1, 51, 101 and then 151.
    // Each box leaves 8 columns at either side and 4 rows above and below.
    for (int i = 0; i < 200; ++i) {
        DDBoxFill(&chips, (i % 20) * 32, (i / 20) * 32, 32, 32, static_cast<std::uint32_t>(1 + i));
        DDBoxFill(&sprites, (i % 10) * 48 + 8, (i / 10 % 5) * 48 + 4, 32, 40, static_cast<std::uint32_t>(1 + i));
    }
    DDBoxFillAll(&window, 40);
    int frame = 0;
    for (auto _ : state) {
        DDBoxFillAll(&BackBuffer, 16);
        // The 300 chips cover the 640 x 480 view once. Chip 47 goes to column 7, row 2, that is
        // (224, 64), and is taken from (224, 224) in the sheet.
        for (int i = 0; i < 300; ++i)
            DDBlt(&BackBuffer, (i % 20) * 32, (i / 20) * 32, 32, 32, &chips, (i % 20) * 32, (i % 10) * 32, 0);
        // 592 is 640 - 48 and 432 is 480 - 48, so a sprite stays wholly inside the buffer and
        // clipping plays no part. Sprite 10 starts at 970 % 592 = 378, 530 % 432 = 98 and moves
        // one pixel to the right per frame.
        for (int i = 0; i < 50; ++i) // 48 x 48 keyed sprites that move each frame
            DDBlt(&BackBuffer, (i * 97 + frame) % 592, (i * 53) % 432, 48, 48, &sprites, (i % 10) * 48, (i % 5) * 48, 1);
        for (int w = 0; w < 3; ++w)
            DDBlt(&BackBuffer, 40 + w * 200, 320, 180, 120, &window, 0, 0, 0);
        // Presenting is part of the measured frame, so the conversion for the sink counts as well
        // as the drawing.
        DDPresent(false);
        ++frame;
    }
    for (SD* sd : {&chips, &sprites, &window})
        sd->Release();
    StopLayer();
}

// 32 x 32 keyed sprite blits through the DirectDraw layer (32-bit), 300 per iteration, about a
// third of each cell the key, as bench/PixelCore's sheet has it.
void KeyedBlitOurs(benchmark::State& state)
{
    NullSink sink;
    if (!StartLayer(0, 32, sink)) {
        state.SkipWithError("display set-up failed");
        return;
    }
    SD sheet;
    DDCreateSurface({&sheet, 512, 256, 1, 0, 0, nullptr, 0});
    DDBoxFillAll(&sheet, 0); // palette 0: the transparent colour
    // A 24 x 24 box in a 32 x 32 cell makes 576 of 1024 pixels opaque and leaves 448 to the key: 6
    // pixels at the left and top, 2 at the right and bottom.
    for (int i = 0; i < 128; ++i)
        DDBoxFill(&sheet, (i % 16) * 32 + 6, (i / 16) * 32 + 6, 24, 24, static_cast<std::uint32_t>(1 + i));
    // The key must really leave the cells' borders out, or this would time a plain copy.
    DDBoxFillAll(&BackBuffer, 40);
    DDBlt(&BackBuffer, 0, 0, 32, 32, &sheet, 0, 0, 1);
    const platform::PixelSurface& back = BackBuffer.lpDDData->Get()->Pixels();
    // Pixel (0, 0) lies in the cell's border and must still match the untouched fill at (100,
    // 100). Pixel (10, 10) lies in the box, which begins at 6, and must have changed; this catches
    // a blit that drew nothing.
    if (back.At(0, 0) != back.At(100, 100) || back.At(10, 10) == back.At(0, 0)) {
        state.SkipWithError("the colour key left nothing out");
        sheet.Release();
        StopLayer();
        return;
    }
    for (auto _ : state) {
        // The source runs through all 128 cells of the sheet and starts again. Blit 130 takes cell
        // (2, 0) and puts it at (320, 192).
        for (int i = 0; i < 300; ++i)
            DDBlt(&BackBuffer, (i % 20) * 32, (i / 20) * 32, 32, 32, &sheet, (i % 16) * 32, (i / 16 % 8) * 32, 1);
        benchmark::ClobberMemory();
    }
    sheet.Release();
    StopLayer();
}

// Repeats the sheet and the positions of KeyedBlitOurs with SDL alone. The two must be changed
// together, or the ratio compares different work.
void KeyedBlitYardstick(benchmark::State& state)
{
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, 512, 256, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_XRGB8888);
    // The same key colour as the layer's, 248 being F8 in hexadecimal. The cell colours below run
    // from 102030 to 1020AF and can't collide with it.
    SDL_FillRect(sheet, nullptr, 0x00F800F8u);
    for (int i = 0; i < 128; ++i) {
        const SDL_Rect cell{(i % 16) * 32 + 6, (i / 16) * 32 + 6, 24, 24};
        SDL_FillRect(sheet, &cell, 0x00102030u + static_cast<Uint32>(i));
    }
    SDL_SetColorKey(sheet, SDL_TRUE, 0x00F800F8u); // without RLE, as the layer's key is compared per blit
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            SDL_Rect from{(i % 16) * 32, (i / 16 % 8) * 32, 32, 32};
            // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so
            // it is built anew for each blit.
            SDL_Rect at{(i % 20) * 32, (i / 20) * 32, 32, 32};
            SDL_BlitSurface(sheet, &from, to, &at);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(sheet);
    SDL_FreeSurface(to);
}

// --- the table ------------------------------------------------------------------------------

struct Goal {
    // One line of the final table. The name must equal the part before the slash in the registered
    // benchmarks, while the yardstick is only a label for printing and plays no part in the
    // lookup.
    const char* name;
    const char* yardstick;
    double goal; // the largest ratio that meets it
};

// Ratios, so smaller is better. For the two rows measured against the frame budget, 0.06 stands
// for 1 ms and the quotient for 0.3 ms.
const Goal kGoals[] = {
    {"present", "memcpy", 1.5},
    {"present-16", "memcpy", 1.5},
    {"database", "read", 3.0},
    {"d3d-copy", "SDL_BlitSurface", 1.0},
    {"d3d-fade", "frame budget", 0.3e6 / kFrameBudgetNs},
    {"dd-frame", "frame budget", 0.06},
    {"keyed-blit", "SDL_BlitSurface", 1.0},
};

// Keeps each benchmark's time per iteration (the median when repeated).
class Collector final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            // Repeated runs also deliver aggregates such as mean and standard deviation; of these
            // only the median is taken.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                if (!seenMedian_[run.run_name.function_name] || median) {
                    // The key is the registered name without any suffix for repetitions, which is
                    // what main looks up. The time comes in the benchmark's own unit, so 250 with
                    // microseconds is stored as 250,000 ns.
                    times[run.run_name.function_name] = run.GetAdjustedRealTime() * Scale(run.time_unit);
                    seenMedian_[run.run_name.function_name] = median;
                }
        }
        // The usual console table is still printed; the collector only listens in.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // ns

private:
    static double Scale(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1;
        }
    }
    std::map<std::string, bool> seenMedian_;
};

} // namespace

int main(int argc, char** argv)
{
    // The last argument 0 keeps a value already set in the environment, so the dummy drivers are
    // only a default and a real one can be chosen from outside. This has to happen before the
    // first benchmark makes SDL open its video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::RegisterBenchmark("present/ours", PresentOurs);
    benchmark::RegisterBenchmark("present/yardstick", PresentYardstick);
    benchmark::RegisterBenchmark("present-16/ours", Present16Ours);
    // The same function under a second name, so that each goal finds a yardstick time under its
    // own prefix.
    benchmark::RegisterBenchmark("present-16/yardstick", PresentYardstick);
    benchmark::RegisterBenchmark("database/ours", DatabaseOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("database/yardstick", DatabaseYardstick)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("d3d-copy/ours", D3DCopyOurs);
    benchmark::RegisterBenchmark("d3d-copy/yardstick", D3DCopyYardstick);
    benchmark::RegisterBenchmark("d3d-fade/ours", D3DFadeOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("dd-frame/ours", StageFrameOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("keyed-blit/ours", KeyedBlitOurs)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("keyed-blit/yardstick", KeyedBlitYardstick)->Unit(benchmark::kMicrosecond);
    // Takes the benchmark library's own options, such as a filter or repetitions, out of the
    // command line before anything runs.
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    std::printf("\n%-10s %14s %14s %-16s %8s %8s\n", "goal", "ours (ns)", "yardstick (ns)", "yardstick", "ratio", "goal");
    for (const Goal& goal : kGoals) {
        const auto ours = collector.times.find(std::string(goal.name) + "/ours");
        // A goal whose benchmark was filtered out has no time and gets no line.
        if (ours == collector.times.end())
            continue;
        const auto measured = collector.times.find(std::string(goal.name) + "/yardstick");
        const double yardstick = measured != collector.times.end() ? measured->second : kFrameBudgetNs;
        const double ratio = ours->second / yardstick;
        // A ratio exactly at the goal still meets it. The verdict is given only in this text, as
        // the exit status is 0 in either case.
        std::printf("%-10s %14.0f %14.0f %-16s %8.3f %8.3f  %s\n", goal.name, ours->second, yardstick, goal.yardstick,
                    ratio, goal.goal, ratio <= goal.goal ? "meets" : "MISSES");
    }
    benchmark::Shutdown();
    return 0;
}
