#include "media/graphics/Blit.h"

#include "base/Report.h"
#include "base/TextFormat.h"

#include "base/TextFormat.h"
#include "base/TraceLog.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Palette.h"
#include "platform/Cp932.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Rect;

namespace {

struct SpriteRecord {
    int sortKey = 0;
    SD* target = nullptr;
    SD* source = nullptr;
    int dx = 0, dy = 0, dw = 0, dh = 0;
    int sx = 0, sy = 0, sw = 0, sh = 0;
    int flags = 0;
    std::uint32_t diffuse = 0xFFFFFFFFu;
    std::uint32_t colorOp = d3d::D3DTOP_MODULATE;
    std::uint32_t alphaOp = d3d::D3DTOP_SELECTARG1;
};

struct FillRecord {
    SD* target = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    std::uint32_t colour = 0;
};

struct SpriteBatchState {
    bool open = false;
    bool sorted = false;
    int counter = 0;
    std::vector<SpriteRecord> records;
};

struct FillBatchState {
    bool open = false;
    std::vector<FillRecord> records;
};

SpriteBatchState SpriteBatch;
FillBatchState FillBatch;

PixelSurface* D3DPixels(SD* sd) { return sd && sd->lpDT ? sd->lpDT->lpSurface : nullptr; }

bool IsSystemTexture(const SD* sd) { return sd->lpDT->lpTexture && sd->lpDT->lpTexture->GetPool() == d3d::Pool::SystemMem; }

// The clear colour of a keyed sheet's transparent pixels on a target.
std::uint32_t ClearColour(SD* target)
{
    if (target == &BackBuffer)
        return lpDTCon->dwColorKey;
    return DDConfig.bpp == 16 ? lpDTCon->wTransmit_16 : lpDTCon->dwColorPal0;
}

void DrawSprite(const SpriteRecord& r)
{
    PixelSurface* target = D3DPixels(r.target);
    if (target == nullptr || !r.source->lpDT->lpTexture)
        return;
    if (!DDBeginScene() || !DDSetRenderTarget(0, r.target))
        return;
    const Rect to{r.dx, r.dy, r.dw, r.dh};
    if (r.flags == 0 && r.source->lpDT->bColorKey)
        lpDevice->Clear(*target, to, ClearColour(r.target));
    lpDevice->DrawTexturedQuad(*target, to, *r.source->lpDT->lpTexture, r.sx, r.sy, r.sw, r.sh,
                               {r.diffuse, r.colorOp, r.alphaOp});
}

// The per-pixel copy used when the target is not a render target or the source lives in system
// memory: clipped to the target once, every source position tested.
int SoftwareCopy(SD* dst, int dx, int dy, int dw, int dh, SD* src, int sx, int sy, int sw, int sh, int flags)
{
    SurfaceLock target(dst);
    SurfaceLock source(src);
    if (target.m_lpPixels == nullptr || source.m_lpPixels == nullptr || dw <= 0 || dh <= 0)
        return 0;
    PixelSurface& d = *target.m_lpPixels;
    const PixelSurface& s = *source.m_lpPixels;
    const bool equal = sw == dw && sh == dh;
    const bool toFullScreenBack = DDIsFullScreenBack(dst) && s.Format() == PixelFormat::A1R5G5B5 && d.Format() == PixelFormat::R5G6B5;
    const Rect visible = platform::Intersect({dx, dy, dw, dh}, d.Width(), d.Height());
    const double ratioX = static_cast<double>(sw) / dw;
    const double ratioY = static_cast<double>(sh) / dh;
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        const int i = y - dy;
        int oy = equal ? i : static_cast<int>(i * ratioY);
        const std::int64_t syy = std::int64_t{sy} + oy;
        if (syy < 0 || syy >= s.Height())
            continue;
        for (int x = visible.x; x < visible.x + visible.w; ++x) {
            const int j = x - dx;
            int ox = j;
            if (!equal) {
                ox = static_cast<int>(j * ratioX);
                if (sw >= 0 ? (ox < 0 || ox >= sw) : (ox <= sw || ox > 0))
                    continue;
                if (sw < 0)
                    ox -= 1;
            }
            const std::int64_t sxx = std::int64_t{sx} + ox;
            if (sxx < 0 || sxx >= s.Width())
                continue;
            std::uint32_t v = s.At(static_cast<int>(sxx), static_cast<int>(syy));
            if (s.BytesPerPixel() == 4) {
                if (flags == 1 && (v >> 24) == 0)
                    continue;
            } else if (flags == 1 && ((v >> 8) & 0xA0u) == 0) {
                continue;
            }
            if (toFullScreenBack) {
                const PixelChannels& a = SurfaceChannels;
                const PixelChannels& b = BackBufferChannels;
                const std::uint32_t r = (v >> a.shiftR) & a.maxR, g = (v >> a.shiftG) & a.maxG, bl = (v >> a.shiftB) & a.maxB;
                v = (r << b.shiftR) | ((g * 2) << b.shiftG) | (bl << b.shiftB);
            }
            d.Set(x, y, v);
        }
    }
    return 0;
}

} // namespace

