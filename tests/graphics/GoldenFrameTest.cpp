// One fixture scene drawn through the drawing layer in every display mode, compared pixel by
// pixel with the frame a plain model of the scene predicts.
#include "tests/graphics/GraphicsFixture.h"

#include "media/graphics/Blit.h"
#include "media/graphics/Palette.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace graphics_test {
namespace {

using namespace gfx;

// What lies on each frame pixel: a palette index and whether a sheet or a fill put it there.
struct ModelPixel {
    int index = 0;
    // Changes the expected colour only in 16-bit full-screen Direct3D, where ExpectedColour widens
    // a sheet texel and a filled box by different formulas.
    bool fromSheet = false;
};

// Paints in call order on a 640 by 480 grid, so a later call replaces both the index and the
// fromSheet flag of what lay below. Pixels off the grid are dropped one by one, which gives the
// clipping the layer must match.
class SceneModel {
public:
    void Fill(int x, int y, int w, int h, int index)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (Inside(i, j))
                    At(i, j) = {index, false};
    }
    // The pixels of a sheet as a keyed or unkeyed copy puts them; mirrored flips 48-px cells.
    void Blit(const DemoSheet& sheet, int dx, int dy, int sx, int sy, int w, int h, bool keyed, bool mirrored = false)
    {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int x = sx + i;
                const int y = sy + j;
                if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height || !Inside(dx + i, dy + j))
                    continue;
                // Reflects x inside its own 48-pixel cell: 96 becomes 48 * 3 - 0 - 1 = 143, and 97
                // becomes 142. The bounds test above saw the unflipped x, so the whole cell has to
                // lie inside the sheet.
                if (mirrored)
                    x = 48 * (x / 48 + 1) - x % 48 - 1;
                const int index = sheet.indices[static_cast<std::size_t>(y * sheet.width + x)];
                // Index 0 is the transparent key. Skipping it keeps the earlier pixel along with
                // its fromSheet flag.
                if (keyed && index == 0)
                    continue;
                At(dx + i, dy + j) = {index, true};
            }
    }
    // Halving i and j makes each source pixel cover a 2 by 2 block. Index 0 is copied too, and the
    // source rectangle is not checked, so it must lie within the sheet.
    void Stretch2x(const DemoSheet& sheet, int dx, int dy, int sx, int sy, int w, int h)
    {
        for (int j = 0; j < 2 * h; ++j)
            for (int i = 0; i < 2 * w; ++i)
                if (Inside(dx + i, dy + j))
                    At(dx + i, dy + j) = {sheet.indices[static_cast<std::size_t>((sy + j / 2) * sheet.width + sx + i / 2)], true};
    }
    [[nodiscard]] const ModelPixel& Get(int x, int y) const { return pixels_[static_cast<std::size_t>(y * 640 + x)]; }

private:
    static bool Inside(int x, int y) { return x >= 0 && y >= 0 && x < 640 && y < 480; }
    ModelPixel& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * 640 + x)]; }
    std::vector<ModelPixel> pixels_ = std::vector<ModelPixel>(640 * 480);
};

