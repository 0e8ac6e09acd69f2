/*
 * Sizes and zero-fills a surface's pixel storage and reads or writes single pixels by coordinate.
 * A rejected size leaves width and height at 0, so the bounds tests in reading and writing then
 * turn down each coordinate before a row is touched.
 */
#include "platform/display/PixelSurface.h"

#include <algorithm>

namespace platform {

PixelSurface::PixelSurface(int width, int height, PixelFormat format) : format_(format)
{
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return;
    width_ = width;
    height_ = height;
    const std::ptrdiff_t rowBytes = std::ptrdiff_t{width} * platform::BytesPerPixel(format);
    // Ten 16-bit pixels take 20 bytes, rounded to 64, plus 16 gives 80; the pitch stays divisible
    // by 4.
    pitch_ = (rowBytes + 63) / 64 * 64 + 16;
    storage_.assign(static_cast<std::size_t>(pitch_ / 4 * height), 0u);
}

std::uint32_t PixelSurface::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return 0;
    switch (BytesPerPixel()) {
    case 1: return Row<std::uint8_t>(y)[x];
    case 2: return Row<std::uint16_t>(y)[x];
    default: return Row<std::uint32_t>(y)[x];
    }
}

void PixelSurface::Set(int x, int y, std::uint32_t value)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    switch (BytesPerPixel()) {
    case 1: Row<std::uint8_t>(y)[x] = static_cast<std::uint8_t>(value); break;
    case 2: Row<std::uint16_t>(y)[x] = static_cast<std::uint16_t>(value); break;
    default: Row<std::uint32_t>(y)[x] = value; break;
    }
}

} // namespace platform
