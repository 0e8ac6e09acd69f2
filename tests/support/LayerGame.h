#pragma once
// A game folder with sheets of the test's choosing and the drawing layer started in one display
// mode as start-up does it (device, palette from sheet 0, transparent colour, the sheets); frames
// go to a capture, and the layer is reset when the game goes. The graphics and effects fixtures
// are this with their own sheets.
#include "media/graphics/DisplayDevice.h"
#include "platform/display/FrameSink.h"
#include "tests/support/TempGameFolder.h"
#include "tools/demo-assets/DemoSheets.h"

#include <initializer_list>

namespace test_support {

struct LayerMode {
    const char* name;
    int useD3D;
    int bpp;
    int windowMode;
};

class LayerGame {
public:
    explicit LayerGame(const LayerMode& mode);
    ~LayerGame();
    LayerGame(const LayerGame&) = delete;
    LayerGame& operator=(const LayerGame&) = delete;

    // Writes a sheet into the folder at its game path (bottom-up unless topDown).
    void WriteSheet(const gfx::DemoSheet& sheet, bool topDown = false);
    // The layer in the mode (or, with directDrawFallback, under DirectDraw when Direct3D fails),
    // its palette and transparent colour, then the sheets of rows; false when a step fails.
    bool StartLayer(std::initializer_list<int> rows, bool directDrawFallback = false);
    // Presents the back buffer; false when the back end could not present.
    bool PresentSucceeded();
    // Presents and returns the frame shown (the last one when presenting failed).
    platform::XrgbFrame Present();

    TempGameFolder folder;
    LayerMode mode;
    platform::FrameCapture capture{1};
};

} // namespace test_support
