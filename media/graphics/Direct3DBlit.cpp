/*
 * Carries out blits and box fills on Direct3D targets, at once or from batches. A blit is adjusted
 * for mirroring, redirected, clipped and turned into a record, which DrawSprite draws immediately
 * or when BltBatchEnd replays the batch. Sources in system memory and targets that are not render
 * targets take a per-pixel copy instead. Device drawing opens the scene on demand through
 * BeginScene; the scene flag, current target, diffuse colour and texture operations are shared in
 * context_. Sprites and fills are batched separately, so whichever batch ends first is drawn
 * first.
 */
#include "media/graphics/Direct3DBackEnd.h"

#include "base/Report.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Rect;

namespace {

PixelSurface* D3DPixels(SD* sd) { return sd && sd->lpDT ? sd->lpDT->lpSurface : nullptr; }

// The sheet must have Direct3D data. One without a texture counts as not being in system memory,
// and DrawSprite then leaves it out.
bool IsSystemTexture(const SD* sd) { return sd->lpDT->lpTexture && sd->lpDT->lpTexture->GetPool() == d3d::Pool::SystemMem; }

// The clear colour of a keyed sheet's transparent pixels on a target.
std::uint32_t ClearColour(const DTCon& con, SD* target)
{
    if (target == &BackBuffer)
        return con.dwColorKey;
    return DDConfig.bpp == 16 ? con.wTransmit_16 : con.dwColorPal0;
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
    // Only the visible part is walked, but source offsets still count from dx and dy: at equal
    // size with dx at -5, the first column drawn is column 5 of the source rectangle.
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
                // With a negative sw, sx is the right edge and is itself not read. For sx 48, sw
                // -4 and dw 4, the offsets 0, -1, -2 and -3 read columns 47, 46, 45 and 44.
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
            // The 5-bit green is doubled to suit a 6-bit channel, so 31 becomes 62; the alpha bit
            // is dropped.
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

// Can be called before every draw, since an open scene returns 1 at once. 0 tells the caller to
// leave the drawing out. The flag is set only after the device accepted the scene, so a failed
// start is tried again at the next draw.
int Direct3DBackEnd::BeginScene()
{
    if (!lpDevice)
        return 0;
    // Nothing is drawn while the device is lost: its resources may be on their way out.
    if (lpDevice->IsLost())
        return 0;
    if (context_.bScene)
        return 1;
    const HRESULT hr = lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportError("BeginScene Err %x", static_cast<unsigned>(hr));
        return 0;
    }
    context_.bScene = 1;
    return 1;
}

void Direct3DBackEnd::EndScene()
{
    if (lpDevice && context_.bScene) {
        lpDevice->EndScene();
        context_.bScene = 0;
    }
}

// Only notes the target in the context; the draw calls are given their pixels separately. A
// refused target leaves the former one noted.
bool Direct3DBackEnd::SetRenderTarget(SD* target)
{
    if (target == nullptr || !target->lpDT || !target->lpDT->bRenderTarget || !target->lpDT->lpSurface)
        return false;
    if (platform::DisplayFaultArmed("SetRenderTarget")) {
        ReportError("SetRenderTarget Err %x (%s)", static_cast<unsigned>(D3DERR_INVALIDCALL), target->szFileName.c_str());
        return false;
    }
    context_.lpRenderTarget = target;
    return true;
}

// Changes the caller's pointer, not the surfaces, and only while a virtual back buffer is in use;
// 1 tells that it was exchanged.
int Direct3DBackEnd::RedirectBackBuffer(SD** target)
{
    if (context_.bVirBackBuffer && *target == &BackBuffer) {
        *target = &VirBackBuffer;
        return 1;
    }
    return 0;
}

// This value and the two texture operations are copied into each sprite record when the blit is
// issued, so a change affects later blits and not the sprites already waiting in a batch.
void Direct3DBackEnd::SetDiffuse(std::uint32_t diffuse)
{
    context_.dwDiffuse = diffuse;
}

void Direct3DBackEnd::SetColorOp(std::uint32_t op)
{
    context_.dwColorOp = op;
}

void Direct3DBackEnd::SetAlphaOp(std::uint32_t op)
{
    context_.dwAlphaOp = op;
}

void Direct3DBackEnd::DrawSprite(const SpriteRecord& r)
{
    PixelSurface* target = D3DPixels(r.target);
    if (target == nullptr || !r.source->lpDT->lpTexture)
        return;
    if (!BeginScene() || !SetRenderTarget(r.target))
        return;
    const Rect to{r.dx, r.dy, r.dw, r.dh};
    // A blit that does not leave out the transparent colour first clears the rectangle, so the
    // clear colour shows where the keyed sheet is transparent. Clearing after the quad would wipe
    // out the sprite.
    if (r.flags == 0 && r.source->lpDT->bColorKey)
        lpDevice->Clear(*target, to, ClearColour(context_, r.target));
    lpDevice->DrawTexturedQuad(*target, to, *r.source->lpDT->lpTexture, r.sx, r.sy, r.sw, r.sh,
                               {r.diffuse, r.colorOp, r.alphaOp});
}

int Direct3DBackEnd::Blt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags)
{
    return BltStretch({dst, dx, dy, w, h, src, sx, sy, w, h, flags});
}

