// Window frames, the strip banners and the palette operations.
#include "tests/support/EffectsGame.h"

#include "media/graphics/Blit.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"

#include <gtest/gtest.h>

namespace effects_test {
namespace {

using namespace gfx;
using platform::PaletteEntry;

// Each entry's red is its own index, so a red value read back from a result names the source entry
// it came from.
PaletteTable Numbered()
{
    PaletteTable p{};
    for (int i = 0; i < 256; ++i)
        p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), 0, 0, 0};
    return p;
}

// Both ends are included: 16 to 19 gives four values.
std::vector<int> Reds(const PaletteTable& p, int first, int last)
{
    std::vector<int> out;
    for (int i = first; i <= last; ++i)
        out.push_back(p[static_cast<std::size_t>(i)].red);
    return out;
}

// Direction 0 moves each colour to the next higher index, 1 to the next lower. The range has four
// entries, so a count of 5 acts as 5 % 4 = 1, and 15 in direction 1 as three steps down, which
// equals one step up.
TEST(PaletteOperationTest, RotationTurnsTheRangeOnlyAndWrapsLargeCounts)
{
    struct Case {
        int count, dir;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {1, 0, {19, 16, 17, 18}}, // A B C D -> D A B C
        {1, 1, {17, 18, 19, 16}}, // -> B C D A
        {2, 0, {18, 19, 16, 17}},
        {5, 0, {19, 16, 17, 18}}, // a count beyond the range: the remainder
        {15, 1, {19, 16, 17, 18}},
        {1, 7, {16, 17, 18, 19}}, // another direction: copy only
    };
    // The depth is global state, so the last line of the test puts the configuration back for the
    // tests that follow.
    DDConfig.bpp = 32;
    for (const Case& c : cases) {
        PaletteTable out{};
        DDRotatePalette(out, 16, 19, c.count, c.dir, Numbered());
        EXPECT_EQ(Reds(out, 16, 19), c.expected) << c.count << " " << c.dir;
        // The output table starts zeroed, so 15 and 20 here show that entries beside the range are
        // copied from the source, not just left alone.
        EXPECT_EQ(out[15].red, 15);
        EXPECT_EQ(out[20].red, 20);
    }
    DDConfig = {};
}

// The weight is out of 256 and belongs to the source: 256 keeps it, 0 gives the pure tint colour,
// and 128 over black halves it, 200 * 128 / 256 = 100. The last field of a tinted entry becomes 1
// whatever the source held.
TEST(PaletteOperationTest, TintWeightsGiveTheSourceTheColourOrAMix)
{
    PaletteTable src{};
    src[3] = {200, 100, 50, 0};
    PaletteTable out{};
    DDTintPalette(out, 3, 3, 256, 10, 20, 30, src);
    EXPECT_EQ(out[3], (PaletteEntry{200, 100, 50, 1}));
    DDTintPalette(out, 3, 3, 0, 10, 20, 30, src);
    EXPECT_EQ(out[3], (PaletteEntry{10, 20, 30, 1}));
    DDTintPalette(out, 3, 3, 128, 0, 0, 0, src);
    EXPECT_EQ(out[3], (PaletteEntry{100, 50, 25, 1}));
    // Entry 4 is outside the range 3 to 3. A tint that reached it would have left 1 in its last
    // field.
    EXPECT_EQ(out[4], PaletteEntry{});
}

class EffectsDrawTest : public ::testing::TestWithParam<Mode> {};

// The window covers columns 100 to 299 and rows 100 to 149, so its line must lie on columns 99 and
// 300 and rows 99 and 150. Both loops include the corners, and the two background probes are
// diagonal neighbours just beyond them.
TEST_P(EffectsDrawTest, WindowLineLiesOutsideTheWindow)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    DDBoxFillAll(&BackBuffer, 16);
    DDDrawWindow(&BackBuffer, 100, 100, 200, 50, &SurfaceTable[2], 1, 189);
    const platform::XrgbFrame f = game.Present();
    const std::uint32_t line = FilledColour(GetParam(), 189);
    const std::uint32_t back = FilledColour(GetParam(), 16);
    for (int x = 99; x < 301; ++x) {
        EXPECT_EQ(Rgb(f, x, 99), line) << x;
        EXPECT_EQ(Rgb(f, x, 150), line) << x;
    }
    for (int y = 99; y < 151; ++y) {
        EXPECT_EQ(Rgb(f, 99, y), line);
        EXPECT_EQ(Rgb(f, 300, y), line);
    }
    EXPECT_EQ(Rgb(f, 98, 98), back);
    EXPECT_EQ(Rgb(f, 301, 151), back);
    EXPECT_NE(Rgb(f, 150, 120), back); // the frame sheet's picture inside
}

