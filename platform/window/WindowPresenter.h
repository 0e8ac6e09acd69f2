#pragma once
// The window's frame sink: the presenting thread hands over a finished 640 x 480 frame, the window
// thread shows the newest one (frames that arrive faster than the window thread looks are
// replaced, never queued). A scripted run may also keep frames on disk:
//
//   PLAYER_FRAME_CAPTURE        folder that receives presented frames as frame_NNNNNN.bmp
//   PLAYER_FRAME_CAPTURE_EVERY  keep every Nth frame (default 30)
#include "platform/display/FrameSink.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace platform {

class WindowThread;

class WindowPresenter final : public FrameSink {
public:
    // Attaches itself to the window thread, which shows frames from now on.
    explicit WindowPresenter(WindowThread& thread);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // Any thread.
    void PresentFrame(const XrgbFrame& frame) override;

    // The window thread: shows the newest frame handed over.
    void ShowLatest();

    [[nodiscard]] std::uint64_t FramesShown() const { return shown_.load(); }

private:
    WindowThread& thread_;
    std::mutex lock_;
    XrgbFrame latest_;
    XrgbFrame showing_;
    std::atomic<bool> pending_{false};
    std::atomic<std::uint64_t> shown_{0};
    std::unique_ptr<FrameCapture> capture_;
};

} // namespace platform
