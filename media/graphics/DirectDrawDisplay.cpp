/*
 * Handles palettes, text, fades and recovery for the DirectDraw back end, working on shared
 * globals such as DDConfig, lpDDPalette, SurfaceChannels and the screen records. Colours meet the
 * display in two ways: at 8 bits they are numbers in lpDDPalette, at other depths they are pixels
 * packed from channel values. A fade therefore rewrites palette entries at 8 bits, and at 16 or 32
 * bits it mixes the picture saved in DDWorkSD into BackBuffer. Text is painted pixel by pixel into
 * a surface, directly or by way of the font's work area. After a loss, RestoreLostSurfaces goes
 * from the primary to the other surfaces, then the palette, then the fonts.
 */
#include "media/graphics/DirectDrawBackEnd.h"

#include "base/TraceLog.h"
#include "media/graphics/DeviceRecovery.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Font.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/Cp932.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/PixelKernels.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/window/CursorCount.h"

#include <algorithm>
#include <array>

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

namespace {

ddraw::Surface* SurfaceOf(SD& sd) { return sd.lpDDData ? sd.lpDDData->Get() : nullptr; }

// A record without a surface counts as not lost, so a caller that gets true may use SurfaceOf(sd)
// without a null check.
bool IsLost(SD& sd)
{
    ddraw::Surface* s = SurfaceOf(sd);
    return s != nullptr && s->IsLost();
}

// The name "E" counts as no file, just like an empty name. RestoreLostSurfaces reloads what passes
// this test and merely flags the rest.
bool HasFile(const SD& sd) { return !sd.szFileName.empty() && sd.szFileName != "E"; }

// The surface a GDI device context of sd draws on; none while the surface is lost.
PixelSurface* DcPixels(SD* sd)
{
    // Glyphs aimed at a lost surface are dropped here; RestoreFont draws the caches again once
    // their surfaces are back.
    if (sd == nullptr || !sd->lpDDData || sd->lpDDData->Get() == nullptr || sd->lpDDData->Get()->IsLost())
        return nullptr;
    return &sd->lpDDData->Get()->Pixels();
}

// A GDI colour in a surface's format: the nearest entry of the display palette in 8 bits (the first
// of equal distance), truncation to 5/6 bits in 16, XRGB with X 0 in 32.
std::uint32_t GdiPixel(PixelFormat format, std::uint32_t colorref)
{
    // A COLORREF holds red in its low byte, the reverse of the ARGB word built at the end:
    // 0x000000FF comes apart as r 255 and leaves as 0xFFFF0000.
    const int r = static_cast<int>(colorref & 255), g = static_cast<int>((colorref >> 8) & 255), b = static_cast<int>((colorref >> 16) & 255);
    if (format == PixelFormat::I8) {
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 256; ++i) {
            // Before a display palette exists the search runs over BasePalette, so an index can
            // still be chosen.
            const platform::PaletteEntry e = lpDDPalette ? lpDDPalette->Entries()[i] : BasePalette[static_cast<std::size_t>(i)];
            const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
            const long distance = dr * dr + dg * dg + db * db;
            // The start value of -1 lets entry 0 in whatever its distance; after that the strict
            // comparison keeps the lower index on a tie.
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return static_cast<std::uint32_t>(best);
    }
    return platform::ArgbToPixel(format, 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b));
}

// GDI's text: the covered pixels take the colour, nothing else changes.
void PaintMonochrome(PixelSurface& surface, int x, int y, const platform::GlyphBitmap& glyph, std::uint32_t pixel)
{
    for (int j = 0; j < glyph.height; ++j)
        for (int i = 0; i < glyph.width; ++i)
            if (glyph.At(i, j) != 0)
                surface.Set(x + glyph.left + i, y + glyph.top + j, pixel);
}

// Both ends are inclusive, so 10 to 245 sends 236 entries. An empty range or a missing palette
// does nothing. The source pointer moves by first as well, so entry n of the table lands in entry
// n of the display.
void SetDisplayEntries(const PaletteTable& pal, int first, int last)
{
    if (lpDDPalette && first <= last)
        lpDDPalette->SetEntries(first, last - first + 1, pal.data() + first);
}

} // namespace

