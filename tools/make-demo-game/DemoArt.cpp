// The demo game's look, drawn by code: a night sky over the stargazers' fort, gold title words,
// menu words, star cursors and a deep blue window fill, all in one designed palette.
#include "tools/make-demo-game/DemoArt.h"

#include "tools/make-demo-game/DemoCanvas.h"
#include "tools/make-demo-game/DemoWords.h"

#include "platform/fonts/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace demo {

namespace {

struct Rgb {
    double r, g, b;
};

// A colour along stops spread evenly over t in [0, 1].
Rgb Along(std::initializer_list<Rgb> stops, double t)
{
    const std::vector<Rgb> s(stops);
    const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(s.size() - 1);
    const std::size_t i = std::min(static_cast<std::size_t>(at), s.size() - 2);
    const double f = at - static_cast<double>(i);
    return {s[i].r + (s[i + 1].r - s[i].r) * f, s[i].g + (s[i + 1].g - s[i].g) * f, s[i].b + (s[i + 1].b - s[i].b) * f};
}

platform::PaletteEntry Entry(const Rgb& c)
{
    const auto channel = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {channel(c.r), channel(c.g), channel(c.b), 0};
}

void Ramp(std::array<platform::PaletteEntry, 256>& p, int first, int count, std::initializer_list<Rgb> stops)
{
    for (int i = 0; i < count; ++i)
        p[static_cast<std::size_t>(first + i)] = Entry(Along(stops, count > 1 ? i / static_cast<double>(count - 1) : 0.0));
}

// The 15-bit generator of the C library, so the sky is the same on every run.
struct Scatter {
    std::uint32_t state;
    int Next(int below)
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF) % below;
    }
};

// ---- the title picture ------------------------------------------------------------------------

double BackHill(int x) { return 372 - 26 * std::sin(x * 0.0061 + 1.2) - 12 * std::sin(x * 0.019 + 0.4); }
double Mound(int x) { return 352 + std::pow((x - 320) / 200.0, 2) * 70; }
double FrontHill(int x) { return 430 - 26 * std::sin(x * 0.0093 + 2.6) - 7 * std::sin(x * 0.031); }

void PaintSky(Canvas& c)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            double t = std::pow(y / 380.0, 1.35);
            // The band of the galaxy, from the lower left to the upper right.
            const double d = ((x - 80) * 0.68 + (y - 470) * 0.73);
            const double across = (x - 80) * 0.73 - (y - 470) * 0.68 + 300;
            t += 0.16 * std::exp(-std::pow(d / 70.0, 2)) * (0.7 + 0.3 * std::sin(across * 0.05));
            c.Set(x, y, Dithered(kSkyFirst, kSkyCount, t, x, y));
        }
    Scatter scatter{20241};
    for (int i = 0; i < 520; ++i) {
        const int x = scatter.Next(640), y = scatter.Next(400);
        const double d = ((x - 80) * 0.68 + (y - 470) * 0.73);
        const bool inBand = std::abs(d) < 80;
        if (!inBand && i % 3 == 0)
            continue; // fewer stars outside the band
        const int light = scatter.Next(16) * (inBand ? 1 : 3) / (inBand ? 1 : 4);
        c.Set(x, y, kStarFirst + std::min(light, 15));
    }
    const int bright[][3] = {{58, 44, 4},   {132, 118, 3}, {214, 32, 5},  {390, 58, 3}, {462, 140, 4},
                             {600, 200, 3}, {96, 230, 3},  {268, 128, 2}, {34, 150, 2}, {560, 28, 2}};
    for (const auto& s : bright)
        Sparkle(c, s[0], s[1], s[2] * 2, kStarFirst + 15);
}

