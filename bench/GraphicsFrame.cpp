// A stage-like frame composed through the drawing layer from start to end: a fill, 20 x 15 map
// chips, 50 keyed sprites, three windows (a blit and a frame of four fills each) with a line of
// sheet text each, and the conversion of the back buffer into the shown frame.
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "platform/display/FrameSink.h"

#include <benchmark/benchmark.h>

namespace {

using namespace gfx;

class NullSink final : public platform::FrameSink {
public:
    void PresentFrame(const platform::XrgbFrame& frame) override { benchmark::DoNotOptimize(frame.pixels.data()); }
};

// The arguments are the back end (1 for Direct3D) and the bits per pixel. Surfaces are made and
// filled before the loop, so only composing and presenting are timed.
void StageFrame(benchmark::State& state)
{
    const int useD3D = static_cast<int>(state.range(0));
    const int bpp = static_cast<int>(state.range(1));
    NullSink sink;
    DDSetFrameSink(&sink);
    if (!DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0)) {
        state.SkipWithError("display set-up failed");
        return;
    }
    for (int i = 0; i < 256; ++i)
        BasePalette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                    static_cast<std::uint8_t>(i * 3), 0};
    DDSetTransmit(248, 0, 248);
    SD chips, sprites, window, font;
    DDCreateSurface({&chips, 640, 320, 0, 0, 0, nullptr, 0});
    DDCreateSurface({&sprites, 512, 256, 1, 0, 0, nullptr, 0});
    DDCreateSurface({&window, 256, 128, 0, 0, 0, nullptr, 0});
    DDCreateSurface({&font, 128, 160, 1, 0, 0, nullptr, 0});
    for (int i = 0; i < 200; ++i) {
        DDBoxFill(&chips, (i % 20) * 32, (i / 20) * 32, 32, 32, static_cast<std::uint32_t>(1 + i));
        DDBoxFill(&sprites, (i % 16) * 32 + 8, (i / 16) * 32 + 4, 16, 24, static_cast<std::uint32_t>(1 + i));
    }
    DDBoxFillAll(&window, 40);
    // The sheet holds 16 x 10 glyph cells of 8 x 16 pixels. Each gets a 6 x 12 box in place of a
    // real letter, which gives the text call something to draw.
    for (int i = 0; i < 160; ++i)
        DDBoxFill(&font, (i % 16) * 8 + 1, (i / 16) * 16 + 2, 6, 12, 200);
    for (auto _ : state) {
        DDBoxFillAll(&BackBuffer, 16);
        // Chips and sprites share one batch, which must be closed before the windows are drawn
        // over them.
        DDBltBatchBegin(0);
        for (int i = 0; i < 300; ++i)
            DDBlt(&BackBuffer, (i % 20) * 32, (i / 20) * 32, 32, 32, &chips, (i % 20) * 32, (i % 10) * 32, 0);
        // The limits are 640 - 32 and 480 - 32, so no sprite is clipped.
        for (int i = 0; i < 50; ++i)
            DDBlt(&BackBuffer, (i * 97) % 608, (i * 53) % 448, 32, 32, &sprites, (i % 16) * 32, (i % 8) * 32, 1);
        DDBltBatchEnd();
        for (int w = 0; w < 3; ++w) {
            const int x = 40 + w * 200, y = 320;
            DDBlt(&BackBuffer, x, y, 180, 120, &window, 0, 0, 0);
            DDBoxBatchBegin();
            // The four fills lie one pixel outside the 180 x 120 window and overlap at the
            // corners, hence 182 and 122. For the first window, x = 40, the frame runs from column
            // 39 to 220.
            DDBoxFill(&BackBuffer, x - 1, y - 1, 182, 1, 189);
            DDBoxFill(&BackBuffer, x - 1, y + 120, 182, 1, 189);
            DDBoxFill(&BackBuffer, x - 1, y - 1, 1, 122, 189);
            DDBoxFill(&BackBuffer, x + 180, y - 1, 1, 122, 189);
            DDBoxBatchEnd();
            // The text has 17 characters, 136 pixels, and fits the window with its margin of 8.
            DDPrintfBmpFont(&BackBuffer, x + 8, y + 8, 8, 16, &font, "HP %3d/%3d  MP %2d", 120, 200, 35);
        }
        // Each back end has its own way to show the frame.
        if (useD3D)
            D3DPresent(0, 0, nullptr);
        else
            DDPresent(false);
    }
    for (SD* sd : {&chips, &sprites, &window, &font})
        sd->Release();
    DDUnInit();
    DDSetFrameSink(nullptr);
    // Every argument pair starts from the default configuration again.
    DDConfig = {};
}
BENCHMARK(StageFrame)->Args({0, 8})->Args({0, 16})->Args({0, 32})->Args({1, 16})->Args({1, 32})->Unit(benchmark::kMicrosecond);

} // namespace
