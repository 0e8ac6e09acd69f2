/*
 * Brings up Direct3D: checks support, installs the back end, chooses pixel formats, creates the
 * device and builds the back buffer, virtual back buffer and work surface. The order matters,
 * since the surfaces need the device, the capabilities and the channel layouts. False means that
 * Direct3D cannot be used, and the back end may already be installed by then.
 */
#include "media/graphics/Direct3DBackEnd.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/Cp932.h"
#include "platform/display/FaultPoints.h"

namespace gfx {

using platform::PixelFormat;
using platform::Sjis;

namespace {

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
    // The device data has to exist before the caller fills in lpDT.
    sd.AllocDeviceData();
    sd.szSurfaceType = kind;
}

// The display driver's interface version; the software device is a version 9 one, and the fault
// point "DDIVersion" makes it report 8.
int DisplayDriverDDIVersion() { return platform::DisplayFaultArmed("DDIVersion") ? 8 : 9; }

} // namespace

bool SetUpDirect3D(int width, int height, int bpp, platform::FrameSink* frameSink)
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
    // From here on the layer is Direct3D's, even if the rest of the set-up fails: the start-up
    // then releases it and tries DirectDraw.
    auto backEnd = std::make_unique<Direct3DBackEnd>();
    // Taken before the move: ownership passes on but the object stays where it is, so the
    // reference remains valid.
    DTCon& con = backEnd->Context();
    ChooseBackEnd(std::move(backEnd));
    con.dwAlphaOp = d3d::D3DTOP_MODULATE;
    con.windowed = DDConfig.windowMode != 0;
    if (con.windowed && DDConfig.vsync)
        DebugLog("ChangeDisplaySettings: the desktop keeps its refresh rate");
    // PresentPaced reads this to choose between the display's refresh and the frame pacer.
    con.intervalDefault = DDConfig.vsync != 0;

    con.d3dCaps = d3d::CurrentCaps();
    con.swapDiscard = con.d3dCaps.alphaFullscreenFlipOrDiscard;
    // AdjustTextureSize rounds by these two flags, so they must be known before the first surface
    // is created.
    con.bPow2 = con.d3dCaps.pow2;
    con.bSquare = con.d3dCaps.squareOnly;
    con.bDynamic = con.d3dCaps.dynamicTextures;

    if (bpp == 16) {
        if (con.windowed) {
            con.fmtBackBuffer = PixelFormat::A1R5G5B5;
            // Shifts of red, green, blue and alpha, then their maxima in the same order: red sits
            // at bit 10 and runs to 31.
            BackBufferChannels = {10, 5, 0, 15, 31, 31, 31, 1};
        } else {
            con.fmtBackBuffer = PixelFormat::R5G6B5;
            // Six bits of green and no alpha, so the alpha maximum is 0.
            BackBufferChannels = {11, 5, 0, 16, 31, 63, 31, 0};
        }
        // Textures keep an alpha bit even where the full-screen back buffer has none.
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
    // Filled in by hand because its pixels belong to the device and not to a texture.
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
    // Id 0 is the back buffer's, so the count starts at 1 and has to be set before the first
    // DDCreateSurface: the virtual buffer takes 1, the work surface 2.
    con.nTextureId = 1;
    con.nFontId = 0;

    PrepareD3DPart(VirBackBuffer, "VirBackBuffer");
    // The virtual buffer has no pixels yet, so this only records the mode and target; the call
    // after the surfaces are made selects it.
    DDSetBackBufferMode(0);
    con.bCopying = 0;
    if (!DDCreateSurface({&VirBackBuffer, width, height, 0, 0, DTMEMORYTYPE_VIDEO_RT, nullptr, 0}))
        return false;
    // Creation names the row "OffScreen", so its own name is written again.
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

} // namespace gfx