void PaintMoon(Canvas& c, int cx, int cy, int r)
{
    for (int y = cy - r - 1; y <= cy + r + 1; ++y)
        for (int x = cx - r - 1; x <= cx + r + 1; ++x) {
            int inside = 0, lit = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double px = x + (sx + 0.5) / 4 - cx, py = y + (sy + 0.5) / 4 - cy;
                    if (px * px + py * py > r * r)
                        continue;
                    ++inside;
                    const double qx = px + r * 0.45, qy = py - r * 0.3;
                    if (qx * qx + qy * qy > r * r * 0.92)
                        ++lit; // the crescent: outside the shadow disc
                }
            if (lit > 2)
                c.Set(x, y, kMoonFirst + std::min(15, 4 + lit * 11 / 16));
            else if (inside > 8)
                c.Set(x, y, kSkyFirst + 12); // the dark face, barely above the sky
        }
}

void Crenels(Canvas& c, int x0, int x1, int top, int colour)
{
    for (int x = x0; x + 5 <= x1; x += 10)
        c.Fill(x, top - 6, 6, 6, colour);
}

// A lit window: warm light, a brighter core, and a faint glow on the wall around it.
void Lamp(Canvas& c, int x, int y, int w, int h)
{
    for (int j = y - 2; j < y + h + 2; ++j)
        for (int i = x - 2; i < x + w + 2; ++i)
            if ((i + j) % 2 == 0 && c.Get(i, j) >= kLandFirst && c.Get(i, j) < kLandFirst + 16)
                c.Set(i, j, kLampFirst + 2);
    c.Fill(x, y, w, h, kLampFirst + 10);
    c.Fill(x + 1, y + 1, std::max(1, w - 2), std::max(1, h - 2), kLampFirst + 15);
}

// A tower body with a moonlit right rim.
void Tower(Canvas& c, int x0, int x1, int top, int bottom, int colour)
{
    c.Fill(x0, top, x1 - x0, bottom - top, colour);
    c.Fill(x1 - 2, top, 2, bottom - top, colour + 4);
    Crenels(c, x0, x1, top, colour);
}

void PaintLand(Canvas& c)
{
    for (int x = 0; x < c.Width(); ++x) {
        for (int y = static_cast<int>(BackHill(x)); y < c.Height(); ++y)
            c.Set(x, y, y < BackHill(x) + 2 ? kLandFirst + 7 : kLandFirst + 4);
    }
    // The fort on its mound.
    Tower(c, 200, 440, 300, 362, kLandFirst + 6); // the curtain wall
    Tower(c, 186, 230, 262, 362, kLandFirst + 7); // the left tower
    Tower(c, 410, 454, 262, 362, kLandFirst + 7); // the right tower
    Tower(c, 276, 364, 236, 362, kLandFirst + 8); // the keep
    Tower(c, 302, 338, 160, 240, kLandFirst + 9); // the stargazers' tower
    // Its dome, open to the sky, with the telescope's slit lit.
    for (int y = 136; y < 160; ++y)
        for (int x = 296; x < 345; ++x) {
            const double dx = x - 320 + 0.5, dy = y - 160 + 0.5;
            if (dx * dx + dy * dy <= 24.0 * 24.0)
                c.Set(x, y, dx > 12 ? kLandFirst + 13 : kLandFirst + 10);
        }
    c.Fill(318, 138, 4, 20, kLampFirst + 12);
    c.Fill(298, 158, 44, 3, kLandFirst + 11); // the gallery ledge
    c.Fill(319, 126, 2, 11, kLandFirst + 12); // the spire
    // The gate.
    for (int y = 326; y < 362; ++y)
        for (int x = 304; x < 336; ++x) {
            const double dx = x - 319.5, dy = y - 340.0;
            if (y >= 340 || dx * dx + dy * dy <= 16.0 * 16.0)
                c.Set(x, y, Dithered(kLampFirst, 12, (y - 326) / 36.0, x, y)); // firelight within
        }
    Lamp(c, 200, 280, 4, 8);
    Lamp(c, 214, 280, 4, 8);
    Lamp(c, 424, 280, 4, 8);
    Lamp(c, 438, 280, 4, 8);
    Lamp(c, 292, 256, 5, 9);
    Lamp(c, 344, 256, 5, 9);
    Lamp(c, 317, 186, 6, 12);
    Lamp(c, 292, 290, 5, 9);
    Lamp(c, 344, 290, 5, 9);
    Lamp(c, 248, 316, 4, 6);
    Lamp(c, 390, 316, 4, 6);
    // The mound in front of the walls, then the near hills.
    for (int x = 0; x < c.Width(); ++x) {
        for (int y = static_cast<int>(std::min(Mound(x), 480.0)); y < c.Height(); ++y)
            c.Set(x, y, y < Mound(x) + 1 ? kLandFirst + 6 : kLandFirst + 2);
        for (int y = static_cast<int>(FrontHill(x)); y < c.Height(); ++y)
            if (std::abs(x - 320) > 150 || y > 470)
                c.Set(x, y, y < FrontHill(x) + 1 ? kLandFirst + 4 : kLandFirst + 1);
    }
    // A path of lantern light up to the gate.
    for (int y = 362; y < 480; ++y) {
        const int half = 10 + (y - 362) / 4;
        for (int x = 320 - half; x < 320 + half; ++x)
            if ((x + y) % 3 == 0)
                c.Set(x, y, kLandFirst + 5);
    }
}

