#pragma once
// Surface records of the drawing layer: every picture the game draws lives in an SD, whose
// back-end part is either a DirectDraw surface or a Direct3D texture. The game's bitmap sheets are
// the records of SurfaceTable, loaded as the rows of the SurfaceDesc table say.
#include "platform/display/D3DFacade.h"
#include "platform/display/DDrawFacade.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gfx {

enum DTMEMORYTYPE : std::int32_t {
    DTMEMORYTYPE_VIDEO_RT = 0,   // render-target texture
    DTMEMORYTYPE_SYSTEM = 1,     // dynamic texture in system memory
    DTMEMORYTYPE_VIDEO_NORT = 2, // not supported; taken as 0
};

// Load results of a sheet.
inline constexpr int CREATESURFACE_ERR = 4;
inline constexpr int LOADIMAGE_ERR = 8;
inline constexpr int SETCOLORKEY_ERR = 9;
inline constexpr int MIRROR_ERR = 1;

struct SD;

// The Direct3D part of a surface.
struct DT {
    int nId = 0;
    platform::PixelSurface* lpSurface = nullptr;       // level 0, or the device back buffer
    platform::PixelSurface* lpSystemSurface = nullptr; // the system copy of a render target (level 0 itself here)
    bool hasVertexBuffer = false;                                 // the surface's own quad buffer exists
    std::unique_ptr<d3d::Texture> lpTexture;
    int levelWidth = 0;
    int levelHeight = 0;
    DTMEMORYTYPE nMemType = DTMEMORYTYPE_VIDEO_RT;
    int bColorKey = 0;
    int bRenderTarget = 0;
    std::vector<std::uint8_t> lpIndexMap;
};

// The DirectDraw part of a surface.
struct DDSurfaceData {
    std::unique_ptr<ddraw::Surface> lpDDSurface;
    ddraw::Surface* borrowed = nullptr; // the primary's back buffer belongs to the display
    std::vector<std::uint8_t> lpIndexMap;
    [[nodiscard]] ddraw::Surface* Get() const { return lpDDSurface ? lpDDSurface.get() : borrowed; }
};

struct SD {
    std::unique_ptr<DT> lpDT;
    std::unique_ptr<DDSurfaceData> lpDDData;
    std::string szSurfaceType;
    int nWidth = 0;
    int nHeight = 0;
    int nTexWidth = 0;
    int nTexHeight = 0;
    std::string szFileName;
    int bSysMem = 0;
    int nMirrorW = 0;
    int nMirrorH = 0;
    SD* lpMirrorOrg = nullptr;
    int bRecreated = 0;

    // Creates the part of the configured back end when missing.
    void AllocDeviceData();
    // Releases everything the record owns; sizes and names stay.
    int Release();
    // The pixels of the surface (the DirectDraw surface or the texture's level 0); null when none.
    [[nodiscard]] platform::PixelSurface* Pixels() const;
};

// One row of the surface description table.
struct SurfaceDesc {
    const char* file = "";   // "E" = blank surface
    int colourKey = 0;
    int sysMemFlag = 0;
    int memType = 0;
    int share = 0;           // non-zero: Direct3D makes no texture of its own (a flag, not a pointer)
    int paletteMap = 0;
    int optional = 0;
    int mirrorCellW = 0;
    int mirrorCellH = 0;
    int width = 0;
    int height = 0;
};

// Every Direct3D surface that owns device resources, in creation order.
extern std::vector<SD*> LiveSurfaces;

struct CreateSurfaceArgs {
    SD* sd = nullptr;
    int w = 0;
    int h = 0;
    int colourKey = 0;
    int sysMemFlag = 0;
    int memType = 0;
    SD* share = nullptr;
    int restore = 0;
};
bool DDCreateSurface(const CreateSurfaceArgs& args);
int DDCreateSurfaceFromFile(SD* sd, const char* bmpFile, int colourKey, int bpp, int sysMemFlag, int memType,
                            SD* share, int paletteMap, int mirrorCellW, int mirrorCellH, int restore);
bool DDCheckLoadError(int code);
bool DDLoadSurfaces(SD* table, const int* rows, int count);
// One row with the row's settings but another file (a picture named by the game's data, such as
// the world map's background); an optional row that does not load stays empty and succeeds.
bool DDLoadSurfaceAs(SD* table, int row, const char* file);
int DDReleaseSurface(SD* sd);
bool CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH);
bool CreateMirror(SD* dst, SD* src, int cellW, int cellH);
void D3DAdjustTextureSize(int* w, int* h);
bool D3DCheckTextureSize(unsigned w, unsigned h);

// Reads a game file into a bitmap; false (with the reason in error) when it cannot be read.
bool LoadBitmapFile(const char* gamePath, platform::BmpImage& image, std::string* error = nullptr);

// Pixel access for the length of a scope.
class SurfaceLock {
public:
    SurfaceLock() = default;
    explicit SurfaceLock(SD* sd) { Lock(sd); }
    ~SurfaceLock() { Unlock(); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    bool Lock(SD* sd);
    void Unlock();

    SD* m_lpSD = nullptr;
    std::uint8_t* m_lpBits = nullptr;
    int m_nPitch = 0; // pixels
    int m_nBpp = 32;
    int m_nBytes = 4;
    platform::PixelSurface* m_lpPixels = nullptr;
};

bool DDLock(SD* sd, platform::PixelSurface** pixels);

} // namespace gfx
