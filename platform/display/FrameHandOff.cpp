#include "platform/display/FrameHandOff.h"

#include "platform/display/FrameSink.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// A row copy in 32-byte pieces: the compiler turns a plain memcpy of a row into a string move,
// whose start-up cost is that of a whole short row.
void CopyRow(std::uint8_t* __restrict to, const std::uint8_t* __restrict from, std::size_t bytes)
{
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
        std::memcpy(to + i, from + i, 32);
    for (; i < bytes; ++i)
        to[i] = from[i];
}

} // namespace

bool FrameHandOff::TakeChanges(const PixelSurface& back)
{
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const auto rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(back.BytesPerPixel());
    bool changed = w != lastWidth_ || h != lastHeight_ || back.Format() != lastFormat_;
    if (changed) {
        last_.assign(rowBytes * static_cast<std::size_t>(h), 0);
        lastWidth_ = w;
        lastHeight_ = h;
        lastFormat_ = back.Format();
    }
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = back.Row<std::uint8_t>(y);
        std::uint8_t* kept = last_.data() + static_cast<std::size_t>(y) * rowBytes;
        if (changed || std::memcmp(kept, row, rowBytes) != 0) {
            CopyRow(kept, row, rowBytes);
            changed = true;
        }
    }
    return changed;
}

void FrameHandOff::Present(const PixelSurface& back, const Palette256* palette)
{
    ++number_;
    if (sink_ == nullptr)
        return;
    const bool indexed = back.Format() == PixelFormat::I8;
    const bool paletteChanged =
        indexed && (palette != lastPalette_ || (palette != nullptr && palette->Revision() != lastPaletteRevision_));
    // A new sink has no last picture of ours.
    const bool sinkChanged = sink_ != lastSink_;
    const bool pixelsChanged = TakeChanges(back);
    lastPalette_ = indexed ? palette : nullptr;
    lastPaletteRevision_ = palette != nullptr ? palette->Revision() : 0;
    lastSink_ = sink_;
    if (!pixelsChanged && !paletteChanged && !sinkChanged) {
        sink_->PresentUnchanged(number_);
        return;
    }
    XrgbFrame& frame = sink_->FrameToFill();
    converter_.Convert(back, palette, frame);
    frame.number = number_;
    ++converted_;
    sink_->PresentFrame(frame);
}

} // namespace platform