// 1 means the sprite was recorded or passed to DrawSprite. A missing sheet, one without Direct3D
// data, an empty clip and the per-pixel copy all give 0.
int Direct3DBackEnd::BltStretch(const BltStretchArgs& a)
{
    SD* dst = a.dst;
    SD* src = a.src;
    int dx = a.dx, dy = a.dy, dw = a.dw, dh = a.dh, sx = a.sx, sy = a.sy, sw = a.sw, sh = a.sh;
    if (dst == nullptr || src == nullptr)
        return 0;
    // Must come before the redirect, which replaces the mirror sheet and with it the cell size
    // needed here.
    DDMirrorAdjust(src, &sx, &sy, &sw, &sh);
    if (!dst->lpDT || !src->lpDT)
        return 0;
    DDResolveRedirect(&dst);
    DDResolveRedirect(&src);
    // While the virtual back buffer is being copied out, both ends are fixed. The usual redirect
    // would turn the back buffer into the virtual one and so make source and destination the same.
    if (context_.bCopying) {
        dst = &BackBuffer;
        src = &VirBackBuffer;
    } else {
        RedirectBackBuffer(&dst);
        RedirectBackBuffer(&src);
    }
    if (!dst->lpDT || !src->lpDT)
        return 0;
    if (dst->lpDT->bRenderTarget && !IsSystemTexture(src)) {
        if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
            return 0;
        // Clipping is done and the colour state captured, so the record can be drawn later
        // unchanged. Its sort key is the sprite's number in the batch, which keeps the order of
        // the calls.
        const SpriteRecord record{sprites_.counter, dst, src, dx, dy, dw, dh, sx, sy, sw, sh, a.flags,
                                  context_.dwDiffuse, context_.dwColorOp, context_.dwAlphaOp};
        if (sprites_.open) {
            sprites_.records.push_back(record);
            ++sprites_.counter;
            return 1;
        }
        DrawSprite(record);
        return 1;
    }
    // This copy runs at once even with a batch open, so its pixels land before those of the
    // sprites recorded so far.
    return SoftwareCopy(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, a.flags);
}

