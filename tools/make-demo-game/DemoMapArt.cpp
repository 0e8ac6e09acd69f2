// The stage pictures: lands a player tells apart at a glance, figures whose side shows in the
// colour of the ring under their feet, faces for the status windows and the battle, a star on
// the goal cells and the banners of a cleared stage and a lost game.
#include "tools/make-demo-game/DemoMapArt.h"

#include "tools/make-demo-game/DemoArt.h"
#include "tools/make-demo-game/DemoCanvas.h"
#include "tools/make-demo-game/DemoWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demo {

namespace {

constexpr int kGreyFirst = 178; // 178..188: grey, dark to light
constexpr int kSteel = kStarFirst + 13;

// A repeatable scatter over a cell, 0..255.
int Noise(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 255);
}

void Disc(Canvas& c, double cx, double cy, double rx, double ry, int colour)
{
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                c.Set(x, y, colour);
        }
}

void Line(Canvas& c, int x0, int y0, int x1, int y1, int colour)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        c.Set(x0 + (steps ? (x1 - x0) * i / steps : 0), y0 + (steps ? (y1 - y0) * i / steps : 0), colour);
}

// A dark edge on the transparent pixels next to the painted ones of the w x h area at (x, y).
void Outline(Canvas& c, int x, int y, int w, int h)
{
    std::vector<int> painted(static_cast<std::size_t>(w * h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            painted[static_cast<std::size_t>(j * w + i)] = c.Get(x + i, y + j) != kKey;
    const auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && painted[static_cast<std::size_t>(j * w + i)]; };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (!at(i, j) && (at(i - 1, j) || at(i + 1, j) || at(i, j - 1) || at(i, j + 1)))
                c.Set(x + i, y + j, kOutline);
}

// Mirrors the w x h area at (x, y) left to right.
void Mirror(Canvas& c, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w / 2; ++i) {
            const int a = c.Get(x + i, y + j), b = c.Get(x + w - 1 - i, y + j);
            c.Set(x + i, y + j, b);
            c.Set(x + w - 1 - i, y + j, a);
        }
}

// ---- map chips (32 x 32, drawn without a colour key, so every pixel is painted) ------------------

void Grass(Canvas& c, int ox, int oy, int seed)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            c.Set(ox + x, oy + y, kGreenFirst + 3 + (Noise(x, y, seed) < 90 ? 1 : 0));
    for (int t = 0; t < 7; ++t) { // tufts: a dark root under a light blade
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
            const int row = y / 8, shift = (row % 2) * 5;
            const int sx = (x + shift) % 10, sy = y % 8;
            const bool joint = sx == 0 || sy == 0;
            const int stone = kMoonFirst + 7 + Noise((x + shift) / 10, row, 5) % 3;
            int colour = joint ? kLampFirst + 3 : (sy == 1 || sx == 1 ? stone + 2 : stone);
            if (!joint && Noise(x, y, 6) < 24)
                colour = stone - 1;
            c.Set(ox + x, oy + y, colour);
        }
}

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
            const double dx = (x - 16) / 15.0, dy = (y - 27) / 22.0;
            if (dy > 0 || dx * dx + dy * dy > 1.0)
                continue;
            // Lit from the upper left: the slope grows darker to the right and brown at the top.
            const double light = 0.85 - (dx + 1) * 0.35 + dy * 0.2;
            const bool edge = dx * dx + dy * dy > 0.8;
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
            const double t = 0.55 + 0.25 * std::sin((x + y * 0.5) * 0.39);
            c.Set(ox + x, oy + y, Dithered(kFillFirst + 4, 12, t, x, y));
        }
    // Crests of the current, repeating every 32 pixels down so the river flows on.
    const int crests[][2] = {{4, 3}, {18, 9}, {8, 16}, {22, 22}, {3, 28}};
    for (const auto& w : crests)
        for (int i = 0; i < 7; ++i) {
            c.Set(ox + (w[0] + i) % 32, oy + w[1] + (i == 0 || i == 6 ? 1 : 0), kStarFirst + 9 + (i > 1 && i < 5 ? 4 : 0));
        }
}

