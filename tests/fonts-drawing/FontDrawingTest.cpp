// Texts of the three fonts on both back ends: measures, and frames compared with pixels computed
// here from the face's glyphs (monochrome under DirectDraw, blended coverage under Direct3D), the
// icons, the glyph caches, framed texts and bounded formatting.
#include "tests/support/EffectsGame.h"

#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Cp932.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/fonts/TextMeasure.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace effects_test {
namespace {

using namespace gfx;
using platform::Sjis;

// The face is opened on the first call and kept for the rest of the run, so the glyphs rendered
// for one expected frame are reused by the later ones.
platform::GlyphCache& Face()
{
    static std::unique_ptr<platform::GlyphCache> cache = [] {
        std::string error;
        return platform::GlyphCache::Open(platform::FindJapaneseFontFile().value_or(""), error);
    }();
    return *cache;
}

// The frame a model of the text predicts: the background frame with each character's glyph put
// at its cell (a single byte 2 px right, as the font places it), covered pixels in the text colour
// (DirectDraw) or blended with the coverage (Direct3D).
platform::XrgbFrame Expected(const platform::XrgbFrame& background, const Font& font, int x, int y, const std::string& text,
                             bool blended, std::uint32_t rgb, bool into565 = false)
{
    // Work on a copy: the tests still compare the untouched background with the seen frame
    // afterwards.
    platform::XrgbFrame f = background;
    int cx = 0, cy = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        // CharacterAt yields one or two bytes, and stepping by its length keeps a trail byte from
        // being read as a character of its own.
        const platform::Cp932Char c = platform::CharacterAt(text, pos);
        pos += c.length;
        if (c.length == 1 && c.code == '\n') {
            cy += font.lineHeight;
            cx = 0;
            continue;
        }
        // Both spaces, ASCII and the full-width 0x8140, have no glyph to fetch but still advance
        // the cell below.
        if (c.code != ' ' && c.code != 0x8140) {
            int px = x + cx, py = y + cy;
            // With a 16 x 16 cell the shifts give 16 >> 3 = 2 px right and (16 >> 4) - 1 = 0 px
            // down; a line height of 32 would give 1 px down.
            if (c.length == 1) {
                px += font.cellWidth >> 3;
                py += (font.lineHeight >> 4) - 1;
            }
            const platform::GlyphBitmap& g =
                Face().Glyph(font.height, c.code, blended ? platform::GlyphMode::AntiAliased : platform::GlyphMode::Monochrome);
            for (int j = 0; j < g.height; ++j)
                for (int i = 0; i < g.width; ++i) {
                    const std::uint32_t a = g.At(i, j);
                    // The glyph's left and top are offsets from the cell's corner and can be
                    // negative, so a pixel may fall outside its cell or the screen.
                    const int X = px + g.left + i, Y = py + g.top + j;
                    // Uncovered pixels keep the background, and the bounds test clips at the 640 x
                    // 480 frame before the index is computed.
                    if (a == 0 || X < 0 || Y < 0 || X >= 640 || Y >= 480)
                        continue;
                    std::uint32_t& d = f.pixels[static_cast<std::size_t>(Y * 640 + X)];
                    std::uint32_t out = 0xFF000000u;
                    // Each 8-bit channel is blended separately, and the 127 rounds to nearest.
                    // Text 200 over 100 at coverage 127 gives (25400 + 12800 + 127) / 255 = 150,
                    // where plain truncation would give 149.
                    for (int shift = 0; shift < 24; shift += 8)
                        out |= ((((rgb >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
                    // The reduction comes after the blend and is stored in the frame, so an
                    // overlapping glyph would blend over the reduced value. A channel of 150 is
                    // kept as 18 in five bits or 37 in six.
                    if (into565) // a 16-bit back buffer keeps 5, 6 and 5 bits of the blend
                        out = 0xFF000000u | (platform::Expand5(((out >> 16) & 255) >> 3) << 16) |
                              (platform::Expand6(((out >> 8) & 255) >> 2) << 8) | platform::Expand5((out & 255) >> 3);
                    // Without blending a covered pixel takes the flat text colour, and the blend
                    // computed above is ignored.
                    d = blended ? out : (0xFF000000u | rgb);
                }
        }
        // Half-width and full-width characters advance by the same whole cell.
        cx += font.cellWidth;
    }
    return f;
}

// Counts the pixels that differ. The loop runs over the first frame and indexes the second with
// it, so both must have the same size.
int Differences(const platform::XrgbFrame& a, const platform::XrgbFrame& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        n += a.pixels[i] != b.pixels[i];
    return n;
}

// Measure needs only the cell width and line height here, so a bare Font without a running game is
// enough.
TEST(FontMeasureTest, CellsOfTheWidestLineByLines)
{
    Font font;
    font.cellWidth = 16;
    font.lineHeight = 16;
    struct Case {
        const char* utf8;
        int w, h;
    };
    // The width is the longest line's character count times 16, the height the line count times
    // 16. "攻撃 10" has five characters, so 80 wide; an empty text still has one line, and a
    // trailing newline opens another, so "AB\n" is 32 high.
    const Case cases[] = {{"ＨＰ\nC", 32, 32}, {"", 0, 16}, {"AB\n", 32, 32}, {"あいうえお\nかきく", 80, 32}, {"攻撃 10", 80, 16}};
    for (const Case& c : cases) {
        int w = 0, h = 0;
        font.Measure(Sjis(c.utf8), &w, &h);
        EXPECT_EQ(w, c.w) << c.utf8;
        EXPECT_EQ(h, c.h) << c.utf8;
    }
}

// Starts a fresh game with its fonts in the tested mode for every test; the tests then draw
// through the global Fonts and BackBuffer.
class FontDrawingTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        game = std::make_unique<EffectsGame>(GetParam());
        // A failed start ends SetUp here and skips the test body, so no font is created or drawn
        // without a running game.
        ASSERT_TRUE(game->Start());
        game->CreateFonts();
    }
    void TearDown() override { game.reset(); }
    [[nodiscard]] platform::XrgbFrame Background()
    {
        // Callers go on drawing over this fill after Present has returned the frame, so they
        // depend on the back buffer keeping its contents.
        DDBoxFillAll(&BackBuffer, 16);
        return game->Present();
    }
    // The back end decides, not the colour depth: 16-bit Direct3D blends as well.
    [[nodiscard]] bool Blended() const { return GetParam().useD3D != 0; }
    [[nodiscard]] std::uint32_t TextColour(int palNum) const { return FilledColour(GetParam(), palNum); }

    std::unique_ptr<EffectsGame> game;
};

TEST_P(FontDrawingTest, JapaneseAndAsciiTextMatchesTheGlyphModel)
{
    // None of these texts has a lowercase letter, because the model draws glyphs only and knows
    // nothing of the icons. The backslash is included since code 0x5C has a glyph of its own.
    const char* texts[] = {"ＨＰ\nC", "ステータス　攻撃力 123\n勝利！ LV.5", "\\100"};
    for (const char* utf8 : texts) {
        const std::string text = Sjis(utf8);
        for (int n = 0; n < 3; ++n) {
            // A new background for each font wipes the text of the previous one.
            const platform::XrgbFrame background = Background();
            Fonts[n].TextOut(&BackBuffer, 37, 50, text.c_str());
            const platform::XrgbFrame seen = game->Present();
            // Direct3D blends the font's own colour; GDI's colour is the palette entry's fill colour.
            const std::uint32_t colour = Blended() ? Fonts[n].colour & 0x00FFFFFFu : TextColour(Fonts[n].colourPalNum);
            // Only blended output needs the reduction; under 16-bit DirectDraw the flat colour
            // already comes from a fill in that mode.
            const bool into565 = GetParam().useD3D && GetParam().bpp == 16;
            const platform::XrgbFrame expected = Expected(background, Fonts[n], 37, 50, text, Blended(), colour, into565);
            EXPECT_EQ(Differences(seen, expected), 0) << utf8 << " font " << n;
            // Guards against a pass by two blank frames: if neither the font nor the model drew
            // anything, the comparison above would still find no difference.
            EXPECT_GT(Differences(seen, background), 20) << utf8 << " font " << n;
        }
    }
}

TEST_P(FontDrawingTest, LowercaseLettersAreIconsOfTheSymbolSheet)
{
    const platform::XrgbFrame background = Background();
    Fonts[0].TextOut(&BackBuffer, 100, 100, "HPa");
    const platform::XrgbFrame seen = game->Present();
    // The third cell is the sheet's first 16 x 16 cell, keyed: its border stays the background.
    DDBoxFillAll(&BackBuffer, 16);
    // Rebuilds the same picture by hand: the icon stands in the third cell, at 100 + 2 * 16 = 132.
    DDBlt(&BackBuffer, 132, 100, 16, 16, &SurfaceTable[5], 0, 0, 1);
    Fonts[0].TextOut(&BackBuffer, 100, 100, "HP");
    EXPECT_EQ(game->Present().pixels, seen.pixels);
    EXPECT_EQ(Rgb(seen, 132, 100), Rgb(background, 132, 100));
    // Eight pixels into the cell both ways, where the icon must have left a mark. Without this
    // check, an icon that drew nothing in either picture would pass.
    EXPECT_NE(Rgb(seen, 140, 108), Rgb(background, 140, 108));
}

TEST_P(FontDrawingTest, SpacesAndAnEmptyTextDrawNothing)
{
    const platform::XrgbFrame background = Background();
    // The texts are drawn one over the other and compared once at the end, so a pixel left by any
    // of them fails the test.
    for (const char* utf8 : {"　", " ", "", "\n\n", "　 　"})
        Fonts[0].TextOut(&BackBuffer, 200, 200, Sjis(utf8));
    EXPECT_EQ(game->Present().pixels, background.pixels);
}

TEST_P(FontDrawingTest, FramedTextWithAMarginSizesItsWindowToTheText)
{
    const platform::XrgbFrame background = Background();
    // Width and height are passed as 0 and have to come from the text: five cells of 16 plus the
    // margin of 8 make 88, two lines make 32.
    Fonts[0].TextOutFrame(&BackBuffer, 100, 100, 0, 0, Sjis("あいうえお\nかきく"), 8);
    const platform::XrgbFrame f = game->Present();
    const std::uint32_t line = FilledColour(GetParam(), 189);
    // Runs from 99 to 188, that is the 88 px of the window and one line pixel on each side.
    for (int x = 99; x < 189; ++x) {
        EXPECT_EQ(Rgb(f, x, 99), line) << x; // window 88 x 32 with its line outside
        EXPECT_EQ(Rgb(f, x, 132), line) << x;
    }
    // The first pixel right of the frame; with the next check it pins the right edge to x = 188.
    EXPECT_EQ(Rgb(f, 189, 110), Rgb(background, 189, 110));
    EXPECT_EQ(Rgb(f, 188, 110), line);
    // The text starts at x + 8: nothing of it left of that.
    DDBoxFillAll(&BackBuffer, 16);
    // The same window with its size spelled out. Equality of the whole frame shows that the margin
    // is added once, on the left, and not to the height.
    Fonts[0].DrawFrame(&BackBuffer, 100, 100, 88, 32);
    Fonts[0].TextOut(&BackBuffer, 108, 100, Sjis("あいうえお\nかきく"));
    EXPECT_EQ(game->Present().pixels, f.pixels);
}

TEST_P(FontDrawingTest, PrintfCutsALongDataTextAtACharacterBoundary)
{
    // "AB", six lines of 20 full-width characters, then more: byte 254 is a lead byte, so the
    // 255-byte buffer ends after the third character of the seventh line.
    std::string line;
    for (int i = 0; i < 20; ++i)
        line += Sjis("漢");
    std::string data = "AB";
    for (int i = 0; i < 6; ++i)
        data += line + "\n";
    // Two bytes, six lines of 20 * 2 + 1 = 41 bytes and three characters make 2 + 246 + 6 = 254
    // bytes; a fourth character would need bytes 254 and 255.
    const std::string kept = data + Sjis("字字字");
    data += Sjis("字字字字字字字字字字");
    DDBoxFillAll(&BackBuffer, 16);
    Font::Printf(&Fonts[0], &BackBuffer, 0, 0, "%s", data.c_str());
    const platform::XrgbFrame printed = game->Present();
    DDBoxFillAll(&BackBuffer, 16);
    Fonts[0].TextOut(&BackBuffer, 0, 0, kept.c_str());
    EXPECT_EQ(game->Present().pixels, printed.pixels);
    DDBoxFillAll(&BackBuffer, 16);
    // One character more must change the picture, which proves that the cut position is visible on
    // screen and the equality above means something.
    Fonts[0].TextOut(&BackBuffer, 0, 0, (kept + Sjis("字")).c_str());
    EXPECT_NE(game->Present().pixels, printed.pixels);
}

// The mode's name becomes the test's suffix, so names must be unique and made of characters that
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Modes, FontDrawingTest,
                         ::testing::Values(kDirectDraw8, kDirectDraw16, kDirectDraw32, kDirect3D16, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Here the glyph model also holds for a lowercase letter, as 'a' falls back to its ordinary glyph.
TEST(FontIconTest, WithoutTheSymbolSheetTheLetterIsDrawn)
{
    EffectsGame game(kDirectDraw32);
    ASSERT_TRUE(game.Start(false));
    game.CreateFonts();
    DDBoxFillAll(&BackBuffer, 16);
    const platform::XrgbFrame background = game.Present();
    Fonts[0].TextOut(&BackBuffer, 100, 100, "HPa");
    const platform::XrgbFrame seen = game.Present();
    EXPECT_EQ(Differences(seen, Expected(background, Fonts[0], 100, 100, "HPa", false, FilledColour(kDirectDraw32, 190))), 0);
}

// The fixture holds nothing, so each test starts its own game. It runs in the DirectDraw modes
// only, since Direct3D creates no glyph caches.
class FontCacheTest : public ::testing::TestWithParam<Mode> {};

TEST_P(FontCacheTest, CachedGlyphsEqualGlyphsDrawnWithoutTheCaches)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    // Without the cache both passes would take the same path and the comparison would prove
    // nothing.
    ASSERT_NE(Fonts[0].m_lpFastFont_FullAdd, nullptr);
    const std::string text = Sjis("あいうＡＢ１２\nカタカナ 123 xyz\nｱｲｳ 漢字");
    DDBoxFillAll(&BackBuffer, 16);
    Fonts[0].TextOut(&BackBuffer, 30, 40, text.c_str());
    Fonts[0].TextOut(&BackBuffer, 30, 140, text.c_str()); // the kanji now from the cache
    const platform::XrgbFrame cached = game.Present();
    // Turns the caches off for the second pass, which repeats the same texts at the same places.
    Fonts[0].fastMode = 0;
    DDBoxFillAll(&BackBuffer, 16);
    Fonts[0].TextOut(&BackBuffer, 30, 40, text.c_str());
    Fonts[0].TextOut(&BackBuffer, 30, 140, text.c_str());
    // Switched back on, as Fonts is global and outlives this test's pictures.
    Fonts[0].fastMode = 1;
    EXPECT_EQ(game.Present().pixels, cached.pixels);
}

TEST_P(FontCacheTest, TheCacheHolds960GlyphsAndLaterOnesStillDraw)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    EXPECT_EQ(FontFullWidthGlyphCount(), 256);
    // Distinct level-1 kanji, none of them in the pre-filled table.
    std::vector<std::string> kanji;
    // 705 is one more than the 960 - 256 = 704 free places. Row 0x88 gives 94 characters from
    // trail 0x9F on and the later rows 188 each, so the list ends within row 0x8C.
    for (int lead = 0x88; kanji.size() < 705; ++lead)
        for (int trail = 0x40; trail <= 0xFC && kanji.size() < 705; ++trail) {
            // 0x7F is never a trail byte, and the kanji of row 0x88 begin at 0x9F.
            if (trail == 0x7F || (lead == 0x88 && trail < 0x9F))
                continue;
            kanji.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)});
        }
    // Draws all but the last, exactly filling the table. They may pile up on one spot, since only
    // the caching matters and the buffer is cleared afterwards.
    for (std::size_t i = 0; i + 1 < kanji.size(); ++i)
        Fonts[0].TextOut(&BackBuffer, 0, 0, kanji[i].c_str());
    EXPECT_EQ(FontFullWidthGlyphCount(), 960);
    DDBoxFillAll(&BackBuffer, 16);
    const platform::XrgbFrame background = game.Present();
    Fonts[0].TextOut(&BackBuffer, 64, 64, kanji.back().c_str());
    const platform::XrgbFrame seen = game.Present();
    // The full table takes no further entry, yet the character must still match the model below.
    EXPECT_EQ(FontFullWidthGlyphCount(), 960);
    EXPECT_EQ(Differences(seen, Expected(background, Fonts[0], 64, 64, kanji.back(), false, FilledColour(GetParam(), 190))), 0);
    EXPECT_GT(Differences(seen, background), 10);
}

