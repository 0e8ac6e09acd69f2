// The lands drawn by code: the stage's map chips and the world map's chips and point icons.
#include "tools/make-demo-game/DemoLandArt.h"

#include "tools/make-demo-game/DemoArt.h"
#include "tools/make-demo-game/DemoCanvas.h"
#include "tools/make-demo-game/DemoMapArt.h"
#include "tools/make-demo-game/DemoWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace demo {

namespace {


// ---- map chips (32 x 32, drawn without a colour key, so every pixel is painted) ------------------

void Grass(Canvas& c, int ox, int oy, int seed)
{
    // About a third of the pixels (90 of 256 noise values) get the lighter green; the same seed
    // gives the same chip on every run.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            c.Set(ox + x, oy + y, kGreenFirst + 3 + (Noise(x, y, seed) < 90 ? 1 : 0));
    for (int t = 0; t < 7; ++t) { // tufts: a dark root under a light blade
        // The ranges, x 2..29 and y 3..28, keep the blade two pixels up and the root one pixel
        // right inside the chip.
        const int x = 2 + Noise(t, 1, seed) % 28, y = 3 + Noise(t, 2, seed) % 26;
        c.Set(ox + x, oy + y, kGreenFirst + 2);
        c.Set(ox + x + 1, oy + y, kGreenFirst + 2);
        c.Set(ox + x, oy + y - 1, kGreenFirst + 5);
        c.Set(ox + x + 1, oy + y - 2, kGreenFirst + 6);
    }
}

void Road(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Stones are 10 wide and 8 high, and odd rows shift by half a stone so the upright
            // joints don't line up.
            const int row = y / 8, shift = (row % 2) * 5;
            const int sx = (x + shift) % 10, sy = y % 8;
            const bool joint = sx == 0 || sy == 0;
            // The noise is taken per stone, not per pixel, so a stone has one shade: in row 1, x =
            // 4 gives stone 0 and x = 5 gives stone 1.
            const int stone = kMoonFirst + 7 + Noise((x + shift) / 10, row, 5) % 3;
            int colour = joint ? kLampFirst + 3 : (sy == 1 || sx == 1 ? stone + 2 : stone);
            if (!joint && Noise(x, y, 6) < 24)
                colour = stone - 1;
            c.Set(ox + x, oy + y, colour);
        }
}

// Painted back to front: the trunk, a dark disc one pixel down and right as shade, the crown over
// both, then the light at the upper left. The canvas clips at the sheet's edge and not at the
// chip's, so callers must choose a centre and radius that fit the chip.
void Tree(Canvas& c, int cx, int cy, int r)
{
    c.Fill(cx - 1, cy + r - 3, 3, 5, kLampFirst + 3);
    Disc(c, cx + 1, cy + 1, r, r, kGreenFirst);
    Disc(c, cx, cy, r, r, kGreenFirst + 1);
    Disc(c, cx - r / 3.0, cy - r / 3.0, r / 2.0, r / 2.0, kGreenFirst + 2);
    c.Set(cx - r / 2, cy - r / 2, kGreenFirst + 4);
}

void Forest(Canvas& c, int ox, int oy)
{
    Grass(c, ox, oy, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x + y) % 2 == 0)
                c.Set(ox + x, oy + y, kGreenFirst + 2); // the shade under the trees
    Tree(c, ox + 9, oy + 9, 7);
    Tree(c, ox + 24, oy + 12, 6);
    Tree(c, ox + 14, oy + 22, 7);
}

void Hill(Canvas& c, int ox, int oy)
{
    Grass(c, ox, oy, 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Upper half of an ellipse standing on row 27, 15 pixels to each side and 22 high;
            // what lies outside it keeps the grass.
            const double dx = (x - 16) / 15.0, dy = (y - 27) / 22.0;
            if (dy > 0 || dx * dx + dy * dy > 1.0)
                continue;
            // Lit from the upper left: the slope grows darker to the right and brown at the top.
            const double light = 0.85 - (dx + 1) * 0.35 + dy * 0.2;
            const bool edge = dx * dx + dy * dy > 0.8;
            // The edge is tested first, so the dark rim also runs around the brown cap, which
            // covers rows down to 10.
            const int colour = edge ? kGreenFirst + 1
                               : -dy > 0.75 ? kGoldFirst + 10 + (x < 16 ? 4 : 0)
                                            : Dithered(kGreenFirst + 1, 5, light, x, y);
            c.Set(ox + x, oy + y, colour);
        }
    Line(c, ox + 6, oy + 20, ox + 12, oy + 14, kGreenFirst + 1);
    Line(c, ox + 20, oy + 16, ox + 25, oy + 22, kGreenFirst + 1);
}

