// Fades on both back ends, frame by frame: the weights and alphas of each step, how many calls a
// fade takes at the frame rates' speeds, and what each presented frame holds.
#include "tests/support/EffectsGame.h"

#include "media/graphics/Blit.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"

#include <gtest/gtest.h>

#include <vector>

namespace effects_test {
namespace {

using namespace gfx;

// The title scene's still picture: a fill and the title sheet.
void DrawPicture()
{
    DDBoxFillAll(&BackBuffer, 16);
    // The sheet covers columns 40 to 359 and rows 30 to 229. The probes (41,31) and (359,229)
    // depend on these numbers, so move them together.
    DDBlt(&BackBuffer, 40, 30, 320, 200, &SurfaceTable[3], 0, 0, 0);
}

// Runs a fade to its end, redrawing the picture before each step when redraw is set; the frames
// presented after each call.
std::vector<platform::XrgbFrame> RunFade(EffectsGame& game, bool in, double speed, bool redraw, int* calls)
{
    std::vector<platform::XrgbFrame> frames;
    *calls = 0;
    // The cap turns a fade that never reports its end into a wrong call count instead of an
    // endless loop. It must stay above 91, the longest fade run here.
    for (bool done = false; !done && *calls < 200;) {
        if (redraw)
            DrawPicture();
        // The range is the whole palette and the target black. The fade keeps its angle between
        // calls, so this loop only repeats the same call until it returns true.
        done = in ? DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, speed, BasePalette)
                  : DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, speed, BasePalette);
        ++*calls;
        // The finishing call's frame is stored too, so there are as many frames as calls and the
        // last one shows the end state.
        frames.push_back(game.Present());
    }
    return frames;
}

// Pixels a test looks at: the fill, inside the title picture, its corner.
const int kProbes[][2] = {{5, 5}, {41, 31}, {200, 100}, {359, 229}, {600, 470}};

// What DirectDraw is expected to show: each channel times weight / 256, rounded down. 256 returns
// the colour unchanged and 0 gives black; 200 at weight 127 is 25400 >> 8 = 99.
std::uint32_t Scale(std::uint32_t rgb, int weight)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((rgb >> shift) & 255) * static_cast<std::uint32_t>(weight)) >> 8) << shift;
    return out;
}

// What Direct3D is expected to show: black laid over the colour at this alpha, rounded to the
// nearest value by the added 127. 200 under alpha 128 gives (200 * 127 + 127) / 255 = 100, where
// Scale at the matching weight 127 gives 99, so the two helpers cannot replace each other.
std::uint32_t UnderBlack(std::uint32_t rgb, int alpha)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= ((((rgb >> shift) & 255) * static_cast<std::uint32_t>(255 - alpha) + 127) / 255) << shift;
    return out;
}

// The loop runs from 90 degrees down to 0. The weights are 256 * sin(angle) cut to an integer, and
// the alphas 255 less the cut 255 * sin(angle). At 80 degrees that is 252 and 255 - 251 = 4. At 30
// degrees the weight is 127, not 128, because the computed sine falls just below one half.
TEST(FadeStepTest, WeightsAndAlphasOfTheTenSteps)
{
    const int weights[] = {256, 252, 240, 221, 196, 164, 127, 87, 44, 0};
    const int alphas[] = {0, 4, 16, 35, 60, 92, 128, 168, 211, 255};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(FadeWeight(90 - 10 * i), weights[i]) << 90 - 10 * i;
        EXPECT_EQ(FadeAlpha(90 - 10 * i), alphas[i]) << 90 - 10 * i;
    }
}

class FadeTest : public ::testing::TestWithParam<Mode> {};

