#pragma once
// The player's one window, an SDL window owned by the window thread, and the SDL event pump that
// turns events into window messages. Only the window thread calls into it; Wake is the one call
// that other threads make (it pushes an SDL event, which SDL allows from any thread).
#include "platform/messages/MessageQueue.h"
#include "platform/window/NativeWindow.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>
#include <string>
#include <string_view>

union SDL_Event;
struct SDL_Window;

namespace platform {

// What shows frames in the window: the window thread's pumps show the frame handed over since the
// last pump, and the window releases it before it goes.
class WindowFrames {
public:
    virtual ~WindowFrames() = default;
    virtual void ShowPendingFrame() = 0;
    // Makes the renderer now rather than at the first frame (before the window goes full screen).
    virtual void PrepareRenderer() = 0;
    // The window's content was lost (exposed, resized): the next pump shows the last frame again.
    virtual void RedrawNextPump() = 0;
    virtual void Release() = 0;
};

// The input layer watches the raw events on the window thread to keep its key table.
void SetRawEventObserver(std::function<void(const SDL_Event&)> observer);

class SdlWindow final : public NativeWindow, public EventSource {
public:
    SdlWindow() = default;
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // SDL video and events for this (the window) thread; false with SDL's reason in error.
    bool InitVideo(std::string& error);
    void QuitVideo();

    // The window, hidden until Show, with a client area of width x height at (x, y), our own icon
    // and an empty title.
    bool Create(int x, int y, int width, int height, std::string& error);
    void Destroy();
    [[nodiscard]] bool Exists() const { return window_ != nullptr; }
    [[nodiscard]] SDL_Window* Handle() const { return window_; }

    // Shows the window. Under the dummy driver no focus event ever comes, so a shown window
    // counts as active there (WM_ACTIVATEAPP 1 is posted to queue).
    void Show(MessageQueue& queue);
    // Shows the window maximised (a no-op under the dummy driver).
    void ShowMaximized(MessageQueue& queue);
    // Minimised without taking the focus, and shown normally again.
    void Minimize();
    void Restore();
    void SetTitle(std::string_view cp932Title);
    void SetMinMaxClientSize(int minWidth, int minHeight, int maxWidth, int maxHeight);
    // Shows or hides the mouse cursor over the window (the display count decides which).
    void ApplyCursorVisibility(bool visible);
    // The presenter whose handed-over frames each pump shows.
    void SetPresenter(WindowFrames* presenter) { presenter_ = presenter; }

    // NativeWindow
    void SetPosition(int x, int y) override;
    void SetSize(int width, int height) override;
    [[nodiscard]] WindowPoint Position() const override;
    [[nodiscard]] WindowSize ClientSize() const override;
    [[nodiscard]] WindowSize DesktopSize() const override;
    void SetResizable(bool resizable) override;
    [[nodiscard]] bool IsMinimized() const override;
    [[nodiscard]] bool IsMaximized() const override;
    // Desktop full screen: the display keeps its mode, the window covers it, and the presenter
    // letterboxes the 640 x 480 picture. A full-screen window is given no size limits.
    void SetFullScreen(bool on) override;
    [[nodiscard]] bool IsFullScreen() const override;

    // EventSource
    void Pump(MessageQueue& queue) override;
    void WaitForEvents(int timeoutMs) override;
    void Wake() override;

private:
    // Tells the refresh grid the rate of the display the window is on.
    void TellRefreshRate();

    std::atomic<bool> videoReady_{false};
    // Wakes under the dummy driver, which has no event wait of its own.
    std::mutex wakeLock_;
    std::condition_variable wakeSignal_;
    bool woken_ = false;
    SDL_Window* window_ = nullptr;
    unsigned wakeEvent_ = 0;
    WindowFrames* presenter_ = nullptr;
    bool fullScreen_ = false;
    struct Place {
        WindowPoint position;
        WindowSize size;
    };
    Place windowedPlace_; // where the window was before it went full screen
};

// The window messages an SDL event stands for (none for most events). Exposed for the tests.
void TranslateEvent(const SDL_Event& event, const std::function<void(const WindowMessage&)>& post);

} // namespace platform