void Water(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The wave repeats after about 16 pixels across and 32 down, so neighbouring water
            // chips join almost without a seam. t stays within 0.30..0.80, clear of both ends of
            // the ramp.
            const double t = 0.55 + 0.25 * std::sin((x + y * 0.5) * 0.39);
            c.Set(ox + x, oy + y, Dithered(kFillFirst + 4, 12, t, x, y));
        }
    // Crests of the current, repeating every 32 pixels down so the river flows on.
    const int crests[][2] = {{4, 3}, {18, 9}, {8, 16}, {22, 22}, {3, 28}};
    for (const auto& w : crests)
        for (int i = 0; i < 7; ++i) {
            // The two end pixels sit one lower and the middle three are brighter, which bends the
            // crest. Only x wraps, so a crest's row must be at most 30 to stay in the chip.
            c.Set(ox + (w[0] + i) % 32, oy + w[1] + (i == 0 || i == 6 ? 1 : 0), kStarFirst + 9 + (i > 1 && i < 5 ? 4 : 0));
        }
}

void Bridge(Canvas& c, int ox, int oy)
{
    // The water goes first because the deck covers only rows 4 to 27; four rows of river stay
    // visible above and below it.
    Water(c, ox, oy);
    for (int y = 4; y < 28; ++y)
        for (int x = 0; x < 32; ++x)
            c.Set(ox + x, oy + y, x % 6 == 0 ? kLampFirst + 1 : kLampFirst + 5 + (y == 5 ? 3 : 0) + Noise(x / 6, y, 7) % 2);
    // The rails are painted over the finished planks, light along the top and dark along the
    // bottom.
    c.Fill(ox, oy + 4, 32, 2, kLampFirst + 8);
    c.Fill(ox, oy + 26, 32, 2, kLampFirst + 2);
}

void Floor(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Joints lie on the right and bottom of each 16-pixel tile, so two tiles fill a chip
            // exactly and the grid runs on into the next one.
            const bool joint = x % 16 == 15 || y % 16 == 15;
            const int tile = kMoonFirst + 4 + Noise(x / 16, y / 16, 8) % 3;
            c.Set(ox + x, oy + y, joint ? kGreyFirst + 2 : (x % 16 == 0 || y % 16 == 0 ? tile + 2 : tile));
        }
}

void Wall(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Bricks are 16 by 8 and odd courses shift by 8; both sizes divide 32, so the mortar
            // lines continue across neighbouring chips.
            const int row = y / 8, sx = (x + (row % 2) * 8) % 16, sy = y % 8;
            const bool mortar = sx == 0 || sy == 7;
            const int brick = kGreyFirst + 4 + Noise((x + (row % 2) * 8) / 16, row, 9) % 2;
            c.Set(ox + x, oy + y, mortar ? kGreyFirst : (sy == 0 ? brick + 3 : brick));
        }
}

void Door(Canvas& c, int ox, int oy)
{
    Wall(c, ox, oy);
    for (int y = 6; y < 32; ++y)
        for (int x = 7; x < 25; ++x) {
            const double dx = x - 15.5, dy = y - 14.0;
            // Below row 14 the doorway is a plain rectangle, above it a half circle of radius 8.5
            // around x = 15.5. That circle is as wide as columns 7 to 24, so the arch meets the
            // sides without a step.
            if (y >= 14 || dx * dx + dy * dy <= 8.5 * 8.5)
                c.Set(ox + x, oy + y, (x - 7) % 6 == 0 ? kLampFirst + 1 : kLampFirst + 4);
        }
    c.Fill(ox + 20, oy + 19, 2, 2, kGoldFirst + 26);
}

void Tower(Canvas& c, int ox, int oy)
{
    Floor(c, ox, oy);
    // Larger discs come first; radius 14 under radius 12 leaves a dark ring two pixels wide.
    Disc(c, ox + 16, oy + 16, 14, 14, kGreyFirst);
    Disc(c, ox + 16, oy + 16, 12, 12, kGreyFirst + 5);
    Disc(c, ox + 14, oy + 14, 6, 6, kGreyFirst + 8);
    c.Fill(ox + 14, oy + 14, 4, 4, kLampFirst + 14);
}

} // namespace

void PaintMapChips(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    for (int g = 0; g < (sheet.width / 32) * (sheet.height / 32); ++g) {
        // Pictures sit eight to a row whatever the sheet's width. On a 320 x 64 sheet the loop
        // would count to 20, but picture 16 starts at row 64 and the height check ends it.
        const int ox = 32 * (g % 8), oy = 32 * (g / 8);
        if (oy + 32 > sheet.height)
            break;
        switch (g) {
        case 1: Road(c, ox, oy); break;
        case 2: Forest(c, ox, oy); break;
        case 3: Hill(c, ox, oy); break;
        case 4: Water(c, ox, oy); break;
        case 5: Bridge(c, ox, oy); break;
        case 8: Floor(c, ox, oy); break;
        case 9: Wall(c, ox, oy); break;
        case 10: Door(c, ox, oy); break;
        case 11: Tower(c, ox, oy); break;
        // Numbers without a picture become grass, seeded with the number so that their tufts
        // differ.
        default: Grass(c, ox, oy, g); break;
        }
    }
}

