/*
 * Widens a back buffer to opaque 32-bit pixels, row by row. Convert picks the row routine by
 * format: a table lookup for 8 and 16-bit pixels, an OR of the alpha byte for 32-bit ones. The
 * palette table belongs to the converter and is brought up to date before any row is read, while
 * the 16-bit tables are shared by all converters. Whatever the back buffer does not cover comes
 * out black.
 */
#include "platform/display/FrameConverter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Bit replication: 5 -> 8 and 6 -> 8 bits.
inline std::uint32_t From565(std::uint32_t p)
{
    // The top bits are repeated below so that full intensity reaches 255: 31 gives 248 | 7 = 255,
    // and 16 gives 128 | 4 = 132.
    const std::uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

inline std::uint32_t From555(std::uint32_t p)
{
    const std::uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
    return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

typedef std::uint32_t Pixels32 __attribute__((vector_size(16)));

// Four lookups stored as one 16-byte write: the stores, not the lookups, bound this loop.
template <class Index>
void LookupRow(std::uint32_t* __restrict d, const Index* __restrict s, int w, const std::uint32_t* table)
{
    // The index is not checked: callers pass 256 entries for 8-bit pixels and 65536 for 16-bit
    // ones, which covers each value Index can hold.
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const Pixels32 v = {table[s[x]], table[s[x + 1]], table[s[x + 2]], table[s[x + 3]]};
        std::memcpy(d + x, &v, 16);
    }
    for (; x < w; ++x)
        d[x] = table[s[x]];
}

// Every 16-bit value's colour, built once: one lookup per pixel beats the widening arithmetic.
template <bool kGreen6>
const std::vector<std::uint32_t>& Table16()
{
    // Built at the first use of each variant; the language makes that initialisation thread-safe.
    // Each table takes 256 KB.
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> t(65536);
        for (std::uint32_t v = 0; v < 65536; ++v)
            t[v] = kGreen6 ? From565(v) : From555(v);
        return t;
    }();
    return table;
}

void Opaque32Row(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int w)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        Pixels32 v;
        std::memcpy(&v, s + x, 16);
        v |= 0xFF000000u;
        std::memcpy(d + x, &v, 16);
    }
    for (; x < w; ++x)
        d[x] = s[x] | 0xFF000000u;
}

} // namespace

namespace platform {

void FrameConverter::UpdateTable(const Palette256& palette)
{
    // Both tests are needed: the same palette object may have changed since, and two different
    // palettes may have the same revision number.
    if (tablePalette_ == &palette && tableRevision_ == palette.Revision())
        return;
    for (int i = 0; i < 256; ++i)
        table_[static_cast<std::size_t>(i)] = EntryToArgb(palette[i]);
    tablePalette_ = &palette;
    tableRevision_ = palette.Revision();
    ++tableBuilds_;
}

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, XrgbFrame& frame)
{
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    frame.pixels.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    Convert(back, palette, frame.pixels.data(), kFrameWidth);
}

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, std::uint32_t* out, std::ptrdiff_t outPitch)
{
    // The smaller size wins, so a larger back buffer is cut at the right and bottom and a smaller
    // one is not read past its edge.
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const bool indexed = back.Format() == PixelFormat::I8;
    if (indexed && palette != nullptr)
        UpdateTable(*palette);
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint32_t* __restrict d = out + y * outPitch;
        if (y >= h || (indexed && palette == nullptr)) {
            std::fill_n(d, kFrameWidth, 0xFF000000u);
            continue;
        }
        switch (back.Format()) {
        case PixelFormat::I8: {
            const std::uint8_t* s = back.Row<std::uint8_t>(y);
            LookupRow(d, s, w, table_.data());
            break;
        }
        case PixelFormat::R5G6B5: {
            const std::uint16_t* s = back.Row<std::uint16_t>(y);
            LookupRow(d, s, w, Table16<true>().data());
            break;
        }
        case PixelFormat::A1R5G5B5: {
            const std::uint16_t* s = back.Row<std::uint16_t>(y);
            LookupRow(d, s, w, Table16<false>().data()); // the alpha bit is not shown
            break;
        }
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: {
            const std::uint32_t* s = back.Row<std::uint32_t>(y);
            Opaque32Row(d, s, w);
            break;
        }
        }
        // Fills the border to the right of a narrow back buffer; with w at 640 the range is empty.
        std::fill(d + w, d + kFrameWidth, 0xFF000000u);
    }
}

} // namespace platform