// A width of 100 in strips of 8 gives 12 whole strips, 96 columns; the last 4 columns stay
// undrawn. With a shift of 5, even strips cover rows 105 to 154 and odd ones 95 to 144, which is
// why row 100 is empty in strip 0 and row 147 in strip 1.
TEST_P(EffectsDrawTest, StripsLeaveTheRemainderOutAndShiftAlternately)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    DDBoxFillAll(&BackBuffer, 16);
    DDBltStrips(&BackBuffer, 100, 100, 100, 50, 8, 5, &SurfaceTable[3], 0, 0, 0, 1);
    const platform::XrgbFrame f = game.Present();
    const std::uint32_t back = FilledColour(GetParam(), 16);
    EXPECT_NE(Rgb(f, 100, 105), back); // strip 0 moved down by 5
    EXPECT_EQ(Rgb(f, 100, 100), back);
    EXPECT_NE(Rgb(f, 108, 95), back); // strip 1 moved up by 5
    EXPECT_EQ(Rgb(f, 108, 147), back);
    EXPECT_NE(Rgb(f, 195, 120), back); // strip 11 ends at column 96
    for (int x = 196; x < 200; ++x)
        EXPECT_EQ(Rgb(f, x, 120), back) << x;
    // The frame was taken earlier, so this call cannot disturb the checks above; only its return
    // value matters.
    EXPECT_EQ(DDBltWave(&BackBuffer, 0, 0, 100, 50, 5, 10, 0, 0, &SurfaceTable[3], 0, 0, 0, 0), 0);
}

// Row j is expected at 100 * sin(360 * (j + 1) / 7): row 0 at 51.43 degrees moves 78 columns, row
// 6 at 360 degrees none. Whole steps of 51 degrees would end at 357 and move the last row by -5.
TEST_P(EffectsDrawTest, WaveShiftsEachRowAlongOnePeriodOverTheHeight)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    DDBoxFillAll(&BackBuffer, 16);
    // Seven rows: 360 / 7 degrees per row as a fraction (51.43, not 51), so the last row is at 360.
    ASSERT_EQ(DDBltWave(&BackBuffer, 200, 100, 32, 7, 1, 100, 0, 1, &SurfaceTable[3], 0, 0, 0, 0), 1);
    const platform::XrgbFrame wave = game.Present();
    const int shifts[] = {78, 97, 43, -43, -97, -78, 0};
    DDBoxFillAll(&BackBuffer, 16);
    // The same picture is built from one-row copies, so comparing whole frames also catches pixels
    // drawn where none belong.
    for (int j = 0; j < 7; ++j)
        DDBlt(&BackBuffer, 200 + shifts[j], 100 + j, 32, 1, &SurfaceTable[3], 0, j, 0);
    EXPECT_EQ(game.Present().pixels, wave.pixels);
}

class ChangeColourTest : public ::testing::TestWithParam<Mode> {};

// Colour 40 is listed twice, with 50 and 60 as replacements, and must become 50; colour 41 becomes
// 70. The old and new colours are passed as palette entries, not as indices.
TEST_P(ChangeColourTest, TheFirstMatchingOldColourWins)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    SD* work = &SurfaceTable[18];
    DDBoxFillAll(work, 40);
    DDBoxFill(work, 0, 0, 10, 10, 41);
    const PaletteEntry base40 = BasePalette[40];
    const PaletteEntry base41 = BasePalette[41];
    const PaletteEntry olds[] = {base40, base40, base41};
    const PaletteEntry news[] = {BasePalette[50], BasePalette[60], BasePalette[70]};
    // The rectangle ends at row 47. The reference boxes drawn next start at row 60, so they
    // neither overlap it nor pass through the recolouring.
    ASSERT_EQ(DDChangeColor(work, 0, 0, 128, 48, news, olds, 3), 1);
    // References: the new colours as fills of the same surface put them.
    DDBoxFill(work, 0, 60, 10, 10, 50);
    DDBoxFill(work, 20, 60, 10, 10, 70);
    DDBoxFillAll(&BackBuffer, 16);
    DDBlt(&BackBuffer, 0, 0, 128, 96, work, 0, 0, 0);
    const platform::XrgbFrame f = game.Present();
    EXPECT_EQ(Rgb(f, 20, 20), Rgb(f, 5, 65));
    EXPECT_EQ(Rgb(f, 5, 5), Rgb(f, 25, 65));
    EXPECT_NE(Rgb(f, 50, 80), Rgb(f, 20, 20)); // outside the rectangle: still colour 40
}

// 8-bit displays recolour through the palette instead.
INSTANTIATE_TEST_SUITE_P(Modes, ChangeColourTest, ::testing::Values(kDirectDraw16, kDirectDraw32, kDirect3D16, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The lambda puts the mode's name into the test name, so a failure tells which back end and depth
// it came from.
INSTANTIATE_TEST_SUITE_P(Modes, EffectsDrawTest,
                         ::testing::Values(kDirectDraw8, kDirectDraw16, kDirectDraw32, kDirect3D16, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace effects_test
