#include "media/graphics/DisplayDevice.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Direct3DBackEnd.h"
#include "media/graphics/DirectDrawBackEnd.h"
#include "media/graphics/Palette.h"
#include "platform/Cp932.h"
#include "platform/MessageBoxService.h"
#include "platform/WinConstants.h"
#include "platform/display/FaultPoints.h"


namespace gfx {

using platform::PixelFormat;
using platform::Sjis;

namespace {

platform::FrameSink* frameSink = nullptr;
std::function<void(int)> showWindow;
const char* FormatName(PixelFormat f)
{
    switch (f) {
    case PixelFormat::X8R8G8B8: return "X8R8G8B8";
    case PixelFormat::R5G6B5: return "R5G6B5";
    case PixelFormat::A1R5G5B5: return "A1R5G5B5";
    default: return "";
    }
}

void PrepareD3DPart(SD& sd, const char* kind)
{
    sd.AllocDeviceData();
    sd.szSurfaceType = kind;
}

// The display driver's interface version; the software device is a version 9 one, and the fault
// point "DDIVersion" makes it report 8.
int DisplayDriverDDIVersion() { return platform::DisplayFaultArmed("DDIVersion") ? 8 : 9; }

bool D3DSetUp(int width, int height, int bpp)
{
    if (const int version = DisplayDriverDDIVersion(); version < 9) {
        ReportError(Sjis("ビデオカードのドライバがDirectX9をサポートしていません！ %d"), version);
        return false;
    }
    if (platform::DisplayFaultArmed("Direct3DCreate9")) {
        ReportError("%s", Sjis("ビデオカードがDirectX9をサポートしていません！"));
        return false;
    }
    direct3DCreated = true;
    lpDTCon = std::make_unique<DTCon>();
    ChooseBackEnd(std::make_unique<Direct3DBackEnd>());
    DTCon& con = *lpDTCon;
    con.dwAlphaOp = d3d::D3DTOP_MODULATE;
    con.windowed = DDConfig.windowMode != 0;
    if (con.windowed && DDConfig.vsync)
        DebugLog("ChangeDisplaySettings: the desktop keeps its refresh rate");
    con.intervalDefault = DDConfig.vsync != 0;

    con.d3dCaps = d3d::CurrentCaps();
    con.swapDiscard = con.d3dCaps.alphaFullscreenFlipOrDiscard;
    con.bPow2 = con.d3dCaps.pow2;
    con.bSquare = con.d3dCaps.squareOnly;
    con.bDynamic = con.d3dCaps.dynamicTextures;

    if (bpp == 16) {
        if (con.windowed) {
            con.fmtBackBuffer = PixelFormat::A1R5G5B5;
            BackBufferChannels = {10, 5, 0, 15, 31, 31, 31, 1};
        } else {
            con.fmtBackBuffer = PixelFormat::R5G6B5;
            BackBufferChannels = {11, 5, 0, 16, 31, 63, 31, 0};
        }
        con.fmtTexture = PixelFormat::A1R5G5B5;
        SurfaceChannels = {10, 5, 0, 15, 31, 31, 31, 1};
    } else if (bpp == 32) {
        con.fmtBackBuffer = PixelFormat::X8R8G8B8;
        con.fmtTexture = PixelFormat::A8R8G8B8;
        SurfaceChannels = {16, 8, 0, 24, 255, 255, 255, 255};
    } else {
        return false; // no message: start-up tries DirectDraw next
    }

    bool hardware = false;
    if (FAILED(d3d::Device::Create(bpp, con.windowed, lpDevice, hardware))) {
        DebugLog("CreateDevice Err");
        return false;
    }
    lpDevice->SetFrameSink(frameSink);
    ReportError("%s", hardware ? "Device HAL-HARD" : "Device HAL-SOFT");
    ReportError("%s", FormatName(con.fmtBackBuffer));

    D3DSetDefaultStates();
    DDResetDiffuse();
    DDResetColorOp();
    DDResetAlphaOp();

    PrepareD3DPart(BackBuffer, "BackBuffer");
    BackBuffer.nWidth = BackBuffer.nTexWidth = width;
    BackBuffer.nHeight = BackBuffer.nTexHeight = height;
    BackBuffer.bSysMem = 0;
    DT& back = *BackBuffer.lpDT;
    back.nMemType = DTMEMORYTYPE_VIDEO_RT;
    back.bColorKey = 0;
    back.bRenderTarget = 1;
    if (platform::DisplayFaultArmed("Back CreateVertexBuffer")) {
        ReportError("Back CreateVertexBuffer Err %x", static_cast<unsigned>(E_FAIL));
        return false;
    }
    back.hasVertexBuffer = true;
    back.lpSurface = &lpDevice->BackBuffer();
    back.levelWidth = width;
    back.levelHeight = height;
    back.nId = 0;
    con.nTextureId = 1;
    con.nFontId = 0;

    PrepareD3DPart(VirBackBuffer, "VirBackBuffer");
    DDSetBackBufferMode(0);
    con.bCopying = 0;
    if (!DDCreateSurface({&VirBackBuffer, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0}))
        return false;
    VirBackBuffer.szSurfaceType = "VirBackBuffer";
    PrepareD3DPart(WorkSD, "WorkSD");
    if (!DDCreateSurface({&WorkSD, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0}))
        return false;
    WorkSD.szSurfaceType = "WorkSD";
    DDSetBackBufferMode(0);
    if (!con.windowed)
        HideCursorUntilHidden();
    return true;
}

// The DirectDraw part of a screen-sized record whose surface the display owns or creates.
bool CreateScreenSurface(SD& sd, int width, int height, bool systemMemory, const char* kind)
{
    if (!DDCreateSurface({&sd, width, height, 0, systemMemory ? 1 : 0, 0, nullptr, 0}))
        return false;
    sd.szSurfaceType = kind;
    return true;
}

int CreatePaletteAndShifts(bool attach, bool fullScreen)
{
    platform::PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        if (fullScreen)
            entries[i] = {v, v, 0, 1};
        else if (i >= 10 && i <= 245)
            entries[i] = {v, v, 0, 1};
        else
            entries[i] = {v, 0, 0, 2};
    }
    if (fullScreen)
        entries[0].blue = 255;
    if (FAILED(lpDD->CreatePalette(lpDDPalette))) {
        ReportError("CreatePalette Err");
        return CREATEPALETTE_ERR;
    }
    lpDDPalette->SetEntries(0, 256, entries);
    if (attach) {
        if (FAILED(lpDD->SetPalette(lpDDPalette.get()))) {
            ReportError("SetPalette Err");
            return SETPALETTE_ERR;
        }
    } else {
        DDGetPixelFormatShifts(&SurfaceChannels);
    }
    return 0;
}

int DirectDrawFullScreenSetUp(int width, int height, int bpp)
{
    if (FAILED(ddraw::Display::Create(lpDD))) {
        ReportError("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    lpDD->SetFrameSink(frameSink);
    if (FAILED(lpDD->SetCooperativeLevel(true))) {
        ReportError("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    // The refresh-rate request is accepted and has no effect here.
    if (FAILED(lpDD->SetDisplayMode(width, height, bpp))) {
        ReportError("SetDisplayMode Err");
        return SETDISPLAYMODE_ERR;
    }
    if (!CreateScreenSurface(Primary, width, height, false, "Primary")) {
        ReportError("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    if (platform::DisplayFaultArmed("GetAttachedSurface") || !CreateScreenSurface(BackBuffer, width, height, false, "BackBuffer")) {
        ReportError("GetAttachedSurface Err");
        return GETATTACHEDSURFACE_ERR;
    }
    if (!CreateScreenSurface(DDWorkSD, width, height, true, "WorkSD"))
        return CREATESURFACE_ERR;
    if (const int code = CreatePaletteAndShifts(bpp <= 8, true))
        return code;
    HideCursorUntilHidden();
    return 0;
}

int DirectDrawWindowSetUp(int width, int height)
{
    ScreenClientRect = {0, 0, width, height};
    if (FAILED(ddraw::Display::Create(lpDD))) {
        ReportError("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    lpDD->SetFrameSink(frameSink);
    if (FAILED(lpDD->SetCooperativeLevel(false))) {
        ReportError("SetCooperativeLevel Err");
        return SETCOOPLEVEL_ERR;
    }
    lpDD->UseDesktopFormat(DDConfig.bpp);
    DesktopBpp = lpDD->Bpp();
    if (!CreateScreenSurface(Primary, width, height, false, "Primary")) {
        ReportError("Primary CreateSurface Err");
        return CREATESURFACE_ERR;
    }
    if (!CreateScreenSurface(BackBuffer, width, height, false, "BackBuffer") ||
        !CreateScreenSurface(DDWorkSD, width, height, true, "WorkSD"))
        return CREATESURFACE_ERR;
    if (const int code = CreatePaletteAndShifts(DesktopBpp <= 8, false))
        return code;
    const HRESULT clip = lpDD->CreateClipper();
    if (clip != DD_OK) {
        const char* texts[] = {"CreateClipper Err", "SetHWnd Err", "SetClipper Err"};
        ReportError("%s", texts[clip - CLIPPER_ERR]);
        return static_cast<int>(clip);
    }
    hasDDClipper = true;
    ShowCursorUntilVisible();
    return 0;
}

} // namespace

void DDSetShowWindow(std::function<void(int showCommand)> show)
{
    showWindow = std::move(show);
}

void DDShowWindow(int showCommand)
{
    if (showWindow)
        showWindow(showCommand);
}

void DDSetFrameSink(platform::FrameSink* sink)
{
    frameSink = sink;
    if (lpDD)
        lpDD->SetFrameSink(sink);
    if (lpDevice)
        lpDevice->SetFrameSink(sink);
}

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
    if (useD3D)
        return D3DSetUp(width, height, bpp) ? (DDConfig.initialised = 1, DDConfig.initialisedOnce = 1, true) : false;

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
    const int code = windowMode == 0 ? DirectDrawFullScreenSetUp(width, height, bpp) : DirectDrawWindowSetUp(width, height);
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
        lpDTCon.reset();
    }
    lpDTCon.reset();
    DropBackEnd();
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
