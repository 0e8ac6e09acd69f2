#include "platform/window/WindowPresenter.h"

#include "platform/window/WindowThread.h"

#include <cstdlib>

namespace platform {

namespace {
constexpr unsigned kDefaultCaptureEvery = 30;
} // namespace

WindowPresenter::WindowPresenter(WindowThread& thread) : thread_(thread)
{
    if (const char* folder = std::getenv("PLAYER_FRAME_CAPTURE"); folder != nullptr && *folder != '\0') {
        unsigned every = kDefaultCaptureEvery;
        if (const char* text = std::getenv("PLAYER_FRAME_CAPTURE_EVERY"); text != nullptr && std::atoi(text) > 0)
            every = static_cast<unsigned>(std::atoi(text));
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        capture_ = std::make_unique<FrameCapture>(every, folder);
    }
    thread_.SetPresenter(this);
}

WindowPresenter::~WindowPresenter()
{
    thread_.SetPresenter(nullptr);
}

void WindowPresenter::PresentFrame(const XrgbFrame& frame)
{
    if (capture_)
        capture_->PresentFrame(frame);
    {
        std::lock_guard guard(lock_);
        latest_ = frame;
    }
    if (!pending_.exchange(true))
        thread_.RequestShowFrame();
}

void WindowPresenter::ShowLatest()
{
    pending_ = false;
    {
        std::lock_guard guard(lock_);
        std::swap(showing_, latest_);
        latest_ = showing_;
    }
    if (thread_.Window().ShowFrame(showing_.pixels.data(), showing_.width, showing_.height))
        ++shown_;
}

} // namespace platform
