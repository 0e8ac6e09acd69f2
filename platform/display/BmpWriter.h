#pragma once
// Writes Windows bitmap files: captured frames, test fixtures and the generated demo sheets.
#include "platform/display/PixelFormat.h"

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// An 8-bit sheet: indices (width * height, top row first) and a colour table of up to 256 entries.
// topDown stores it with a negative height.
[[nodiscard]] std::vector<std::uint8_t> EncodeBmp8(int width, int height, std::span<const std::uint8_t> indices,
                                                   std::span<const PaletteEntry> colours, bool topDown = false);

// A 24 or 32-bit picture from 0x00RRGGBB pixels (width * height, top row first).
[[nodiscard]] std::vector<std::uint8_t> EncodeBmpRgb(int width, int height, std::span<const std::uint32_t> pixels,
                                                     int bitsPerPixel = 24, bool topDown = false);

} // namespace platform