// --- palette and transparent colour ---

std::uint16_t DirectDrawBackEnd::PalToRGB16(const platform::PaletteEntry& e) const
{
    // The channels are masked, not scaled, so the entry is taken to hold raw channel values
    // already: with maxR 31, a red of 31 passes whole while 32 becomes 0. SetFontColour reads its
    // entry the same way at 16 bits.
    const PixelChannels& c = SurfaceChannels;
    return static_cast<std::uint16_t>(((e.blue & c.maxB) << c.shiftB) | ((e.green & c.maxG) << c.shiftG) |
                                      ((e.red & c.maxR) << c.shiftR));
}

std::uint32_t DirectDrawBackEnd::PaletteZeroColour() const { return 0; }

// The result has three states: no value when the display is not 8-bit and the palette was left
// alone, false when the sheet has no 8-bit colour table, and true once the table has been filled.
std::optional<bool> DirectDrawBackEnd::PaletteFromColourTable(PaletteTable& palette, const platform::BmpImage& image)
{
    if (DDConfig.bpp != 8)
        return std::nullopt;
    // An 8-bit display takes its palette from the sheet's colour table: a sheet without one would
    // leave the game all black.
    if (image.bitsPerPixel != 8)
        return false;
    // A short colour table is padded with black up to 256 entries. The ten entries at each end are
    // marked PC_EXPLICIT, and the 236 between them, 10 to 245, PC_RESERVED.
    for (std::size_t i = 0; i < 256; ++i) {
        const platform::PaletteEntry c = i < image.colours.size() ? image.colours[i] : platform::PaletteEntry{};
        palette[i] = {c.red, c.green, c.blue, (i <= 9 || i >= 246) ? PC_EXPLICIT : PC_RESERVED};
    }
    // The caller's table is filled even when there is no context or palette yet; just the update
    // of the display is skipped.
    if (lpDDContext && lpDDPalette)
        lpDDPalette->SetEntries(0, 256, palette.data());
    return true;
}

// The form of the key follows the display depth. At 32 bits it is the plain XRGB word with X 0,
// and the context keeps the same colour as bytes. At 8 bits neither branch runs and dwTransmit
// keeps its value.
void DirectDrawBackEnd::SetTransmitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    if (DDConfig.bpp == 32) {
        dwTransmit = (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
        if (lpDDContext)
            lpDDContext->rgbKey32 = {blue, green, red};
    } else if (DDConfig.bpp == 16) {
        const PixelChannels& c = SurfaceChannels;
        dwTransmit = (ScaleChannel(red, 255, c.maxR) << c.shiftR) | (ScaleChannel(green, 255, c.maxG) << c.shiftG) |
                     (ScaleChannel(blue, 255, c.maxB) << c.shiftB);
        DebugLog(Sjis("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！"));
        // The key is scaled back to 8 bits per channel for the message, which shows what the
        // rounding to 16 bits did to the colour asked for.
        DebugErrorBox("Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(dwTransmit), red, green, blue,
                      static_cast<int>(ScaleChannel((dwTransmit >> c.shiftR) & c.maxR, c.maxR, 255)),
                      static_cast<int>(ScaleChannel((dwTransmit >> c.shiftG) & c.maxG, c.maxG, 255)),
                      static_cast<int>(ScaleChannel((dwTransmit >> c.shiftB) & c.maxB, c.maxB, 255)));
    }
}

int DirectDrawBackEnd::SetTransmitFromSheet(std::uint32_t pixel, PixelFormat format, std::uint32_t rgb, const platform::BmpImage&)
{
    // Bits that carry no colour are masked off, such as the X byte at 32 bits. TextOut masks both
    // sides when it compares palette 0 with the key.
    dwTransmit = pixel & platform::ColourBitsMask(format);
    if (lpDDContext) {
        // The triples are filled from the low byte up: blue, green, red. Sheet16Pixel compares the
        // bytes of a sheet pixel with rgbKey24 to recognise the key before any conversion.
        lpDDContext->rgbKey32 = {static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 8),
                                 static_cast<std::uint8_t>(pixel >> 16)};
        // The key as a 24-bit sheet stores it: the palette sheet's top-left colour.
        lpDDContext->rgbKey24 = {static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                                 static_cast<std::uint8_t>(rgb >> 16)};
    }
    return 1;
}

