/*
 * Draws frames, windows and strip distortions, and changes colours through palettes or directly in
 * pixels. The strip effects cut a picture into bands and send them as one blit batch. A fade is
 * driven by repeated calls: each asks the back end to show the current angle, then moves the
 * angle, until the call that shows the last angle returns true. The angles live in static records,
 * one per back end, so a fade left halfway goes on from there at the next call.
 */
#include "media/graphics/ScreenEffects.h"

#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingBackEnd.h"
#include "platform/Cp932.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace gfx {

using platform::PaletteEntry;
using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

namespace {

// Degrees on a quarter sine: out runs from 90 down to 0 and in from 0 up to 90. The starting
// values also tell the back end that a step is the first of its fade.
struct FadeAngles {
    double out = 90;
    double in = 0;
};

// Kept apart for the two back ends, shared by every scene.
FadeAngles D3DFade;
FadeAngles DDFade;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A speed that moves the angle: a fade must end whatever the frame rate made of it.
double Step(double speed) { return speed >= 1 ? speed : 1; }

} // namespace

// Weight of the original picture: 0 at 0 degrees, 181 at 45 and 256 at 90, where DDTintPalette
// gives the source colours back unchanged.
int FadeWeight(double angle) { return static_cast<int>(256.0 * std::sin(Radians(angle))); }

// Runs the opposite way to FadeWeight, as the opacity of the covering colour: 255 at 0 degrees, 75
// at 45 and 0 at 90.
int FadeAlpha(double angle) { return 255 - static_cast<int>(255.0 * std::sin(Radians(angle))); }

void DDResetFadesForTesting()
{
    D3DFade = {};
    DDFade = {};
    BackEnd().ForgetFadeFrame();
}

// The bars lie inside the w x h rectangle and overlap at the corners.
void DDDrawFrameRect(SD* dst, int x, int y, int w, int h, int t, std::uint32_t palNum)
{
    DDBoxBatchBegin();
    DDBoxFill(dst, x, y, w, t, palNum);
    DDBoxFill(dst, x, y + h - t, w, t, palNum);
    DDBoxFill(dst, x, y, t, h, palNum);
    DDBoxFill(dst, x + w - t, y, t, h, palNum);
    DDBoxBatchEnd();
}

// The w x h area is the interior and the frame goes around it: with w 100 and t 4 the frame starts
// at x - 4 and is 108 wide.
void DDDrawWindow(SD* dst, int x, int y, int w, int h, SD* frameSheet, int t, std::uint32_t palNum)
{
    DDBlt(dst, x, y, w, h, frameSheet, 0, 0, 0);
    DDDrawFrameRect(dst, x - t, y - t, w + 2 * t, h + 2 * t, t, palNum);
}

// Shifts each strip by a sine of its position; vertical cuts columns and moves them up or down,
// otherwise rows move sideways. freq is the number of waves across the picture, and it multiplies
// phase too: at freq 2, a phase of 90 moves the wave by 180 degrees. Returns 0 for an empty size
// or strip.
int DDBltWave(SD* dst, int x, int y, int w, int h, int freq, double amplitude, int phase, int strip, SD* src, int sx,
              int sy, int flags, int vertical)
{
    const int size = vertical ? w : h;
    if (strip <= 0 || size <= 0)
        return 0;
    const double k = freq * std::numbers::pi / 180.0;
    // One period of the wave over the picture's size: degrees per pixel as a fraction.
    const double step = 360.0 / size;
    DDBltBatchBegin(0);
    for (int j = 0, o = 0; o < size; ++j, o += strip) {
        // The last strip is cut to fit: size 100 with strip 16 ends in a strip of 4.
        const int length = std::min(strip, size - o);
        const double sum = (j + 1) * step * strip;
        // The angle is taken at the strip's far edge: for size 480 and strip 16, a step of 0.75
        // degrees per pixel puts the first strip at 12 degrees.
        const int d = static_cast<int>(amplitude * std::sin((phase + sum) * k));
        if (vertical)
            DDBlt(dst, x + o, y + d, length, h, src, sx + o, sy, flags);
        else
            DDBlt(dst, x + d, y + o, w, length, src, sx, sy + o, flags);
    }
    DDBltBatchEnd();
    return 1;
}

