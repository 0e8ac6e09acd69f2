/*
 * Holds the surface records together and passes most drawing-layer calls on to the back end that
 * BackEnd() returns. Sheets load by row: DDLoadSurfaces and DDLoadSurfaceAs check the row number,
 * then LoadSurfaceRow empties the record, creates or loads it, and lets DDCheckLoadError judge the
 * result code. DDConfig must have its table, count and back-end choice set before that.
 * LiveSurfaces is shared state, and releasing a Direct3D record takes it out of the list.
 */
#include "media/graphics/Surface.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "media/graphics/DrawingBackEnd.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/Cp932.h"
#include "platform/WholeFileRead.h"

#include <algorithm>
#include <memory>

namespace gfx {

using platform::PixelSurface;
using platform::Sjis;

std::vector<SD*> LiveSurfaces;

namespace {

// Besides sd itself, this drops the other records whose texture carries the same id, provided the
// id is above 0. With id 0 or no texture, only sd goes.
void Unlink(SD* sd)
{
    const int id = sd->lpDT ? sd->lpDT->nId : -1;
    std::erase_if(LiveSurfaces, [&](SD* other) { return other == sd || (other->lpDT && other->lpDT->nId == id && id > 0); });
}

} // namespace

// A part that already exists is kept, so repeated calls do not lose its surface.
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
        // Has to come before lpDT.reset(), because Unlink reads the texture id through lpDT.
        if (lpMirrorOrg == nullptr)
            Unlink(this);
        lpDT.reset();
    }
    lpDDData.reset();
    return 1;
}

PixelSurface* SD::Pixels() const
{
    // The Direct3D part decides alone: if it exists with a null lpSurface, the result is null and
    // the DirectDraw part is not tried.
    if (lpDT)
        return lpDT->lpSurface;
    if (lpDDData && lpDDData->Get())
        return &lpDDData->Get()->Pixels();
    return nullptr;
}

// The image is written only on success, so a caller's earlier picture survives a failed read.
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

void D3DAdjustTextureSize(int* w, int* h) { BackEnd().AdjustTextureSize(w, h); }

bool D3DCheckTextureSize(unsigned w, unsigned h) { return BackEnd().CheckTextureSize(w, h); }

bool DDCreateSurface(const CreateSurfaceArgs& args)
{
    if (args.sd == nullptr)
        return false;
    return BackEnd().CreateBlankSurface(args);
}

bool CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH)
{
    return BackEnd().CopyBitmap(sd, bmpFile, bpp, paletteMap, mirrorCellW, mirrorCellH);
}

bool CreateMirror(SD* dst, SD* src, int cellW, int cellH) { return BackEnd().CreateMirror(dst, src, cellW, cellH); }

int DDCreateSurfaceFromFile(SD* sd, const char* bmpFile, int colourKey, int bpp, int sysMemFlag, int memType, SD* share,
                            int paletteMap, int mirrorCellW, int mirrorCellH, int restore)
{
    // Returns a load code rather than false, so DDCheckLoadError logs it like any other failed
    // creation.
    if (sd == nullptr || bmpFile == nullptr)
        return CREATESURFACE_ERR;
    return BackEnd().CreateSurfaceFromFile(
        {sd, bmpFile, colourKey, bpp, sysMemFlag, memType, share, paletteMap, mirrorCellW, mirrorCellH, restore});
}

// Turns a load code into success or failure. MIRROR_ERR (1) counts as loaded, so a sheet without
// its mirror is still accepted, while LOADIMAGE_ERR (8) is logged and fails.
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
    // The old contents go first, so after a failed load the record is without its previous
    // picture.
    DDReleaseSurface(&table[n]);
    const SurfaceDesc& row = DDConfig.descTable[n];
    // Only null or non-null matters in the table's flag, so the record's own address serves as the
    // pointer.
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

// A row number indexes both tables: row 5 fills table[5] from descTable[5], so table needs
// DDConfig.count records. Loading stops at the first failure and the rows loaded before it stay; a
// count of 0 succeeds.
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
    return BackEnd().Lock(sd, pixels);
}

bool SurfaceLock::Lock(SD* sd)
{
    // Ends an earlier lock first, so one object can be moved from surface to surface.
    Unlock();
    if (sd == nullptr)
        return false;
    PixelSurface* pixels = nullptr;
    // The record is passed by address, and m_lpSD then keeps whatever sd holds after the call, so
    // that Unlock ends the lock on that record.
    if (!BackEnd().LockForScope(&sd, &pixels))
        return false;
    m_lpPixels = pixels;
    m_lpSD = sd;
    m_lpBits = m_lpPixels->Bytes();
    m_nBytes = m_lpPixels->BytesPerPixel();
    m_nBpp = m_nBytes * 8;
    // Bytes become pixels here: a pitch of 2560 bytes at 4 bytes per pixel gives 640. Code
    // stepping through m_lpBits must multiply by m_nBytes again.
    m_nPitch = static_cast<int>(m_lpPixels->Pitch() / m_nBytes);
    return true;
}

// Also run by the destructor and by Lock. The pointers are cleared at the end, so a second call
// does nothing.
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
