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
    // after the call returns.
    virtual void PresentFrame(const XrgbFrame& frame) = 0;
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