// --- fonts ---

void DirectDrawBackEnd::SetFontColour(Font& font, const platform::PaletteEntry& e)
{
    std::uint32_t r = e.red, g = e.green, b = e.blue;
    // At 16 bits the entry holds raw channel values, which are stretched to 0..255 here: with maxR
    // 31, 31 becomes 255 and 16 becomes 131. A maximum of 0 leaves the value as it is and avoids a
    // division by zero.
    if (DDConfig.bpp == 16) {
        const PixelChannels& c = SurfaceChannels;
        r = c.maxR ? r * 255 / static_cast<std::uint32_t>(c.maxR) : r;
        g = c.maxG ? g * 255 / static_cast<std::uint32_t>(c.maxG) : g;
        b = c.maxB ? b * 255 / static_cast<std::uint32_t>(c.maxB) : b;
    }
    // Packed as a COLORREF, red lowest, which is the order GdiPixel takes apart.
    font.colour = (r & 255) | (g & 255) << 8 | (b & 255) << 16;
    font.hFont = true;
}

// Hands out the context's counter and moves it on, so successive calls get different numbers.
// Without a context *fontId keeps the value it had.
void DirectDrawBackEnd::TakeFontId(int* fontId)
{
    if (lpDDContext)
        *fontId = lpDDContext->nFontId++;
}

void DirectDrawBackEnd::PaintGlyph(platform::GlyphCache& glyphs, SD* surface, int x, int y, int height, std::uint16_t code,
                                   std::uint32_t colour)
{
    // The colour is resolved against the format of the target for each glyph, since the same
    // COLORREF is an index on an 8-bit surface and a packed pixel on others.
    if (PixelSurface* pixels = DcPixels(surface))
        PaintMonochrome(*pixels, x, y, glyphs.Glyph(height, code, platform::GlyphMode::Monochrome),
                        GdiPixel(pixels->Format(), colour));
}

// Measures the text, clears the work area if needed, draws the glyphs, copies the work area over
// with the colour key, and draws the icons last so that the copy cannot cover them.
void DirectDrawBackEnd::TextOut(Font& font, SD* dst, int x, int y, const char* text)
{
    if (!lpDD)
        return;
    Font::WorkArea area;
    font.Measure(text, &area.w, &area.h);
    // The work area is cleared to palette 0 and copied with the colour key. When palette 0 is the
    // transparent colour and every character came from the caches, both do nothing visible and are
    // left out; otherwise they run as always.
    PixelSurface* workPixels = font.work.Pixels();
    // Without work pixels every bit takes part in the comparison.
    const std::uint32_t mask = workPixels ? platform::ColourBitsMask(workPixels->Format()) : 0xFFFFFFFFu;
    if ((PalNumToPixel(0) & mask) != (dwTransmit & mask)) {
        DDBoxFill(&font.work, 0, 0, area.w, area.h, 0);
        area.filled = true;
    }
    font.DrawGlyphs(&font.work, 0, 0, dst, x, y, text, &area);
    // The flag is read after DrawGlyphs, which gets the area by pointer, so a change made there
    // decides the copy too. The final 1 asks for the colour key, which leaves the background of
    // dst visible around the glyphs.
    if (area.filled)
        DDBlt(dst, x, y, area.w, area.h, &font.work, 0, 0, 1);
    font.DrawIcons(dst, x, y, text);
}

// Lost surfaces are restored and both caches drawn again.
void DirectDrawBackEnd::RestoreFont(Font& font)
{
    if (IsLost(font.work))
        SurfaceOf(font.work)->Restore();
    // A cache is drawn again even if its own surface was not lost; one that was never created, or
    // has no surface, is skipped. Restore has to come first, because DcPixels gives nothing for a
    // lost surface.
    for (auto* cache : {font.m_lpFastFont_Half.get(), font.m_lpFastFont_FullAdd.get()}) {
        if (cache == nullptr || SurfaceOf(cache->surface) == nullptr)
            continue;
        if (IsLost(cache->surface))
            SurfaceOf(cache->surface)->Restore();
        if (cache == font.m_lpFastFont_Half.get())
            font.RenderHalf();
        else
            font.RenderFullAdd(1);
    }
}

