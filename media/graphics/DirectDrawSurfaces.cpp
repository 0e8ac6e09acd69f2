/*
 * Creates, loads, copies and fills surfaces through the DirectDraw blitter. A sheet is created
 * blank at the size of its file, then CopyBitmap converts the pixels into the display's format,
 * mirroring each cell on the way if asked. Later copies are clipped by DDClipBlt and go straight
 * to the blitter, with the colour key when flags is 1. The conversion relies on dwTransmit,
 * SurfaceChannels and the context's key being set beforehand, since converted pixels are stored
 * for good.
 */
#include "media/graphics/DirectDrawBackEnd.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/display/PixelKernels.h"

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;

namespace {

bool HasSurface(const SD* sd) { return sd->lpDDData && sd->lpDDData->Get(); }

// Reflects a position within its own cell: with cw 32, 0 becomes 31 and 40 becomes 55. Applying it
// twice gives the start back. cw must not be 0, which the callers check.
int MirrorColumn(int x, int cw) { return cw * (x / cw + 1) - x % cw - 1; }

// The GDI conversion of a sheet colour into the display format: 8 -> 5 or 6 bits by truncation.
std::uint32_t GdiPixel(PixelFormat format, std::uint32_t rgb) { return platform::ArgbToPixel(format, 0xFF000000u | rgb); }

// 16-bit conversion of a 24/32-bit sheet pixel (channel * max / 255 at the shifts), kept off the
// key unless the sheet's bytes are the key's own.
std::uint32_t Sheet16Pixel(std::uint32_t rgb)
{
    // Reads the context without a check; CopyBitmap comes here just when lpDDContext is set.
    const RgbTriple& key = lpDDContext->rgbKey24;
    const std::uint8_t r = static_cast<std::uint8_t>(rgb >> 16), g = static_cast<std::uint8_t>(rgb >> 8), b = static_cast<std::uint8_t>(rgb);
    if (r == key.red && g == key.green && b == key.blue)
        return dwTransmit;
    const PixelChannels& c = SurfaceChannels;
    // The division truncates: a blue of 128 with maxB 31 gives 3968 / 255 = 15.
    std::uint32_t v = ((b * static_cast<std::uint32_t>(c.maxB) / 255) << c.shiftB) |
                      ((g * static_cast<std::uint32_t>(c.maxG) / 255) << c.shiftG) |
                      ((r * static_cast<std::uint32_t>(c.maxR) / 255) << c.shiftR);
    // A colour that merely rounds to the key would turn transparent, so it moves by one step of
    // blue, given blue in the low bits. Full blue goes down, since adding would carry into green:
    // 0x001F becomes 0x001E, and 0x0000 becomes 0x0001.
    if (v == dwTransmit)
        v = (((v >> c.shiftB) & c.maxB) == static_cast<std::uint32_t>(c.maxB)) ? v - 1 : v + 1;
    return v;
}

bool CreateBlank(const CreateSurfaceArgs& a)
{
    SD& sd = *a.sd;
    DDSurfaceData& part = *sd.lpDDData;
    part.borrowed = nullptr;
    bool systemMemory = a.sysMemFlag != 0;
    HRESULT hr = lpDD->CreateSurface(a.w, a.h, systemMemory, part.lpDDSurface);
    if (FAILED(hr)) {
        if (systemMemory) {
            ReportError("CreateSurface System Err");
            return false;
        }
        // When the first attempt was for video memory, a second one is made in system memory.
        // bSysMem below records where the surface ended up, not what was asked for.
        hr = lpDD->CreateSurface(a.w, a.h, true, part.lpDDSurface);
        if (FAILED(hr)) {
            ReportError("CreateSurface Video -> System Err");
            return false;
        }
        systemMemory = true;
    }
    // A key that cannot be set is reported, but the surface is kept and the creation still
    // succeeds.
    if (a.colourKey == 1 && FAILED(part.lpDDSurface->SetColorKey(dwTransmit)))
        ReportError("SetColorKey Err");
    sd.nWidth = sd.nTexWidth = a.w;
    sd.nHeight = sd.nTexHeight = a.h;
    sd.bSysMem = systemMemory ? 1 : 0;
    // A new surface has undefined contents, so it starts out filled with palette number 0.
    DDBoxFill(&sd, 0, 0, a.w, a.h, 0);
    return true;
}

} // namespace

