#include "media/graphics/DisplayDevice.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/Direct3DBackEnd.h"
#include "media/graphics/DirectDrawBackEnd.h"
#include "platform/Cp932.h"
#include "platform/MessageBoxService.h"
#include "platform/WinConstants.h"

namespace gfx {

using platform::Sjis;

namespace {

platform::FrameSink* frameSink = nullptr;
std::function<void(int)> showWindow;

} // namespace

void DDSetShowWindow(std::function<void(int showCommand)> show)
{
    showWindow = std::move(show);
}

// Does nothing until a function has been installed with DDSetShowWindow.
void DDShowWindow(int showCommand)
{
    if (showWindow)
        showWindow(showCommand);
}

// Hands the sink to whatever already exists; a later set-up takes it from frameSink.
void DDSetFrameSink(platform::FrameSink* sink)
{
    frameSink = sink;
    if (lpDD)
        lpDD->SetFrameSink(sink);
    if (lpDevice)
        lpDevice->SetFrameSink(sink);
}

// Returns true for success. A code without a case also passes as success, so a new error code has
// to be added here to be noticed.
bool DDCheckInitError(int code)
{
    const char* name = nullptr;
    switch (code) {
    case 0: return true;
    case CREATEEX_ERR: name = "CREATEEX_ERR"; break;
    case SETCOOPLEVEL_ERR: name = "SETCOOPLEVEL_ERR"; break;
    case SETDISPLAYMODE_ERR: name = "SETDISPLAYMODE_ERR"; break;
    case CREATESURFACE_ERR: name = "CREATESURFACE_ERR"; break;
    case GETATTACHEDSURFACE_ERR: name = "GETATTACHEDSURFACE_ERR"; break;
    case CREATEPALETTE_ERR: name = "CREATEPALETTE_ERR"; break;
    case SETPALETTE_ERR: name = "SETPALETTE_ERR"; break;
    case CLIPPER_ERR: name = "CLIPPER_ERR"; break;
    case SETHWND_ERR: name = "SETHWND_ERR"; break;
    case SETCLIPPER_ERR: name = "SETCLIPPER_ERR"; break;
    default: return true;
    }
    DebugLog(name);
    return false;
}

bool DDInit(int useD3D, void* hwnd, int width, int height, int bpp, int vsync, int windowMode, int backBufferMode,
            int refreshRate, int useRefreshRate, SD* surfaceTable, const SurfaceDesc* descTable, int count)
{
    const int wasInitialised = DDConfig.initialised;
    const std::uint8_t once = DDConfig.initialisedOnce;
    DDConfig = {useD3D, hwnd, width, height, bpp, bpp / 8, windowMode, backBufferMode, vsync, refreshRate,
                useRefreshRate, surfaceTable, descTable, count, wasInitialised, once};
    // Direct3D chooses its back end once its interface is there; a set-up that fails before
    // leaves the layer as it was.
    if (useD3D)
        return SetUpDirect3D(width, height, bpp, frameSink) ? (DDConfig.initialised = 1, DDConfig.initialisedOnce = 1, true) : false;

    // Release what an earlier set-up left before the new context exists, so the release cannot
    // take the new context with it.
    if (windowMode == 0) {
        if (wasInitialised)
            DDUnInit();
    } else {
        if (lpDD)
            lpDD->RestoreDisplayMode();
        if (wasInitialised)
            DDUnInit();
    }
    lpDDContext = std::make_unique<DDContext>();
    ChooseBackEnd(std::make_unique<DirectDrawBackEnd>());
    const int code = windowMode == 0 ? SetUpDirectDrawFullScreen(width, height, bpp, frameSink)
                                     : SetUpDirectDrawWindow(width, height, frameSink);
    if (!DDCheckInitError(code))
        return false;
    DDConfig.initialised = 1;
    DDConfig.initialisedOnce = 1;
    return true;
}

void DDUnInit()
{
    if (lpDD) {
        for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i)
            DDConfig.surfaceTable[i].Release();
        if (hasDDClipper)
            lpDD->ReleaseClipper();
        hasDDClipper = false;
        lpDDPalette.reset();
        BackBuffer.Release();
        Primary.Release();
        DDWorkSD.Release();
        if (lpDD->LiveObjects() != 0)
            platform::ShowSystemMessageBox(Sjis("解放漏れがあります"), "DirectDraw", platform::MB_ICONERROR);
        lpDD.reset();
        lpDDContext.reset();
    }
    if (direct3DCreated) {
        for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i)
            DDConfig.surfaceTable[i].Release();
        WorkSD.Release();
        VirBackBuffer.Release();
        BackBuffer.Release();
        lpDevice.reset();
        direct3DCreated = false;
    }
    DropBackEnd(); // and with the Direct3D one its context
    LiveSurfaces.clear();
    DDConfig.initialised = 0;
}

void DDUnInitCall() { DDUnInit(); }

void D3DSetDefaultStates()
{
    // Cull none, no depth buffer, source-alpha blending, point sampling with wrapping: the device
    // façade draws exactly that and nothing else, so there is no state to hold.
}

int D3DPresent(unsigned fps, int showFps, SD* sheet) { return BackEnd().PresentPaced(fps, showFps, sheet); }

// Returns 1 on success; 0 also covers a missing display or back buffer.
int DDPresent(bool waitVblank)
{
    if (!lpDD || !BackBuffer.lpDDData)
        return 0;
    if (waitVblank)
        lpDD->WaitForVerticalBlank();
    return FAILED(lpDD->Present(*BackBuffer.lpDDData->Get())) ? 0 : 1;
}

int DDSetDialogMode(int on)
{
    if (DDConfig.windowMode != 0)
        return 1;
    // The picture switch for a box over the full-screen game (fault points "SetDialogBoxMode",
    // "FlipToGDISurface"); the cursor is shown while the box is up.
    return BackEnd().SetDialogMode(on);
}

// Returns 0 without showing a box when the picture cannot be switched; the text then goes to the
// log instead. Neither text nor caption may be null, as both are joined to a string.
int DDMesBox(const char* text, const char* caption, unsigned type)
{
    if (!DDSetDialogMode(1)) {
        DebugLog((std::string(Sjis("DDMesBox 失敗! ")) + text + ", " + caption).c_str());
        return 0;
    }
    platform::ShowSystemMessageBox(text, caption, type);
    DDSetDialogMode(0);
    return 1;
}

void DDSetBackBufferMode(int on) { BackEnd().SetBackBufferMode(on); }

void DDCopyVirBackBuffer(SD* dst, SD* src) { BackEnd().CopyVirtualBackBuffer(dst, src); }

DisplayReportData DDDisplayReportData()
{
    DisplayReportData data;
    data.windowed = DDConfig.windowMode != 0;
    data.bitsPerPixel = DDConfig.bpp;
    data.hasDirectDraw = static_cast<bool>(lpDD);
    // Linux gives no figure for video memory: the report says 0 rather than invent one.
    data.videoMemoryTotalBytes = 0;
    data.videoMemoryFreeBytes = 0;
    data.refreshRate = lpDD ? lpDD->MonitorFrequency() : 0;
    data.direct3D = UsingDirect3D();
    BackEnd().DescribeDevice(data);
    return data;
}

} // namespace gfx
