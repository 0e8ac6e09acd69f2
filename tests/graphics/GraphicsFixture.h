#pragma once
// A game folder with the demo sheets and the drawing layer started in one display mode, as
// start-up does it: device, palette, transparent colour, sheets. Frames go to a capture.
#include "media/graphics/ResourceTables.h"
#include "tests/support/LayerGame.h"
#include "tools/demo-assets/DemoSheets.h"

#include <memory>
#include <string>
#include <vector>

namespace graphics_test {

using DisplayMode = test_support::LayerMode;

inline const DisplayMode kModes[] = {
    {"DirectDraw8FullScreen", 0, 8, 0},  {"DirectDraw16FullScreen", 0, 16, 0}, {"DirectDraw16Window", 0, 16, 1},
    {"DirectDraw32FullScreen", 0, 32, 0}, {"DirectDraw32Window", 0, 32, 1},    {"Direct3D16FullScreen", 1, 16, 0},
    {"Direct3D16Window", 1, 16, 1},       {"Direct3D32FullScreen", 1, 32, 0},  {"Direct3D32Window", 1, 32, 1},
};

// The sheets of the fixture game, by surface number.
struct FixtureSheets {
    gfx::DemoSheet palette = gfx::MakePaletteSheet();
    gfx::DemoSheet debug = gfx::MakeDebugSheet();
    gfx::DemoSheet title = gfx::MakePatternSheet("bmp\\Title.bmp", 320, 200, 3);
    gfx::DemoSheet titleWord = gfx::MakeCellSheet("bmp\\TitleWord.bmp", 2);
    gfx::DemoSheet character = gfx::MakeCellSheet("bmp\\Character.bmp", 3);
};

class GraphicsGame : public test_support::LayerGame {
public:
    explicit GraphicsGame(const DisplayMode& mode, bool topDownSheets = false);

    // Starts the layer as start-up does (under DirectDraw when Direct3D fails); false when any
    // step fails.
    bool Start();

    FixtureSheets sheets;
};

// The presented colour of palette entry index in this mode, for a pixel copied from a sheet
// (fromSheet) or filled with a palette number.
std::uint32_t ExpectedColour(const DisplayMode& mode, int index, bool fromSheet);

} // namespace graphics_test
