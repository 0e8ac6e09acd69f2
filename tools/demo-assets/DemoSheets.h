#pragma once
// Bitmap sheets drawn by code, in 8 bits with the game palette: the palette chart and a few
// sheets with known pixels. The demo-game generator and the tests write them into a game folder.
#include "platform/display/PixelFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace gfx {

// The palette of the sheets: entry 0 is the transparent colour (248, 0, 248); every entry is a
// distinct colour that stays distinct in 16-bit formats.
[[nodiscard]] std::array<platform::PaletteEntry, 256> DemoPalette();

struct DemoSheet {
    std::string gamePath; // "bmp\\Palette.bmp"
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> indices; // width * height, top row first
};

// "bmp\Palette.bmp": 16 x 24, top-left pixel index 0 (the transparent colour), the 16 x 16
// chart at y 8..23 (pixel (c, r) is index 16r + c).
[[nodiscard]] DemoSheet MakePaletteSheet();
// "bmp\Debug.bmp": 128 x 160 (16 x 10 cells of 8 x 16): each cell's glyph is a box of its
// code's colour with a key-coloured hole, so that text on it can be checked pixel by pixel.
[[nodiscard]] DemoSheet MakeDebugSheet();
// A sheet of asymmetric 48 x 48 cells (a diagonal ramp and a key-coloured corner), as the
// character sheet has them.
[[nodiscard]] DemoSheet MakeCellSheet(const std::string& gamePath, int cells);
// A pattern of every palette index but the transparent one, w x h.
[[nodiscard]] DemoSheet MakePatternSheet(const std::string& gamePath, int width, int height, int seed);

// The battle's sheets: the timeline (bar and tick cells), the effects and the digits (both in the
// colour-cycling entries 192-239), and a 640 x 320 battle background.
[[nodiscard]] DemoSheet MakeTimelineSheet();
[[nodiscard]] DemoSheet MakeEffectSheet();
[[nodiscard]] DemoSheet MakeDigitSheet();
[[nodiscard]] DemoSheet MakeBattleBackdrop(const std::string& gamePath, int seed);

// Every sheet the surface table names, drawn by code for the demo game: the palette chart, the
// Debug font, window frame, title pictures, icons, characters (asymmetric 48-px cells), map chips,
// effects, numbers, words and the battle background. Sizes are those the scenes draw from.
[[nodiscard]] std::vector<DemoSheet> MakeDemoGameSheets();

// The sheet as an 8-bit BMP file (bottom-up unless topDown).
[[nodiscard]] std::vector<std::uint8_t> EncodeDemoSheet(const DemoSheet& sheet, bool topDown = false);
// The same with a palette of the caller's (a game's designed colours instead of the test palette).
[[nodiscard]] std::vector<std::uint8_t> EncodeDemoSheet(const DemoSheet& sheet, const std::array<platform::PaletteEntry, 256>& palette,
                                                        bool topDown = false);

} // namespace gfx