// A fade-in climbs from 0 to 90 degrees, and with both ends counted, steps of 10 make ten calls.
// The tables are those of FadeStepTest in reverse order.
TEST_P(FadeTest, TitleFadeInAtSpeed10TakesTenCallsAndEndsOnThePicture)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    DrawPicture();
    const platform::XrgbFrame picture = game.Present();
    int calls = 0;
    const std::vector<platform::XrgbFrame> frames = RunFade(game, true, 10, true, &calls);
    ASSERT_EQ(calls, 10);
    const int weights[] = {0, 44, 87, 127, 164, 196, 221, 240, 252, 256};
    const int alphas[] = {255, 211, 168, 128, 92, 60, 35, 16, 4, 0};
    for (int k = 0; k < 10; ++k)
        for (const auto& p : kProbes) {
            const std::uint32_t seen = Rgb(frames[static_cast<std::size_t>(k)], p[0], p[1]);
            const std::uint32_t still = Rgb(picture, p[0], p[1]);
            // Only the 32-bit Direct3D mode is compared step by step, since a 16-bit target rounds
            // the blend again. DirectDraw in 16 bits is left out below for the same reason and has
            // its own test with that rounding worked in.
            if (GetParam().useD3D) {
                if (GetParam().bpp == 32) {
                    EXPECT_EQ(seen, UnderBlack(still, alphas[k])) << "step " << k;
                }
            } else if (GetParam().bpp != 16) {
                EXPECT_EQ(seen, Scale(still, weights[k])) << "step " << k << " at " << p[0] << "," << p[1];
            }
        }
    // The last step shows the picture itself: no one-frame flicker at the end of a fade-in.
    EXPECT_EQ(frames.back().pixels, picture.pixels);
    // In 8 bits the fade works on the display palette. At full weight entry 77 has its base colour
    // again, but with the 1 that tinting puts in the last field.
    if (!GetParam().useD3D && GetParam().bpp == 8) {
        EXPECT_EQ(lpDDPalette->Entries()[77], (platform::PaletteEntry{BasePalette[77].red, BasePalette[77].green, BasePalette[77].blue, 1}));
    }
}

// A fade-out falls from 90 to 0 degrees, so its first call changes nothing and its tenth leaves
// black. Reaching the end must also reset the kept angle, or the next fade would begin at the dark
// end.
TEST_P(FadeTest, FadeOutMirrorsItAndTheNextFadeStartsAgain)
{
    EffectsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    DrawPicture();
    const platform::XrgbFrame picture = game.Present();
    int calls = 0;
    std::vector<platform::XrgbFrame> frames = RunFade(game, false, 10, true, &calls);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(frames.front().pixels, picture.pixels); // angle 90: untouched
    for (const auto& p : kProbes)
        EXPECT_EQ(Rgb(frames.back(), p[0], p[1]), 0u);
    // The eleventh call starts a new fade at 90 degrees.
    DrawPicture();
    // The picture was drawn again just before, because the finished fade had left black. False
    // means that the new fade has only begun.
    EXPECT_FALSE(DDFadeOut(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette));
    EXPECT_EQ(game.Present().pixels, picture.pixels);
}

