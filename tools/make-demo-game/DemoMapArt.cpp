// The stage pictures: the lands (DemoLandArt), figures whose side shows in the colour of the
// ring under their feet, faces for the status windows and the battle, a star on
// the goal cells and the banners of a cleared stage and a lost game.
#include "tools/make-demo-game/DemoMapArt.h"

#include "tools/make-demo-game/DemoArt.h"
#include "tools/make-demo-game/DemoCanvas.h"
#include "tools/make-demo-game/DemoLandArt.h"
#include "tools/make-demo-game/DemoWords.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace demo {

namespace {

constexpr int kSteel = kStarFirst + 13;

// ---- the classes' looks -------------------------------------------------------------------------

enum class Weapon { Sword, Bow, Satchel, Staff, Dagger, Spear, Torch };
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
// 4 the star reader, 5 the raider, 6 the raiders' chief, 7 a raider with a torch (ready for a
// class of its own: the fire-raiser still shares the raiders' class); others a plain traveller.
Look LookOf(int graphic)
{
    switch (graphic) {
    case 1: return {kGoldFirst + 24, Head::LongHair, 0, kFillFirst + 9, kSkinFirst + 2, Weapon::Sword, false};
    case 2: return {kLampFirst + 5, Head::Hood, kGreenFirst + 2, kGreenFirst + 1, kSkinFirst + 2, Weapon::Bow, false};
    case 3: return {kLampFirst + 3, Head::Kerchief, kGreenFirst + 4, kGreyFirst + 7, kSkinFirst + 2, Weapon::Satchel, false};
    case 4: return {kMoonFirst + 12, Head::PointedHat, kSkyFirst + 58, kSkyFirst + 50, kSkinFirst + 2, Weapon::Staff, false};
    case 5: return {kDarkHair, Head::Bandana, kRedFirst + 1, kLampFirst + 3, kSkinFirst + 1, Weapon::Dagger, false};
    case 6: return {kDarkHair, Head::Helmet, kGreyFirst + 6, kRedFirst, kSkinFirst + 1, Weapon::Spear, true};
    case 7: return {kDarkHair, Head::Bandana, kGreyFirst + 2, kLampFirst + 8, kSkinFirst + 1, Weapon::Torch, false};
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
    case Weapon::Torch:
        Line(c, ox + hand + 1, oy + handY - 6, ox + hand + 1, oy + handY + 2, kLampFirst + 3);
        Disc(c, ox + hand + 1.5, oy + handY - 8.5, 2.5, 4, kRedFirst + 2);
        Disc(c, ox + hand + 1.5, oy + handY - 7.5, 1.5, 2.5, kLampFirst + 15);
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
