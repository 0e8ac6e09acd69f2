#include "media/graphics/DrawingLayer.h"

#include "base/Report.h"

namespace gfx {

DDConfiguration DDConfig;
std::unique_ptr<d3d::Device> lpDevice;
bool direct3DCreated = false;
std::unique_ptr<ddraw::Display> lpDD;
std::unique_ptr<ddraw::Palette> lpDDPalette;
bool hasDDClipper = false;
platform::Rect ScreenClientRect;
int DesktopBpp = 32;
SD Primary;
SD BackBuffer;
SD DDWorkSD;
SD VirBackBuffer;
SD WorkSD;
PixelChannels BackBufferChannels;
PixelChannels SurfaceChannels;
std::unique_ptr<DTCon> lpDTCon;
std::unique_ptr<DDContext> lpDDContext;
std::uint32_t dwTransmit = 0;

int DDBeginScene()
{
    if (!lpDevice || !lpDTCon)
        return 0;
    // Nothing is drawn while the device is lost: its resources may be on their way out.
    if (lpDevice->IsLost())
        return 0;
    if (lpDTCon->bScene)
        return 1;
    const HRESULT hr = lpDevice->BeginScene();
    if (FAILED(hr)) {
        ReportError("BeginScene Err %x", static_cast<unsigned>(hr));
        return 0;
    }
    lpDTCon->bScene = 1;
    return 1;
}

void DDEndScene()
{
    if (lpDevice && lpDTCon && lpDTCon->bScene) {
        lpDevice->EndScene();
        lpDTCon->bScene = 0;
    }
}

bool DDIsFullScreenBack(const SD* sd) { return sd == &BackBuffer && DDConfig.windowMode == 0; }

void DDResetDiffuse()
{
    if (lpDTCon)
        lpDTCon->dwDiffuse = 0xFFFFFFFFu;
}

void DDResetColorOp()
{
    if (lpDTCon)
        lpDTCon->dwColorOp = d3d::D3DTOP_MODULATE;
}

void DDSetAlphaOp(std::uint32_t op)
{
    if (lpDTCon)
        lpDTCon->dwAlphaOp = op;
}

void DDResetAlphaOp()
{
    if (lpDTCon)
        lpDTCon->dwAlphaOp = d3d::D3DTOP_SELECTARG1;
}

int DDRedirectBackBuffer(SD** target)
{
    if (lpDTCon && lpDTCon->bVirBackBuffer && *target == &BackBuffer) {
        *target = &VirBackBuffer;
        return 1;
    }
    return 0;
}

} // namespace gfx