void Bridge(Canvas& c, int ox, int oy)
{
    Water(c, ox, oy);
    for (int y = 4; y < 28; ++y)
        for (int x = 0; x < 32; ++x)
            c.Set(ox + x, oy + y, x % 6 == 0 ? kLampFirst + 1 : kLampFirst + 5 + (y == 5 ? 3 : 0) + Noise(x / 6, y, 7) % 2);
    c.Fill(ox, oy + 4, 32, 2, kLampFirst + 8);
    c.Fill(ox, oy + 26, 32, 2, kLampFirst + 2);
}

void Floor(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool joint = x % 16 == 15 || y % 16 == 15;
            const int tile = kMoonFirst + 4 + Noise(x / 16, y / 16, 8) % 3;
            c.Set(ox + x, oy + y, joint ? kGreyFirst + 2 : (x % 16 == 0 || y % 16 == 0 ? tile + 2 : tile));
        }
}

void Wall(Canvas& c, int ox, int oy)
{
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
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
            if (y >= 14 || dx * dx + dy * dy <= 8.5 * 8.5)
                c.Set(ox + x, oy + y, (x - 7) % 6 == 0 ? kLampFirst + 1 : kLampFirst + 4);
        }
    c.Fill(ox + 20, oy + 19, 2, 2, kGoldFirst + 26);
}

void Tower(Canvas& c, int ox, int oy)
{
    Floor(c, ox, oy);
    Disc(c, ox + 16, oy + 16, 14, 14, kGreyFirst);
    Disc(c, ox + 16, oy + 16, 12, 12, kGreyFirst + 5);
    Disc(c, ox + 14, oy + 14, 6, 6, kGreyFirst + 8);
    c.Fill(ox + 14, oy + 14, 4, 4, kLampFirst + 14);
}

void PaintMapChips(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    for (int g = 0; g < (sheet.width / 32) * (sheet.height / 32); ++g) {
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
        default: Grass(c, ox, oy, g); break;
        }
    }
}

// ---- the world map: its chips (5 to a row) and the icons of its points -------------------------

void Mountain(Canvas& c, int ox, int oy)
{
    Grass(c, ox, oy, 11);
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
    peak(22, 31, 10, 26);
}

void PaintWorldChips(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    // Pictures 0 to 4 are those of the impassable chips of a new map, 5 to 9 the passable ones.
    for (int p = 0; p < 5 * (sheet.height / 32); ++p) {
        const int ox = 32 * (p % 5), oy = 32 * (p / 5);
        switch (p) {
        case 0: Mountain(c, ox, oy); break;
        case 1: case 4: Water(c, ox, oy); break;
        case 2: case 7: Forest(c, ox, oy); break;
        case 3: Wall(c, ox, oy); break;
        case 6: Road(c, ox, oy); break;
        case 8: Hill(c, ox, oy); break;
        case 9: Floor(c, ox, oy); break;
        default: Grass(c, ox, oy, p); break;
        }
    }
}

// A pennant on a pole, in the raiders' red before a point is won, in the party's blue after.
void Pennant(Canvas& c, int x, int y, bool won)
{
    Line(c, x, y, x, y + 12, kLampFirst + 3);
    for (int j = 0; j < 5; ++j)
        c.Fill(x + 1, y + j, 7 - std::abs(j - 2) * 2, 1, won ? kFillFirst + 14 : kRedFirst + 1);
}

void Camp(Canvas& c, int ox, int oy, bool won)
{
    for (int y = 0; y < 14; ++y)
        c.Fill(ox + 16 - y, oy + 12 + y, 2 * y + 1, 1, y < 7 ? kLampFirst + 8 : kLampFirst + 6);
    c.Fill(ox + 15, oy + 19, 3, 7, kDarkHair); // the tent's opening
    Pennant(c, ox + 16, oy + 1, won);
}

