#pragma once
// The DirectDraw-like back end over the software pixel core: a display with a primary, off-screen
// surfaces in one pixel format, a 256-entry palette for 8-bit modes, source colour keys compared
// at blit time, and presentation by flip or blit. Only what the drawing layer calls.
#include "platform/display/FrameHandOff.h"
#include "platform/display/PixelSurface.h"
#include "platform/display/ResultCodes.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class FrameSink;
}

namespace gfx::ddraw {

class Display;

class Surface {
public:
    Surface(Display& display, int width, int height, bool systemMemory);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    // Equal-size copy from src; keyed leaves out pixels equal to src's colour key.
    HRESULT BltFast(int dx, int dy, Surface& src, const platform::Rect& from, bool keyed);
    // Scaled copy (nearest); rectangles that are empty or reversed are refused.
    HRESULT Blt(const platform::Rect& to, Surface& src, const platform::Rect& from, bool keyed);
    HRESULT ColorFill(const platform::Rect& to, std::uint32_t pixel);
    HRESULT SetColorKey(std::uint32_t key);
    [[nodiscard]] std::optional<std::uint32_t> ColorKey() const { return key_; }

    // Direct access; the surface stays usable while locked (no other thread draws).
    HRESULT Lock(platform::PixelSurface*& pixels);
    HRESULT Unlock();

    [[nodiscard]] bool IsLost() const { return lost_; }
    HRESULT Restore();
    // The device-loss hook of tests: the content is scribbled so a missing reload shows.
    void MarkLostForTesting();

    [[nodiscard]] platform::PixelSurface& Pixels() { return pixels_; }
    [[nodiscard]] const platform::PixelSurface& Pixels() const { return pixels_; }
    [[nodiscard]] bool SystemMemory() const { return systemMemory_; }

private:
    std::shared_ptr<int> live_; // the display's object count, which may outlive the display
    platform::PixelSurface pixels_;
    bool systemMemory_;
    std::optional<std::uint32_t> key_;
    bool lost_ = false;
};

class Palette {
public:
    explicit Palette(Display& display);
    ~Palette();
    HRESULT SetEntries(int first, int count, const platform::PaletteEntry* entries);
    [[nodiscard]] const platform::Palette256& Entries() const { return entries_; }

private:
    friend class Display;
    std::shared_ptr<int> live_;
    Display* attachedTo_ = nullptr;
    platform::Palette256 entries_;
};

// The display: cooperative level, mode, surfaces, palette, presentation.
class Display {
public:
    // Fails (fault point "DirectDrawCreateEx") like the real creation.
    static HRESULT Create(std::unique_ptr<Display>& out);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    HRESULT SetCooperativeLevel(bool fullScreen);
    // The emulated display format: 8 -> I8, 16 -> R5G6B5, 32 -> X8R8G8B8; others refused.
    HRESULT SetDisplayMode(int width, int height, int bpp);
    HRESULT RestoreDisplayMode();
    // In a window the surfaces take the desktop's format; start-up makes sure the game's depth
    // equals it (16 or 32).
    HRESULT UseDesktopFormat(int bpp);
    // Surfaces and palettes (fault points "CreateSurface", "CreatePalette").
    HRESULT CreateSurface(int width, int height, bool systemMemory, std::unique_ptr<Surface>& out);
    HRESULT CreatePalette(std::unique_ptr<Palette>& out);
    HRESULT SetPalette(Palette* palette); // fault point "SetPalette"
    HRESULT CreateClipper();               // fault points "CreateClipper", "SetHWnd", "SetClipper"

    [[nodiscard]] platform::PixelFormat Format() const { return format_; }
    [[nodiscard]] int Bpp() const { return platform::BitsPerPixel(format_); }
    // The primary's colour masks (red, green, blue).
    void PixelMasks(std::uint32_t& red, std::uint32_t& green, std::uint32_t& blue) const;
    // The refresh rate of the display the window is on (60 when it cannot be known).
    [[nodiscard]] unsigned MonitorFrequency() const;

    // Waits for the next refresh tick of that display.
    void WaitForVerticalBlank();
    // Shows back (the back buffer keeps its content).
    HRESULT Present(const Surface& back);
    // Receives presented frames; none by default.
    void SetFrameSink(platform::FrameSink* sink) { handOff_.SetSink(sink); }

    // Objects created by this display and not yet released (surfaces, palettes, clipper).
    [[nodiscard]] int LiveObjects() const { return *liveObjects_; }
    void ReleaseClipper();

private:
    friend class Surface;
    friend class Palette;
    Display() = default;

    platform::PixelFormat format_ = platform::PixelFormat::X8R8G8B8;
    bool fullScreen_ = false;
    bool clipper_ = false;
    std::shared_ptr<int> liveObjects_ = std::make_shared<int>(0);
    Palette* attachedPalette_ = nullptr;
    platform::FrameHandOff handOff_;
};

} // namespace gfx::ddraw
