#pragma once
// The global state of the drawing layer, and the render state every drawing operation consults.
// DDInit chooses the back end (DrawingBackEnd.h); the Direct3D one owns its context (DTCon), the
// DirectDraw one keeps its context in lpDDContext.
#include "media/graphics/Surface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace gfx {

// Shifts of red, green, blue and alpha, then their maxima.
struct PixelChannels {
    std::int32_t shiftR = 0, shiftG = 0, shiftB = 0, shiftA = 0;
    std::int32_t maxR = 0, maxG = 0, maxB = 0, maxA = 0;
};

// A channel value moved from a range of 0..from to 0..to; a channel the format lacks (from 0) is 0.
inline std::uint32_t ScaleChannel(std::uint32_t v, std::uint32_t from, std::uint32_t to)
{
    return from == 0 ? 0 : v * to / from;
}

struct DDConfiguration {
    int useD3D = 0;
    void* hwnd = nullptr;
    int width = 0;
    int height = 0;
    int bpp = 0;
    int bytesPerPixel = 0;
    int windowMode = 0;
    int backBufferMode = 0;
    int vsync = 0;
    int refreshRate = 0;
    int useRefreshRate = 0;
    SD* surfaceTable = nullptr;
    const SurfaceDesc* descTable = nullptr;
    int count = 0;
    int initialised = 0;
    std::uint8_t initialisedOnce = 0;
};

struct RgbTriple {
    std::uint8_t blue = 0, green = 0, red = 0;
};

// The Direct3D context.
struct DTCon {
    platform::PixelFormat fmtBackBuffer = platform::PixelFormat::X8R8G8B8;
    platform::PixelFormat fmtTexture = platform::PixelFormat::A8R8G8B8;
    bool windowed = true;
    bool swapDiscard = false;
    bool intervalDefault = false;
    d3d::Caps d3dCaps;
    int bPow2 = 0, bSquare = 0, bDynamic = 0;
    int bVirBackBuffer = 0;
    SD* lpTarget = nullptr;
    int bCopying = 0;
    RgbTriple rgbTransmit;
    RgbTriple rgbPal0;
    std::uint32_t dwColorPal0 = 0;
    std::uint32_t dwColorKey = 0;
    std::uint16_t wTransmit_16 = 0;
    std::uint16_t wKey_16 = 0;
    int bScene = 0;
    std::uint32_t dwDiffuse = 0xFFFFFFFFu;
    std::uint32_t dwColorOp = d3d::D3DTOP_MODULATE;
    std::uint32_t dwAlphaOp = d3d::D3DTOP_SELECTARG1;
    int nTextureId = 1;
    int nFontId = 0;
    std::string strError;
    SD* lpRenderTarget = nullptr; // the surface drawn into now
};

// The DirectDraw context.
struct DDContext {
    RgbTriple rgbKey32;
    RgbTriple rgbKey24;
    int nFontId = 0;
};

extern DDConfiguration DDConfig;
extern std::unique_ptr<d3d::Device> lpDevice;
extern bool direct3DCreated;
extern std::unique_ptr<ddraw::Display> lpDD;
extern std::unique_ptr<ddraw::Palette> lpDDPalette;
extern bool hasDDClipper;
extern platform::Rect ScreenClientRect;
extern int DesktopBpp;
extern SD Primary;
extern SD BackBuffer;
extern SD DDWorkSD;
extern SD VirBackBuffer;
extern SD WorkSD;
extern PixelChannels BackBufferChannels;
extern PixelChannels SurfaceChannels;
extern std::unique_ptr<DDContext> lpDDContext;
// DirectDraw: the transparent colour in the display format (index, 16-bit or 32-bit pixel).
extern std::uint32_t dwTransmit;

// True when DDInit chose the Direct3D back end; code that must know the back end asks this.
[[nodiscard]] bool UsingDirect3D();
// The Direct3D context while that back end is chosen; null otherwise.
[[nodiscard]] DTCon* Direct3DContext();

// The Direct3D scene around the drawing of a frame: begun on the first drawing, ended before the
// present. 0 while the device is lost or without Direct3D.
int DDBeginScene();
void DDEndScene();
bool DDIsFullScreenBack(const SD* sd);
void DDResetDiffuse();
void DDResetColorOp();
void DDSetAlphaOp(std::uint32_t op);
void DDResetAlphaOp();
// Direct3D with the virtual back buffer: drawing aimed at the back buffer goes to it instead.
int DDRedirectBackBuffer(SD** target);

} // namespace gfx
