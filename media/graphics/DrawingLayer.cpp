/*
 * Defines the global state that the drawing layer shares and passes scene and render-state calls
 * on to the back end. BackEnd() is asked afresh at each call, so a newly chosen back end takes
 * effect at once.
 */
#include "media/graphics/DrawingLayer.h"

#include "media/graphics/DrawingBackEnd.h"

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
std::unique_ptr<DDContext> lpDDContext;
std::uint32_t dwTransmit = 0;

int DDBeginScene() { return BackEnd().BeginScene(); }

void DDEndScene() { BackEnd().EndScene(); }

// Compares addresses, so a copy of the BackBuffer record does not count; in window mode the answer
// is false.
bool DDIsFullScreenBack(const SD* sd) { return sd == &BackBuffer && DDConfig.windowMode == 0; }

void DDResetDiffuse() { BackEnd().SetDiffuse(0xFFFFFFFFu); }

void DDResetColorOp() { BackEnd().SetColorOp(d3d::D3DTOP_MODULATE); }

void DDSetAlphaOp(std::uint32_t op) { BackEnd().SetAlphaOp(op); }

void DDResetAlphaOp() { BackEnd().SetAlphaOp(d3d::D3DTOP_SELECTARG1); }

int DDRedirectBackBuffer(SD** target) { return BackEnd().RedirectBackBuffer(target); }

} // namespace gfx
