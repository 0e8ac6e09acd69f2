/*
 * Runs the Direct3D side of the drawing layer after set-up: transparent colour, text, fades,
 * presentation and recovery. Text and fades follow one path: resolve the target, open the scene,
 * select the target, draw, then hand the device back to context_.lpTarget. PresentPaced reports a
 * lost device with 0, and ResetLostDevice brings it back by releasing textures, resetting,
 * recreating what LiveSurfaces lists and restoring the fonts, in that order. The transparent
 * colour is held in context_ in several forms that surface creation reads, so it has to be set
 * before a sheet is loaded.
 */
#include "media/graphics/Direct3DBackEnd.h"

#include "base/TraceLog.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Font.h"
#include "media/graphics/FramePacing.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/RefreshGrid.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/window/CursorCount.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

namespace {

// The font's text: the colour blended by its alpha times the coverage.
void PaintBlended(PixelSurface& surface, int x, int y, const platform::GlyphBitmap& glyph, std::uint32_t argb)
{
    const PixelFormat format = surface.Format();
    // Indexed pixels have no channels to blend, so text on an I8 surface is dropped without a
    // message.
    if (format == PixelFormat::I8)
        return;
    for (int j = 0; j < glyph.height; ++j)
        for (int i = 0; i < glyph.width; ++i) {
            // Coverage scales the colour's own alpha: alpha 128 at coverage 128 gives 128 * 128 /
            // 255 = 64. A result of 0 leaves the pixel unwritten.
            const std::uint32_t a = (argb >> 24) * glyph.At(i, j) / 255;
            if (a == 0)
                continue;
            // Clipped pixel by pixel, so a glyph that hangs over an edge still shows its inner
            // part.
            const int px = x + glyph.left + i, py = y + glyph.top + j;
            if (px < 0 || py < 0 || px >= surface.Width() || py >= surface.Height())
                continue;
            const std::uint32_t source = (a << 24) | (argb & 0x00FFFFFFu);
            // The blend below would give the source back unchanged at 255, so reading the old
            // pixel is skipped.
            if (a == 255) {
                surface.Set(px, py, platform::ArgbToPixel(format, source));
                continue;
            }
            const std::uint32_t d = platform::PixelToArgb(format, surface.At(px, py));
            std::uint32_t out = 0;
            // Each byte is mixed on its own and 127 rounds to nearest: 255 over 0 at a = 64 gives
            // (16320 + 127) / 255 = 64. The alpha byte takes part too, with a as its source value.
            for (int shift = 0; shift < 32; shift += 8)
                out |= ((((source >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
            surface.Set(px, py, platform::ArgbToPixel(format, out));
        }
}

bool SameShape(const PixelSurface& a, const PixelSurface& b)
{
    // The pitch counts as part of the shape because CopyPixels moves pitch * height bytes in one
    // block; with unequal pitches the rows would shift or the copy would run past the end.
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() && a.Pitch() == b.Pitch();
}

// The pixels of from into to, of the same shape, as one write.
void CopyPixels(PixelSurface& to, const PixelSurface& from)
{
    std::memcpy(to.Bytes(), from.Bytes(), static_cast<std::size_t>(from.Pitch()) * static_cast<std::size_t>(from.Height()));
}

// "E" is the name CreateBlank gives to a surface that came from no file; such a row is remade
// blank, not loaded.
bool HasFile(const SD& sd) { return !sd.szFileName.empty() && sd.szFileName != "E"; }

void ReleaseDefaultPool()
{
    // Both surface pointers point into the texture, so they are cleared along with it. nMemType is
    // the type asked for, so a row that fell back to system memory is released too and tries video
    // memory again. Rows asked for in system memory keep their pixels through the reset.
    for (SD* sd : LiveSurfaces) {
        if (!sd->lpDT || sd->lpDT->nMemType == DTMEMORYTYPE_SYSTEM)
            continue;
        sd->lpDT->lpTexture.reset();
        sd->lpDT->lpSurface = nullptr;
        sd->lpDT->lpSystemSurface = nullptr;
    }
}

void RecreateLiveSurfaces()
{
    // Walked by index: reloading a sheet with mirrored cells pushes a temporary surface onto
    // LiveSurfaces during the walk, which could invalidate an iterator.
    for (std::size_t i = 0; i < LiveSurfaces.size(); ++i) {
        SD* sd = LiveSurfaces[i];
        if (!sd->lpDT)
            continue;
        DT& dt = *sd->lpDT;
        DebugLogF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", static_cast<int>(i),
                  sd->szSurfaceType.c_str(), sd->szFileName.c_str(), sd->nWidth, sd->nHeight);
        if (HasFile(*sd)) {
            const std::string file = sd->szFileName; // the call may rewrite the record's name
            // The final 1 means restore: the row keeps its id and name and is not listed a second
            // time. The palette map is asked for again only if the row had one. A failed load is
            // logged and the walk goes on to the next row.
            const int code = DDCreateSurfaceFromFile(sd, file.c_str(), dt.bColorKey, DDConfig.bpp, sd->bSysMem, dt.nMemType,
                                                     sd->lpMirrorOrg, dt.lpIndexMap.empty() ? 0 : 1, sd->nMirrorW,
                                                     sd->nMirrorH, 1);
            if (code != 0)
                DebugLog("Err");
        } else {
            const std::string kind = sd->szSurfaceType;
            if (!DDCreateSurface({sd, sd->nWidth, sd->nHeight, dt.bColorKey, sd->bSysMem, dt.nMemType, sd->lpMirrorOrg, 1}))
                DebugLog("Err");
            // The name is put back in case the call changed it. bRecreated tells RestoreFont that
            // a cache has to be drawn again; reloaded sheets do not need it, as their pixels come
            // from the file.
            sd->szSurfaceType = kind;
            sd->bRecreated = 1;
        }
    }
}

} // namespace

// --- palette and transparent colour ---

std::uint16_t Direct3DBackEnd::PalToRGB16(const platform::PaletteEntry&) const
{
    DebugLog(Sjis("DDPalToRGB16はDirect3Dでは未対応"));
    return 0;
}

std::uint32_t Direct3DBackEnd::PaletteZeroColour() const { return context_.dwColorPal0; }

std::optional<bool> Direct3DBackEnd::PaletteFromColourTable(PaletteTable& palette, const platform::BmpImage& image)
{
    // An 8-bit sheet's colour table comes first; its chart then overrides the entries it holds.
    if (image.bitsPerPixel == 8) {
        // The table may hold fewer than 256 colours: with 16, entries 16 to 255 get the default
        // entry's colour. Alpha is 255 for each of them.
        for (std::size_t i = 0; i < 256; ++i) {
            const platform::PaletteEntry c = i < image.colours.size() ? image.colours[i] : platform::PaletteEntry{};
            palette[i] = {c.red, c.green, c.blue, 255};
        }
    }
    // No verdict is returned, even when the table was filled above.
    return std::nullopt;
}

void Direct3DBackEnd::SetTransmitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    DTCon& con = context_;
    con.rgbTransmit = {blue, green, red};
    DebugLogF("SetTrans lpDTCon->rgbTransmit.rgbtRed = %d,lpDTCon->rgbTransmit.rgbtGreen = %d,lpDTCon->rgbTransmit.rgbtBlue = %d",
              red, green, blue);
    con.dwColorPal0 = 0;
    // The 32-bit key is opaque, so a black key is 0xFF000000 and differs from a zero pixel.
    con.dwColorKey = 0xFF000000u | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    con.wTransmit_16 = 0;
    if (DDConfig.bpp == 16) {
        const PixelChannels& c = SurfaceChannels;
        // The channels are masked, not scaled, so at 16 bits the caller must pass values already
        // cut to channel width: 200 & 31 would become 8. Where the format has an alpha bit it is
        // set, so in A1R5G5B5 a black key is 0x8000.
        con.wKey_16 = static_cast<std::uint16_t>(((blue & c.maxB) << c.shiftB) | ((green & c.maxG) << c.shiftG) |
                                                 ((red & c.maxR) << c.shiftR) | ((c.maxA & 1) << c.shiftA));
    } else {
        con.wKey_16 = 0;
        dwTransmit = 0;
    }
}

int Direct3DBackEnd::SetTransmitFromSheet(std::uint32_t pixel, PixelFormat, std::uint32_t rgb, const platform::BmpImage& image)
{
    if (DDConfig.bpp == 32) {
        DDSetTransmit(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb));
        return 1;
    }
    // 16 bits: the load key needs the exact 8-bit colour. For an 8-bit sheet that is its
    // colour-table entry 0; for any other sheet the top-left pixel itself (else black would key).
    if (image.bitsPerPixel == 8 && !image.colours.empty()) {
        const platform::PaletteEntry& e0 = image.colours[0];
        // LoadKey reads rgbPal0 at 16 bits, so this has to be in place before the sheet's texture
        // is made.
        context_.rgbPal0 = {e0.blue, e0.green, e0.red};
    } else {
        context_.rgbPal0 = {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb >> 16)};
    }
    dwTransmit = pixel;
    const PixelChannels& c = SurfaceChannels;
    // Passes channel values of 0 to 31, as the masking there expects. The call also stores these
    // narrow values as rgbTransmit and dwColorKey, so the widened ones must be written after it.
    DDSetTransmit(static_cast<std::uint8_t>((pixel >> c.shiftR) & c.maxR), static_cast<std::uint8_t>((pixel >> c.shiftG) & c.maxG),
                  static_cast<std::uint8_t>((pixel >> c.shiftB) & c.maxB));
    // rgbTransmit and dwColorKey in 8 bits per channel (widened c * 255 / max), so that
    // truncating them gives back the 16-bit key exactly.
    const std::uint8_t r8 = static_cast<std::uint8_t>(ScaleChannel((pixel >> c.shiftR) & c.maxR, c.maxR, 255));
    const std::uint8_t g8 = static_cast<std::uint8_t>(ScaleChannel((pixel >> c.shiftG) & c.maxG, c.maxG, 255));
    const std::uint8_t b8 = static_cast<std::uint8_t>(ScaleChannel((pixel >> c.shiftB) & c.maxB, c.maxB, 255));
    context_.rgbTransmit = {b8, g8, r8};
    context_.dwColorKey = 0xFF000000u | (std::uint32_t{r8} << 16) | (std::uint32_t{g8} << 8) | b8;
    DebugLogF("SetTrans(filename) lpDTCon->wTransmit_16 = (%x)", context_.wTransmit_16);
    return 1;
}

