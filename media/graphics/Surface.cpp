#include "media/graphics/Surface.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/WholeFileRead.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace gfx {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

std::vector<SD*> LiveSurfaces;

namespace {

std::string Text(const char* utf8, const std::string& name) { return std::string(Sjis(utf8)) + name; }

void Unlink(SD* sd)
{
    const int id = sd->lpDT ? sd->lpDT->nId : -1;
    std::erase_if(LiveSurfaces, [&](SD* other) { return other == sd || (other->lpDT && other->lpDT->nId == id && id > 0); });
}

// The Direct3D load key: the transparent colour in 8 bits per channel, opaque.
std::uint32_t LoadKey()
{
    const DTCon& con = *lpDTCon;
    const RgbTriple& c = DDConfig.bpp == 16 ? con.rgbPal0 : con.rgbTransmit;
    return 0xFF000000u | (std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue;
}

int MirrorColumn(int x, int cw) { return cw * (x / cw + 1) - x % cw - 1; }

// The GDI conversion of a sheet colour into the display format: 8 -> 5 or 6 bits by truncation.
std::uint32_t GdiPixel(PixelFormat format, std::uint32_t rgb) { return platform::ArgbToPixel(format, 0xFF000000u | rgb); }

// DirectDraw 16-bit conversion of a 24/32-bit sheet pixel (channel * max / 255 at the shifts),
// kept off the key unless the sheet's bytes are the key's own.
std::uint32_t Sheet16Pixel(std::uint32_t rgb)
{
    const RgbTriple& key = lpDDContext->rgbKey24;
    const std::uint8_t r = static_cast<std::uint8_t>(rgb >> 16), g = static_cast<std::uint8_t>(rgb >> 8), b = static_cast<std::uint8_t>(rgb);
    if (r == key.red && g == key.green && b == key.blue)
        return dwTransmit;
    const PixelChannels& c = SurfaceChannels;
    std::uint32_t v = ((b * static_cast<std::uint32_t>(c.maxB) / 255) << c.shiftB) |
                      ((g * static_cast<std::uint32_t>(c.maxG) / 255) << c.shiftG) |
                      ((r * static_cast<std::uint32_t>(c.maxR) / 255) << c.shiftR);
    if (v == dwTransmit)
        v = (((v >> c.shiftB) & c.maxB) == static_cast<std::uint32_t>(c.maxB)) ? v - 1 : v + 1;
    return v;
}

bool D3DCreateBlank(const CreateSurfaceArgs& a)
{
    SD& sd = *a.sd;
    DT& dt = *sd.lpDT;
    DTCon& con = *lpDTCon;
    if (!a.restore) {
        sd.szSurfaceType = "OffScreen";
        sd.szFileName = "E";
        dt.nMemType = static_cast<DTMEMORYTYPE>(a.memType);
        dt.lpSurface = dt.lpSystemSurface = nullptr;
        dt.lpTexture.reset();
        dt.bColorKey = a.colourKey == 1;
        if (a.share == nullptr) {
            dt.nId = con.nTextureId++;
            if (platform::DisplayFaultArmed("CreateVertexBuffer")) {
                ReportError("CreateVertexBuffer Err");
                return false;
            }
            dt.hasVertexBuffer = true;
        }
    }
    if (a.share != nullptr) {
        sd.nWidth = sd.nTexWidth = a.w;
        sd.nHeight = sd.nTexHeight = a.h;
        sd.bSysMem = a.sysMemFlag;
        return true;
    }
    int w = a.w, h = a.h;
    D3DAdjustTextureSize(&w, &h);
    if (!D3DCheckTextureSize(static_cast<unsigned>(w), static_cast<unsigned>(h)))
        ReportError("%s", Sjis("上記の理由でテクスチャの描画が失敗する可能性があります。(空)"));
    int memType = a.memType == DTMEMORYTYPE_VIDEO_NORT ? DTMEMORYTYPE_VIDEO_RT : a.memType;
    if (memType == DTMEMORYTYPE_VIDEO_RT) {
        dt.bRenderTarget = 1;
        const HRESULT hr = lpDevice->CreateTexture(w, h, true, d3d::Pool::Default, dt.lpTexture);
        if (hr == D3DERR_OUTOFVIDEOMEMORY) {
            ReportError("%s", Sjis("VRAM不足のためシステムメモリにテクスチャを作成します。(空)"));
            memType = DTMEMORYTYPE_SYSTEM;
        } else if (FAILED(hr)) {
            return false;
        }
    }
    if (memType == DTMEMORYTYPE_SYSTEM && (!a.restore || !dt.lpTexture)) {
        dt.bRenderTarget = 0;
        const HRESULT hr = lpDevice->CreateTexture(w, h, false, d3d::Pool::SystemMem, dt.lpTexture);
        if (FAILED(hr)) {
            ReportError("D3DXCreateTexture Err hr = %x", static_cast<unsigned>(hr));
            if (!con.strError.empty())
                ErrorBoxF("%s", con.strError.c_str());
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
    sd.nTexWidth = dt.levelWidth;
    sd.nTexHeight = dt.levelHeight;
    sd.bSysMem = a.sysMemFlag;
    if (dt.bRenderTarget)
        lpDevice->Clear(*dt.lpSurface, dt.lpSurface->Bounds(), con.dwColorKey);
    if (!a.restore)
        LiveSurfaces.push_back(&sd);
    return true;
}

bool DDrawCreateBlank(const CreateSurfaceArgs& a)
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
        hr = lpDD->CreateSurface(a.w, a.h, true, part.lpDDSurface);
        if (FAILED(hr)) {
            ReportError("CreateSurface Video -> System Err");
            return false;
        }
        systemMemory = true;
    }
    if (a.colourKey == 1 && FAILED(part.lpDDSurface->SetColorKey(dwTransmit)))
        ReportError("SetColorKey Err");
    sd.nWidth = sd.nTexWidth = a.w;
    sd.nHeight = sd.nTexHeight = a.h;
    sd.bSysMem = systemMemory ? 1 : 0;
    DDBoxFill(&sd, 0, 0, a.w, a.h, 0);
    return true;
}

} // namespace

void SD::AllocDeviceData()
{
    if (DDConfig.useD3D) {
        if (!lpDT)
            lpDT = std::make_unique<DT>();
    } else if (!lpDDData) {
        lpDDData = std::make_unique<DDSurfaceData>();
    }
}

int SD::Release()
{
    if (lpDT) {
        if (lpMirrorOrg == nullptr)
            Unlink(this);
        lpDT.reset();
    }
    lpDDData.reset();
    return 1;
}

PixelSurface* SD::Pixels() const
{
    if (lpDT)
        return lpDT->lpSurface;
    if (lpDDData && lpDDData->Get())
        return &lpDDData->Get()->Pixels();
    return nullptr;
}

bool LoadBitmapFile(const char* gamePath, platform::BmpImage& image, std::string* error)
{
    if (gamePath == nullptr || *gamePath == '\0')
        return false;
    std::vector<std::uint8_t> bytes;
    const platform::WholeFileRead got = platform::ReadWholeGameFile(gamePath, platform::kBmpMaxFileBytes, bytes);
    if (got != platform::WholeFileRead::Ok) {
        const std::string why = platform::DescribeRead(got, platform::kBmpMaxFileBytes);
        // A missing picture is for the caller to judge (some are optional); a refused one is said.
        if (got != platform::WholeFileRead::NotFound)
            ReportPrintf("%s : %s", gamePath, why.c_str());
        if (error)
            *error = got == platform::WholeFileRead::NotFound ? "file not found" : why;
        return false;
    }
    platform::BmpReadResult read = platform::ReadBmp(bytes);
    if (!read.ok) {
        DebugLogF("%s: %s", gamePath, read.error.c_str());
        ReportPrintf("%s : %s", gamePath, read.error.c_str());
        if (error)
            *error = read.error;
        return false;
    }
    image = std::move(read.image);
    return true;
}

void D3DAdjustTextureSize(int* w, int* h)
{
    if (!lpDTCon)
        return;
    const auto pow2 = [](int v) {
        if (v <= 0 || (v & (v - 1)) == 0)
            return v;
        return 2 * static_cast<int>(std::bit_floor(static_cast<unsigned>(v)));
    };
    if (lpDTCon->bPow2) {
        *w = pow2(*w);
        *h = pow2(*h);
    }
    if (lpDTCon->bSquare)
        *w = *h = std::max(*w, *h);
}

bool D3DCheckTextureSize(unsigned w, unsigned h)
{
    if (!lpDTCon)
        return true;
    bool ok = true;
    if (w > static_cast<unsigned>(lpDTCon->d3dCaps.maxTextureWidth)) {
        ReportError(Sjis("このビデオカードでは横幅%dを超える画像はサポートされていません！"), lpDTCon->d3dCaps.maxTextureWidth);
        ok = false;
    }
    if (h > static_cast<unsigned>(lpDTCon->d3dCaps.maxTextureHeight)) {
        ReportError(Sjis("このビデオカードでは縦幅%dを超える画像はサポートされていません！"), lpDTCon->d3dCaps.maxTextureHeight);
        ok = false;
    }
    return ok;
}

bool DDCreateSurface(const CreateSurfaceArgs& args)
{
    if (args.sd == nullptr || (!lpDTCon && !lpDD))
        return false;
    args.sd->AllocDeviceData();
    return lpDTCon ? D3DCreateBlank(args) : DDrawCreateBlank(args);
}

bool CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH)
{
    if (lpDTCon || bmpFile == nullptr || *bmpFile == '\0')
        return true;
    platform::BmpImage bmp;
    if (!LoadBitmapFile(bmpFile, bmp) || !sd->lpDDData || !sd->lpDDData->Get())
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
    sd->szFileName = bmpFile;
    if (paletteMap && bpp != 8)
        return DDBuildPaletteIndexMap(sd->lpDDData->lpIndexMap, sd) != 0;
    sd->lpDDData->lpIndexMap.clear();
    return true;
}

