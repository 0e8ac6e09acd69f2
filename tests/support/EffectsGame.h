#pragma once
// A game folder with the sheets texts and effects draw from (palette chart, window frame, icons,
// a title picture) and the drawing layer started in one display mode, as start-up does it; the
// three fonts on request. Frames go to a capture.
#include "tests/support/LayerGame.h"
#include "tools/demo-assets/DemoSheets.h"

#include <cstdint>
#include <string>

namespace effects_test {

using Mode = test_support::LayerMode;

inline constexpr Mode kDirectDraw8{"DirectDraw8", 0, 8, 0};
inline constexpr Mode kDirectDraw16{"DirectDraw16", 0, 16, 0};
inline constexpr Mode kDirectDraw32{"DirectDraw32", 0, 32, 1};
inline constexpr Mode kDirect3D16{"Direct3D16", 1, 16, 0};
inline constexpr Mode kDirect3D32{"Direct3D32", 1, 32, 1};

class EffectsGame : public test_support::LayerGame {
public:
    explicit EffectsGame(const Mode& mode);

    // Device, palette, transparent colour and the sheets 2, 3, 5 and 18; false when a step fails.
    bool Start(bool withIcons = true);
    // Every sheet of the demo game but its palette, which stays the fixture's own chart.
    void WriteDemoGameSheets();
    // The three fonts, fonts 0 and 1 with caches under DirectDraw (as start-up makes them).
    void CreateFonts();

    gfx::DemoSheet title = gfx::MakePatternSheet("bmp\\Title.bmp", 320, 200, 3);
};

// The colour palette entry index shows in this mode when filled (the 16-bit rules of each back end).
std::uint32_t FilledColour(const Mode& mode, int index);

// A frame's pixel as 0xRRGGBB.
inline std::uint32_t Rgb(const platform::XrgbFrame& f, int x, int y) { return f.At(x, y) & 0x00FFFFFFu; }

} // namespace effects_test
