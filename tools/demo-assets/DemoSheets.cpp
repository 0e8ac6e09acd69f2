#include "tools/demo-assets/DemoSheets.h"

#include "platform/display/BmpWriter.h"

#include <cstdlib>

namespace gfx {

std::array<platform::PaletteEntry, 256> DemoPalette()
{
    std::array<platform::PaletteEntry, 256> p{};
    for (int i = 0; i < 256; ++i) {
        // r, g and b are exact in 5, 6 and 5 bits and (i & 31, i >> 5) can be read back from them.
        p[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>((i & 31) * 8), static_cast<std::uint8_t>((((i >> 5) * 9) & 63) * 4),
                                          static_cast<std::uint8_t>(((i * 5) & 31) * 8), 0};
    }
    p[0] = {248, 0, 248, 0};
    return p;
}

DemoSheet MakePaletteSheet()
{
    DemoSheet s{"bmp\\Palette.bmp", 16, 24, std::vector<std::uint8_t>(16 * 24, 0)};
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            s.indices[static_cast<std::size_t>((8 + r) * 16 + c)] = static_cast<std::uint8_t>(16 * r + c);
    return s;
}

DemoSheet MakeDebugSheet()
{
    DemoSheet s{"bmp\\Debug.bmp", 128, 160, std::vector<std::uint8_t>(128 * 160, 0)};
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 16; ++col)
            for (int y = 1; y < 15; ++y)
                for (int x = 1; x < 7; ++x) {
                    if (y >= 5 && y <= 10 && x >= 3 && x <= 4)
                        continue; // the hole shows what lies beneath
                    s.indices[static_cast<std::size_t>((row * 16 + y) * 128 + col * 8 + x)] =
                        static_cast<std::uint8_t>(16 + row * 16 + col);
                }
    return s;
}

DemoSheet MakeCellSheet(const std::string& gamePath, int cells)
{
    DemoSheet s{gamePath, 48 * cells, 48, std::vector<std::uint8_t>(static_cast<std::size_t>(48 * cells * 48), 0)};
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48 * cells; ++x) {
            const int cx = x % 48;
            if (cx + y < 12)
                continue; // the top-left corner stays transparent
            s.indices[static_cast<std::size_t>(y * s.width + x)] = static_cast<std::uint8_t>(1 + (cx * 5 + y + x / 48 * 40) % 250);
        }
    return s;
}

DemoSheet MakePatternSheet(const std::string& gamePath, int width, int height, int seed)
{
    DemoSheet s{gamePath, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.indices[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13 + seed) % 255);
    return s;
}

namespace {

// A sheet of w x h cells, each a framed box in its own colour with a transparent border, so keyed
// copies show their edges.
DemoSheet MakeBoxSheet(const std::string& gamePath, int width, int height, int cellW, int cellH, int firstColour)
{
    DemoSheet s{gamePath, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int cx = x % cellW, cy = y % cellH;
            if (cx == 0 || cy == 0 || cx == cellW - 1 || cy == cellH - 1)
                continue;
            const int cell = (y / cellH) * (width / cellW) + x / cellW;
            const bool edge = cx == 1 || cy == 1 || cx == cellW - 2 || cy == cellH - 2;
            s.indices[static_cast<std::size_t>(y * width + x)] =
                static_cast<std::uint8_t>(edge ? 189 : 1 + (firstColour + cell * 3) % 180);
        }
    return s;
}

} // namespace

// The timeline sheet: the 500 x 32 bar, then 4-pixel cells: at 512 and 516 the two blink frames
// of the round pointer, at 528/536 the friendly forecast/used tick, at 544/552 the enemy's.
DemoSheet MakeTimelineSheet()
{
    DemoSheet s{"bmp\\Time.bmp", 560, 32, std::vector<std::uint8_t>(560 * 32, 0)};
    const auto fill = [&s](int x0, int w, int colour) {
        for (int y = 0; y < 32; ++y)
            for (int x = x0; x < x0 + w; ++x)
                s.indices[static_cast<std::size_t>(y * s.width + x)] = static_cast<std::uint8_t>(colour);
    };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 500; ++x) {
            const bool edge = y < 2 || y > 29 || x < 2 || x > 497;
            s.indices[static_cast<std::size_t>(y * s.width + x)] =
                static_cast<std::uint8_t>(edge ? 189 : 160 + (y > 8 && y < 24 ? 8 + (x / 25) % 8 : (x / 25) % 8));
        }
    fill(512, 4, 255);
    fill(516, 4, 177);
    fill(528, 4, 100);
    fill(536, 4, 111);
    fill(544, 4, 64);
    fill(552, 4, 79);
    return s;
}