void Keep(Canvas& c, int ox, int oy, bool won)
{
    c.Fill(ox + 6, oy + 12, 20, 17, kGreyFirst + 5);
    c.Fill(ox + 20, oy + 12, 6, 17, kGreyFirst + 3);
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
            const double dx = x - 15.5, dy = y - 27.0;
            if (y > 18 && dx * dx + dy * dy < 70)
                continue; // the arch
            c.Set(ox + x, oy + y, y < 12 ? kMoonFirst + 12 : ((x / 5 + y / 4) % 2 ? kMoonFirst + 8 : kMoonFirst + 6));
        }
}

void PaintWorldIcons(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{kKey});
    for (int won = 0; won < 2; ++won) {
        Camp(c, 32 * won, 32 * kCampIconRow, won != 0);
        Keep(c, 32 * won, 32 * kFortIconRow, won != 0);
        StoneBridge(c, 32 * won, 32 * kBridgeIconRow);
        Keep(c, 32 * won, 32 * kClosedFortIconRow, false); // held by the raiders, whatever the flags say
        for (int row = 0; row < 4; ++row)
            Outline(c, 32 * won, 32 * row, 32, 32);
    }
}

// ---- the classes' looks -------------------------------------------------------------------------

enum class Weapon { Sword, Bow, Satchel, Staff, Dagger, Spear };
enum class Head { LongHair, Hood, Kerchief, PointedHat, Bandana, Helmet };

struct Look {
    int hair;
    Head head;
    int hat;    // hood, hat, bandana or helmet colour
    int tunic;  // the body's colour (its lit side is two entries up)
    int skin;   // the skin ramp entry of the face's middle tone
    Weapon weapon;
    bool beard;
};

// By class graphic number: 1 the sword trainee (the heroine), 2 the archer, 3 the herbalist,
// 4 the star reader, 5 the raider, 6 the raiders' chief; 0 and 7 a plain traveller.
Look LookOf(int graphic)
{
    switch (graphic) {
    case 1: return {kGoldFirst + 24, Head::LongHair, 0, kFillFirst + 9, kSkinFirst + 2, Weapon::Sword, false};
    case 2: return {kLampFirst + 5, Head::Hood, kGreenFirst + 2, kGreenFirst + 1, kSkinFirst + 2, Weapon::Bow, false};
    case 3: return {kLampFirst + 3, Head::Kerchief, kGreenFirst + 4, kGreyFirst + 7, kSkinFirst + 2, Weapon::Satchel, false};
    case 4: return {kMoonFirst + 12, Head::PointedHat, kSkyFirst + 58, kSkyFirst + 50, kSkinFirst + 2, Weapon::Staff, false};
    case 5: return {kDarkHair, Head::Bandana, kRedFirst + 1, kLampFirst + 3, kSkinFirst + 1, Weapon::Dagger, false};
    case 6: return {kDarkHair, Head::Helmet, kGreyFirst + 6, kRedFirst, kSkinFirst + 1, Weapon::Spear, true};
    default: return {kLampFirst + 4, Head::Kerchief, kLampFirst + 8, kGoldFirst + 8, kSkinFirst + 2, Weapon::Staff, false};
    }
}

