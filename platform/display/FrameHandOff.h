#pragma once
// What both graphics back ends do to present: convert the back buffer straight into the frame the
// sink lends (no copy of the finished frame), and when the picture is the same as the last one
// handed over (same pixels, same palette), convert nothing and tell the sink it is unchanged, so a
// still picture costs neither a conversion nor an upload.
#include "platform/display/FrameConverter.h"

#include <cstdint>
#include <vector>

namespace platform {

class FrameSink;

class FrameHandOff {
public:
    void SetSink(FrameSink* sink) { sink_ = sink; }
    [[nodiscard]] FrameSink* Sink() const { return sink_; }

    // Hands back over to the sink as frame number n + 1 (palette for I8 back buffers only).
    void Present(const PixelSurface& back, const Palette256* palette);

    [[nodiscard]] std::uint64_t FramesPresented() const { return number_; }
    [[nodiscard]] std::uint64_t FramesConverted() const { return converted_; }
    [[nodiscard]] FrameConverter& Converter() { return converter_; }

private:
    // The first row of back that differs from the picture handed over last (its height when
    // none). When the size or the format differs, shapeChanged is set, the kept rows start blank
    // and the answer is 0.
    int FirstChangedRow(const PixelSurface& back, bool& shapeChanged);

    FrameConverter converter_;
    FrameSink* sink_ = nullptr;
    std::uint64_t number_ = 0;
    std::uint64_t converted_ = 0;
    // The last picture handed over: its rows packed, its shape, its palette.
    std::vector<std::uint8_t> last_;
    int lastWidth_ = -1;
    int lastHeight_ = -1;
    PixelFormat lastFormat_ = PixelFormat::X8R8G8B8;
    const Palette256* lastPalette_ = nullptr;
    std::uint64_t lastPaletteRevision_ = 0;
    const FrameSink* lastSink_ = nullptr;
};

} // namespace platform
