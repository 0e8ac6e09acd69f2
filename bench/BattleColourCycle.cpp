// One step of the battle's colour cycling in the 16- and 32-bit modes: the six palette ranges
// turned and one 64 x 48 effect frame of the work surface recoloured (48 colours), beside the
// yardstick of one whole-screen copy into the back buffer in the same mode. The step runs at most
// every third frame; its time over the yardstick's shows what share of a frame it takes.
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/display/FrameSink.h"

#include <benchmark/benchmark.h>

namespace {

using namespace gfx;

constexpr int kFirst = 192;
constexpr int kRanges = 6;
constexpr int kRangeSize = 8;

struct Display {
    explicit Display(benchmark::State& state)
    {
        const int useD3D = static_cast<int>(state.range(0));
        const int bpp = static_cast<int>(state.range(1));
        ok = DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0);
        if (!ok) {
            state.SkipWithError("display set-up failed");
            return;
        }
        for (int i = 0; i < 256; ++i)
            BasePalette[static_cast<std::size_t>(i)] = {
                static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i * 3), 0};
        WorkPalette = BasePalette;
        DDSetTransmit(248, 0, 248);
        DDCreateSurface({&work, 128, 96, 1, 1, 1, nullptr, 0});
        DDCreateSurface({&picture, 640, 480, 0, 0, 0, nullptr, 0});
        // An effect cell in the cycling ranges, with a transparent border.
        for (int y = 4; y < 44; ++y)
            for (int x = 4; x < 124; x += 4)
                DDBoxFill(&work, x, y, 4, 1, static_cast<std::uint32_t>(kFirst + (x / 4 + y) % (kRanges * kRangeSize)));
        DDBoxFillAll(&picture, 40);
    }
    ~Display()
    {
        work.Release();
        picture.Release();
        if (ok)
            DDUnInit();
        DDConfig = {};
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok = false;
    SD work;
    SD picture;
};

void CycleStep(benchmark::State& state)
{
    Display display(state);
    if (!display.ok)
        return;
    int step = 0;
    for (auto _ : state) {
        step = (step + 1) % kRangeSize;
        const PaletteTable before = WorkPalette;
        for (int r = 0; r < kRanges; ++r) {
            const int first = kFirst + r * kRangeSize;
            DDRotatePalette(WorkPalette, first, first + kRangeSize - 1, step, 0, WorkPalette);
        }
        DDChangeColor(&display.work, 0, 0, 64, 48, WorkPalette.data() + kFirst, before.data() + kFirst,
                      kRanges * kRangeSize);
        benchmark::ClobberMemory();
    }
}

void ScreenCopyYardstick(benchmark::State& state)
{
    Display display(state);
    if (!display.ok)
        return;
    for (auto _ : state) {
        DDBlt(&BackBuffer, 0, 0, 640, 480, &display.picture, 0, 0, 0);
        benchmark::ClobberMemory();
    }
}

BENCHMARK(CycleStep)->Args({0, 16})->Args({0, 32})->Args({1, 32})->Unit(benchmark::kMicrosecond);
BENCHMARK(ScreenCopyYardstick)->Args({0, 16})->Args({0, 32})->Args({1, 32})->Unit(benchmark::kMicrosecond);

} // namespace