// The effect sheet, 256 wide: 40 cells of 128 x 48 in two columns of 20, each two 64 x 48 frames
// (a small ring, then a wide burst) in bands of one of the six colour-cycling ranges 192-239.
DemoSheet MakeEffectSheet()
{
    DemoSheet s{"bmp\\Effect.bmp", 256, 960, std::vector<std::uint8_t>(256 * 960, 0)};
    for (int n = 0; n < 40; ++n) {
        const int cx0 = (n / 20) * 128;
        const int cy0 = (n % 20) * 48;
        const int range = 192 + 8 * (n % 6);
        for (int frame = 0; frame < 2; ++frame)
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x) {
                    const int dx = x - 32, dy = y - 24;
                    const int d2 = dx * dx + dy * dy;
                    const int inner = frame == 0 ? 36 : 100;
                    const int outer = frame == 0 ? 196 : 484;
                    if (d2 < inner || d2 > outer || ((dx + dy + n) & 3) == 0)
                        continue;
                    const int band = (d2 / 24 + frame * 3) % 8;
                    s.indices[static_cast<std::size_t>((cy0 + y) * s.width + cx0 + frame * 64 + x)] =
                        static_cast<std::uint8_t>(range + band);
                }
    }
    return s;
}

// The digit sheet: row 0 the 48 x 32 miss image, rows 1 (damage) and 3 (healing) the digits 0-9
// as 16 x 32 seven-segment figures, banded in the colour-cycling ranges.
DemoSheet MakeDigitSheet()
{
    DemoSheet s{"bmp\\Number.bmp", 160, 128, std::vector<std::uint8_t>(160 * 128, 0)};
    struct Bar {
        int x0, y0, x1, y1;
    };
    // a, b, c, d, e, f, g
    static constexpr Bar kSegments[7] = {{3, 2, 12, 4},   {11, 3, 13, 15}, {11, 16, 13, 28}, {3, 27, 12, 29},
                                         {2, 16, 4, 28}, {2, 3, 4, 15},   {3, 14, 12, 16}};
    static constexpr int kDigitSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const auto paint = [&s](int x, int y, int range) {
        s.indices[static_cast<std::size_t>(y * s.width + x)] = static_cast<std::uint8_t>(range + (y / 4) % 8);
    };
    for (int row = 1; row <= 3; ++row) {
        const int range = row == 3 ? 224 : (row == 1 ? 192 : 208);
        for (int digit = 0; digit < 10; ++digit)
            for (int seg = 0; seg < 7; ++seg) {
                if ((kDigitSegments[digit] & (1 << seg)) == 0)
                    continue;
                const Bar& b = kSegments[seg];
                for (int y = b.y0; y <= b.y1; ++y)
                    for (int x = b.x0; x <= b.x1; ++x)
                        paint(digit * 16 + x, row * 32 + y, range);
            }
    }
    // A dark edge around every figure, so that the digits read over any face.
    const std::vector<std::uint8_t> painted = s.indices;
    for (int y = 32; y < 128; ++y)
        for (int x = 0; x < 160; ++x) {
            if (painted[static_cast<std::size_t>(y * 160 + x)] != 0 || x % 16 == 0 || x % 16 == 15)
                continue;
            bool next = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < 160 && ny >= 32 && ny < 128 && painted[static_cast<std::size_t>(ny * 160 + nx)] != 0)
                        next = true;
                }
            if (next)
                s.indices[static_cast<std::size_t>(y * 160 + x)] = 176;
        }
    // The miss image: a crossed box.
    for (int y = 4; y < 28; ++y)
        for (int x = 2; x < 46; ++x) {
            const bool frame = y < 7 || y > 24 || x < 5 || x > 42;
            const int along = (x - 2) * 24 / 44;
            const bool cross = std::abs(along - (y - 4)) < 2 || std::abs(along - (27 - y)) < 2;
            if (frame || cross)
                paint(x, y, 216);
        }
    return s;
}