namespace {

// ---- the world map: its chips (5 to a row) and the icons of its points -------------------------

void Mountain(Canvas& c, int ox, int oy)
{
    Grass(c, ox, oy, 11);
    // Fills a triangle row by row from a one-pixel tip, its top third snow and its left side lit.
    // The base row itself is not painted: base 30 and height 22 cover rows 8 to 29.
    const auto peak = [&](int cx, int base, int half, int height) {
        for (int y = 0; y < height; ++y) {
            const int w = half * y / height;
            for (int x = -w; x <= w; ++x) {
                const bool snow = y < height / 3;
                const int rock = x < 0 ? kGreyFirst + 6 : kGreyFirst + 3;
                c.Set(ox + cx + x, oy + base - height + y, snow ? (x < 0 ? kText : kGreyFirst + 9) : rock);
            }
        }
    };
    peak(11, 30, 11, 22);
    // Drawn second, so this taller peak stands in front where the two overlap.
    peak(22, 31, 10, 26);
}

} // namespace

void PaintWorldChips(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    // Pictures 0 to 4 are those of the impassable chips of a new map, 5 to 9 the passable ones.
    for (int p = 0; p < 5 * (sheet.height / 32); ++p) {
        const int ox = 32 * (p % 5), oy = 32 * (p / 5);
        switch (p) {
        case 0: Mountain(c, ox, oy); break;
        case 1: case 4: Water(c, ox, oy); break;
        // Forest serves both as an impassable chip (2) and a passable one (7), so the picture
        // alone does not tell whether a chip can be crossed.
        case 2: case 7: Forest(c, ox, oy); break;
        case 3: Wall(c, ox, oy); break;
        case 6: Road(c, ox, oy); break;
        case 8: Hill(c, ox, oy); break;
        case 9: Floor(c, ox, oy); break;
        default: Grass(c, ox, oy, p); break;
        }
    }
}

namespace {

// A pennant on a pole, in the raiders' red before a point is won, in the party's blue after.
void Pennant(Canvas& c, int x, int y, bool won)
{
    Line(c, x, y, x, y + 12, kLampFirst + 3);
    // Row widths are 3, 5, 7, 5, 3, which makes the flag point to the right.
    for (int j = 0; j < 5; ++j)
        c.Fill(x + 1, y + j, 7 - std::abs(j - 2) * 2, 1, won ? kFillFirst + 14 : kRedFirst + 1);
}

void Camp(Canvas& c, int ox, int oy, bool won)
{
    for (int y = 0; y < 14; ++y)
        c.Fill(ox + 16 - y, oy + 12 + y, 2 * y + 1, 1, y < 7 ? kLampFirst + 8 : kLampFirst + 6);
    c.Fill(ox + 15, oy + 19, 3, 7, kDarkHair); // the tent's opening
    // The pole runs from row 1 to row 13 and so ends in the tent's tip at row 12.
    Pennant(c, ox + 16, oy + 1, won);
}

void Keep(Canvas& c, int ox, int oy, bool won)
{
    c.Fill(ox + 6, oy + 12, 20, 17, kGreyFirst + 5);
    c.Fill(ox + 20, oy + 12, 6, 17, kGreyFirst + 3);
    // Five battlements, two wide with gaps of two; the pennant's pole at x = 16 stands in the gap
    // between the third and fourth.
    for (int x = 6; x < 26; x += 4)
        c.Fill(ox + x, oy + 9, 2, 3, kGreyFirst + 5);
    c.Fill(ox + 13, oy + 21, 6, 8, kLampFirst + 3); // the gate
    c.Fill(ox + 10, oy + 15, 2, 3, kLampFirst + 14);
    Pennant(c, ox + 16, oy - 0, won);
    if (won)
        Sparkle(c, ox + 27, oy + 5, 3, kStarFirst + 15);
}

void StoneBridge(Canvas& c, int ox, int oy)
{
    for (int y = 10; y < 24; ++y)
        for (int x = 1; x < 31; ++x) {
            // The arch is cut from a circle centred below the bridge: 4 pixels wide at row 19 and
            // 14 at row 23. Skipped pixels stay transparent.
            const double dx = x - 15.5, dy = y - 27.0;
            if (y > 18 && dx * dx + dy * dy < 70)
                continue; // the arch
            c.Set(ox + x, oy + y, y < 12 ? kMoonFirst + 12 : ((x / 5 + y / 4) % 2 ? kMoonFirst + 8 : kMoonFirst + 6));
        }
}

} // namespace

void PaintWorldIcons(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    // The icons do not fill their cells, and Outline takes every pixel that isn't the key colour
    // as painted, so old contents must be cleared first.
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{kKey});
    // Column 0 holds the icons of points not yet won, column 1 those of won points.
    for (int won = 0; won < 2; ++won) {
        Camp(c, 32 * won, 32 * kCampIconRow, won != 0);
        Keep(c, 32 * won, 32 * kFortIconRow, won != 0);
        StoneBridge(c, 32 * won, 32 * kBridgeIconRow);
        Keep(c, 32 * won, 32 * kClosedFortIconRow, false); // held by the raiders, whatever the flags say
        // Edges come last, so they also follow the pennants, and cell by cell, so a neighbouring
        // icon adds no edge here.
        for (int row = 0; row < 4; ++row)
            Outline(c, 32 * won, 32 * row, 32, 32);
    }
}

} // namespace demo
