#pragma once
// The demo game's look: a designed palette and the pictures of the title (the night sky over the
// fort, the title words, the menu words, the cursors and the window fill), all drawn by code.
#include "platform/display/PixelFormat.h"
#include "tools/demo-assets/DemoSheets.h"

#include <array>
#include <vector>

namespace platform {
class GlyphCache;
}

namespace demo {

// Palette entries the pictures and the player's texts agree on.
inline constexpr int kKey = 0; // the transparent colour
inline constexpr int kSkyFirst = 1; // 1..63: the night sky, zenith to horizon
inline constexpr int kSkyCount = 63;
inline constexpr int kLandFirst = 64; // 64..79: hills and walls, darkest first
inline constexpr int kStarFirst = 80; // 80..95: faint to bright star light
inline constexpr int kLampFirst = 96; // 96..111: lamp light in the windows, dim to bright
inline constexpr int kMoonFirst = 112; // 112..127: the moon's shades
inline constexpr int kGoldFirst = 128; // 128..159: gold of the title words, dark to light
inline constexpr int kFillFirst = 160; // 160..175: window fill, dark to light blue
inline constexpr int kOutline = 176; // the dark edge around words
inline constexpr int kShadow = 177; // the drop shadow under words
inline constexpr int kGreyFirst = 178; // 178..188: grey, dark to light
inline constexpr int kFrame = 189; // window frame lines
inline constexpr int kText = 190; // the first font's text
inline constexpr int kTextYellow = 191; // the second font's text
inline constexpr int kRampFirst = 192; // 192..239: a hue circle for the sheets that stay patterns
inline constexpr int kGreenFirst = 240; // 240..246: grass and leaves, darkest first
inline constexpr int kSkinFirst = 247;  // 247..250: skin, shadow to highlight
inline constexpr int kRedFirst = 251;   // 251..253: the raiders' red, dark to light
inline constexpr int kDarkHair = 254;   // black hair and beards
inline constexpr int kBrightest = 255; // the frame-rate overlay's ink

[[nodiscard]] std::array<platform::PaletteEntry, 256> ArtPalette();

// Draws the title picture, the title word sheet, the window fill and the cursors of the accessory
// sheet into the sheets of that name (sheets it does not know stay as they are). Without a glyph
// cache the title and menu words are left out.
void PaintTitleArt(std::vector<gfx::DemoSheet>& sheets, platform::GlyphCache* glyphs);

} // namespace demo
