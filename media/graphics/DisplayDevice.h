#pragma once
// The set-up, release and presentation of the drawing layer's two back ends (its state is in
// DrawingLayer.h).
#include "media/graphics/DisplayReport.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Surface.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {
class FrameSink;
}

namespace gfx {

enum DDErrorCode {
    CREATEEX_ERR = 1,
    SETCOOPLEVEL_ERR = 2,
    SETDISPLAYMODE_ERR = 3,
    // 4 is CREATESURFACE_ERR (Surface.h)
    GETATTACHEDSURFACE_ERR = 5,
    CREATEPALETTE_ERR = 6,
    SETPALETTE_ERR = 7,
    CLIPPER_ERR = 10,
    SETHWND_ERR = 11,
    SETCLIPPER_ERR = 12,
};

bool DDInit(int useD3D, void* hwnd, int width, int height, int bpp, int vsync, int windowMode, int backBufferMode,
            int refreshRate, int useRefreshRate, SD* surfaceTable, const SurfaceDesc* descTable, int count);
void DDUnInit();
void DDUnInitCall();
bool DDCheckInitError(int code);
void D3DSetDefaultStates();

int D3DPresent(unsigned fps, int showFps, SD* sheet);

int DDSetDialogMode(int on);
int DDMesBox(const char* text, const char* caption, unsigned type);
void DDSetBackBufferMode(int on);
void DDCopyVirBackBuffer(SD* dst, SD* src);

// The DirectDraw presentation of the frame driver: a flip in full screen, a blit to the window
// otherwise; with waitVblank the display's refresh is waited for first.
int DDPresent(bool waitVblank);

// Where presented frames go (the window thread's presenter, or a test's capture).
void DDSetFrameSink(platform::FrameSink* sink);

// ShowWindow on the main window, which the layer calls in full screen: minimised without
// activation when the Direct3D device is lost, shown normally once it has been reset.
void DDSetShowWindow(std::function<void(int showCommand)> showWindow);
void DDShowWindow(int showCommand);

// What the display report needs to know of the layer.
[[nodiscard]] DisplayReportData DDDisplayReportData();

} // namespace gfx
