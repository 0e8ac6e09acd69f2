#pragma once
// Turns the back buffer into the frame the window shows: 640 x 480 pixels of 0xFFRRGGBB. 8-bit
// back buffers go through a 256-entry table that is rebuilt only when the palette has changed, so
// a palette change recolours every pixel at the next frame, as a palettised display did; 16-bit
// ones are widened by bit replication (PixelToArgb), sixteen pixels at a time.
#include "platform/display/PixelSurface.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

inline constexpr int kFrameWidth = 640;
inline constexpr int kFrameHeight = 480;

struct XrgbFrame {
    int width = kFrameWidth;
    int height = kFrameHeight;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kFrameWidth * kFrameHeight, 0xFF000000u);
    std::uint64_t number = 0; // counts presented frames from 1

    [[nodiscard]] std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// Where a conversion also keeps a copy of the back buffer's rows from firstRow on, packed
// (width, at most kFrameWidth, times the pixel size apart), written by the pass that reads
// them: a copy kept for the next compare then costs a store per block, not a pass of its own.
struct RowCopy {
    std::uint8_t* to = nullptr;
    int firstRow = 0;
};

class FrameConverter {
public:
    // Converts back into frame (a back buffer of another size is cut or bordered in black).
    // palette is needed for I8 back buffers only.
    void Convert(const PixelSurface& back, const Palette256* palette, XrgbFrame& frame, const RowCopy& copy = {});
    // The same into any buffer of kFrameWidth x kFrameHeight pixels with a pitch in pixels.
    void Convert(const PixelSurface& back, const Palette256* palette, std::uint32_t* out, std::ptrdiff_t outPitch,
                 const RowCopy& copy = {});

    // How often the 8-bit table was built (tests check that it is not rebuilt every frame).
    [[nodiscard]] std::uint64_t TableBuilds() const { return tableBuilds_; }
    // Keeps to the portable 8-bit and 16-bit loops even where the processor has wider ones (tests
    // compare them).
    void UsePortableLoopForTesting(bool on) { forceNarrow_ = on; }

private:
    void UpdateTable(const Palette256& palette);

    std::array<std::uint32_t, 256> table_{};
    std::array<std::uint8_t, 3 * 256> planes_{}; // blue, green and red bytes of table_
    bool forceNarrow_ = false;
    const Palette256* tablePalette_ = nullptr;
    std::uint64_t tableRevision_ = 0;
    std::uint64_t tableBuilds_ = 0;
};

} // namespace platform
