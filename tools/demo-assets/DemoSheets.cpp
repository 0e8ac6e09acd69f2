#include "tools/demo-assets/DemoSheets.h"

#include "platform/display/BmpWriter.h"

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
    sheets.push_back(MakePatternSheet("bmp\\Time.bmp", 256, 64, 41));
    sheets.push_back(MakeBoxSheet("bmp\\Effect.bmp", 640, 480, 64, 48, 130));
    sheets.push_back(MakeBoxSheet("bmp\\Number.bmp", 160, 32, 16, 32, 140));
    sheets.push_back(MakeBoxSheet("bmp\\Word.bmp", 256, 128, 128, 32, 150));
    sheets.push_back(MakePatternSheet("bmp\\back\\Back_Grass.bmp", 640, 320, 51));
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