// DirectDraw has no scene, render targets, virtual back buffer or sprite modulation.
int DirectDrawBackEnd::BeginScene() { return 0; }
void DirectDrawBackEnd::EndScene() {}
bool DirectDrawBackEnd::SetRenderTarget(SD*) { return false; }
int DirectDrawBackEnd::RedirectBackBuffer(SD**) { return 0; }
void DirectDrawBackEnd::SetDiffuse(std::uint32_t) {}
void DirectDrawBackEnd::SetColorOp(std::uint32_t) {}
void DirectDrawBackEnd::SetAlphaOp(std::uint32_t) {}

int DirectDrawBackEnd::Blt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags)
{
    if (dst == nullptr || src == nullptr || !HasSurface(dst) || !HasSurface(src))
        return 0;
    // Source and destination get separate copies of the size because DDClipBlt trims both
    // rectangles through pointers. It returns false when nothing is left to draw.
    int dw = w, dh = h, sw = w, sh = h;
    if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
        return 0;
    return dst->lpDDData->Get()->BltFast(dx, dy, *src->lpDDData->Get(), {sx, sy, sw, sh}, flags == 1);
}

int DirectDrawBackEnd::BltStretch(const BltStretchArgs& a)
{
    SD* dst = a.dst;
    SD* src = a.src;
    int dx = a.dx, dy = a.dy, dw = a.dw, dh = a.dh, sx = a.sx, sy = a.sy, sw = a.sw, sh = a.sh;
    if (dst == nullptr || src == nullptr || !HasSurface(dst) || !HasSurface(src))
        return 0;
    if (!DDClipBlt(dst, &dx, &dy, &dw, &dh, src, &sx, &sy, &sw, &sh))
        return 0;
    if (sw < 0 || sh < 0)
        return 0; // DirectDraw sheets are mirrored at load, never at blit time
    return dst->lpDDData->Get()->Blt({dx, dy, dw, dh}, *src->lpDDData->Get(), {sx, sy, sw, sh}, a.flags == 1);
}

// The colour is a finished pixel value, as FillColour returns it, not a palette number. a.sd must
// not be null, because HasSurface reads through it.
void DirectDrawBackEnd::BoxFillColor(const BoxFillColorArgs& a)
{
    if (HasSurface(a.sd))
        a.sd->lpDDData->Get()->ColorFill({a.x, a.y, a.w, a.h}, a.colour);
}

std::uint32_t DirectDrawBackEnd::FillColour(std::uint32_t palNum) const { return PalNumToPixel(palNum); }

// The blitter draws every copy and fill at once: there is nothing to gather.
void DirectDrawBackEnd::BoxBatchBegin() {}
void DirectDrawBackEnd::BoxBatchEnd() {}
void DirectDrawBackEnd::BltBatchBegin(int) {}
int DirectDrawBackEnd::BltBatchEnd() { return 0; }

bool DirectDrawBackEnd::CreateBlankSurface(const CreateSurfaceArgs& args)
{
    if (!lpDD)
        return false;
    // The device part must exist before CreateBlank, which dereferences it at once.
    args.sd->AllocDeviceData();
    return CreateBlank(args);
}

int DirectDrawBackEnd::CreateSurfaceFromFile(const SurfaceFileArgs& a)
{
    if (!lpDD)
        return CREATESURFACE_ERR;
    SD* sd = a.sd;
    sd->AllocDeviceData();
    platform::BmpImage bmp;
    // The file is read here for its size and again by CopyBitmap for its pixels. One that cannot
    // be read fails before any surface is made.
    if (!LoadBitmapFile(a.bmpFile, bmp)) {
        DebugLog(a.bmpFile);
        return LOADIMAGE_ERR;
    }
    if (!DDCreateSurface({sd, bmp.width, bmp.height, a.colourKey, a.sysMemFlag, 0, nullptr, a.restore}))
        return CREATESURFACE_ERR;
    // The qualifier reaches the free function; the member of the same name would hide it.
    if (!gfx::CopyBitmap(sd, a.bmpFile, a.bpp, a.paletteMap, a.mirrorCellW, a.mirrorCellH))
        return LOADIMAGE_ERR;
    sd->nMirrorW = a.mirrorCellW;
    sd->nMirrorH = a.mirrorCellH;
    sd->szFileName = a.bmpFile;
    return 0;
}

