/*
 * Compares the visible part of each back buffer with a packed copy of the last one, and converts
 * only when pixels, shape, palette or sink differ. The comparison also yields the first row whose
 * copy is stale, and the conversion refreshes the copy from there, so the next comparison relies
 * on that conversion having run.
 */
#include "platform/display/FrameHandOff.h"

#include "platform/display/FrameSink.h"

#include <algorithm>
#include <cstring>

namespace platform {

int FrameHandOff::FirstChangedRow(const PixelSurface& back, bool& shapeChanged)
{
    // Pixels beyond the frame are never shown, so they don't count as changes: an 800 x 600 buffer
    // is compared as 640 x 480.
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const auto rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(back.BytesPerPixel());
    shapeChanged = w != lastWidth_ || h != lastHeight_ || back.Format() != lastFormat_;
    if (shapeChanged) {
        last_.assign(rowBytes * static_cast<std::size_t>(h), 0);
        lastWidth_ = w;
        lastHeight_ = h;
        lastFormat_ = back.Format();
        return 0;
    }
    for (int y = 0; y < h; ++y)
        if (std::memcmp(last_.data() + static_cast<std::size_t>(y) * rowBytes, back.Row<std::uint8_t>(y), rowBytes) != 0)
            return y;
    return h;
}

void FrameHandOff::Present(const PixelSurface& back, const Palette256* palette)
{
    // Frames are numbered even without a sink.
    ++number_;
    if (sink_ == nullptr)
        return;
    const bool indexed = back.Format() == PixelFormat::I8;
    const bool paletteChanged =
        indexed && (palette != lastPalette_ || (palette != nullptr && palette->Revision() != lastPaletteRevision_));
    // A new sink has no last picture of ours.
    const bool sinkChanged = sink_ != lastSink_;
    bool shapeChanged = false;
    const int firstChangedRow = FirstChangedRow(back, shapeChanged);
    // FirstChangedRow has already set lastHeight_ to this buffer's clipped height, so a smaller
    // row means a difference.
    const bool pixelsChanged = shapeChanged || firstChangedRow < lastHeight_;
    lastPalette_ = indexed ? palette : nullptr;
    lastPaletteRevision_ = palette != nullptr ? palette->Revision() : 0;
    lastSink_ = sink_;
    // After a palette change alone, firstChangedRow equals lastHeight_: the picture is converted
    // again but no row needs copying.
    if (!pixelsChanged && !paletteChanged && !sinkChanged) {
        sink_->PresentUnchanged(number_);
        return;
    }
    XrgbFrame& frame = sink_->FrameToFill();
    // The rows above the first changed one are kept already; the rest are kept by the pass that
    // converts them.
    converter_.Convert(back, palette, frame, RowCopy{last_.data(), firstChangedRow});
    frame.number = number_;
    ++converted_;
    sink_->PresentFrame(frame);
}

} // namespace platform