INSTANTIATE_TEST_SUITE_P(Modes, FontCacheTest, ::testing::Values(kDirectDraw8, kDirectDraw16, kDirectDraw32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(FontCreationTest, CachesOnlyForTheSmallFontsUnderDirectDraw)
{
    {
        // The inner scope ends this game before the DirectDraw one starts, as both use the same
        // global fonts.
        EffectsGame game(kDirect3D32);
        ASSERT_TRUE(game.Start());
        game.CreateFonts();
        // -1 stands for no table at all, unlike a count of 0.
        EXPECT_EQ(FontFullWidthGlyphCount(), -1);
        EXPECT_EQ(Fonts[2].m_lpFastFont_Half, nullptr);
        EXPECT_EQ(Fonts[2].fontId, 2);
    }
    EffectsGame game(kDirectDraw32);
    ASSERT_TRUE(game.Start());
    game.CreateFonts();
    EXPECT_NE(Fonts[1].m_lpFastFont_Half, nullptr);
    EXPECT_EQ(Fonts[2].m_lpFastFont_FullAdd, nullptr);
    // 32 columns by 30 rows give the 960 places of the full-width table.
    EXPECT_EQ(Fonts[0].m_lpFastFont_FullAdd->cols, 32);
    EXPECT_EQ(Fonts[0].m_lpFastFont_FullAdd->rows, 30);
    // The font's colour has red in the lowest byte and blue in the third, the reverse of an XRGB
    // pixel.
    EXPECT_EQ(Fonts[0].colour, std::uint32_t{BasePalette[190].red} | (std::uint32_t{BasePalette[190].green} << 8) | (std::uint32_t{BasePalette[190].blue} << 16));
    Fonts[0].Release();
    Fonts[0].Release(); // a second release does nothing
    // The full-width table goes with the first font, even though the second has not been released.
    EXPECT_EQ(FontFullWidthGlyphCount(), -1);
}

} // namespace
} // namespace effects_test