void PaintTitlePicture(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    PaintSky(c);
    PaintMoon(c, 540, 96, 30);
    // A shooting star over the left hills.
    for (int i = 0; i < 60; ++i)
        c.Set(150 - i, 190 + i / 2, kStarFirst + std::max(0, 15 - i / 4));
    PaintLand(c);
}

// ---- the word sheet, the cursors and the window fill ------------------------------------------

void PaintTitleWords(gfx::DemoSheet& sheet, platform::GlyphCache& glyphs)
{
    Canvas c(sheet);
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{kKey});
    // The title, 640 x 64 at the top.
    const Coverage title = Emboldened(Emboldened(SetText(glyphs, "星見の砦", 54, 12, 0)));
    PaintWords(c, title, (640 - title.width) / 2, 3, {2, 3, 0.95, 0.3});
    const int left = (640 - title.width) / 2 - 34, right = (640 + title.width) / 2 + 30;
    Sparkle(c, left, 34, 8, kStarFirst + 15);
    Sparkle(c, right, 30, 6, kStarFirst + 15);
    // The menu panel, 160 x 96 below it: one 32-pixel row per entry, next to the cursor.
    const char* entries[] = {"はじめから", "つづきから", "おわる"};
    for (int row = 0; row < 3; ++row) {
        const Coverage word = Emboldened(SetText(glyphs, entries[row], 22, 2, 0));
        PaintWords(c, word, 10, 64 + row * 32 + 5, {2, 2, 1.0, 0.55});
    }
}

// Inside a polygon (even-odd), for the star cursor.
bool InPolygon(const double (*points)[2], int n, double x, double y)
{
    bool in = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((points[i][1] > y) != (points[j][1] > y) &&
            x < (points[j][0] - points[i][0]) * (y - points[i][1]) / (points[j][1] - points[i][1]) + points[i][0])
            in = !in;
    return in;
}

void PaintShape(Canvas& c, int ox, int oy, int size, const double (*points)[2], int n)
{
    std::vector<int> mask(static_cast<std::size_t>(size * size), 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            mask[static_cast<std::size_t>(y * size + x)] = InPolygon(points, n, x + 0.5, y + 0.5);
    const auto at = [&](int x, int y) { return x >= 0 && y >= 0 && x < size && y < size && mask[static_cast<std::size_t>(y * size + x)]; };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            if (at(x, y))
                c.Set(ox + x, oy + y, Dithered(kGoldFirst + 12, 20, 1.0 - y / static_cast<double>(size), x, y));
            else if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))
                c.Set(ox + x, oy + y, kOutline);
        }
}

