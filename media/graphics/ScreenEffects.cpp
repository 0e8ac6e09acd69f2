#include "media/graphics/ScreenEffects.h"

#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "platform/Cp932.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace gfx {

using platform::PaletteEntry;
using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

namespace {

struct FadeAngles {
    double out = 90;
    double in = 0;
};

// Kept apart for the two back ends, shared by every scene.
FadeAngles D3DFade;
FadeAngles DDFade;

// The Direct3D fade darkens the frame the scene drew. A scene that steps its fade without drawing
// would darken the darkened frame again; the frame as it was before the last quad is kept, and put
// back when nothing has been drawn into the back buffer since the last quad (its revision tells).
struct D3DFadeMemory {
    PixelSurface before;
    const PixelSurface* target = nullptr;
    std::uint64_t revisionAfter = 0;
    bool valid = false;
};
D3DFadeMemory FadeMemory;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

bool SameShape(const PixelSurface& a, const PixelSurface& b)
{
    return a.Width() == b.Width() && a.Height() == b.Height() && a.Format() == b.Format() && a.Pitch() == b.Pitch();
}

// The pixels of from into to, of the same shape, as one write.
void CopyPixels(PixelSurface& to, const PixelSurface& from)
{
    std::memcpy(to.Bytes(), from.Bytes(), static_cast<std::size_t>(from.Pitch()) * static_cast<std::size_t>(from.Height()));
}

// One Direct3D step: a black quad over the whole back buffer. False when no scene or target.
bool D3DFadeStep(double angle)
{
    SD* target = &BackBuffer;
    DDRedirectBackBuffer(&target);
    if (!DDBeginScene() || !DDSetRenderTarget(0, target))
        return false;
    PixelSurface* pixels = target->lpDT ? target->lpDT->lpSurface : nullptr;
    if (pixels != nullptr) {
        const bool undrawn = FadeMemory.valid && FadeMemory.target == pixels &&
                             pixels->Revision() == FadeMemory.revisionAfter && SameShape(*pixels, FadeMemory.before);
        if (undrawn)
            CopyPixels(*pixels, FadeMemory.before);
        else
            FadeMemory.before = *pixels;
        lpDevice->DrawColourQuad(*pixels, pixels->Bounds(), static_cast<std::uint32_t>(FadeAlpha(angle)) << 24);
        FadeMemory.target = pixels;
        FadeMemory.revisionAfter = pixels->Revision();
        FadeMemory.valid = true;
    }
    if (lpDTCon->lpTarget != nullptr)
        DDSetRenderTarget(0, lpDTCon->lpTarget);
    return true;
}

void SetDisplayEntries(const PaletteTable& pal, int first, int last)
{
    if (lpDDPalette && first <= last)
        lpDDPalette->SetEntries(first, last - first + 1, pal.data() + first);
}

// One DirectDraw step at an angle; startAngle tells when the picture is saved first.
void DDFadeStep(double angle, bool firstStep, PaletteTable& workPal, int first, int last, int r, int g, int b,
                const PaletteTable& basePal)
{
    const int bpp = DDConfig.bpp;
    if (firstStep && bpp != 8)
        DDBlt(&DDWorkSD, 0, 0, BackBuffer.nWidth, BackBuffer.nHeight, &BackBuffer, 0, 0, 0);
    const int weight = FadeWeight(angle);
    if (bpp == 8) {
        DDTintPalette(workPal, first, last, weight, r, g, b, basePal);
        SetDisplayEntries(workPal, std::max(first, 0), std::min(last, 255));
    } else if (bpp == 16 || bpp == 32) {
        DDFade_UnPal(&BackBuffer, weight, r, g, b, &DDWorkSD);
    }
}

// A speed that moves the angle: a fade must end whatever the frame rate made of it.
double Step(double speed) { return speed >= 1 ? speed : 1; }

} // namespace

int FadeWeight(double angle) { return static_cast<int>(256.0 * std::sin(Radians(angle))); }

int FadeAlpha(double angle) { return 255 - static_cast<int>(255.0 * std::sin(Radians(angle))); }

void DDResetFadesForTesting()
{
    D3DFade = {};
    DDFade = {};
    FadeMemory = {};
}