// A battle background: a sky in the sky colours over a ground of the land colours, varied by seed.
DemoSheet MakeBattleBackdrop(const std::string& gamePath, int seed)
{
    DemoSheet s{gamePath, 640, 320, std::vector<std::uint8_t>(640 * 320, 0)};
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 640; ++x) {
            const int horizon = 200 + ((x / 40 + seed) % 5) * 6;
            const int colour = y < horizon ? 1 + (y * 62) / 320 : 64 + ((y - horizon) / 8 + (x / 64) * seed) % 16;
            s.indices[static_cast<std::size_t>(y * 640 + x)] = static_cast<std::uint8_t>(colour);
        }
    return s;
}

std::vector<DemoSheet> MakeDemoGameSheets()
{
    std::vector<DemoSheet> sheets;
    sheets.push_back(MakePaletteSheet());
    DemoSheet debug = MakeDebugSheet();
    sheets.push_back(debug);
    sheets.push_back(MakeBoxSheet("bmp\\Window.bmp", 256, 256, 256, 256, 40));
    sheets.push_back(MakePatternSheet("bmp\\Title.bmp", 640, 480, 11));
    sheets.push_back(MakeBoxSheet("bmp\\TitleWord.bmp", 640, 64, 640, 64, 60));
    sheets.push_back(MakeBoxSheet("bmp\\Symbol.bmp", 512, 32, 16, 16, 80));
    sheets.push_back(MakeBoxSheet("bmp\\Accessory.bmp", 256, 256, 32, 32, 90));
    sheets.push_back(MakeCellSheet("bmp\\Character.bmp", 8));
    sheets.push_back(MakeBoxSheet("bmp\\WorldMapChip.bmp", 512, 256, 32, 32, 100));
    sheets.push_back(MakeBoxSheet("bmp\\WorldEvent.bmp", 256, 256, 32, 32, 110));
    sheets.push_back(MakePatternSheet("bmp\\WorldBack.bmp", 640, 480, 21));
    sheets.push_back(MakePatternSheet("bmp\\MapChip.bmp", 512, 512, 31));
    sheets.push_back(MakeCellSheet("bmp\\MapChara.bmp", 8));
    sheets.push_back(MakeBoxSheet("bmp\\Event.bmp", 512, 256, 32, 32, 120));
    sheets.push_back(MakeTimelineSheet());
    sheets.push_back(MakeEffectSheet());
    sheets.push_back(MakeDigitSheet());
    // Two 320 x 128 cells: the stage clear and the game over words.
    sheets.push_back(MakeBoxSheet("bmp\\Word.bmp", 320, 256, 320, 128, 150));
    sheets.push_back(MakeBattleBackdrop("bmp\\back\\Back_Grass.bmp", 1));
    sheets.push_back(MakeBattleBackdrop("bmp\\back\\Back_Forest.bmp", 2));
    sheets.push_back(MakeBattleBackdrop("bmp\\back\\Back_Hill.bmp", 3));
    sheets.push_back(MakeBattleBackdrop("bmp\\back\\Back_Fort.bmp", 4));
    return sheets;
}

std::vector<std::uint8_t> EncodeDemoSheet(const DemoSheet& sheet, bool topDown)
{
    return EncodeDemoSheet(sheet, DemoPalette(), topDown);
}

std::vector<std::uint8_t> EncodeDemoSheet(const DemoSheet& sheet, const std::array<platform::PaletteEntry, 256>& palette, bool topDown)
{
    return platform::EncodeBmp8(sheet.width, sheet.height, sheet.indices, palette, topDown);
}

} // namespace gfx
