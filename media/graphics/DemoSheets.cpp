/*
 * Builds small 8-bit sheets in memory by formula, so the colour expected at a position can be
 * computed. The makers fill index arrays row by row from the top, leaving index 0 where a sheet is
 * to be transparent, and EncodeDemoSheet joins such an array with the shared palette into BMP
 * bytes.
 */
#include "media/graphics/DemoSheets.h"

#include "platform/display/BmpWriter.h"

namespace gfx {

std::array<platform::PaletteEntry, 256> DemoPalette()
{
    std::array<platform::PaletteEntry, 256> p{};
    // Entry 37 has i & 31 = 5 and i >> 5 = 1, which gives 40, 36 and 200.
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
                    // Row 4, column 1, where the bitmap text looks up 0x41, gets index 81. The
                    // range is 16 to 175, so a block never uses the transparent index.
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
            // The result is 1 to 250, never 0. Pixel (50, 20) lies 2 into cell 1: 10 + 20 + 40,
            // plus 1, is 71.
            s.indices[static_cast<std::size_t>(y * s.width + x)] = static_cast<std::uint8_t>(1 + (cx * 5 + y + x / 48 * 40) % 250);
        }
    return s;
}

// With a seed of 0 or more every pixel is 1 to 255, so nothing is transparent. Pixel (2, 3) with
// seed 5 gives 14 + 39 + 5, plus 1, which is 59.
DemoSheet MakePatternSheet(const std::string& gamePath, int width, int height, int seed)
{
    DemoSheet s{gamePath, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            s.indices[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(1 + (x * 7 + y * 13 + seed) % 255);
    return s;
}

std::vector<std::uint8_t> EncodeDemoSheet(const DemoSheet& sheet, bool topDown)
{
    const auto palette = DemoPalette();
    return platform::EncodeBmp8(sheet.width, sheet.height, sheet.indices, palette, topDown);
}

} // namespace gfx
