/*
 * Creates Direct3D surfaces, blank or from a bitmap file, and gives access to their pixels. Both
 * creators start the row, round the size to what the device accepts, make the texture and fall
 * back to system memory when video memory runs out. Finished rows join LiveSurfaces, which is how
 * they are found again after a device reset; the restore flag then skips both the row's start and
 * the listing. A row that shares another's texture records its size only.
 */
#include "media/graphics/Direct3DBackEnd.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/display/FaultPoints.h"

#include <algorithm>
#include <bit>
#include <string>

namespace gfx {

using platform::PixelSurface;
using platform::Sjis;

namespace {

std::string Text(const char* utf8, const std::string& name) { return std::string(Sjis(utf8)) + name; }

// The load key: the transparent colour in 8 bits per channel, opaque.
std::uint32_t LoadKey(const DTCon& con)
{
    // At 16 bits the image is compared before its colours are narrowed, so the exact colour of the
    // sheet is needed, not the widened one.
    const RgbTriple& c = DDConfig.bpp == 16 ? con.rgbPal0 : con.rgbTransmit;
    return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

// A row's texture entry made new: named, emptied, and unless it shares another row's texture given
// its id and vertex buffer. False when the vertex buffer cannot be made.
bool StartTextureRow(SD& sd, DTCon& con, const char* type, const char* fileName, int memType, int colourKey,
                     bool shared)
{
    DT& dt = *sd.lpDT;
    sd.szSurfaceType = type;
    sd.szFileName = fileName;
    // Keeps the type asked for; a later fall back to system memory is not written here.
    dt.nMemType = static_cast<DTMEMORYTYPE>(memType);
    dt.lpSurface = dt.lpSystemSurface = nullptr;
    dt.lpTexture.reset();
    // Only the value 1 turns the key on.
    dt.bColorKey = colourKey == 1;
    // A shared row leaves before an id is taken, so it uses up none.
    if (shared)
        return true;
    dt.nId = con.nTextureId++;
    if (platform::DisplayFaultArmed("CreateVertexBuffer"))
        return false;
    dt.hasVertexBuffer = true;
    return true;
}

bool CreateBlank(const CreateSurfaceArgs& a, DTCon& con)
{
    SD& sd = *a.sd;
    DT& dt = *sd.lpDT;
    if (!a.restore && !StartTextureRow(sd, con, "OffScreen", "E", a.memType, a.colourKey, a.share != nullptr)) {
        ReportError("CreateVertexBuffer Err");
        return false;
    }
    if (a.share != nullptr) {
        sd.nWidth = sd.nTexWidth = a.w;
        sd.nHeight = sd.nTexHeight = a.h;
        sd.bSysMem = a.sysMemFlag;
        return true;
    }
    int w = a.w, h = a.h;
    // A 640 x 480 request on a device limited to powers of two becomes 1024 x 512. A size above
    // the limit is only reported, and creation is still tried.
    D3DAdjustTextureSize(&w, &h);
    if (!D3DCheckTextureSize(static_cast<unsigned>(w), static_cast<unsigned>(h)))
        ReportError("%s", Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(空)"));
    int memType = a.memType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : a.memType;
    if (memType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        const HRESULT hr = lpDevice->CreateTexture(w, h, true, d3d::Pool::Default, dt.lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportError("%s", Sjis("VRAM不足のためシステムメモリにテクスチャを作成します。(空)"));
            // Changing the type here leads into the system-memory branch below.
            memType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            return false;
        }
    }
    // On a restore, a texture that survived in system memory is kept with its pixels; one is made
    // only if the row has none.
    if (memType == DTMEMORYTYPE_SYSTEM && (!a.restore || !dt.lpTexture)) {
        dt.bRenderTarget = 0;
        const HRESULT hr = lpDevice->CreateTexture(w, h, false, d3d::Pool::SystemMem, dt.lpTexture);
        if (FAILED(hr)) {
            ReportError("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
            if (!con.strError.empty())
                ErrorBoxF("%s", con.strError.c_str());
            // With system memory refused as well there is nothing left to try, so the program is
            // asked to close.
            platform::RequestCloseAfterFailure();
            return false;
        }
    }
    dt.lpSurface = &dt.lpTexture->Level0();
    dt.lpSystemSurface = dt.lpSurface; // render target and its system copy share their pixels
    dt.levelWidth = dt.lpSurface->Width();
    dt.levelHeight = dt.lpSurface->Height();
    sd.nWidth = a.w;
    sd.nHeight = a.h;
    // The texture can be larger than the picture: nWidth stays at the requested 640 while
    // nTexWidth is 1024.
    sd.nTexWidth = dt.levelWidth;
    sd.nTexHeight = dt.levelHeight;
    sd.bSysMem = a.sysMemFlag;
    // A new render target starts filled with the key colour. System-memory textures are not
    // cleared here.
    if (dt.bRenderTarget)
        lpDevice->Clear(*dt.lpSurface, dt.lpSurface->Bounds(), con.dwColorKey);
    if (!a.restore)
        LiveSurfaces.push_back(&sd);
    return true;
}

} // namespace

bool Direct3DBackEnd::CreateBlankSurface(const CreateSurfaceArgs& args)
{
    args.sd->AllocDeviceData();
    return CreateBlank(args, context_);
}

int Direct3DBackEnd::CreateSurfaceFromFile(const SurfaceFileArgs& a)
{
    SD* sd = a.sd;
    const char* bmpFile = a.bmpFile;
    int memType = a.memType;
    sd->AllocDeviceData();
    platform::BmpImage bmp;
    DT& dt = *sd->lpDT;
    DTCon& con = context_;
    if (!a.restore &&
        !StartTextureRow(*sd, con, "OffScreenFromFile", bmpFile, memType, a.colourKey, a.share != nullptr)) {
        ReportError("CreateVertexBuffer Err %x", static_cast<unsigned>(E_FAIL));
        return CREATESURFACE_ERR; // a row without a texture is no loaded row
    }
    if (!LoadBitmapFile(bmpFile, bmp)) {
        // An empty name fails without a message. The row has been started by now but has no
        // texture.
        if (*bmpFile != '\0')
            ReportError("LoadImage Err %s", bmpFile);
        return LOADIMAGE_ERR;
    }
    if (a.share == nullptr) {
        int w = bmp.width, h = bmp.height;
        D3DAdjustTextureSize(&w, &h);
        if (!D3DCheckTextureSize(static_cast<unsigned>(w), static_cast<unsigned>(h)))
            ReportError("%s", Text("上記の理由でテクスチャの描画が失敗する可能性があります。(", std::string(bmpFile) + ")").c_str());
        if (memType == DTMEMORYTYPE_VIDEO_NORT) {
            DebugLog(Sjis("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。"));
            memType = DTMEMORYTYPE_VIDEO_RT;
        }
        const std::uint32_t key = LoadKey(con);
        if (memType == DTMEMORYTYPE_VIDEO_RT) {
            // A sheet's texture is not drawn on directly, which is why TextOut takes its detour
            // for it.
            dt.bRenderTarget = 0;
            const HRESULT hr = lpDevice->CreateTextureFromImage(bmp, w, h, d3d::Pool::Managed, key, dt.lpTexture);
            if (hr == D3DERR_OUTOFVIDEOMEMORY) {
                ReportError("%s", Text("VRAM不足のためシステムメモリにテクスチャを作成します。(", std::string(bmpFile) + ")").c_str());
                memType = DTMEMORYTYPE_SYSTEM;
            } else if (FAILED(hr)) {
                ReportError("%s", Text("テクスチャの作成に失敗。(", std::string(bmpFile) + ")").c_str());
                return hr;
            }
        }
        if (memType == DTMEMORYTYPE_SYSTEM && (!a.restore || !dt.lpTexture)) {
            const HRESULT hr = lpDevice->CreateTextureFromImage(bmp, w, h, d3d::Pool::SystemMem, key, dt.lpTexture);
            if (FAILED(hr)) {
                ReportError("D3DXCreateTextureFromFileEx Err %x %s", static_cast<unsigned>(hr), bmpFile);
                if (!con.strError.empty())
                    ErrorBoxF("%s", con.strError.c_str());
                platform::RequestCloseAfterFailure();
                return hr;
            }
        }
        dt.lpSurface = dt.lpSystemSurface = &dt.lpTexture->Level0();
        dt.levelWidth = dt.lpSurface->Width();
        dt.levelHeight = dt.lpSurface->Height();
        sd->nWidth = bmp.width;
        sd->nHeight = bmp.height;
        sd->nTexWidth = dt.levelWidth;
        sd->nTexHeight = dt.levelHeight;
        if (a.mirrorCellW || a.mirrorCellH) {
            // Flipping needs an untouched source, so the sheet is loaded a second time. Cell sizes
            // of 0 keep that load from mirroring in turn, and the copy is released whether or not
            // mirroring worked.
            SD temporary;
            const int loaded = DDCreateSurfaceFromFile(&temporary, bmpFile, a.colourKey, a.bpp, a.sysMemFlag, memType, nullptr,
                                                       a.paletteMap, 0, 0, 0);
            const bool mirrored = loaded == 0 && CreateMirror(sd, &temporary, a.mirrorCellW, a.mirrorCellH);
            temporary.Release();
            if (!mirrored) {
                ReportError("CreateMirror Err");
                return MIRROR_ERR;
            }
        }
        // Reached only when each earlier step succeeded, so a failed row is not listed.
        if (!a.restore)
            LiveSurfaces.push_back(sd);
    } else {
        sd->nWidth = sd->nTexWidth = bmp.width;
        sd->nHeight = sd->nTexHeight = bmp.height;
    }
    sd->nMirrorW = a.mirrorCellW;
    sd->nMirrorH = a.mirrorCellH;
    sd->bSysMem = a.sysMemFlag;
    // A shared row has no pixels of its own here, so its index map ends up empty.
    if (a.paletteMap && a.bpp != 8 && dt.lpSurface != nullptr)
        DDBuildPaletteIndexMap(dt.lpIndexMap, sd);
    else
        dt.lpIndexMap.clear();
    return 0;
}

// Textures hold the sheet as loaded; mirrored cells are drawn by CreateMirror instead.
bool Direct3DBackEnd::CopyBitmap(SD*, const char*, int, int, int, int) { return true; }

bool Direct3DBackEnd::CreateMirror(SD* dst, SD* src, int cellW, int cellH)
{
    // Only cells given by width alone are flipped; other combinations count as done.
    if (cellW == 0 || cellH != 0)
        return true;
    if (dst->lpDT && dst->lpDT->bRenderTarget && dst->lpDT->lpSurface)
        lpDevice->Clear(*dst->lpDT->lpSurface, dst->lpDT->lpSurface->Bounds(), context_.dwColorPal0);
    // The source starts at the cell's right edge and runs left: with cellW 32, cell 1 reads from
    // 64 down to 32 and lands at 32. A remainder narrower than a cell is left alone: 100 pixels
    // make 3 cells, and 96 to 99 stay.
    for (int i = 0; i < src->nWidth / cellW; ++i)
        DDBltStretch({dst, i * cellW, 0, cellW, src->nHeight, src, i * cellW + cellW, 0, -cellW, src->nHeight, 0});
    return true;
}

void Direct3DBackEnd::AdjustTextureSize(int* w, int* h) const
{
    const auto pow2 = [](int v) {
        // Powers of two, zero and negative sizes pass unchanged.
        if (v <= 0 || (v & (v - 1)) == 0)
            return v;
        // 640 has 512 as its highest bit and becomes 1024.
        return 2 * static_cast<int>(std::bit_floor(static_cast<unsigned>(v)));
    };
    if (context_.bPow2) {
        *w = pow2(*w);
        *h = pow2(*h);
    }
    // Done after the rounding: the larger of two powers of two is one as well, so 1024 x 512
    // becomes 1024 x 1024.
    if (context_.bSquare)
        *w = *h = std::max(*w, *h);
}

bool Direct3DBackEnd::CheckTextureSize(unsigned w, unsigned h) const
{
    // Both sides are tested before returning, so an image too wide and too high gives both
    // messages.
    bool ok = true;
    if (w > static_cast<unsigned>(context_.d3dCaps.maxTextureWidth)) {
        ReportError(Sjis("このビデオカードでは横幅%dを超える画像はサポートされていません！"), context_.d3dCaps.maxTextureWidth);
        ok = false;
    }
    if (h > static_cast<unsigned>(context_.d3dCaps.maxTextureHeight)) {
        ReportError(Sjis("このビデオカードでは縦幅%dを超える画像はサポートされていません！"), context_.d3dCaps.maxTextureHeight);
        ok = false;
    }
    return ok;
}

// Returns true with a null pointer, so callers have to test the pointer and not the result.
bool Direct3DBackEnd::Lock(SD*, PixelSurface** pixels)
{
    *pixels = nullptr;
    DebugLog(Sjis("D3DではDDLockは未対応"));
    return true;
}

bool Direct3DBackEnd::LockForScope(SD** sd, PixelSurface** pixels)
{
    // A row that shares a texture leads to the row that owns it. The caller's pointer is changed
    // too, so it afterwards names the surface whose pixels were handed out.
    if ((*sd)->lpMirrorOrg != nullptr)
        *sd = (*sd)->lpMirrorOrg;
    RedirectBackBuffer(sd);
    // Surfaces released for a reset have no pixels and end here; *pixels is then left as the
    // caller had it.
    if (!(*sd)->lpDT || (*sd)->lpDT->lpSurface == nullptr || platform::DisplayFaultArmed("LockRect")) {
        DebugErrorBox("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
        return false;
    }
    *pixels = (*sd)->lpDT->lpSurface;
    return true;
}

} // namespace gfx
