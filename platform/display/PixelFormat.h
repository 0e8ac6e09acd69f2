#pragma once
// Pixel formats of the software display and the conversions between them. Colours travel between
// formats as 0xAARRGGBB; widening replicates the top bits (31 -> 255, 63 -> 255) and narrowing
// truncates (v >> 3, v >> 2), the way the Windows drawing layer converted them.
#include <array>
#include <cstdint>

namespace platform {

enum class PixelFormat : std::uint8_t {
    I8,       // palette index
    R5G6B5,
    A1R5G5B5,
    X8R8G8B8, // the X byte carries nothing
    A8R8G8B8,
};

[[nodiscard]] constexpr int BytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::I8: return 1;
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5: return 2;
    case PixelFormat::X8R8G8B8:
    case PixelFormat::A8R8G8B8: return 4;
    }
    return 1;
}

[[nodiscard]] constexpr int BitsPerPixel(PixelFormat format) { return BytesPerPixel(format) * 8; }

// The bits of a pixel that are compared with a colour key: the X byte of X8R8G8B8 never counts.
[[nodiscard]] constexpr std::uint32_t ColourBitsMask(PixelFormat format)
{
    switch (format) {
    case PixelFormat::I8: return 0xFFu;
    case PixelFormat::R5G6B5:
    case PixelFormat::A1R5G5B5: return 0xFFFFu;
    case PixelFormat::X8R8G8B8: return 0x00FFFFFFu;
    case PixelFormat::A8R8G8B8: return 0xFFFFFFFFu;
    }
    return 0xFFFFFFFFu;
}

// The alpha bits, 0 for formats without alpha.
[[nodiscard]] constexpr std::uint32_t AlphaMask(PixelFormat format)
{
    switch (format) {
    case PixelFormat::A1R5G5B5: return 0x8000u;
    case PixelFormat::A8R8G8B8: return 0xFF000000u;
    default: return 0;
    }
}

[[nodiscard]] constexpr std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }
[[nodiscard]] constexpr std::uint32_t Expand6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// One entry of a 256-colour palette, in the byte order of a Windows palette entry.
struct PaletteEntry {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};

// 0xFFRRGGBB of a palette entry.
[[nodiscard]] constexpr std::uint32_t EntryToArgb(const PaletteEntry& entry)
{
    return 0xFF000000u | (std::uint32_t{entry.red} << 16) | (std::uint32_t{entry.green} << 8) | entry.blue;
}

// A pixel of a direct-colour format as 0xAARRGGBB (formats without alpha give 0xFF). I8 has no
// colour of its own: it gives the index in the low byte; use a palette for it.
[[nodiscard]] constexpr std::uint32_t PixelToArgb(PixelFormat format, std::uint32_t pixel)
{
    switch (format) {
    case PixelFormat::I8: return pixel & 0xFFu;
    case PixelFormat::R5G6B5:
        return 0xFF000000u | (Expand5((pixel >> 11) & 31) << 16) | (Expand6((pixel >> 5) & 63) << 8) |
               Expand5(pixel & 31);
    case PixelFormat::A1R5G5B5:
        return ((pixel & 0x8000u) ? 0xFF000000u : 0u) | (Expand5((pixel >> 10) & 31) << 16) |
               (Expand5((pixel >> 5) & 31) << 8) | Expand5(pixel & 31);
    case PixelFormat::X8R8G8B8: return 0xFF000000u | (pixel & 0x00FFFFFFu);
    case PixelFormat::A8R8G8B8: return pixel;
    }
    return pixel;
}

// 0xAARRGGBB in a direct-colour format (alpha >= 128 sets the 1555 alpha bit). I8 is not a
// target: there is no palette here to search.
[[nodiscard]] constexpr std::uint32_t ArgbToPixel(PixelFormat format, std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    const std::uint32_t r = (argb >> 16) & 0xFFu;
    const std::uint32_t g = (argb >> 8) & 0xFFu;
    const std::uint32_t b = argb & 0xFFu;
    switch (format) {
    case PixelFormat::I8: return 0;
    case PixelFormat::R5G6B5: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    case PixelFormat::A1R5G5B5: return ((a >> 7) << 15) | ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
    case PixelFormat::X8R8G8B8: return argb & 0x00FFFFFFu;
    case PixelFormat::A8R8G8B8: return argb;
    }
    return 0;
}

// A palette of 256 entries whose revision counts its changes, so that lookup tables built from
// it are rebuilt only when it has changed.
class Palette256 {
public:
    [[nodiscard]] const std::array<PaletteEntry, 256>& Entries() const { return entries_; }
    [[nodiscard]] const PaletteEntry& operator[](int index) const { return entries_[static_cast<std::uint8_t>(index)]; }
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }

    // Sets count entries from first on; entries past 255 are ignored. False when nothing fits.
    bool SetEntries(int first, int count, const PaletteEntry* source);

private:
    std::array<PaletteEntry, 256> entries_{};
    std::uint64_t revision_ = 1;
};

} // namespace platform
