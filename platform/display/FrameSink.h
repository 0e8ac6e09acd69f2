#pragma once
// Where finished frames go. The window thread's presenter is one sink; FrameCapture is the test
// seam that keeps frames (every Nth, or the next one on request) and can write them as BMP files.
#include "platform/display/FrameConverter.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

namespace platform {

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Called on the presenting thread with a finished frame; the frame is not kept by the caller
    // after the call returns. It may be the frame that FrameToFill lent, which the sink may then
    // keep instead of copying it.
    virtual void PresentFrame(const XrgbFrame& frame) = 0;

    // The frame the presenting thread converts its next picture into. The default one is kept by
    // the sink between frames, so it still holds the last picture when the next is unchanged.
    virtual XrgbFrame& FrameToFill() { return toFill_; }
    // The next frame (this number) is the same picture as the last one handed over. By default it
    // is handed over again from the lent frame.
    virtual void PresentUnchanged(std::uint64_t number)
    {
        toFill_.number = number;
        PresentFrame(toFill_);
    }

private:
    XrgbFrame toFill_;
};

class FrameCapture final : public FrameSink {
public:
    // Keeps every everyNth frame (0: only frames asked for with RequestCapture); with a folder,
    // also writes each kept frame there as frame_NNNNNN.bmp (24-bit).
    explicit FrameCapture(unsigned everyNth = 1, std::filesystem::path folder = {});

    void PresentFrame(const XrgbFrame& frame) override;
    void RequestCapture();

    [[nodiscard]] std::uint64_t FramesSeen() const;
    [[nodiscard]] std::uint64_t FramesKept() const;
    [[nodiscard]] std::optional<XrgbFrame> LastKept() const;

private:
    unsigned everyNth_;
    std::filesystem::path folder_;
    mutable std::mutex lock_;
    bool requested_ = false;
    std::uint64_t seen_ = 0;
    std::uint64_t kept_ = 0;
    std::optional<XrgbFrame> last_;
};

// A frame as a 24-bit BMP file; false when it cannot be written.
bool WriteFrameBmp(const XrgbFrame& frame, const std::filesystem::path& file);

} // namespace platform