// A 32 x 32 map figure facing right, at (ox, oy), standing on a ring of its side's colour.
void Figure(Canvas& c, int ox, int oy, const Look& look, bool enemy)
{
    const int ring = enemy ? kRedFirst + 1 : kFillFirst + 14;
    Disc(c, ox + 16, oy + 28.5, 11, 3.2, ring);
    Disc(c, ox + 16, oy + 28.5, 8, 1.8, enemy ? kRedFirst : kFillFirst + 10);
    const bool robe = look.weapon == Weapon::Staff || look.weapon == Weapon::Satchel;
    const bool big = look.beard;
    c.Fill(ox + 12, oy + 22, 3, 6, kDarkHair); // legs
    c.Fill(ox + 17, oy + 22, 3, 6, kDarkHair);
    const int top = big ? 12 : 14, width = big ? 14 : 12, bottom = robe ? 27 : 23;
    for (int y = top; y < bottom; ++y) {
        const int spread = (y - top) / 4;
        for (int x = 16 - width / 2 - spread; x < 16 + width / 2 + spread; ++x)
            c.Set(ox + x, oy + y, x < 16 ? look.tunic + 2 : look.tunic);
    }
    c.Fill(ox + 16 - width / 2, oy + 19, width, 1, kLampFirst + 2); // belt
    c.Fill(ox + 16 - width / 2 - 2, oy + top + 1, 2, 6, look.tunic); // arms and hands
    c.Fill(ox + 16 + width / 2, oy + top + 1, 2, 6, look.tunic);
    c.Fill(ox + 16 - width / 2 - 2, oy + top + 7, 2, 2, look.skin);
    c.Fill(ox + 16 + width / 2, oy + top + 7, 2, 2, look.skin);
    const double headY = big ? 7.5 : 8.5;
    Disc(c, ox + 16, oy + headY, 5.5, 5.5, look.skin);
    c.Set(ox + 18, oy + static_cast<int>(headY) + 1, kDarkHair); // eyes, looking right
    c.Set(ox + 20, oy + static_cast<int>(headY) + 1, kDarkHair);
    const int hy = static_cast<int>(headY);
    switch (look.head) {
    case Head::LongHair:
        Disc(c, ox + 15, oy + hy - 2, 6, 3.5, look.hair);
        c.Fill(ox + 10, oy + hy - 2, 4, 11, look.hair);
        c.Set(ox + 16, oy + hy - 4, look.hair + 4);
        break;
    case Head::Hood:
        Disc(c, ox + 15, oy + hy - 1, 6.5, 5, look.hat);
        c.Fill(ox + 9, oy + hy, 4, 7, look.hat);
        c.Fill(ox + 16, oy + hy - 1, 5, 1, look.hair);
        break;
    case Head::Kerchief:
        Disc(c, ox + 16, oy + hy - 3, 6, 3, look.hat);
        c.Fill(ox + 10, oy + hy - 1, 2, 4, look.hair);
        break;
    case Head::PointedHat:
        for (int y = 0; y < 9; ++y)
            c.Fill(ox + 16 - (y + 2) / 2 - 2, oy + hy - 11 + y, (y + 2) / 2 * 2 + 4, 1, look.hat);
        c.Fill(ox + 9, oy + hy - 3, 14, 2, look.hat);
        c.Set(ox + 16, oy + hy - 7, kGoldFirst + 28);
        break;
    case Head::Bandana:
        Disc(c, ox + 16, oy + hy - 3, 6, 3, look.hat);
        c.Fill(ox + 8, oy + hy - 2, 3, 2, look.hat); // the knot's tails
        c.Fill(ox + 12, oy + hy + 3, 8, 1, look.skin - 1); // stubble
        break;
    case Head::Helmet:
        Disc(c, ox + 16, oy + hy - 2, 6.5, 4, look.hat);
        c.Fill(ox + 9, oy + hy - 2, 14, 2, look.hat + 3);
        Line(c, ox + 10, oy + hy - 4, ox + 7, oy + hy - 9, kMoonFirst + 14); // horns
        Line(c, ox + 22, oy + hy - 4, ox + 25, oy + hy - 9, kMoonFirst + 14);
        break;
    }
    if (look.beard)
        Disc(c, ox + 17, oy + hy + 4, 5, 3.5, kDarkHair);
    const int hand = 16 + width / 2 + 1, handY = top + 7;
    switch (look.weapon) {
    case Weapon::Sword:
        Line(c, ox + hand + 1, oy + handY - 11, ox + hand + 1, oy + handY, kSteel);
        c.Fill(ox + hand - 1, oy + handY - 1, 5, 1, kGoldFirst + 22);
        break;
    case Weapon::Bow:
        for (int y = -8; y <= 8; ++y)
            c.Set(ox + hand + 2 + (8 * 8 - y * y) / 22, oy + handY - 3 + y, kLampFirst + 6);
        Line(c, ox + hand + 2, oy + handY - 11, ox + hand + 2, oy + handY + 5, kMoonFirst + 14);
        break;
    case Weapon::Satchel:
        c.Fill(ox + hand, oy + handY, 4, 4, kLampFirst + 6);
        c.Set(ox + hand + 1, oy + handY + 1, kGreenFirst + 5);
        break;
    case Weapon::Staff:
        Line(c, ox + hand + 1, oy + handY - 12, ox + hand + 1, oy + 28, kLampFirst + 5);
        Disc(c, ox + hand + 1.5, oy + handY - 12.5, 2, 2, kGoldFirst + 28);
        break;
    case Weapon::Dagger:
        Line(c, ox + hand + 1, oy + handY - 5, ox + hand + 1, oy + handY, kSteel);
        c.Set(ox + hand, oy + handY, kLampFirst + 3);
        c.Set(ox + hand + 2, oy + handY, kLampFirst + 3);
        break;
    case Weapon::Spear:
        Line(c, ox + hand + 1, oy + 2, ox + hand + 1, oy + 28, kLampFirst + 4);
        Line(c, ox + hand, oy + 2, ox + hand + 2, oy + 2, kSteel);
        Line(c, ox + hand + 1, oy, ox + hand + 1, oy + 4, kSteel);
        break;
    }
    Outline(c, ox, oy, 32, 32);
}