// --- fonts ---

void Direct3DBackEnd::SetFontColour(Font& font, const platform::PaletteEntry& e)
{
    // Opaque, so a glyph's coverage alone decides how strongly PaintBlended mixes it in.
    font.colour = 0xFF000000u | (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
    font.d3dxFont = true;
    font.d3dxSprite = true;
}

void Direct3DBackEnd::TakeFontId(int* fontId) { *fontId = context_.nFontId++; }

void Direct3DBackEnd::PaintGlyph(platform::GlyphCache& glyphs, SD* surface, int x, int y, int height, std::uint16_t code,
                                 std::uint32_t colour)
{
    // A surface without pixels, as between a release and a successful reset, takes no text and the
    // glyph is not even fetched.
    PixelSurface* pixels = surface->lpDT ? surface->lpDT->lpSurface : nullptr;
    if (pixels != nullptr)
        PaintBlended(*pixels, x, y, glyphs.Glyph(height, code, platform::GlyphMode::AntiAliased), colour);
}

void Direct3DBackEnd::TextOut(Font& font, SD* dst, int x, int y, const char* text)
{
    if (!dst->lpDT)
        return;
    SD* target = dst;
    DDResolveRedirect(&target);
    RedirectBackBuffer(&target);
    // Sheets loaded from a file have bRenderTarget 0 as well, so their text also goes through the
    // work surface.
    if (target->lpDT && target->lpDT->bRenderTarget) {
        if (!BeginScene() || !SetRenderTarget(target))
            return;
        font.DrawGlyphs(target, x, y, target, x, y, text, nullptr);
        font.DrawIcons(dst, x, y, text);
    } else {
        // A system-memory target: through the work surface.
        int w = 0, h = 0;
        font.Measure(text, &w, &h);
        // Clears the measured box first; otherwise the glyphs would blend over text left from an
        // earlier call.
        DDBoxFill(&font.work, 0, 0, w, h, 0);
        if (!BeginScene() || !SetRenderTarget(&font.work))
            return;
        font.DrawGlyphs(&font.work, 0, 0, &font.work, 0, 0, text, nullptr);
        font.DrawIcons(&font.work, 0, 0, text);
        // The work surface is the source of the blit below, and Direct3D 9 does not allow a
        // texture to be read while it is the render target, so the target changes first.
        if (context_.lpTarget != nullptr)
            SetRenderTarget(context_.lpTarget);
        DDBlt(dst, x, y, w, h, &font.work, 0, 0, 1);
        return;
    }
    if (context_.lpTarget != nullptr)
        SetRenderTarget(context_.lpTarget);
}

// Only caches whose textures the device reset made anew are drawn again.
void Direct3DBackEnd::RestoreFont(Font& font)
{
    // The flag is raised when the surface is recreated and lowered once the cache is drawn, so a
    // further call without a reset draws nothing.
    if (font.m_lpFastFont_Half && font.m_lpFastFont_Half->surface.bRecreated) {
        font.RenderHalf();
        font.m_lpFastFont_Half->surface.bRecreated = 0;
    }
    if (font.m_lpFastFont_FullAdd && font.m_lpFastFont_FullAdd->surface.bRecreated) {
        font.RenderFullAdd(1);
        font.m_lpFastFont_FullAdd->surface.bRecreated = 0;
    }
}

// --- fades ---

// One step: a black quad over the whole back buffer.
bool Direct3DBackEnd::FadeStep(const FadeStepArgs& args)
{
    SD* target = &BackBuffer;
    RedirectBackBuffer(&target);
    if (!BeginScene() || !SetRenderTarget(target))
        return false;
    PixelSurface* pixels = target->lpDT ? target->lpDT->lpSurface : nullptr;
    if (pixels != nullptr) {
        FadeMemory& memory = fadeMemory_;
        // Nothing has drawn since the last step if the same pixels still carry the revision noted
        // after its quad. Each step then darkens the saved frame, not the previous result: two
        // quads of alpha 128 on top of each other would leave about a quarter of the brightness
        // instead of half.
        const bool undrawn = memory.valid && memory.target == pixels && pixels->Revision() == memory.revisionAfter &&
                             SameShape(*pixels, memory.before);
        if (undrawn)
            CopyPixels(*pixels, memory.before);
        else
            memory.before = *pixels;
        // Only the top byte is set, so the quad is black and the angle decides its alpha alone.
        lpDevice->DrawColourQuad(*pixels, pixels->Bounds(), static_cast<std::uint32_t>(FadeAlpha(args.angle)) << 24);
        memory.target = pixels;
        // Read after the quad, so that the fade's own drawing does not count as a change.
        memory.revisionAfter = pixels->Revision();
        memory.valid = true;
    }
    if (context_.lpTarget != nullptr)
        SetRenderTarget(context_.lpTarget);
    return true;
}

// The next step then takes a fresh copy of whatever the back buffer holds.
void Direct3DBackEnd::ForgetFadeFrame() { fadeMemory_.valid = false; }

int Direct3DBackEnd::FadeUnpalettised(SD*, int, int, int, int, SD*)
{
    DebugLog(Sjis("D3DではDDFade_UnPalは未対応"));
    return 1;
}

// --- presentation and boxes ---

int Direct3DBackEnd::PresentPaced(unsigned fps, int showFps, SD* sheet)
{
    // Without a device there is nothing to recover, so this does not count as a lost one.
    if (!lpDevice)
        return 1;
    if (context_.bVirBackBuffer)
        CopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    // With vsync the presentation interval paces: the next refresh of the display. The desktop is
    // not switched to the game's rate, so on a display of another rate (75, 144 Hz) the game's own
    // pacer keeps the frame rate instead; the game would otherwise run at the display's speed.
    const unsigned refresh = platform::MonitorRefreshRate();
    // With vsync, 60 fps on a 60 Hz display waits for the refresh, while 60 fps on 144 Hz goes to
    // the pacer. An fps of 0 asks for no rate and follows the display. Without vsync the pacer is
    // used in each case.
    if (context_.intervalDefault && (fps == 0 || refresh == fps)) {
        platform::WaitForNextRefresh(refresh);
    } else {
        // Sleeps at least 1 ms a round, so a delay of 0 does not turn the wait into a busy loop.
        while (!DDWaitFrame(fps, showFps, sheet))
            platform::SleepMs(std::max<std::uint32_t>(1, DDWaitFrameDelayMs(fps)));
    }
    EndScene();
    // Only a lost device gives 0; other failures of Present pass as a shown frame.
    if (lpDevice->Present() != D3DERR_DEVICELOST)
        return 1;
    if (!context_.windowed)
        DDShowWindow(platform::SW_SHOWMINNOACTIVE);
    return 0;
}

int Direct3DBackEnd::SetDialogMode(int on)
{
    if (on) {
        EndScene();
        if (platform::DisplayFaultArmed("SetDialogBoxMode")) {
            DebugLog("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
            return 0;
        }
        platform::ShowCursor(true);
    } else {
        // The cursor is hidden before the fault point is tested, so it goes away even when 0 is
        // returned. When switching on, a refusal leaves the cursor as it was.
        HideCursorUntilHidden();
        if (platform::DisplayFaultArmed("SetDialogBoxMode"))
            return 0;
    }
    return 1;
}

void Direct3DBackEnd::SetBackBufferMode(int on)
{
    // The frame drawn so far lies in the virtual buffer and is copied over before the mode is
    // left, or it would be lost.
    if (context_.bVirBackBuffer && !on && VirBackBuffer.lpDT && VirBackBuffer.lpDT->lpSurface)
        CopyVirtualBackBuffer(&BackBuffer, &VirBackBuffer);
    context_.bVirBackBuffer = on;
    context_.lpTarget = on ? &BackBuffer : &VirBackBuffer;
    // A call made before the buffer has pixels, as during set-up, only records the target.
    if (context_.lpTarget->lpDT && context_.lpTarget->lpDT->lpSurface)
        SetRenderTarget(context_.lpTarget);
}

void Direct3DBackEnd::CopyVirtualBackBuffer(SD* dst, SD* src)
{
    context_.bCopying = 1;
    // The alpha stage is off for the copy. Its earlier setting is not saved: afterwards it is
    // D3DTOP_SELECTARG1, whatever it was before.
    SetAlphaOp(d3d::D3DTOP_DISABLE);
    DDBlt(dst, 0, 0, src->nWidth, src->nHeight, src, 0, 0, 0);
    SetAlphaOp(d3d::D3DTOP_SELECTARG1);
    context_.bCopying = 0;
}

void Direct3DBackEnd::DescribeDevice(DisplayReportData& data) const
{
    // What our own device knows of itself; Linux has no DirectX diagnostics, adapter names or
    // driver versions, so those lines are left out rather than invented.
    const d3d::Caps& caps = context_.d3dCaps;
    data.direct3DLines.push_back(std::string(Sjis("---デバイス")) + "0");
    data.direct3DLines.push_back("TextureMaxSize : (" + std::to_string(caps.maxTextureWidth) + "," +
                                 std::to_string(caps.maxTextureHeight) + ")");
    if (caps.alphaFullscreenFlipOrDiscard)
        data.direct3DLines.push_back("D3DCAPS3_ALPHA_FULLSCREEN_FLIP_OR_DISCARD");
    if (caps.pow2)
        data.direct3DLines.push_back("D3DPTEXTURECAPS_POW2");
    if (caps.squareOnly)
        data.direct3DLines.push_back("D3DPTEXTURECAPS_SQUAREONLY");
    if (caps.dynamicTextures)
        data.direct3DLines.push_back("D3DCAPS2_DYNAMICTEXTURES");
}

// --- recovery ---

bool Direct3DBackEnd::RestoreLostSurfaces()
{
    // Reports success without doing anything; recovery on this back end is ResetLostDevice's work.
    DebugLog(Sjis("D3DではDDRestoreは未対応"));
    return true;
}

int Direct3DBackEnd::ResetLostDevice()
{
    if (!lpDevice)
        return 0;
    DebugLog("Restore In");
    DebugLog("a-");
    // Tested before anything is released: an attempt that cannot reset yet leaves every texture and
    // the back buffer in place, so the frames drawn until the next attempt find them.
    if (lpDevice->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) {
        DebugLog(Sjis("復旧失敗…リセット可能な状態ではありません…"));
        return 0;
    }
    // Direct3D 9 refuses a reset while default-pool resources exist, so they go first.
    ReleaseDefaultPool();
    for (std::size_t i = 0; i < FontList.size(); ++i)
        DebugLogF("Font i = %d", static_cast<int>(i)); // the fonts' objects hold nothing of the device here
    if (BackBuffer.lpDT)
        BackBuffer.lpDT->lpSurface = nullptr;
    DebugLog("a");
    // When this fails the textures are already gone and stay so until a later call succeeds.
    if (FAILED(lpDevice->Reset())) {
        // The device is still lost (nothing is drawn); the back buffer itself is still there.
        if (BackBuffer.lpDT)
            BackBuffer.lpDT->lpSurface = &lpDevice->BackBuffer();
        return 0;
    }
    // A reset clears the device's states, so they are set again before anything draws.
    D3DSetDefaultStates();
    if (BackBuffer.lpDT)
        BackBuffer.lpDT->lpSurface = &lpDevice->BackBuffer();
    // The back buffer was filled in by hand at set-up and is not in LiveSurfaces, hence its
    // separate pointer above. Fonts follow the surfaces because their redraw depends on
    // bRecreated, which is set here.
    RecreateLiveSurfaces();
    for (Font* font : FontList)
        font->Restore();
    if (!context_.windowed)
        DDShowWindow(platform::SW_SHOWNORMAL); // undoes the minimising when Present failed
    DebugLog("Restore Out");
    return 1;
}

} // namespace gfx