INSTANTIATE_TEST_SUITE_P(Modes, FadeTest,
                         ::testing::Values(kDirectDraw8, kDirectDraw16, kDirectDraw32, kDirect3D16, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Steps of 20 go 0, 20, 40, 60, 80, and the next, 100, is held at 90, which makes six calls. The
// picture is not redrawn between them, so matching weights also show that each step starts from
// the original picture and not from the darkened one.
TEST(FadeSpeedTest, SpeedTwentyDrawsSixStepsAndABadSpeedStillEnds)
{
    EffectsGame game(kDirectDraw32);
    ASSERT_TRUE(game.Start());
    DrawPicture();
    const platform::XrgbFrame picture = game.Present();
    int calls = 0;
    const std::vector<platform::XrgbFrame> frames = RunFade(game, true, 20, false, &calls);
    ASSERT_EQ(calls, 6);
    const int angles[] = {0, 20, 40, 60, 80, 90};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Rgb(frames[static_cast<std::size_t>(k)], 200, 100), Scale(Rgb(picture, 200, 100), FadeWeight(angles[k])));
    // A frame rate beyond 600 gives speed 0: the fade still ends, one degree per call.
    RunFade(game, false, 0, true, &calls);
    // From 90 down to 0 in single degrees, both ends counted.
    EXPECT_EQ(calls, 91);
}

// The picture is drawn once and its pixels stay as they are; the frames change through the display
// palette alone. The expected table comes from DDTintPalette at the weight of each angle, so this
// checks which weight is used when, not the tint arithmetic.
TEST(FadeDirectDraw8Test, EachStepSetsTheTintedBasePalette)
{
    EffectsGame game(kDirectDraw8);
    ASSERT_TRUE(game.Start());
    DrawPicture();
    const int weights[] = {0, 44, 87, 127, 164, 196, 221, 240, 252, 256};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette), k == 9);
        PaletteTable expected = BasePalette;
        DDTintPalette(expected, 0, 255, weights[k], 0, 0, 0, BasePalette);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(lpDDPalette->Entries()[i], expected[static_cast<std::size_t>(i)]) << "step " << k << " entry " << i;
        // The frame shows it at once: every pixel of index 16 in the tinted colour.
        const platform::XrgbFrame f = game.Present();
        const platform::PaletteEntry& e = expected[16];
        EXPECT_EQ(Rgb(f, 5, 5), (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue);
    }
}

TEST(FadeDirectDraw16Test, EveryStepIsTheRoundedTintOfTheSavedPicture)
{
    EffectsGame game(kDirectDraw16);
    ASSERT_TRUE(game.Start());
    DrawPicture();
    // Taken before the first step, because the steps write into the back buffer and every expected
    // value is worked out from the unfaded picture.
    const platform::PixelSurface saved = *BackBuffer.Pixels();
    for (int angle = 0; angle <= 90; angle += 10) {
        DDFadeIn(WorkPalette, 0, 255, 0, 0, 0, 10, BasePalette);
        const int w = FadeWeight(angle);
        const platform::PixelSurface& now = *BackBuffer.Pixels();
        for (const auto& p : kProbes) {
            const std::uint32_t v = saved.At(p[0], p[1]);
            std::uint32_t expected = 0;
            const int shifts[] = {11, 5, 0};
            const std::uint32_t maxima[] = {31, 63, 31};
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t raw = (v >> shifts[c]) & maxima[c];
                // Each channel is widened to 8 bits, weighted, and narrowed again. Red 16 of 31
                // widens to (16 * 255 + 15) / 31 = 132, weight 127 makes it 65, and (65 * 31 +
                // 127) / 255 gives 8. Weighting the 5-bit value directly would round differently.
                const std::uint32_t s = (raw * 255 + maxima[c] / 2) / maxima[c];
                const std::uint32_t m = (static_cast<std::uint32_t>(w) * s) >> 8;
                expected |= ((m * maxima[c] + 127) / 255) << shifts[c];
            }
            EXPECT_EQ(now.At(p[0], p[1]), expected) << "angle " << angle;
        }
    }
}

// Nothing is redrawn between the calls, yet each frame must equal the first picture under that
// step's alpha alone. If the darkening stayed in the back buffer, the third frame would carry
// alpha 4 as well as 16.
TEST(FadeDirect3DTest, AFrameThatIsNotRedrawnIsNotDarkenedTwice)
{
    EffectsGame game(kDirect3D32);
    ASSERT_TRUE(game.Start());
    DrawPicture();
    const platform::XrgbFrame picture = game.Present();
    int calls = 0;
    const std::vector<platform::XrgbFrame> frames = RunFade(game, false, 10, false, &calls);
    ASSERT_EQ(calls, 10);
    const int alphas[] = {0, 4, 16, 35, 60, 92, 128, 168, 211, 255};
    for (int k = 0; k < 10; ++k)
        for (const auto& p : kProbes)
            EXPECT_EQ(Rgb(frames[static_cast<std::size_t>(k)], p[0], p[1]), UnderBlack(Rgb(picture, p[0], p[1]), alphas[k]))
                << "step " << k;
}

} // namespace
} // namespace effects_test