void PaintMapFigures(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{kKey});
    for (int g = 1; g < sheet.height / 32; ++g) {
        Figure(c, 0, 32 * g, LookOf(g), false);
        Figure(c, 32, 32 * g, LookOf(g), true);
        Mirror(c, 32, 32 * g, 32, 32); // enemies face left, towards the party
    }
}

// A 48 x 48 bust at (ox, oy), looking right: shoulders in the class's colours, the face, hair
// and headgear.
void Face(Canvas& c, int ox, int oy, const Look& look)
{
    for (int y = 34; y < 48; ++y) {
        const int half = 14 + (y - 34) / 2;
        for (int x = 24 - half; x < 24 + half; ++x)
            c.Set(ox + x, oy + y, x < 20 ? look.tunic + 2 : look.tunic);
    }
    c.Fill(ox + 20, oy + 30, 8, 6, look.skin - 1); // neck
    Disc(c, ox + 24, oy + 21, 10.5, 12, look.skin);
    Disc(c, ox + 27, oy + 25, 6, 6, look.skin + 1); // the lit cheek
    // Eyes and brows, looking right; a mouth.
    c.Fill(ox + 24, oy + 21, 3, 3, kText);
    c.Fill(ox + 31, oy + 21, 3, 3, kText);
    c.Fill(ox + 25, oy + 21, 2, 3, kDarkHair);
    c.Fill(ox + 32, oy + 21, 2, 3, kDarkHair);
    c.Fill(ox + 23, oy + 18, 4, 1, look.head == Head::LongHair ? look.hair - 6 : kDarkHair);
    c.Fill(ox + 30, oy + 18, 4, 1, look.head == Head::LongHair ? look.hair - 6 : kDarkHair);
    c.Fill(ox + 27, oy + 29, 5, 1, kRedFirst + (look.beard ? 0 : 2));
    switch (look.head) {
    case Head::LongHair:
        Disc(c, ox + 23, oy + 13, 12, 7, look.hair);
        c.Fill(ox + 12, oy + 13, 7, 26, look.hair);
        c.Fill(ox + 14, oy + 10, 16, 2, look.hair + 5); // the shine
        c.Fill(ox + 17, oy + 14, 6, 3, look.hair);
        break;
    case Head::Hood:
        Disc(c, ox + 22, oy + 16, 14, 11, look.hat);
        c.Fill(ox + 10, oy + 16, 8, 20, look.hat);
        Disc(c, ox + 27, oy + 21, 8, 7, look.skin);
        c.Fill(ox + 21, oy + 14, 14, 3, look.hair);
        c.Fill(ox + 24, oy + 21, 3, 3, kText);
        c.Fill(ox + 31, oy + 21, 3, 3, kText);
        c.Fill(ox + 25, oy + 21, 2, 3, kDarkHair);
        c.Fill(ox + 32, oy + 21, 2, 3, kDarkHair);
        break;
    case Head::Kerchief:
        Disc(c, ox + 24, oy + 11, 11, 5, look.hat);
        c.Fill(ox + 13, oy + 14, 5, 14, look.hair);
        break;
    case Head::PointedHat:
        for (int y = 0; y < 14; ++y)
            c.Fill(ox + 24 - y - 2, oy + y, 2 * y + 4, 1, look.hat);
        c.Fill(ox + 8, oy + 12, 32, 3, look.hat + 2);
        Sparkle(c, ox + 24, oy + 6, 3, kStarFirst + 15);
        c.Fill(ox + 13, oy + 15, 4, 16, look.hair);
        break;
    case Head::Bandana:
        Disc(c, ox + 24, oy + 12, 11, 5, look.hat);
        c.Fill(ox + 8, oy + 12, 6, 3, look.hat);
        c.Fill(ox + 6, oy + 14, 4, 5, look.hat);
        c.Fill(ox + 13, oy + 15, 3, 9, look.hair);
        for (int x = 18; x < 34; x += 2)
            c.Set(ox + x, oy + 31, look.skin - 1); // stubble
        c.Fill(ox + 28, oy + 26, 1, 4, kRedFirst); // a scar
        break;
    case Head::Helmet:
        Disc(c, ox + 24, oy + 12, 12, 7, look.hat);
        c.Fill(ox + 11, oy + 13, 26, 3, look.hat + 3);
        Line(c, ox + 14, oy + 8, ox + 8, oy + 0, kMoonFirst + 14);
        Line(c, ox + 15, oy + 8, ox + 9, oy + 0, kMoonFirst + 14);
        Line(c, ox + 33, oy + 8, ox + 39, oy + 0, kMoonFirst + 14);
        Line(c, ox + 34, oy + 8, ox + 40, oy + 0, kMoonFirst + 14);
        break;
    }
    if (look.beard) {
        Disc(c, ox + 26, oy + 31, 10, 6, kDarkHair);
        c.Fill(ox + 25, oy + 29, 6, 1, kRedFirst);
    }
    Outline(c, ox, oy, 48, 48);
}