void PaintCursors(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    c.Fill(0, 0, 32, 32, kKey);
    c.Fill(64, 0, 16, 16, kKey);
    // The menu cursor: a five-pointed star.
    double star[10][2];
    for (int i = 0; i < 10; ++i) {
        const double a = -3.14159265358979 / 2 + i * 3.14159265358979 / 5;
        const double r = i % 2 == 0 ? 14.5 : 6.0;
        star[i][0] = 16 + r * std::cos(a);
        star[i][1] = 17 + r * std::sin(a);
    }
    PaintShape(c, 0, 0, 32, star, 10);
    c.Set(15, 13, kMoonFirst + 15); // a glint
    // The list cursor: a pointer to the right.
    const double pointer[3][2] = {{3, 2}, {14, 8}, {3, 14}};
    PaintShape(c, 64, 0, 16, pointer, 3);
}

// The cursors of the scenes between the stages: the pointer of a row chosen on a lower menu
// level, the party-grid cursor and the mark of the first of two cells being swapped, and the
// world-map figure facing down, up, left and right in two steps.
void PaintSceneCursors(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    c.Fill(80, 0, 16, 16, kKey);
    const double chosen[3][2] = {{5, 4}, {12, 8}, {5, 12}};
    PaintShape(c, 80, 0, 16, chosen, 3);
    c.Fill(0, 32, 64, 32, kKey);
    for (int frame = 0; frame < 2; ++frame) {
        const int colour = frame == 0 ? kGoldFirst + 28 : kMoonFirst + 12;
        const int left = 32 * frame;
        for (int i = 0; i < 32; ++i)
            for (int w = 0; w < 3; ++w) {
                const int edge = w == 1 ? colour : kOutline;
                c.Set(left + i, 32 + w, edge);
                c.Set(left + i, 63 - w, edge);
                c.Set(left + w, 32 + i, edge);
                c.Set(left + 31 - w, 32 + i, edge);
            }
    }
    c.Fill(0, 128, 128, 64, kKey);
    // Down, up, left, right: a wedge pointing that way, one pixel further on the second step.
    const double wedges[4][3][2] = {{{6, 8}, {26, 8}, {16, 26}},
                                    {{6, 24}, {26, 24}, {16, 6}},
                                    {{24, 6}, {24, 26}, {6, 16}},
                                    {{8, 6}, {8, 26}, {26, 16}}};
    const int at[4][2] = {{0, 128}, {64, 128}, {64, 160}, {0, 160}};
    const int step[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
    for (int f = 0; f < 4; ++f)
        for (int frame = 0; frame < 2; ++frame) {
            double moved[3][2];
            for (int k = 0; k < 3; ++k) {
                moved[k][0] = wedges[f][k][0] + step[f][0] * frame;
                moved[k][1] = wedges[f][k][1] + step[f][1] * frame;
            }
            PaintShape(c, at[f][0] + 32 * frame, at[f][1], 32, moved, 3);
        }
}

void PaintWindowFill(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x)
            c.Set(x, y, Dithered(kFillFirst, 16, 0.75 - 0.55 * std::min(1.0, y / 240.0), x, y));
    // A lit inner edge at the top and the left, whatever size the window takes.
    for (int x = 0; x < c.Width(); ++x)
        c.Set(x, 0, kFillFirst + 15);
    for (int y = 0; y < c.Height(); ++y)
        c.Set(0, y, kFillFirst + 14);
}

gfx::DemoSheet* Find(std::vector<gfx::DemoSheet>& sheets, const char* gamePath)
{
    for (gfx::DemoSheet& s : sheets)
        if (s.gamePath == gamePath)
            return &s;
    return nullptr;
}

// Grows a sheet (keeping its top-left contents) so that the scenes' rectangles lie inside it.
void AtLeast(gfx::DemoSheet& s, int width, int height)
{
    if (s.width >= width && s.height >= height)
        return;
    gfx::DemoSheet grown{s.gamePath, std::max(width, s.width), std::max(height, s.height), {}};
    grown.indices.assign(static_cast<std::size_t>(grown.width * grown.height), 0);
    for (int y = 0; y < s.height; ++y)
        std::memcpy(&grown.indices[static_cast<std::size_t>(y * grown.width)], &s.indices[static_cast<std::size_t>(y * s.width)],
                    static_cast<std::size_t>(s.width));
    s = std::move(grown);
}

} // namespace

