/*
 * Emulates a DirectDraw-style display in memory: drawing calls end in the software pixel routines,
 * and a finished back surface goes to the frame hand-off together with the attached palette. The
 * display's current format is stamped on each surface as it is created, so the mode or desktop
 * format has to be chosen before surfaces are made. Surfaces, palettes and the clipper share one
 * live-object counter. Display and palette point at each other without owning, and each destructor
 * clears the other's pointer. Named fault points let a test make a chosen step fail.
 */
#include "platform/display/DDrawFacade.h"

#include "platform/Clock.h"
#include "platform/display/FaultPoints.h"
#include "platform/display/FrameSink.h"
#include "platform/display/PixelKernels.h"
#include "platform/display/RefreshGrid.h"

namespace gfx::ddraw {

using platform::PixelFormat;
using platform::Rect;

namespace {

// Callers only test this for failure and then return a code of their own, so an armed
// "CreateSurface" surfaces as DDERR_OUTOFVIDEOMEMORY, not DDERR_GENERIC.
HRESULT Fault(const char* operation) { return platform::DisplayFaultArmed(operation) ? DDERR_GENERIC : DD_OK; }

} // namespace

// Only the counter is kept from the display, not a pointer to it. A later mode change leaves the
// format of this surface as it was.
Surface::Surface(Display& display, int width, int height, bool systemMemory)
    : live_(display.liveObjects_), pixels_(width, height, display.Format()), systemMemory_(systemMemory)
{
    ++*live_;
}

Surface::~Surface() { --*live_; }

HRESULT Surface::BltFast(int dx, int dy, Surface& src, const Rect& from, bool keyed)
{
    if (lost_ || src.lost_)
        return DDERR_SURFACELOST;
    // The key belongs to the source. A keyed request on a source without a key becomes a plain
    // copy, not an error.
    if (keyed && src.key_)
        platform::CopyKeyed(pixels_, dx, dy, src.pixels_, from, *src.key_);
    else
        platform::Copy(pixels_, dx, dy, src.pixels_, from);
    return DD_OK;
}

HRESULT Surface::Blt(const Rect& to, Surface& src, const Rect& from, bool keyed)
{
    if (lost_ || src.lost_)
        return DDERR_SURFACELOST;
    if (to.Empty() || from.Empty())
        return DDERR_INVALIDRECT;
    platform::StretchOptions options;
    if (keyed && src.key_) {
        options.keyMode = platform::KeyMode::ColourKey;
        options.key = *src.key_;
    }
    platform::Stretch(pixels_, to, src.pixels_, from, options);
    return DD_OK;
}

HRESULT Surface::ColorFill(const Rect& to, std::uint32_t pixel)
{
    if (lost_)
        return DDERR_SURFACELOST;
    platform::Fill(pixels_, to, pixel);
    return DD_OK;
}

HRESULT Surface::SetColorKey(std::uint32_t key)
{
    if (platform::DisplayFaultArmed("SetColorKey"))
        return DDERR_GENERIC;
    // Bits outside the format's colour mask are dropped here, once, so ColorKey() may return a
    // different value from the one passed in.
    key_ = key & platform::ColourBitsMask(pixels_.Format());
    return DD_OK;
}

HRESULT Surface::Lock(platform::PixelSurface*& pixels)
{
    // Cleared before the checks, so a failed lock leaves the caller with null and not a stale
    // pointer.
    pixels = nullptr;
    if (lost_)
        return DDERR_SURFACELOST;
    if (platform::DisplayFaultArmed("Lock"))
        return DDERR_GENERIC;
    pixels = &pixels_;
    return DD_OK;
}

HRESULT Surface::Unlock() { return DD_OK; }

HRESULT Surface::Restore()
{
    // Only the flag is cleared. The pixels stay as the loss left them, so the caller must draw the
    // content again.
    lost_ = false;
    return DD_OK;
}

void Surface::MarkLostForTesting()
{
    lost_ = true;
    platform::Fill(pixels_, pixels_.Bounds(), 0xCDCDCDCDu);
}

Palette::Palette(Display& display) : live_(display.liveObjects_) { ++*live_; }

Palette::~Palette()
{
    // Unhooks from a display that still shows this palette; otherwise its next Present would read
    // freed entries.
    if (attachedTo_ != nullptr && attachedTo_->attachedPalette_ == this)
        attachedTo_->attachedPalette_ = nullptr;
    --*live_;
}

HRESULT Palette::SetEntries(int first, int count, const platform::PaletteEntry* entries)
{
    return entries_.SetEntries(first, count, entries) ? DD_OK : E_INVALIDARG;
}

HRESULT Display::Create(std::unique_ptr<Display>& out)
{
    out.reset();
    if (FAILED(Fault("DirectDrawCreateEx")))
        return DDERR_GENERIC;
    // The constructor is private, which std::make_unique could not reach.
    out.reset(new Display());
    return DD_OK;
}

Display::~Display()
{
    if (attachedPalette_ != nullptr)
        attachedPalette_->attachedTo_ = nullptr;
}

HRESULT Display::SetCooperativeLevel(bool fullScreen)
{
    if (FAILED(Fault("SetCooperativeLevel")))
        return DDERR_GENERIC;
    fullScreen_ = fullScreen;
    return DD_OK;
}

HRESULT Display::SetDisplayMode(int width, int height, int bpp)
{
    if (FAILED(Fault("SetDisplayMode")) || width <= 0 || height <= 0)
        return DDERR_GENERIC;
    // format_ changes only for an accepted depth; a refused call keeps the previous format.
    switch (bpp) {
    case 8: format_ = PixelFormat::I8; break;
    case 16: format_ = PixelFormat::R5G6B5; break;
    case 32: format_ = PixelFormat::X8R8G8B8; break;
    default: return DDERR_GENERIC; // 24-bit displays are not offered
    }
    return DD_OK;
}

HRESULT Display::UseDesktopFormat(int bpp)
{
    format_ = bpp == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
    return DD_OK;
}

HRESULT Display::RestoreDisplayMode()
{
    format_ = PixelFormat::X8R8G8B8;
    return DD_OK;
}

HRESULT Display::CreateSurface(int width, int height, bool systemMemory, std::unique_ptr<Surface>& out)
{
    // Whatever out held is destroyed first, even if creation then fails, so its count is gone
    // before the new surface adds one.
    out.reset();
    if (FAILED(Fault(systemMemory ? "CreateSurface System" : "CreateSurface")))
        return DDERR_OUTOFVIDEOMEMORY;
    if (width <= 0 || height <= 0 || width > platform::PixelSurface::kMaxSide || height > platform::PixelSurface::kMaxSide)
        return E_INVALIDARG;
    out = std::make_unique<Surface>(*this, width, height, systemMemory);
    return DD_OK;
}

HRESULT Display::CreatePalette(std::unique_ptr<Palette>& out)
{
    out.reset();
    if (FAILED(Fault("CreatePalette")))
        return DDERR_GENERIC;
    out = std::make_unique<Palette>(*this);
    return DD_OK;
}

HRESULT Display::SetPalette(Palette* palette)
{
    if (FAILED(Fault("SetPalette")))
        return DDERR_GENERIC;
    // The old palette is detached before the new one is linked. In the other order, setting the
    // same palette again would end with its back pointer null.
    if (attachedPalette_ != nullptr)
        attachedPalette_->attachedTo_ = nullptr;
    attachedPalette_ = palette;
    if (palette != nullptr)
        palette->attachedTo_ = this;
    return DD_OK;
}

HRESULT Display::CreateClipper()
{
    if (FAILED(Fault("CreateClipper")))
        return 10;
    if (FAILED(Fault("SetHWnd")))
        return 11;
    if (FAILED(Fault("SetClipper")))
        return 12;
    // Counted once however often this is called, which matches the single decrement in
    // ReleaseClipper.
    if (!clipper_)
        ++*liveObjects_;
    clipper_ = true;
    return DD_OK;
}

void Display::ReleaseClipper()
{
    if (clipper_)
        --*liveObjects_;
    clipper_ = false;
}

void Display::PixelMasks(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) const
{
    if (format_ == PixelFormat::R5G6B5) {
        red = 0xF800u, green = 0x07E0u, blue = 0x001Fu;
    } else if (format_ == PixelFormat::I8) {
        // An 8-bit pixel is a palette index and has no channel bits, so the masks are zero.
        red = green = blue = 0;
    } else {
        red = 0x00FF0000u, green = 0x0000FF00u, blue = 0x000000FFu;
    }
}

unsigned Display::MonitorFrequency() const { return platform::MonitorRefreshRate(); }

void Display::WaitForVerticalBlank() { platform::WaitForNextRefresh(MonitorFrequency()); }

HRESULT Display::Present(const Surface& back)
{
    if (back.IsLost())
        return DDERR_SURFACELOST;
    handOff_.Present(back.Pixels(), attachedPalette_ ? &attachedPalette_->Entries() : nullptr);
    return DD_OK;
}

} // namespace gfx::ddraw