// ---- event marks, the leader mark and the banners ------------------------------------------------

// A gold star on a pale glow; the second blink frame glows wider and sparkles.
void GoalMark(Canvas& c, int ox, int oy, bool bright)
{
    Disc(c, ox + 16, oy + 16, bright ? 14 : 12, bright ? 14 : 12, kStarFirst + (bright ? 8 : 5));
    Disc(c, ox + 16, oy + 16, bright ? 11 : 9, bright ? 11 : 9, kStarFirst + (bright ? 12 : 9));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const double dx = x + 0.5 - 16, dy = y + 0.5 - 16.5;
            const double a = std::atan2(dy, dx) + 3.14159265358979 / 2;
            const double r = std::hypot(dx, dy);
            const double arm = std::abs(std::fmod(a * 5 / (2 * 3.14159265358979) + 10.5, 1.0) - 0.5) * 2; // 0 at a point
            if (r < 4 + (1 - arm) * 8)
                c.Set(ox + x, oy + y, dy < 0 ? kGoldFirst + 28 : kGoldFirst + 20);
            else if (r < 5.5 + (1 - arm) * 8.5)
                c.Set(ox + x, oy + y, kOutline);
        }
    if (bright)
        Sparkle(c, ox + 26, oy + 5, 4, kStarFirst + 15);
    Outline(c, ox, oy, 32, 32);
}

void PaintEventMarks(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{kKey}); // graphic 0 draws nothing
    GoalMark(c, 0, 32 * kGoalMarkGraphic, false);
    GoalMark(c, 32, 32 * kGoalMarkGraphic, true);
}

// The leader mark of the accessory sheet: a small gold crown at (64, 16).
void PaintLeaderMark(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    c.Fill(64, 16, 16, 16, kKey);
    c.Fill(67, 24, 10, 4, kGoldFirst + 22);
    for (int i = 0; i < 3; ++i)
        Line(c, 67 + i * 4 + (i == 2 ? 1 : 0), 24, 67 + i * 4 + (i == 2 ? 1 : 0), 20, kGoldFirst + 26);
    c.Set(72, 25, kRedFirst + 2);
    c.Fill(67, 27, 10, 1, kGoldFirst + 14);
    Outline(c, 64, 16, 16, 16);
}

