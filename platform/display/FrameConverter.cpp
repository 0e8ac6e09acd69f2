#include "platform/display/FrameConverter.h"

#include <algorithm>

namespace platform {

void FrameConverter::UpdateTable(const Palette256& palette)
{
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
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const bool indexed = back.Format() == PixelFormat::I8;
    if (indexed && palette != nullptr)
        UpdateTable(*palette);
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint32_t* d = out + y * outPitch;
        if (y >= h || (indexed && palette == nullptr)) {
            std::fill_n(d, kFrameWidth, 0xFF000000u);
            continue;
        }
        switch (back.Format()) {
        case PixelFormat::I8: {
            const std::uint8_t* s = back.Row<std::uint8_t>(y);
            for (int x = 0; x < w; ++x)
                d[x] = table_[s[x]];
            break;
        }
        case PixelFormat::R5G6B5: {
            const std::uint16_t* s = back.Row<std::uint16_t>(y);
            for (int x = 0; x < w; ++x)
                d[x] = PixelToArgb(PixelFormat::R5G6B5, s[x]);
            break;
        }
        case PixelFormat::A1R5G5B5: {
            const std::uint16_t* s = back.Row<std::uint16_t>(y);
            for (int x = 0; x < w; ++x)
                d[x] = PixelToArgb(PixelFormat::A1R5G5B5, s[x]) | 0xFF000000u; // the alpha bit is not shown
            break;
        }
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: {
            const std::uint32_t* s = back.Row<std::uint32_t>(y);
            for (int x = 0; x < w; ++x)
                d[x] = s[x] | 0xFF000000u;
            break;
        }
        }
        std::fill(d + w, d + kFrameWidth, 0xFF000000u);
    }
}

} // namespace platform