bool CreateMirror(SD* dst, SD* src, int cellW, int cellH)
{
    if (!lpDTCon || cellW == 0 || cellH != 0)
        return true;
    if (dst->lpDT && dst->lpDT->bRenderTarget && dst->lpDT->lpSurface)
        lpDevice->Clear(*dst->lpDT->lpSurface, dst->lpDT->lpSurface->Bounds(), lpDTCon->dwColorPal0);
    for (int i = 0; i < src->nWidth / cellW; ++i)
        DDBltStretch({dst, i * cellW, 0, cellW, src->nHeight, src, i * cellW + cellW, 0, -cellW, src->nHeight, 0});
    return true;
}

int DDCreateSurfaceFromFile(SD* sd, const char* bmpFile, int colourKey, int bpp, int sysMemFlag, int memType, SD* share,
                            int paletteMap, int mirrorCellW, int mirrorCellH, int restore)
{
    if (sd == nullptr || bmpFile == nullptr || (!lpDTCon && !lpDD))
        return CREATESURFACE_ERR;
    sd->AllocDeviceData();
    platform::BmpImage bmp;
    if (!lpDTCon) {
        if (!LoadBitmapFile(bmpFile, bmp)) {
            DebugLog(bmpFile);
            return LOADIMAGE_ERR;
        }
        if (!DDCreateSurface({sd, bmp.width, bmp.height, colourKey, sysMemFlag, 0, nullptr, restore}))
            return CREATESURFACE_ERR;
        if (!CopyBitmap(sd, bmpFile, bpp, paletteMap, mirrorCellW, mirrorCellH))
            return LOADIMAGE_ERR;
        sd->nMirrorW = mirrorCellW;
        sd->nMirrorH = mirrorCellH;
        sd->szFileName = bmpFile;
        return 0;
    }

    DT& dt = *sd->lpDT;
    DTCon& con = *lpDTCon;
    if (!restore) {
        sd->szSurfaceType = "OffScreenFromFile";
        sd->szFileName = bmpFile;
        dt.nMemType = static_cast<DTMEMORYTYPE>(memType);
        dt.lpSurface = dt.lpSystemSurface = nullptr;
        dt.lpTexture.reset();
        dt.bColorKey = colourKey == 1;
        if (share == nullptr) {
            dt.nId = con.nTextureId++;
            if (platform::DisplayFaultArmed("CreateVertexBuffer")) {
                ReportError("CreateVertexBuffer Err %x", static_cast<unsigned>(E_FAIL));
                return CREATESURFACE_ERR; // a row without a texture is no loaded row
            }
            dt.hasVertexBuffer = true;
        }
    }
    if (!LoadBitmapFile(bmpFile, bmp)) {
        if (*bmpFile != '\0')
            ReportError("LoadImage Err %s", bmpFile);
        return LOADIMAGE_ERR;
    }
    if (share == nullptr) {
        int w = bmp.width, h = bmp.height;
        D3DAdjustTextureSize(&w, &h);
        if (!D3DCheckTextureSize(static_cast<unsigned>(w), static_cast<unsigned>(h)))
            ReportError("%s", Text("上記の理由でテクスチャの描画が失敗する可能性があります。(", std::string(bmpFile) + ")").c_str());
        if (memType == DTMEMORYTYPE_VIDEO_NORT) {
            DebugLog(Sjis("DDCreateSurfaceFromFile Err DTMEMORYTYPE_VIDEO_NORTの指定は未対応です。DTMEMORYTYPE_VIDEO_RTでテクスチャを作成します。"));
            memType = DTMEMORYTYPE_VIDEO_RT;
        }
        const std::uint32_t key = LoadKey();
        if (memType == DTMEMORYTYPE_VIDEO_RT) {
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
        if (memType == DTMEMORYTYPE_SYSTEM && (!restore || !dt.lpTexture)) {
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
        if (mirrorCellW || mirrorCellH) {
            SD temporary;
            const int loaded = DDCreateSurfaceFromFile(&temporary, bmpFile, colourKey, bpp, sysMemFlag, memType, nullptr,
                                                       paletteMap, 0, 0, 0);
            const bool mirrored = loaded == 0 && CreateMirror(sd, &temporary, mirrorCellW, mirrorCellH);
            temporary.Release();
            if (!mirrored) {
                ReportError("CreateMirror Err");
                return MIRROR_ERR;
            }
        }
        if (!restore)
            LiveSurfaces.push_back(sd);
    } else {
        sd->nWidth = sd->nTexWidth = bmp.width;
        sd->nHeight = sd->nTexHeight = bmp.height;
    }
    sd->nMirrorW = mirrorCellW;
    sd->nMirrorH = mirrorCellH;
    sd->bSysMem = sysMemFlag;
    if (paletteMap && bpp != 8 && dt.lpSurface != nullptr)
        DDBuildPaletteIndexMap(dt.lpIndexMap, sd);
    else
        dt.lpIndexMap.clear();
    return 0;
}

bool DDCheckLoadError(int code)
{
    switch (code) {
    case 0:
    case MIRROR_ERR: return true;
    case CREATESURFACE_ERR: DebugLog("CREATESURFACE_ERR"); return false;
    case LOADIMAGE_ERR: DebugLog("LOADIMAGE_ERR"); return false;
    case SETCOLORKEY_ERR: DebugLog("SETCOLORKEY_ERR"); return false;
    default:
        // A texture that could not be made is a failed row, not an invisible sheet.
        DebugLogF("load result %x", static_cast<unsigned>(code));
        return false;
    }
}

namespace {

// One row of the table, from file (the row's own or another one).
bool LoadSurfaceRow(SD* table, int n, const char* file)
{
    DDReleaseSurface(&table[n]);
    const SurfaceDesc& row = DDConfig.descTable[n];
    SD* share = row.share ? &table[n] : nullptr;
    if (std::string_view(file) == "E") {
        if (!DDCreateSurface({&table[n], row.width, row.height, row.colourKey, row.sysMemFlag, row.memType, share, 0})) {
            if (row.optional)
                return true;
            OutOfMemory();
            return false;
        }
        return true;
    }
    const int code = DDCreateSurfaceFromFile(&table[n], file, row.colourKey, DDConfig.bpp, row.sysMemFlag, row.memType,
                                             share, row.paletteMap, row.mirrorCellW, row.mirrorCellH, 0);
    if (!DDCheckLoadError(code)) {
        if (row.optional)
            return true;
        ErrorBoxF(Sjis("%s の読み込みに失敗！"), file);
        return false;
    }
    return true;
}

} // namespace

bool DDLoadSurfaces(SD* table, const int* rows, int count)
{
    if (table == nullptr || rows == nullptr || DDConfig.descTable == nullptr)
        return false;
    for (int i = 0; i < count; ++i) {
        const int n = rows[i];
        if (n < 0 || n >= DDConfig.count)
            return false;
        if (!LoadSurfaceRow(table, n, DDConfig.descTable[n].file))
            return false;
    }
    return true;
}

bool DDLoadSurfaceAs(SD* table, int row, const char* file)
{
    if (table == nullptr || file == nullptr || DDConfig.descTable == nullptr || row < 0 || row >= DDConfig.count)
        return false;
    return LoadSurfaceRow(table, row, file);
}

int DDReleaseSurface(SD* sd) { return sd == nullptr ? 0 : sd->Release(); }

bool DDLock(SD* sd, PixelSurface** pixels)
{
    *pixels = nullptr;
    if (lpDTCon) {
        DebugLog(Sjis("D3DではDDLockは未対応"));
        return true;
    }
    if (sd == nullptr || !sd->lpDDData || !sd->lpDDData->Get())
        return false;
    return !FAILED(sd->lpDDData->Get()->Lock(*pixels));
}

bool SurfaceLock::Lock(SD* sd)
{
    Unlock();
    if (sd == nullptr)
        return false;
    if (lpDTCon) {
        if (sd->lpMirrorOrg != nullptr)
            sd = sd->lpMirrorOrg;
        DDRedirectBackBuffer(&sd);
        if (!sd->lpDT || sd->lpDT->lpSurface == nullptr || platform::DisplayFaultArmed("LockRect")) {
            DebugErrorBox("FAILED( lpSD->lpDT->lpSurface->LockRect(&(lock), NULL, 0) )");
            return false;
        }
        m_lpPixels = sd->lpDT->lpSurface;
    } else if (!DDLock(sd, &m_lpPixels) || m_lpPixels == nullptr) {
        m_lpPixels = nullptr;
        return false;
    }
    m_lpSD = sd;
    m_lpBits = m_lpPixels->Bytes();
    m_nBytes = m_lpPixels->BytesPerPixel();
    m_nBpp = m_nBytes * 8;
    m_nPitch = static_cast<int>(m_lpPixels->Pitch() / m_nBytes);
    return true;
}

void SurfaceLock::Unlock()
{
    if (m_lpPixels != nullptr)
        m_lpPixels->MarkWritten(); // written through m_lpBits while locked
    if (m_lpSD != nullptr && m_lpSD->lpDDData && m_lpSD->lpDDData->Get())
        m_lpSD->lpDDData->Get()->Unlock();
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_lpPixels = nullptr;
}

} // namespace gfx