// The range and area marks at (0, 64) and (32, 64), the two blink phases: a pale blue frame
// over a screen of every other pixel, so the land shows through.
void PaintRangeMarks(gfx::DemoSheet& sheet)
{
    Canvas c(sheet);
    for (int phase = 0; phase < 2; ++phase) {
        const int ox = 32 * phase, oy = 64;
        c.Fill(ox, oy, 32, 32, kKey);
        for (int y = 1; y < 31; ++y)
            for (int x = 1; x < 31; ++x) {
                const bool edge = x < 3 || y < 3 || x > 28 || y > 28;
                if (edge)
                    c.Set(ox + x, oy + y, kStarFirst + (phase ? 15 : 12));
                else if ((x + y + phase) % 2 == 0)
                    c.Set(ox + x, oy + y, kStarFirst + (phase ? 13 : 10));
            }
    }
}

void PaintBanner(Canvas& c, platform::GlyphCache& glyphs, int top, const char* words, const WordStyle& style)
{
    c.Fill(0, top, 320, 128, kKey);
    const Coverage text = Emboldened(Emboldened(SetText(glyphs, words, 44, 4, 0)));
    PaintWords(c, text, (320 - text.width) / 2, top + (128 - text.height) / 2, style);
}

gfx::DemoSheet* Find(std::vector<gfx::DemoSheet>& sheets, const char* gamePath)
{
    for (gfx::DemoSheet& s : sheets)
        if (s.gamePath == gamePath)
            return &s;
    return nullptr;
}

} // namespace

void PaintFaces(std::vector<gfx::DemoSheet>& sheets)
{
    gfx::DemoSheet* faces = Find(sheets, "bmp\\Character.bmp");
    if (faces == nullptr)
        return;
    Canvas c(*faces);
    std::fill(faces->indices.begin(), faces->indices.end(), std::uint8_t{kKey});
    for (int g = 1; g < faces->width / 48; ++g) {
        Face(c, 48 * g, 0, LookOf(g));
        // Looking left: the battle shows an enemy's face as it is on the right and a friend's
        // mirrored on the left, so that the two face each other.
        Mirror(c, 48 * g, 0, 48, 48);
    }
}

void PaintStageArt(std::vector<gfx::DemoSheet>& sheets, platform::GlyphCache* glyphs)
{
    if (gfx::DemoSheet* chips = Find(sheets, "bmp\\MapChip.bmp"))
        PaintMapChips(*chips);
    if (gfx::DemoSheet* figures = Find(sheets, "bmp\\MapChara.bmp"))
        PaintMapFigures(*figures);
    if (gfx::DemoSheet* chips = Find(sheets, "bmp\\WorldMapChip.bmp"))
        PaintWorldChips(*chips);
    if (gfx::DemoSheet* icons = Find(sheets, "bmp\\WorldEvent.bmp"))
        PaintWorldIcons(*icons);
    if (gfx::DemoSheet* events = Find(sheets, "bmp\\Event.bmp"))
        PaintEventMarks(*events);
    if (gfx::DemoSheet* accessory = Find(sheets, "bmp\\Accessory.bmp")) {
        PaintLeaderMark(*accessory);
        PaintRangeMarks(*accessory);
    }
    if (gfx::DemoSheet* word = Find(sheets, "bmp\\Word.bmp"); word && glyphs) {
        Canvas c(*word);
        PaintBanner(c, *glyphs, 0, "STAGE CLEAR", {2, 3, 0.95, 0.3});
        Sparkle(c, 36, 40, 7, kStarFirst + 15);
        Sparkle(c, 286, 88, 6, kStarFirst + 15);
        PaintBanner(c, *glyphs, 128, "GAME OVER", {2, 3, 0.55, 0.1});
    }
}

} // namespace demo
