#pragma once
// A rectangle of pixels in memory, the one picture type of the software display. Rows are padded
// (a row's bytes rounded up to 64, plus 16), so code that confuses pitch and width shows in every
// test.
#include "platform/display/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

struct Rect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    [[nodiscard]] bool Empty() const { return w <= 0 || h <= 0; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class PixelSurface {
public:
    PixelSurface() = default;
    // Negative or absurd sizes give an empty surface.
    PixelSurface(int width, int height, PixelFormat format);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] PixelFormat Format() const { return format_; }
    [[nodiscard]] int BytesPerPixel() const { return platform::BytesPerPixel(format_); }
    [[nodiscard]] std::ptrdiff_t Pitch() const { return pitch_; } // bytes
    [[nodiscard]] bool Empty() const { return width_ == 0 || height_ == 0; }
    [[nodiscard]] Rect Bounds() const { return {0, 0, width_, height_}; }

    // Every access that may write counts as a write (see Revision).
    [[nodiscard]] std::uint8_t* Bytes()
    {
        ++revision_;
        return reinterpret_cast<std::uint8_t*>(storage_.data());
    }
    [[nodiscard]] const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(storage_.data()); }

    template <class Pixel>
    [[nodiscard]] Pixel* Row(int y) { return reinterpret_cast<Pixel*>(Bytes() + y * pitch_); }
    template <class Pixel>
    [[nodiscard]] const Pixel* Row(int y) const { return reinterpret_cast<const Pixel*>(Bytes() + y * pitch_); }

    // The pixel value at (x, y) widened to 32 bits; 0 outside the surface.
    [[nodiscard]] std::uint32_t At(int x, int y) const;
    // Writes one pixel (truncated to the format's size); nothing outside the surface.
    void Set(int x, int y, std::uint32_t value);

    // Changes whenever the pixels may have changed: every writable access counts, and so does
    // MarkWritten, for writers that keep a pointer from an earlier access (a lock). Equal revisions
    // mean equal pixels, so what is learnt of the pixels can be kept until it changes.
    [[nodiscard]] std::uint64_t Revision() const { return revision_; }
    void MarkWritten() { ++revision_; }

    // The largest side the display accepts; larger surfaces come out empty.
    static constexpr int kMaxSide = 16384;

private:
    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::X8R8G8B8;
    std::ptrdiff_t pitch_ = 0;
    std::vector<std::uint32_t> storage_; // 32-bit units keep every row aligned
    std::uint64_t revision_ = 0;
};

} // namespace platform
