// A 640 x 480 screen of 16-pixel text (40 x 30 cells) drawn from the glyph cache: the per-frame
// cost of text once every glyph has been rendered, in both renderings.
#include "platform/Cp932.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/fonts/TextMeasure.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Screen and cell size give 640 / 16 = 40 columns and 480 / 16 = 30 rows.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kCell = 16;

std::string ScreenText()
{
    // Converted to CP932 because DrawText steps through the text in that encoding. The line has 45
    // characters for 40 columns, so the last five are walked over but not drawn.
    const std::string line = platform::cp932::FromUtf8(
        "ＨＰ１２３あいうえおかきくけこアイウエオ漢字変換ABCdef012345ｱｲｳ「」、。！？");
    std::string text;
    for (int row = 0; row < kHeight / kCell; ++row) {
        text += line;
        text += '\n';
    }
    return text;
}

// Opens the font on the first call and keeps the result for the whole run, including null when no
// font is found. Both screen benchmarks share the cache, and callers must test the pointer.
platform::GlyphCache* Cache()
{
    static std::unique_ptr<platform::GlyphCache> cache = [] {
        std::string error;
        const auto file = platform::FindJapaneseFontFile();
        return file ? platform::GlyphCache::Open(*file, error) : nullptr;
    }();
    return cache.get();
}

// Walks the text cell by cell and hands each glyph with its cell corner to draw.
template <typename Draw>
void DrawText(platform::GlyphCache& cache, const std::string& text, platform::GlyphMode mode, Draw draw)
{
    int x = 0;
    int y = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const platform::Cp932Char c = platform::CharacterAt(text, pos);
        // A character takes one or two bytes, so the position advances by its own length. The
        // column still moves a full cell for half-width characters.
        pos += c.length;
        if (c.code == '\n') {
            x = 0;
            y += kCell;
            continue;
        }
        // Only cells that fit whole are drawn. Column 39 ends at 624 + 16 = 640 and passes; column
        // 40 would end at 656 and is skipped, without asking the cache for its glyph.
        if (x + kCell <= kWidth && y + kCell <= kHeight) {
            draw(cache.Glyph(kCell, c.code, mode), x, y);
        }
        x += kCell;
    }
}

// Calls plot(screen index, coverage) for each pixel of a glyph drawn at (x, y) that has ink and
// lies on the screen.
template <typename Plot>
void ForEachInkedPixel(const platform::GlyphBitmap& g, int x, int y, Plot plot)
{
    for (int gy = 0; gy < g.height; ++gy) {
        // The bitmap is placed by its own offsets from the cell corner, so it may reach beyond the
        // cell and even the screen. Rows are clipped here, columns below.
        const int sy = y + g.top + gy;
        if (sy < 0 || sy >= kHeight)
            continue;
        for (int gx = 0; gx < g.width; ++gx) {
            const int sx = x + g.left + gx;
            const unsigned a = g.At(gx, gy);
            if (sx >= 0 && sx < kWidth && a != 0)
                plot(sy * kWidth + sx, a);
        }
    }
}

void BM_MonochromeScreen(benchmark::State& state)
{
    platform::GlyphCache* cache = Cache();
    if (cache == nullptr) {
        state.SkipWithError("no Japanese font");
        return;
    }
    const std::string text = ScreenText();
    std::vector<std::uint8_t> screen(kWidth * kHeight, 0);
    for (auto _ : state) {
        DrawText(*cache, text, platform::GlyphMode::Monochrome, [&](const platform::GlyphBitmap& g, int x, int y) {
            // Any coverage other than zero counts as ink, so the value is ignored and palette
            // index 190 is stored directly.
            ForEachInkedPixel(g, x, y, [&](int at, unsigned) { screen[static_cast<std::size_t>(at)] = 190; });
        });
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_MonochromeScreen);

void BM_AntiAliasedScreen(benchmark::State& state)
{
    platform::GlyphCache* cache = Cache();
    if (cache == nullptr) {
        state.SkipWithError("no Japanese font");
        return;
    }
    const std::string text = ScreenText();
    // The background is set once and not restored between passes. Later passes blend over earlier
    // text, which changes the colours but not the work per pixel.
    std::vector<std::uint32_t> screen(kWidth * kHeight, 0xFF204060);
    const std::uint32_t colour = 0xFFF0E0D0;
    for (auto _ : state) {
        DrawText(*cache, text, platform::GlyphMode::AntiAliased, [&](const platform::GlyphBitmap& g, int x, int y) {
            ForEachInkedPixel(g, x, y, [&](int at, unsigned a) {
                std::uint32_t& d = screen[static_cast<std::size_t>(at)];
                // Alpha is fixed at opaque; the loop below blends just the three colour bytes.
                std::uint32_t out = 0xFF000000;
                for (int shift = 0; shift < 24; shift += 8) {
                    const unsigned s = (colour >> shift) & 0xFF;
                    const unsigned t = (d >> shift) & 0xFF;
                    // Adding 127 rounds to the nearest value. With s = 208, t = 96 and a = 200 the
                    // sum is 46880, which gives 184 where plain division would give 183.
                    out |= ((s * a + t * (255 - a) + 127) / 255) << shift;
                }
                d = out;
            });
        });
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_AntiAliasedScreen);

// The first use of each character: FreeType rendering, once per (size, character, mode).
void BM_RenderNewGlyphs(benchmark::State& state)
{
    const auto file = platform::FindJapaneseFontFile();
    if (!file) {
        state.SkipWithError("no Japanese font");
        return;
    }
    // A new cache per pass makes every glyph a first use. Opening the font is therefore part of
    // the measured time.
    for (auto _ : state) {
        std::string error;
        auto cache = platform::GlyphCache::Open(*file, error);
        // The 64 codes run from 0x889F to 0x88DE, consecutive kanji under one lead byte, so no
        // invalid trail byte is met.
        for (std::uint16_t code = 0x889F; code < 0x889F + 64; ++code) {
            benchmark::DoNotOptimize(&cache->Glyph(kCell, code, platform::GlyphMode::Monochrome));
        }
    }
    // Counts glyphs, so the result reads as glyphs rendered per second.
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_RenderNewGlyphs);

} // namespace