// --- fades ---

// One step at an angle: the palette tinted in 8 bits, the saved picture tinted into the back
// buffer otherwise (saved on the first step).
bool DirectDrawBackEnd::FadeStep(const FadeStepArgs& a)
{
    const int bpp = DDConfig.bpp;
    // The clean picture must be saved before the first tint overwrites the back buffer. Each step
    // then starts from that copy, so rounding does not build up from step to step.
    if (a.firstStep && bpp != 8)
        DDBlt(&DDWorkSD, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, &BackBuffer, 0, 0, 0);
    const int weight = FadeWeight(a.angle);
    if (bpp == 8) {
        DDTintPalette(*a.workPal, a.first, a.last, weight, a.r, a.g, a.b, *a.basePal);
        // The range is cut to 0..255 before it is used as an offset into the table. A range that
        // ends up reversed is ignored by SetDisplayEntries.
        SetDisplayEntries(*a.workPal, std::max(a.first, 0), std::min(a.last, 255));
    } else if (bpp == 16 || bpp == 32) {
        DDFade_UnPal(&BackBuffer, weight, a.r, a.g, a.b, &DDWorkSD);
    }
    return true;
}

// Nothing to drop: a step with firstStep set saves a new picture over the old one.
void DirectDrawBackEnd::ForgetFadeFrame() {}

// Mixes the saved picture with one colour: weight 0 gives the flat colour, 256 the picture. It
// returns 0 if either surface cannot be locked. A pair of formats that fits neither branch is left
// undrawn and still returns 1.
int DirectDrawBackEnd::FadeUnpalettised(SD* sd, int weight, int r, int g, int b, SD* saved)
{
    PixelSurface* out = nullptr;
    PixelSurface* in = nullptr;
    if (!DDLock(sd, &out) || out == nullptr || !DDLock(saved, &in) || in == nullptr)
        return 0;
    // Only the area common to both surfaces is touched, so neither row pointer runs past its
    // surface.
    const int w = std::min(out->Width(), in->Width());
    const int h = std::min(out->Height(), in->Height());
    // With weight in 0..256 the result stays in 0..255, so it cannot spill into a neighbouring
    // channel. Colour 0 at weight 128 turns 255 into 32640 >> 8 = 127.
    const auto mix = [weight](int colour, std::uint32_t value) {
        return static_cast<std::uint32_t>(((colour & 255) * (256 - weight) + weight * static_cast<int>(value)) >> 8);
    };
    if (out->Format() == PixelFormat::R5G6B5 && in->Format() == PixelFormat::R5G6B5) {
        // Per channel: raw value -> 8 bits -> mixed -> raw, both scalings rounded, so that weight
        // 256 gives the saved picture back exactly.
        const PixelChannels& c = SurfaceChannels;
        const int shifts[3] = {c.shiftR, c.shiftG, c.shiftB};
        const int maxima[3] = {c.maxR, c.maxG, c.maxB};
        const int colours[3] = {r, g, b};
        std::array<std::array<std::uint16_t, 64>, 3> table{};
        for (int ch = 0; ch < 3; ++ch) {
            // The clamp keeps the divisor above zero and v inside the 64 entries of a table row.
            const std::uint32_t max = static_cast<std::uint32_t>(std::clamp(maxima[ch], 1, 63));
            for (std::uint32_t v = 0; v <= max; ++v) {
                // For v 16 of 31 at weight 256: s is 4095 / 31 = 132, the mix leaves 132, and (132
                // * 31 + 127) / 255 gives 16 again.
                const std::uint32_t s = (v * 255 + max / 2) / max;
                const std::uint32_t m = mix(colours[ch], s);
                table[static_cast<std::size_t>(ch)][v] = static_cast<std::uint16_t>(((m * max + 127) / 255) << shifts[ch]);
            }
        }
        for (int y = 0; y < h; ++y) {
            const std::uint16_t* s = in->Row<std::uint16_t>(y);
            std::uint16_t* d = out->Row<std::uint16_t>(y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = s[x];
                // The table values are already shifted into place, so a pixel costs three lookups
                // and two ORs.
                d[x] = static_cast<std::uint16_t>(table[0][(v >> shifts[0]) & static_cast<std::uint32_t>(maxima[0])] |
                                                  table[1][(v >> shifts[1]) & static_cast<std::uint32_t>(maxima[1])] |
                                                  table[2][(v >> shifts[2]) & static_cast<std::uint32_t>(maxima[2])]);
            }
        }
    } else if (out->BytesPerPixel() == 4 && in->BytesPerPixel() == 4) {
        std::array<std::array<std::uint32_t, 256>, 3> table{};
        for (std::uint32_t v = 0; v < 256; ++v) {
            table[0][v] = mix(r, v) << 16;
            table[1][v] = mix(g, v) << 8;
            table[2][v] = mix(b, v);
        }
        for (int y = 0; y < h; ++y) {
            const std::uint32_t* s = in->Row<std::uint32_t>(y);
            std::uint32_t* d = out->Row<std::uint32_t>(y);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t v = s[x];
                // The top byte is carried over from the saved pixel unmixed.
                d[x] = (v & 0xFF000000u) | table[0][(v >> 16) & 255] | table[1][(v >> 8) & 255] | table[2][v & 255];
            }
        }
    }
    return 1;
}