void DDResolveRedirect(SD** sd)
{
    if (*sd != nullptr && (*sd)->lpMirrorOrg != nullptr)
        *sd = (*sd)->lpMirrorOrg;
}

void DDMirrorAdjust(SD* src, int* sx, int* sy, int* sw, int* sh)
{
    if (!lpDTCon || src == nullptr || src->lpMirrorOrg == nullptr)
        return;
    const auto adjust = [](int cell, int* s, int* len) {
        if (cell == 0)
            return;
        if (*len == cell) {
            *s += cell;
            *len = -cell;
        } else if (*len < cell) {
            *s = *s - 2 * (*s % cell) + cell;
            *len = -*len;
        }
    };
    adjust(src->nMirrorW, sx, sw);
    adjust(src->nMirrorH, sy, sh);
}

bool DDClipBlt(SD* dst, int* dx, int* dy, int* dw, int* dh, SD* src, int* sx, int* sy, int* sw, int* sh)
{
    if (*dw <= 0 || *dh <= 0 || *sw == 0 || *sh == 0)
        return false;
    const bool d3d = static_cast<bool>(lpDTCon);
    if (*sw == *dw && *sh == *dh) {
        // Equal sizes: the source is cut to the sheet without moving the destination; the
        // destination is then cut on both sides.
        const auto axis = [](int* d, int* s, int* len, int srcSize, int dstSize) {
            std::int64_t lo = std::max(*s, 0);
            std::int64_t hi = std::min<std::int64_t>(std::int64_t{*s} + *len, srcSize);
            std::int64_t at = *d;
            if (at < 0) {
                lo -= at;
                at = 0;
            }
            if (at + (hi - lo) > dstSize)
                hi = lo + dstSize - at;
            if (hi <= lo)
                return false;
            *d = static_cast<int>(at);
            *s = static_cast<int>(lo);
            *len = static_cast<int>(hi - lo);
            return true;
        };
        if (!axis(dx, sx, sw, src->nWidth, dst->nWidth) || !axis(dy, sy, sh, src->nHeight, dst->nHeight))
            return false;
        *dw = *sw;
        *dh = *sh;
        return true;
    }
    // Scaled or mirrored: clamp the source, shrink the destination in proportion.
    const auto clampSource = [d3d](int* s, int* len, int* dlen, int srcSize) {
        std::int64_t lo = *s, hi = std::int64_t{*s} + *len;
        const bool mirrored = *len < 0;
        if (mirrored && d3d)
            std::swap(lo, hi);
        const std::int64_t before = hi - lo;
        lo = std::clamp<std::int64_t>(lo, 0, srcSize);
        hi = std::clamp<std::int64_t>(hi, 0, srcSize);
        if (hi <= lo || before == 0)
            return false;
        *dlen = static_cast<int>(static_cast<double>(*dlen) * (static_cast<double>(hi - lo) / static_cast<double>(before)));
        if (mirrored && d3d) {
            *s = static_cast<int>(hi);
            *len = static_cast<int>(lo - hi);
        } else {
            *s = static_cast<int>(lo);
            *len = static_cast<int>(hi - lo);
        }
        return *dlen > 0;
    };
    if (!clampSource(sx, sw, dw, src->nWidth) || !clampSource(sy, sh, dh, src->nHeight))
        return false;
    if (!d3d) {
        const auto clipDest = [](int* d, int* dlen, int* s, int* len, int dstSize) {
            if (*d < 0) {
                if (std::int64_t{*d} + *dlen < 0 || *dlen == 0)
                    return false;
                const int cut = static_cast<int>((static_cast<double>(-*d) / *dlen) * *len);
                *s += cut;
                *len -= cut;
                *dlen += *d;
                *d = 0;
            }
            if (std::int64_t{*d} + *dlen > dstSize) {
                if (*d >= dstSize || *dlen == 0)
                    return false;
                *len = static_cast<int>((static_cast<double>(dstSize - *d) / *dlen) * *len);
                *dlen = dstSize - *d;
            }
            return true;
        };
        if (!clipDest(dx, dw, sx, sw, dst->nWidth) || !clipDest(dy, dh, sy, sh, dst->nHeight))
            return false;
    }
    return *sw != 0 && *sh != 0 && *dw > 0 && *dh > 0;
}