void DDDrawFrameRect(SD* dst, int x, int y, int w, int h, int t, std::uint32_t palNum)
{
    DDBoxBatchBegin();
    DDBoxFill(dst, x, y, w, t, palNum);
    DDBoxFill(dst, x, y + h - t, w, t, palNum);
    DDBoxFill(dst, x, y, t, h, palNum);
    DDBoxFill(dst, x + w - t, y, t, h, palNum);
    DDBoxBatchEnd();
}

void DDDrawWindow(SD* dst, int x, int y, int w, int h, SD* frameSheet, int t, std::uint32_t palNum)
{
    DDBlt(dst, x, y, w, h, frameSheet, 0, 0, 0);
    DDDrawFrameRect(dst, x - t, y - t, w + 2 * t, h + 2 * t, t, palNum);
}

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
        const int length = std::min(strip, size - o);
        const double sum = (j + 1) * step * strip;
        const int d = static_cast<int>(amplitude * std::sin((phase + sum) * k));
        if (vertical)
            DDBlt(dst, x + o, y + d, length, h, src, sx + o, sy, flags);
        else
            DDBlt(dst, x + d, y + o, w, length, src, sx, sy + o, flags);
    }
    DDBltBatchEnd();
    return 1;
}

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
        const int from = dir == 0 ? (i - count + length) % length : (i + count) % length;
        pal[static_cast<std::size_t>(first + i)] = copy[static_cast<std::size_t>(first + from)];
    }
}

bool DDFadeOut(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal)
{
    FadeAngles& fade = lpDTCon ? D3DFade : DDFade;
    const double a = fade.out;
    if (lpDTCon) {
        if (!D3DFadeStep(a))
            return false;
    } else {
        DDFadeStep(a, a == 90, workPal, first, last, r, g, b, basePal);
    }
    if (a > 0) {
        fade.out = std::max(a - Step(speed), 0.0);
        return false;
    }
    fade.out = 90;
    FadeMemory.valid = false;
    return true;
}

bool DDFadeIn(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal)
{
    FadeAngles& fade = lpDTCon ? D3DFade : DDFade;
    const double a = fade.in;
    if (lpDTCon) {
        if (!D3DFadeStep(a))
            return false;
    } else {
        DDFadeStep(a, a == 0, workPal, first, last, r, g, b, basePal);
    }
    if (a < 90) {
        fade.in = std::min(a + Step(speed), 90.0);
        return false;
    }
    fade.in = 0;
    FadeMemory.valid = false;
    return true;
}

int DDFade_UnPal(SD* sd, int weight, int r, int g, int b, SD* saved)
{
    if (lpDTCon) {
        DebugLog(Sjis("D3DではDDFade_UnPalは未対応"));
        return 1;
    }
    PixelSurface* out = nullptr;
    PixelSurface* in = nullptr;
    if (!DDLock(sd, &out) || out == nullptr || !DDLock(saved, &in) || in == nullptr)
        return 0;
    const int w = std::min(out->Width(), in->Width());
    const int h = std::min(out->Height(), in->Height());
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
            const std::uint32_t max = static_cast<std::uint32_t>(std::clamp(maxima[ch], 1, 63));
            for (std::uint32_t v = 0; v <= max; ++v) {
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
                d[x] = (v & 0xFF000000u) | table[0][(v >> 16) & 255] | table[1][(v >> 8) & 255] | table[2][v & 255];
            }
        }
    }
    return 1;
}

int DDChangeColor(SD* sd, int x, int y, int w, int h, const PaletteEntry* newColours, const PaletteEntry* oldColours,
                  int count)
{
    SurfaceLock lock(sd);
    if (lock.m_lpPixels == nullptr)
        return 0;
    if (newColours == nullptr || oldColours == nullptr || count <= 0)
        return 1;
    PixelSurface& p = *lock.m_lpPixels;
    const platform::Rect r = platform::Intersect({x, y, w, h}, std::min(p.Width(), sd->nWidth > 0 ? sd->nWidth : p.Width()),
                                                 std::min(p.Height(), sd->nHeight > 0 ? sd->nHeight : p.Height()));
    const PixelChannels& c = SurfaceChannels;
    const bool d3d = static_cast<bool>(lpDTCon);
    const bool wide = p.BytesPerPixel() == 4;
    if (!wide && p.BytesPerPixel() != 2)
        return 1;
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