// The scene: drawn once through the layer and once into the model.
void DrawScene(const FixtureSheets& s, SceneModel* model)
{
    SD* back = &BackBuffer;
    SD* t = SurfaceTable.data();
    // Both halves must list the same items in the same order, because some overlap: the box at
    // (600, 400) covers the sheet copy at (600, 450).
    if (model == nullptr) {
        DDBoxFillAll(back, 16);
        DDBlt(back, 20, 30, 320, 200, &t[3], 0, 0, 0);
        DDBlt(back, -10, 100, 96, 48, &t[4], 0, 0, 1);   // hangs off the left edge
        DDBlt(back, 600, 450, 96, 48, &t[4], 0, 0, 1);   // and off the right and bottom
        DDBlt(back, 400, 300, 48, 48, &t[7], 48, 0, 1);
        // Under Direct3D, GraphicsGame::Start points slot 8's lpMirrorOrg at slot 7. The model
        // flips the character sheet itself in every mode.
        DDBlt(back, 460, 300, 48, 48, &t[8], 48, 0, 1);  // the same cell mirrored
        DDBlt(back, 520, 300, 24, 48, &t[8], 96, 0, 1);  // the left half of a mirrored cell
        DDBoxFill(back, 500, 20, 100, 50, 77);
        DDBoxFill(back, -5, -5, 20, 20, 33);             // starts above and left of the target
        DDBoxFill(back, 600, 400, 100, 100, 200);
        DDBoxFill(back, -10, 250, 700, 4, 99);           // overhangs both sides
        DDBltStretch({back, 560, 200, 64, 48, &t[3], 0, 0, 32, 24, 0});
        DDPrintfBmpFont(back, 300, 420, 8, 16, &t[1], "%s", "AB\nC");
        return;
    }
    model->Fill(0, 0, 640, 480, 16);
    model->Blit(s.title, 20, 30, 0, 0, 320, 200, false);
    // Clipped by hand: starting at x = -10 loses 10 columns, so the source begins at column 10 and
    // 96 - 10 = 86 remain.
    model->Blit(s.titleWord, 0, 100, 10, 0, 86, 48, true);
    model->Blit(s.titleWord, 600, 450, 0, 0, 40, 30, true);
    model->Blit(s.character, 400, 300, 48, 0, 48, 48, true);
    model->Blit(s.character, 460, 300, 48, 0, 48, 48, true, true);
    model->Blit(s.character, 520, 300, 96, 0, 24, 48, true, true);
    model->Fill(500, 20, 100, 50, 77);
    // A 20-pixel box from -5 ends before 15, leaving 15 by 15 on the frame.
    model->Fill(0, 0, 15, 15, 33);
    model->Fill(600, 400, 40, 80, 200);
    model->Fill(0, 250, 640, 4, 99);
    model->Stretch2x(s.title, 560, 200, 0, 0, 32, 24);
    // The font sheet holds 16 glyphs of 8 by 16 pixels per row. 'A' is 0x41, so it is read from
    // column 1, row 4, at (8, 64).
    const auto glyph = [&](unsigned char c, int x, int y) {
        model->Blit(s.debug, x, y, (c & 15) * 8, ((c >> 4) & 15) * 16, 8, 16, true);
    };
    glyph('A', 300, 420);
    glyph('B', 308, 420);
    // The newline returns to x = 300 and moves down one glyph height, 420 + 16.
    glyph('C', 300, 436);
}

class GoldenFrame : public ::testing::TestWithParam<DisplayMode> {};

TEST_P(GoldenFrame, SceneMatchesTheModel)
{
    GraphicsGame game(GetParam());
    ASSERT_TRUE(game.Start());
    // Expected colours depend on the back end, so a start on the wrong one stops the test here.
    ASSERT_EQ(UsingDirect3D(), GetParam().useD3D != 0);
    DrawScene(game.sheets, nullptr);
    const platform::XrgbFrame frame = game.Present();
    SceneModel model;
    DrawScene(game.sheets, &model);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const ModelPixel& m = model.Get(x, y);
            const std::uint32_t want = ExpectedColour(GetParam(), m.index, m.fromSheet);
            // The counter rises only on a mismatch. The first five are printed, while the total
            // still reaches the check below.
            if (frame.At(x, y) != want && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") index " << m.index << std::hex << " want " << want
                              << " got " << frame.At(x, y);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_P(GoldenFrame, TopDownSheetsLoadTheRightWayUp)
{
    GraphicsGame bottomUp(GetParam(), false);
    ASSERT_TRUE(bottomUp.Start());
    DrawScene(bottomUp.sheets, nullptr);
    const platform::XrgbFrame want = bottomUp.Present();
    // bottomUp is still in scope, so the layer is shut down explicitly before topDown starts it
    // again.
    DDUnInit();

    GraphicsGame topDown(GetParam(), true);
    ASSERT_TRUE(topDown.Start());
    DrawScene(topDown.sheets, nullptr);
    EXPECT_TRUE(topDown.Present().pixels == want.pixels);
}

// The mode names become part of the test names, so each must be unique and use only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Modes, GoldenFrame, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<DisplayMode>& param) { return std::string(param.param.name); });

TEST(GoldenFrameAcrossBackEnds, DirectDrawAndDirect3DAgreeInThirtyTwoBits)
{
    std::vector<std::uint32_t> frames[2];
    // Each game is destroyed at the end of its pass, before the next is built; only the pixels are
    // kept. ExpectedColour ignores the back end outside 16 bits, so the two frames can be compared
    // directly.
    for (int d3d = 0; d3d < 2; ++d3d) {
        GraphicsGame game({"", d3d, 32, 1});
        ASSERT_TRUE(game.Start());
        DrawScene(game.sheets, nullptr);
        frames[d3d] = game.Present().pixels;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
}

} // namespace
} // namespace graphics_test
