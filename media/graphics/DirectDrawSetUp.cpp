/*
 * Brings up the DirectDraw display in full screen or in a window and leaves the results in
 * globals: lpDD, the three screen records, lpDDPalette and SurfaceChannels. Both set-ups run in a
 * fixed order, from the display and its mode or format to the surfaces, then the palette or
 * channel shifts, and last the cursor. The first step that fails ends the set-up with its error
 * code, and whatever was made before it stays in the globals.
 */
#include "media/graphics/DirectDrawBackEnd.h"

#include "base/Report.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Palette.h"
#include "platform/display/FaultPoints.h"

namespace gfx {

namespace {

// The DirectDraw part of a screen-sized record whose surface the display owns or creates.
bool CreateScreenSurface(SD& sd, int width, int height, bool systemMemory, const char* kind)
{
    // Screen surfaces get no colour key. The type name is set after success, so a failed creation
    // leaves it unchanged.
    if (!DDCreateSurface({&sd, width, height, 0, systemMemory ? 1 : 0, 0, nullptr, 0}))
        return false;
    sd.szSurfaceType = kind;
    return true;
}

// The palette object is created at every depth, but attached just where the display is palettised.
// Otherwise the channel shifts are read, which the 16-bit colour conversions take from
// SurfaceChannels.
int CreatePaletteAndShifts(bool attach, bool fullScreen)
{
    platform::PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<std::uint8_t>(i);
        // Full screen marks all 256 entries PC_RESERVED (1). In a window the ten at each end are
        // PC_EXPLICIT (2), where the low word is a hardware palette index: entry 250 is {250, 0,
        // 0, 2}.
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

} // namespace

int SetUpDirectDrawFullScreen(int width, int height, int bpp, platform::FrameSink* frameSink)
{
    if (FAILED(ddraw::Display::Create(lpDD))) {
        ReportError("DirectDrawCreateEx Err");
        return CREATEEX_ERR;
    }
    lpDD->SetFrameSink(frameSink);
    // DirectDraw wants exclusive access before the mode may change, and the surfaces come after
    // the mode so that they match its format.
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
    // An armed fault point skips the creation altogether and takes the same error path.
    if (platform::DisplayFaultArmed("GetAttachedSurface") || !CreateScreenSurface(BackBuffer, width, height, false, "BackBuffer")) {
        ReportError("GetAttachedSurface Err");
        return GETATTACHEDSURFACE_ERR;
    }
    // The work surface lies in system memory; fades save the picture there and read it back pixel
    // by pixel.
    if (!CreateScreenSurface(DDWorkSD, width, height, true, "WorkSD"))
        return CREATESURFACE_ERR;
    if (const int code = CreatePaletteAndShifts(bpp <= 8, true))
        return code;
    // Hidden last, so a set-up that fails on the way leaves the cursor as it was.
    HideCursorUntilHidden();
    return 0;
}

int SetUpDirectDrawWindow(int width, int height, platform::FrameSink* frameSink)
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
    // A window shares the desktop's format, so the depth is read back from the display, and that
    // depth, not the configured one, decides about the palette below.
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
        // The texts are indexed by distance from CLIPPER_ERR, so CreateClipper's failures must be
        // the three consecutive codes from there: CLIPPER_ERR + 1 gives "SetHWnd Err". A new code
        // needs a new text.
        ReportError("%s", texts[clip - CLIPPER_ERR]);
        return static_cast<int>(clip);
    }
    hasDDClipper = true;
    ShowCursorUntilVisible();
    return 0;
}

} // namespace gfx