// --- presentation and boxes ---

// DDPresent presents DirectDraw's frames, paced by the frame gate before the frame.
int DirectDrawBackEnd::PresentPaced(unsigned, int, SD*) { return 1; }

int DirectDrawBackEnd::SetDialogMode(int on)
{
    if (on) {
        // An armed fault point answers 0 before the cursor is touched; the other paths return 1.
        if (platform::DisplayFaultArmed("FlipToGDISurface"))
            return 0;
        platform::ShowCursor(true);
    } else {
        HideCursorUntilHidden();
    }
    return 1;
}

// The back buffer is always drawn into directly.
void DirectDrawBackEnd::SetBackBufferMode(int) {}
void DirectDrawBackEnd::CopyVirtualBackBuffer(SD*, SD*) {}

// The report's DirectDraw lines come from the display itself.
void DirectDrawBackEnd::DescribeDevice(DisplayReportData&) const {}

// --- recovery ---

bool DirectDrawBackEnd::RestoreLostSurfaces()
{
    // The primary stands for the whole display: while it is intact, no other surface is examined.
    // Both outcomes return true.
    if (!IsLost(Primary))
        return true;
    SurfaceOf(Primary)->Restore();
    if (IsLost(BackBuffer))
        SurfaceOf(BackBuffer)->Restore();
    for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i) {
        SD& sd = DDConfig.surfaceTable[i];
        if (!IsLost(sd))
            continue;
        SurfaceOf(sd)->Restore();
        // A system-memory surface is restored without a reload. The others have lost their pixels
        // and need them drawn again.
        if (SurfaceOf(sd)->SystemMemory())
            continue;
        // With no file to read from, the pixels cannot be rebuilt here, so bRecreated marks the
        // record instead.
        if (HasFile(sd))
            DDReloadBitmap(&sd, DDConfig.bpp);
        else
            sd.bRecreated = 1;
    }
    // The palette goes back before the fonts, because at 8 bits GdiPixel picks its index by
    // searching the display palette.
    if (DDConfig.bpp == 8 && lpDDPalette)
        lpDDPalette->SetEntries(0, 256, WorkPalette.data());
    for (Font* font : FontList)
        font->Restore();
    return true;
}

int DirectDrawBackEnd::ResetLostDevice()
{
    // Logs and reports success without touching a surface; the restoring for this back end is done
    // by RestoreLostSurfaces.
    DebugLog(Sjis("DDではDDRestoreSurfaceは未対応"));
    return 1;
}

} // namespace gfx
