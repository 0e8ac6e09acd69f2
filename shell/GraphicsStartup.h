#pragma once
// Start-up's calls into the graphics layer: its set-up with the window's presenter as the place
// frames go, the palette and transparent colour, the first surfaces, the three fonts, the frame's
// pacing, stopwatch, surface recovery, frame-rate overlay and presentation, and the window's
// device restore.
#include "shell/StartupLayers.h"

namespace platform {
class WindowThread;
}

// Fills the graphics entries of layers. window is the window thread whose window shows the frames
// (nullptr: frames go nowhere, as in tests without a window).
void UseGraphicsLayer(StartupLayers& layers, platform::WindowThread* window);