std::array<platform::PaletteEntry, 256> ArtPalette()
{
    std::array<platform::PaletteEntry, 256> p{};
    p[kKey] = {248, 0, 248, 0};
    Ramp(p, kSkyFirst, kSkyCount, {{2, 3, 16}, {8, 12, 40}, {20, 26, 74}, {48, 40, 104}, {112, 66, 112}});
    Ramp(p, kLandFirst, 16, {{3, 3, 10}, {14, 14, 30}, {36, 38, 70}});
    Ramp(p, kStarFirst, 16, {{50, 60, 110}, {150, 160, 210}, {236, 240, 255}});
    Ramp(p, kLampFirst, 16, {{60, 30, 10}, {200, 120, 40}, {255, 222, 130}});
    Ramp(p, kMoonFirst, 16, {{70, 70, 100}, {200, 196, 180}, {252, 246, 214}});
    Ramp(p, kGoldFirst, 32, {{52, 24, 6}, {150, 92, 24}, {220, 170, 64}, {252, 236, 160}, {255, 252, 226}});
    Ramp(p, kFillFirst, 16, {{8, 12, 44}, {24, 36, 100}, {60, 84, 160}});
    p[kOutline] = {44, 22, 14, 0};
    p[kShadow] = {2, 2, 8, 0};
    Ramp(p, kGreyFirst, 11, {{40, 40, 48}, {216, 216, 224}});
    p[kFrame] = {220, 212, 184, 0};
    p[kText] = {248, 248, 248, 0};
    p[kTextYellow] = {248, 224, 112, 0};
    for (int i = 0; i < 63; ++i) {
        const double h = i / 63.0 * 6;
        const double f = h - std::floor(h);
        const double v = 210, lo = 70, up = lo + (v - lo) * f, down = v - (v - lo) * f;
        const Rgb rgb[] = {{v, up, lo}, {down, v, lo}, {lo, v, up}, {lo, down, v}, {up, lo, v}, {v, lo, down}};
        p[static_cast<std::size_t>(kRampFirst + i)] = Entry(rgb[static_cast<int>(h) % 6]);
    }
    Ramp(p, kGreenFirst, 7, {{14, 36, 18}, {40, 96, 36}, {96, 160, 64}, {168, 212, 110}});
    Ramp(p, kSkinFirst, 4, {{120, 70, 48}, {196, 132, 94}, {236, 184, 142}, {252, 218, 184}});
    Ramp(p, kRedFirst, 3, {{100, 18, 18}, {184, 40, 34}, {236, 100, 70}});
    p[kDarkHair] = {34, 24, 20, 0};
    p[kBrightest] = {248, 252, 216, 0};
    return p;
}

void PaintTitleArt(std::vector<gfx::DemoSheet>& sheets, platform::GlyphCache* glyphs)
{
    if (gfx::DemoSheet* title = Find(sheets, "bmp\\Title.bmp")) {
        AtLeast(*title, 640, 480);
        PaintTitlePicture(*title);
    }
    if (gfx::DemoSheet* words = Find(sheets, "bmp\\TitleWord.bmp"); words && glyphs) {
        AtLeast(*words, 640, 160); // the title 640 x 64 and the menu panel 160 x 96 below it
        PaintTitleWords(*words, *glyphs);
    }
    if (gfx::DemoSheet* window = Find(sheets, "bmp\\Window.bmp")) {
        AtLeast(*window, 640, 480); // a window may take the whole screen
        PaintWindowFill(*window);
    }
    if (gfx::DemoSheet* accessory = Find(sheets, "bmp\\Accessory.bmp")) {
        AtLeast(*accessory, 128, 192);
        PaintCursors(*accessory);
        PaintSceneCursors(*accessory);
    }
}

} // namespace demo
