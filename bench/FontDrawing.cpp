// One menu line of text (kana, kanji, digits) drawn by a font of the game: under DirectDraw with
// and without the glyph caches, under Direct3D anti-aliased; and one fade step of each back end.
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/Cp932.h"
#include "platform/display/FrameSink.h"

#include <benchmark/benchmark.h>

namespace {

using namespace gfx;

class NullSink final : public platform::FrameSink {
public:
    void PresentFrame(const platform::XrgbFrame& frame) override { benchmark::DoNotOptimize(frame.pixels.data()); }
};

bool StartLayer(int useD3D, int bpp)
{
    if (!DDInit(useD3D, nullptr, 640, 480, bpp, 0, 0, 1, 60, 0, nullptr, nullptr, 0))
        return false;
    for (int i = 0; i < 256; ++i)
        BasePalette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                                    static_cast<std::uint8_t>(i * 3), 0};
    BasePalette[0] = {248, 0, 248, 0};
    WorkPalette = BasePalette;
    DDSetTransmit(248, 0, 248);
    return true;
}

// Arguments: Direct3D, bits per pixel, glyph caches.
void TextLine(benchmark::State& state)
{
    NullSink sink;
    DDSetFrameSink(&sink);
    if (!StartLayer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("display set-up failed");
        return;
    }
    {
        Font font;
        font.Create("", 0, 16, 16, 16, 190, nullptr, 1, 189, nullptr, static_cast<int>(state.range(2)));
        const char* text = platform::Sjis("ステータス　攻撃力 123　防御力 45");
        font.TextOut(&BackBuffer, 0, 0, text); // the glyphs rendered once
        for (auto _ : state) {
            font.TextOut(&BackBuffer, 16, 200, text);
            benchmark::ClobberMemory();
        }
        font.Release();
    }
    FontList.clear();
    DDUnInit();
    DDSetFrameSink(nullptr);
}
BENCHMARK(TextLine)->Args({0, 32, 1})->Args({0, 32, 0})->Args({0, 16, 1})->Args({0, 8, 1})->Args({1, 32, 0});

// One full-screen fade step: the tint of the saved picture (DirectDraw) or the black quad.
void FadeStep(benchmark::State& state)
{
    NullSink sink;
    DDSetFrameSink(&sink);
    if (!StartLayer(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("display set-up failed");
        return;
    }
    DDResetFadesForTesting();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette));
        benchmark::ClobberMemory();
    }
    DDResetFadesForTesting();
    DDUnInit();
    DDSetFrameSink(nullptr);
}
BENCHMARK(FadeStep)->Args({0, 32})->Args({0, 16})->Args({0, 8})->Args({1, 32});

} // namespace