int DDBlt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags)
{
    if (lpDTCon)
        return DDBltStretch({dst, dx, dy, w, h, src, sx, sy, w, h, flags});
    if (dst == nullptr || src == nullptr || !dst->lpDDData || !src->lpDDData || !dst->lpDDData->Get() || !src->lpDDData->Get())
        return 0;
    int dw = w, dh = h, sw = w, sh = h;
    if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
        return 0;
    return dst->lpDDData->Get()->BltFast(dx, dy, *src->lpDDData->Get(), {sx, sy, sw, sh}, flags == 1);
}

int DDBltStretch(const BltStretchArgs& a)
{
    SD* dst = a.dst;
    SD* src = a.src;
    int dx = a.dx, dy = a.dy, dw = a.dw, dh = a.dh, sx = a.sx, sy = a.sy, sw = a.sw, sh = a.sh;
    if (dst == nullptr || src == nullptr)
        return 0;
    DDMirrorAdjust(src, &sx, &sy, &sw, &sh);
    if (!lpDTCon) {
        if (!dst->lpDDData || !src->lpDDData || !dst->lpDDData->Get() || !src->lpDDData->Get())
            return 0;
        if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
            return 0;
        if (sw < 0 || sh < 0)
            return 0; // DirectDraw sheets are mirrored at load, never at blit time
        return dst->lpDDData->Get()->Blt({dx, dy, dw, dh}, *src->lpDDData->Get(), {sx, sy, sw, sh}, a.flags == 1);
    }
    if (!dst->lpDT || !src->lpDT)
        return 0;
    DDResolveRedirect(&dst);
    DDResolveRedirect(&src);
    if (lpDTCon->bCopying) {
        dst = &BackBuffer;
        src = &VirBackBuffer;
    } else {
        DDRedirectBackBuffer(&dst);
        DDRedirectBackBuffer(&src);
    }
    if (!dst->lpDT || !src->lpDT)
        return 0;
    if (dst->lpDT->bRenderTarget && !IsSystemTexture(src)) {
        if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
            return 0;
        const SpriteRecord record{SpriteBatch.counter, dst, src, dx, dy, dw, dh, sx, sy, sw, sh, a.flags,
                                  lpDTCon->dwDiffuse, lpDTCon->dwColorOp, lpDTCon->dwAlphaOp};
        if (SpriteBatch.open) {
            SpriteBatch.records.push_back(record);
            ++SpriteBatch.counter;
            return 1;
        }
        DrawSprite(record);
        return 1;
    }
    return SoftwareCopy(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, a.flags);
}

bool DDSetRenderTarget(int, SD* target)
{
    if (!lpDTCon || target == nullptr || !target->lpDT || !target->lpDT->bRenderTarget || !target->lpDT->lpSurface)
        return false;
    if (platform::DisplayFaultArmed("SetRenderTarget")) {
        ReportError("SetRenderTarget Err %x (%s)", static_cast<unsigned>(D3DERR_INVALIDCALL), target->szFileName.c_str());
        return false;
    }
    lpDTCon->lpRenderTarget = target;
    return true;
}

void DDBoxFillColor(const BoxFillColorArgs& a)
{
    SD* sd = a.sd;
    if (sd == nullptr)
        return;
    if (!lpDTCon) {
        if (sd->lpDDData && sd->lpDDData->Get())
            sd->lpDDData->Get()->ColorFill({a.x, a.y, a.w, a.h}, a.colour);
        return;
    }
    if (!sd->lpDT)
        return;
    DDRedirectBackBuffer(&sd);
    PixelSurface* pixels = D3DPixels(sd);
    if (pixels == nullptr)
        return;
    if (sd->lpDT->bRenderTarget) {
        // Boxes that start left of or above the target are cut, not widened.
        const Rect r = platform::Intersect({a.x, a.y, a.w, a.h}, sd->nWidth, sd->nHeight);
        if (r.Empty())
            return;
        const std::uint32_t clear = sd == &BackBuffer ? lpDTCon->dwColorKey : lpDTCon->dwColorPal0;
        if (sd->lpDT->bColorKey && a.colour == clear) {
            if (DDBeginScene() && DDSetRenderTarget(0, sd))
                lpDevice->Clear(*pixels, r, a.colour);
            return;
        }
        if (FillBatch.open) {
            FillBatch.records.push_back({sd, r.x, r.y, r.w, r.h, a.colour});
            return;
        }
        if (DDBeginScene() && DDSetRenderTarget(0, sd))
            lpDevice->DrawColourQuad(*pixels, r, a.colour);
        return;
    }
    SurfaceLock lock(sd);
    if (lock.m_lpPixels == nullptr)
        return;
    std::uint32_t value = a.colour;
    if (lock.m_lpPixels->BytesPerPixel() == 2) {
        const PixelChannels& c = SurfaceChannels;
        const auto scale = [](std::uint32_t v, int max) { return v * static_cast<std::uint32_t>(max) / 255; };
        value = (scale(a.colour >> 24, c.maxA) << c.shiftA) | (scale((a.colour >> 16) & 255, c.maxR) << c.shiftR) |
                (scale((a.colour >> 8) & 255, c.maxG) << c.shiftG) | (scale(a.colour & 255, c.maxB) << c.shiftB);
    }
    platform::Fill(*lock.m_lpPixels, {a.x, a.y, a.w, a.h}, value);
}