// Even strips move by offset and odd ones by -offset. A strip of 0 means a plain blit, a negative
// one draws nothing and returns 0. The count covers whole strips: 100 pixels in strips of 16 make
// 6.
int DDBltStrips(SD* dst, int x, int y, int w, int h, int strip, int offset, SD* src, int sx, int sy, int flags,
                int vertical)
{
    if (strip == 0)
        return DDBlt(dst, x, y, w, h, src, sx, sy, flags);
    if (strip < 0)
        return 0;
    const int n = (vertical ? w : h) / strip;
    DDBltBatchBegin(0);
    for (int k = 0; k < n; ++k) {
        const int o = k * strip;
        const int shift = (k % 2 == 1) ? -offset : offset;
        if (vertical)
            DDBlt(dst, x + o, y + shift, strip, h, src, sx + o, sy, flags);
        else
            DDBlt(dst, x + shift, y + o, w, strip, src, sx, sy + o, flags);
    }
    DDBltBatchEnd();
    return 1;
}

// Mixes from the tint (weight 0) to src (weight 256): tint 0 with source 200 at weight 128 gives
// 100. Weights outside that range would overflow the byte. Entries outside first..last are not
// written.
void DDTintPalette(PaletteTable& out, int first, int last, int weight, int r, int g, int b, const PaletteTable& src)
{
    first = std::max(first, 0);
    last = std::min(last, 255);
    const auto mix = [weight](int colour, int value) {
        return static_cast<std::uint8_t>(((colour & 255) * (256 - weight) + weight * value) >> 8);
    };
    for (int i = first; i <= last; ++i) {
        const PaletteEntry& s = src[static_cast<std::size_t>(i)];
        out[static_cast<std::size_t>(i)] = {mix(r, s.red), mix(g, s.green), mix(b, s.blue), 1};
    }
}

void DDRotatePalette(PaletteTable& pal, int first, int last, int count, int dir, const PaletteTable& src)
{
    if (DDConfig.bpp == 24)
        return;
    // The whole table is copied, so entries outside the range also take src's values.
    const PaletteTable copy = src; // pal and src may be the same table
    pal = copy;
    first = std::max(first, 0);
    last = std::min(last, 255);
    const int length = last - first + 1;
    if (length <= 0 || (dir != 0 && dir != 1))
        return;
    // A count beyond the range turns it round more than once: only the remainder moves.
    count = ((count % length) + length) % length;
    for (int i = 0; i < length; ++i) {
        // Direction 0 moves colours to higher entries: for range 10..13 and count 1, entry 10
        // takes 13's colour and 11 takes 10's. Direction 1 moves them the other way.
        const int from = dir == 0 ? (i - count + length) % length : (i + count) % length;
        pal[static_cast<std::size_t>(first + i)] = copy[static_cast<std::size_t>(first + from)];
    }
}

// Call once per frame until it returns true. At speed 3 the angles 90, 87 down to 0 take 31 calls,
// the last showing the full tint.
bool DDFadeOut(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal)
{
    FadeAngles& fade = UsingDirect3D() ? D3DFade : DDFade;
    const double a = fade.out;
    // When the back end refuses the step, the angle stays, so the next call tries the same one
    // again.
    if (!BackEnd().FadeStep({a, a == 90, &workPal, first, last, r, g, b, &basePal}))
        return false;
    if (a > 0) {
        fade.out = std::max(a - Step(speed), 0.0);
        return false;
    }
    // Rewound here so that the next fade starts from the beginning.
    fade.out = 90;
    BackEnd().ForgetFadeFrame();
    return true;
}

// The mirror of DDFadeOut: it starts at the full tint and returns true on the call that shows 90
// degrees, the untinted picture.
bool DDFadeIn(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal)
{
    FadeAngles& fade = UsingDirect3D() ? D3DFade : DDFade;
    const double a = fade.in;
    if (!BackEnd().FadeStep({a, a == 0, &workPal, first, last, r, g, b, &basePal}))
        return false;
    if (a < 90) {
        fade.in = std::min(a + Step(speed), 90.0);
        return false;
    }
    fade.in = 0;
    BackEnd().ForgetFadeFrame();
    return true;
}

int DDFade_UnPal(SD* sd, int weight, int r, int g, int b, SD* saved)
{
    return BackEnd().FadeUnpalettised(sd, weight, r, g, b, saved);
}