bool DirectDrawBackEnd::CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH)
{
    // No file name means nothing to copy, which counts as success and leaves the record unchanged.
    if (bmpFile == nullptr || *bmpFile == '\0')
        return true;
    platform::BmpImage bmp;
    if (!LoadBitmapFile(bmpFile, bmp) || !HasSurface(sd))
        return false;
    PixelSurface& dst = sd->lpDDData->Get()->Pixels();
    // Every branch copies into a surface of the sheet's own size: a sheet that changed on disk
    // must never be written past a surface made for the old one.
    if (dst.Width() != bmp.width || dst.Height() != bmp.height) {
        DebugLogF("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", bmpFile, dst.Width(), dst.Height(), bmp.width, bmp.height);
        return false;
    }
    const int w = bmp.width, h = bmp.height;
    const int cw = mirrorCellW, ch = mirrorCellH;
    if (bpp == 8) {
        // An 8-bit display's sheets hold palette numbers; other depths have none to copy.
        if (bmp.bitsPerPixel != 8) {
            DebugLogF("CopyBitmap Err %s: %d-bit sheet on an 8-bit display", bmpFile, bmp.bitsPerPixel);
            return false;
        }
        for (int y = 0; y < h; ++y) {
            const int Y = ch ? MirrorColumn(y, ch) : y;
            // The first row of an incomplete cell maps to that cell's last row, beyond the
            // surface, so the loop ends there: with h 60 and ch 32, row 32 maps to 63. Columns
            // stop the same way, and just whole cells are copied.
            if (Y >= h)
                break;
            std::uint8_t* row = dst.Row<std::uint8_t>(Y);
            for (int x = 0; x < w; ++x) {
                const int X = cw ? MirrorColumn(x, cw) : x;
                if (X >= w)
                    break;
                row[X] = bmp.indices[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)];
            }
        }
    } else {
        // Indexed sheets, and sheets loaded without a context, take the truncating conversion
        // instead, which does not steer colours away from the key.
        const bool sheet16 = bpp == 16 && !bmp.Indexed() && lpDDContext;
        // Whole cells only, as the per-cell mirrored copy draws them.
        const int wholeW = cw ? w / cw * cw : w;
        const int wholeH = ch ? h / ch * ch : h;
        for (int y = 0; y < wholeH; ++y) {
            const int Y = ch ? MirrorColumn(y, ch) : y;
            for (int x = 0; x < wholeW; ++x) {
                const int X = cw ? MirrorColumn(x, cw) : x;
                const std::uint32_t rgb = bmp.Rgb(x, y);
                dst.Set(X, Y, sheet16 ? Sheet16Pixel(rgb) : GdiPixel(dst.Format(), rgb));
            }
        }
    }
    sd->nMirrorW = cw;
    sd->nMirrorH = ch;
    // RestoreLostSurfaces looks at this name to decide whether a lost surface can be reloaded.
    sd->szFileName = bmpFile;
    // The index map is built from the pixels just copied, so it comes last; if that fails, the
    // call returns false with the pixels already in place. Without a map the old one is cleared,
    // so that it cannot describe an earlier sheet.
    if (paletteMap && bpp != 8)
        return DDBuildPaletteIndexMap(sd->lpDDData->lpIndexMap, sd) != 0;
    sd->lpDDData->lpIndexMap.clear();
    return true;
}

// Sheets are mirrored cell by cell as CopyBitmap copies them.
bool DirectDrawBackEnd::CreateMirror(SD*, SD*, int, int) { return true; }

// Surfaces have any size.
void DirectDrawBackEnd::AdjustTextureSize(int*, int*) const {}
bool DirectDrawBackEnd::CheckTextureSize(unsigned, unsigned) const { return true; }

bool DirectDrawBackEnd::Lock(SD* sd, PixelSurface** pixels)
{
    if (sd == nullptr || !HasSurface(sd))
        return false;
    // Success here does not promise a pixel pointer, which is why LockForScope and
    // FadeUnpalettised test for null as well.
    return !FAILED(sd->lpDDData->Get()->Lock(*pixels));
}

bool DirectDrawBackEnd::LockForScope(SD** sd, PixelSurface** pixels) { return Lock(*sd, pixels) && *pixels != nullptr; }

} // namespace gfx
