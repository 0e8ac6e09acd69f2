#pragma once
// Shows the game's frames in the window. The presenting worker converts each picture straight into
// a frame the presenter lends (FrameToFill) and hands it over by exchanging buffers, not by copying
// them, then wakes the window thread; the window thread uploads the newest one into one streaming
// texture and shows it, stretched to a window or letterboxed in full screen. A frame that arrives
// while the previous one is still waiting replaces it: the window never falls behind the game. An
// unchanged picture wakes nobody and is not uploaded again.
//
//   PLAYER_FRAME_CAPTURE  "N:folder" keeps every Nth presented frame as folder/frame_NNNNNN.bmp
//                         (the game's own 640 x 480 picture, whatever the window's size)
#include "platform/display/FrameSink.h"
#include "platform/window/SdlWindow.h"

#include <atomic>
#include <memory>
#include <mutex>

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class WindowPresenter final : public FrameSink, public WindowFrames {
public:
    // Registers itself with the window, whose pumps show its frames, until it is destroyed.
    explicit WindowPresenter(SdlWindow& window);
    ~WindowPresenter() override;
    WindowPresenter(const WindowPresenter&) = delete;
    WindowPresenter& operator=(const WindowPresenter&) = delete;

    // The presenting thread (one at a time). A frame from FrameToFill is taken over without a copy.
    void PresentFrame(const XrgbFrame& frame) override;
    XrgbFrame& FrameToFill() override { return filling_; }
    void PresentUnchanged(std::uint64_t number) override;
    // Any thread: present with the display's vertical sync (when the game's frames come at the
    // display's rate).
    void SetVsync(bool on) { wantVsync_ = on; }

    // Window thread: shows the frame handed over since the last call, if any.
    void ShowPendingFrame() override;
    // Window thread: makes the renderer now rather than at the first frame.
    void PrepareRenderer() override { EnsureRenderer(); }
    // Window thread: the window's content was lost; the next pump shows the last frame again.
    void RedrawNextPump() override { redraw_ = true; }
    // Window thread: releases the renderer before the window goes.
    void Release() override;

    [[nodiscard]] std::uint64_t FramesShown() const;
    [[nodiscard]] FrameCapture* Capture() const { return capture_.get(); }

private:
    bool EnsureRenderer();
    void Render();

    SdlWindow& window_;
    mutable std::mutex lock_;
    XrgbFrame filling_; // the presenting thread's, outside the lock
    XrgbFrame pending_; // handed over, not yet taken by the window thread
    XrgbFrame showing_; // the window thread's: the frame in the texture
    bool hasPending_ = false;
    bool redraw_ = false;
    std::uint64_t shown_ = 0;
    std::atomic<bool> wantVsync_{false};
    bool vsync_ = false;
    bool rendererFailed_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::unique_ptr<FrameCapture> capture_;
};

// Where the 640 x 480 picture goes in a full-screen output of width x height: as large as fits with
// its aspect kept, centred (letterboxed or pillarboxed).
[[nodiscard]] Rect FitPictureInto(int width, int height);

// "N:folder" -> a capture of every Nth frame into folder; nullptr when text is empty or malformed.
std::unique_ptr<FrameCapture> FrameCaptureFromSetting(const char* text);

} // namespace platform