// Returns 0 when the surface cannot be locked; having nothing to change, or an unsupported pixel
// size, counts as success. Each pixel is read once and changed at most once, so the pairs A to B
// and B to A swap two colours.
int DDChangeColor(SD* sd, int x, int y, int w, int h, const PaletteEntry* newColours, const PaletteEntry* oldColours,
                  int count)
{
    SurfaceLock lock(sd);
    if (lock.m_lpPixels == nullptr)
        return 0;
    if (newColours == nullptr || oldColours == nullptr || count <= 0)
        return 1;
    PixelSurface& p = *lock.m_lpPixels;
    // A record without a positive size falls back to the surface's own dimensions.
    const platform::Rect r = platform::Intersect({x, y, w, h}, std::min(p.Width(), sd->nWidth > 0 ? sd->nWidth : p.Width()),
                                                 std::min(p.Height(), sd->nHeight > 0 ? sd->nHeight : p.Height()));
    const PixelChannels& c = SurfaceChannels;
    // Direct3D's pixels are texels: 0 is a transparent one, and 16-bit ones carry alpha.
    const bool d3d = UsingDirect3D();
    const bool wide = p.BytesPerPixel() == 4;
    if (!wide && p.BytesPerPixel() != 2)
        return 1;
    // Expects raw channel values, as 16-bit DirectDraw palettes hold them: it masks without
    // scaling.
    const auto pack16 = [&](std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
        return ((red & static_cast<std::uint32_t>(c.maxR)) << c.shiftR) | ((green & static_cast<std::uint32_t>(c.maxG)) << c.shiftG) |
               ((blue & static_cast<std::uint32_t>(c.maxB)) << c.shiftB);
    };
    const auto toWidth = [](std::uint32_t v, int max) { return v * static_cast<std::uint32_t>(max) / 255; };
    const auto to8 = [](std::uint32_t v, int max) { return max == 0 ? 0 : v * 255 / static_cast<std::uint32_t>(max); };
    if (d3d && !wide)
        DebugLog("DDChangeColor 16bit");
    bool traced = false;
    for (int j = r.y; j < r.y + r.h; ++j)
        for (int i = r.x; i < r.x + r.w; ++i) {
            const std::uint32_t v = p.At(i, j);
            if (d3d && v == 0)
                continue;
            for (int n = 0; n < count; ++n) {
                const PaletteEntry& o = oldColours[n];
                const PaletteEntry& nc = newColours[n];
                if (wide) {
                    // The match ignores the top byte and the write keeps it.
                    if ((v & 0x00FFFFFFu) != ((std::uint32_t{o.red} << 16) | (std::uint32_t{o.green} << 8) | o.blue))
                        continue;
                    p.Set(i, j, (v & 0xFF000000u) | (std::uint32_t{nc.red} << 16) | (std::uint32_t{nc.green} << 8) | nc.blue);
                    if (d3d && !traced) {
                        DebugLogF("chg (%d,%d,%d) -> (%d,%d,%d)", o.red, o.green, o.blue, nc.red, nc.green, nc.blue);
                        traced = true;
                    }
                } else if (!d3d) {
                    if (v != pack16(o.red, o.green, o.blue))
                        continue;
                    p.Set(i, j, pack16(nc.red, nc.green, nc.blue));
                } else {
                    const std::uint32_t pr = (v >> c.shiftR) & static_cast<std::uint32_t>(c.maxR);
                    const std::uint32_t pg = (v >> c.shiftG) & static_cast<std::uint32_t>(c.maxG);
                    const std::uint32_t pb = (v >> c.shiftB) & static_cast<std::uint32_t>(c.maxB);
                    // An old colour may match either way because both conversions truncate. For a
                    // 5-bit red of 24, old red 200 matches by narrowing (200 * 31 / 255 = 24),
                    // while 197 matches by widening (24 * 255 / 31 = 197) although it narrows to
                    // 23.
                    const bool narrow = pr == toWidth(o.red, c.maxR) && pg == toWidth(o.green, c.maxG) && pb == toWidth(o.blue, c.maxB);
                    const bool widened = to8(pr, c.maxR) == o.red && to8(pg, c.maxG) == o.green && to8(pb, c.maxB) == o.blue;
                    if (!narrow && !widened)
                        continue;
                    p.Set(i, j, (static_cast<std::uint32_t>(c.maxA) << c.shiftA) |
                                    pack16(toWidth(nc.red, c.maxR), toWidth(nc.green, c.maxG), toWidth(nc.blue, c.maxB)));
                }
                break; // the first old colour that matches wins
            }
        }
    return 1;
}

} // namespace gfx