void DDBoxFill(SD* sd, int x, int y, int w, int h, std::uint32_t palNum)
{
    if (lpDTCon) {
        DDBoxFillColor({sd, x, y, w, h, PalNumToRGB(palNum)});
        return;
    }
    DDBoxFillColor({sd, x, y, w, h, PalNumToPixel(palNum)});
}

void DDBoxFillAll(SD* sd, std::uint32_t palNum)
{
    if (sd != nullptr)
        DDBoxFill(sd, 0, 0, sd->nWidth, sd->nHeight, palNum);
}

void DDBoxBatchBegin()
{
    if (!lpDTCon)
        return;
    FillBatch.open = true;
    FillBatch.records.clear();
}

void DDBoxBatchEnd()
{
    if (!lpDTCon)
        return;
    FillBatch.open = false;
    for (const FillRecord& r : FillBatch.records) {
        PixelSurface* pixels = D3DPixels(r.target);
        if (pixels != nullptr && DDBeginScene() && DDSetRenderTarget(0, r.target))
            lpDevice->DrawColourQuad(*pixels, {r.x, r.y, r.w, r.h}, r.colour);
    }
    FillBatch.records.clear();
}

void DDBltBatchBegin(int sorted)
{
    if (!lpDTCon)
        return;
    SpriteBatch.open = true;
    SpriteBatch.sorted = sorted != 0;
    SpriteBatch.records.clear();
    SpriteBatch.counter = 0;
}

int DDBltBatchEnd()
{
    if (!lpDTCon)
        return 0;
    SpriteBatch.open = false;
    if (SpriteBatch.sorted)
        std::stable_sort(SpriteBatch.records.begin(), SpriteBatch.records.end(),
                         [](const SpriteRecord& a, const SpriteRecord& b) { return a.sortKey < b.sortKey; });
    // Runs of like records share one set-up; a run whose buffers cannot be made loses its first
    // record and is tried again with the rest.
    int drawn = 0;
    const auto& records = SpriteBatch.records;
    const auto alike = [](const SpriteRecord& a, const SpriteRecord& b) {
        return a.source == b.source && a.target == b.target && a.flags == b.flags && a.diffuse == b.diffuse &&
               a.colorOp == b.colorOp && a.alphaOp == b.alphaOp;
    };
    std::size_t at = 0;
    while (at < records.size()) {
        std::size_t end = at + 1;
        while (end < records.size() && alike(records[at], records[end]))
            ++end;
        if (platform::DisplayFaultArmed("Batch CreateVertexBuffer")) {
            ReportError("CreateVertexBuffer Err");
            ++at;
            continue;
        }
        for (std::size_t i = at; i < end; ++i)
            DrawSprite(records[i]);
        drawn += static_cast<int>(end - at);
        at = end;
    }
    SpriteBatch.records.clear();
    SpriteBatch.counter = 0;
    return drawn;
}

int DDTextOutBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* text)
{
    if (text == nullptr)
        return 0;
    if (lpDTCon)
        DDBltBatchBegin(0);
    int column = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            y += cellH;
            column = 0;
            continue;
        }
        int row = (c >> 4) & 15;
        if (c >= 0xA6 && c <= 0xBF)
            row -= 10;
        else if (c >= 0xC0 && c <= 0xDD)
            row -= 4;
        DDBlt(dst, x + column, y, cellW, cellH, sheet, (c & 15) * cellW, row * cellH, 1);
        column += cellW;
        if (column >= DDConfig.width) {
            y += cellH;
            column = 0;
        }
    }
    return lpDTCon ? DDBltBatchEnd() : 0;
}

int DDPrintfBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* format, ...)
{
    // A longer text is cut at a character boundary, never between a lead and a trail byte.
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(256, format, arguments);
    va_end(arguments);
    return DDTextOutBmpFont(dst, x, y, cellW, cellH, sheet, text.c_str());
}

} // namespace gfx
