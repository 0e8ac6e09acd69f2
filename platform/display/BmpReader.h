#pragma once
// A bounded reader of Windows bitmap files (what the game's sheets are). It reads from a byte
// buffer and checks every header field against the buffer's size before it touches a pixel, so a
// truncated or hostile file gives an error text, never a read outside the buffer.
// Accepted: 'BM' files with a core (12-byte) or info (40 bytes and more) header, 1, 4, 8, 16, 24
// or 32 bits, uncompressed, with bit-field masks (16/32 bits) or run-length coded (8/4 bits,
// bottom-up only), bottom-up or top-down.
#include "platform/display/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct BmpImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;     // as stored in the file
    bool topDown = false;     // as stored in the file; the rows below are always top row first
    std::vector<PaletteEntry> colours;   // the colour table (1, 4 and 8 bits), flags 0
    std::vector<std::uint8_t> indices;   // 1, 4, 8 bits: one index per pixel, width * height
    std::vector<std::uint32_t> pixels;   // 16, 24, 32 bits: 0x00RRGGBB per pixel, width * height

    [[nodiscard]] bool Indexed() const { return bitsPerPixel <= 8; }
    // The colour of a pixel as 0x00RRGGBB; an index past the colour table takes entry 0 (or black).
    [[nodiscard]] std::uint32_t Rgb(int x, int y) const;
};

struct BmpReadResult {
    bool ok = false;
    std::string error; // what was wrong, for the trace log
    BmpImage image;
};

// Limits on what a sheet may be: larger files are refused before anything is allocated. A game
// for a 640 x 480 screen uses sheets far below 16 M pixels (4096 x 4096); the cap keeps a tiny
// run-length file from asking for hundreds of megabytes.
inline constexpr int kBmpMaxSide = 16384;
inline constexpr std::int64_t kBmpMaxPixels = 16ll * 1024 * 1024;
// The largest file such a sheet can be: 4 bytes a pixel (run-length codes take less) and room for
// headers, colour table and gaps.
inline constexpr std::size_t kBmpMaxFileBytes = static_cast<std::size_t>(kBmpMaxPixels) * 4 + 65536;

[[nodiscard]] BmpReadResult ReadBmp(std::span<const std::uint8_t> file);

} // namespace platform