void Direct3DBackEnd::BoxFillColor(const BoxFillColorArgs& a)
{
    SD* sd = a.sd;
    if (sd == nullptr || !sd->lpDT)
        return;
    RedirectBackBuffer(&sd);
    PixelSurface* pixels = D3DPixels(sd);
    if (pixels == nullptr)
        return;
    if (sd->lpDT->bRenderTarget) {
        // Boxes that start left of or above the target are cut, not widened.
        const Rect r = platform::Intersect({a.x, a.y, a.w, a.h}, sd->nWidth, sd->nHeight);
        if (r.Empty())
            return;
        // Compared after the redirect, so only the real back buffer uses dwColorKey; the virtual
        // one uses dwColorPal0 like other targets.
        const std::uint32_t clear = sd == &BackBuffer ? context_.dwColorKey : context_.dwColorPal0;
        // A fill with the clear colour becomes a device clear. It is done at once and never
        // recorded, so it comes before fills already waiting in the batch.
        if (sd->lpDT->bColorKey && a.colour == clear) {
            if (BeginScene() && SetRenderTarget(sd))
                lpDevice->Clear(*pixels, r, a.colour);
            return;
        }
        if (fills_.open) {
            fills_.records.push_back({sd, r.x, r.y, r.w, r.h, a.colour});
            return;
        }
        if (BeginScene() && SetRenderTarget(sd))
            lpDevice->DrawColourQuad(*pixels, r, a.colour);
        return;
    }
    SurfaceLock lock(sd);
    if (lock.m_lpPixels == nullptr)
        return;
    std::uint32_t value = a.colour;
    if (lock.m_lpPixels->BytesPerPixel() == 2) {
        const PixelChannels& c = SurfaceChannels;
        // Scales an 8-bit channel down to the surface's maximum and truncates: for a maximum of
        // 31, 255 gives 31 and 128 gives 15.
        const auto scale = [](std::uint32_t v, int max) { return v * static_cast<std::uint32_t>(max) / 255; };
        value = (scale(a.colour >> 24, c.maxA) << c.shiftA) | (scale((a.colour >> 16) & 255, c.maxR) << c.shiftR) |
                (scale((a.colour >> 8) & 255, c.maxG) << c.shiftG) | (scale(a.colour & 255, c.maxB) << c.shiftB);
    }
    platform::Fill(*lock.m_lpPixels, {a.x, a.y, a.w, a.h}, value);
}

std::uint32_t Direct3DBackEnd::FillColour(std::uint32_t palNum) const { return PalNumToRGB(palNum); }

// Beginning again drops whatever the batch still holds, so fill batches cannot be nested.
void Direct3DBackEnd::BoxBatchBegin()
{
    fills_.open = true;
    fills_.records.clear();
}

void Direct3DBackEnd::BoxBatchEnd()
{
    fills_.open = false;
    for (const FillRecord& r : fills_.records) {
        // The pixels are looked up now, not when the fill was recorded; a target that has none is
        // passed over.
        PixelSurface* pixels = D3DPixels(r.target);
        if (pixels != nullptr && BeginScene() && SetRenderTarget(r.target))
            lpDevice->DrawColourQuad(*pixels, {r.x, r.y, r.w, r.h}, r.colour);
    }
    fills_.records.clear();
}

// Sprite batches cannot be nested either. DDTextOutBmpFont opens one of its own, so text drawn
// inside an open batch discards the sprites gathered so far and closes the batch.
void Direct3DBackEnd::BltBatchBegin(int sorted)
{
    sprites_.open = true;
    sprites_.sorted = sorted != 0;
    sprites_.records.clear();
    sprites_.counter = 0;
}

int Direct3DBackEnd::BltBatchEnd()
{
    sprites_.open = false;
    if (sprites_.sorted)
        std::stable_sort(sprites_.records.begin(), sprites_.records.end(),
                         [](const SpriteRecord& a, const SpriteRecord& b) { return a.sortKey < b.sortKey; });
    // Runs of like records share one set-up; a run whose buffers cannot be made loses its first
    // record and is tried again with the rest.
    int drawn = 0;
    const auto& records = sprites_.records;
    // Only neighbours are joined, since regrouping across a different record could change which
    // sprite ends up on top. Records A A B A make runs of 2, 1 and 1, and the result is 4.
    const auto alike = [](const SpriteRecord& a, const SpriteRecord& b) {
        return a.source == b.source && a.target == b.target && a.flags == b.flags && a.diffuse == b.diffuse &&
               a.colorOp == b.colorOp && a.alphaOp == b.alphaOp;
    };
    std::size_t at = 0;
    while (at < records.size()) {
        std::size_t end = at + 1;
        while (end < records.size() && alike(records[at], records[end]))
            ++end;
        // Checked once for each attempt at a run. If it fails once at the start of that example,
        // the first A is lost and the result is 3.
        if (platform::DisplayFaultArmed("Batch CreateVertexBuffer")) {
            ReportError("CreateVertexBuffer Err");
            ++at;
            continue;
        }
        for (std::size_t i = at; i < end; ++i)
            DrawSprite(records[i]);
        // Counts the records handed to DrawSprite, including those it leaves out because the scene
        // or the target was refused.
        drawn += static_cast<int>(end - at);
        at = end;
    }
    sprites_.records.clear();
    sprites_.counter = 0;
    return drawn;
}

} // namespace gfx
