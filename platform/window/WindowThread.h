#pragma once
// The window thread's side of the process: its message queue fed by the SDL window's events, the
// window procedure that runs posted and sent messages, the close request that always reaches the
// one window, and message boxes that a worker asks for, shown on this thread.
#include "platform/MessageBoxService.h"
#include "platform/messages/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowPresenter.h"

#include <functional>
#include <string>

namespace platform {

class WindowThread final : public MessageBoxPresenter {
public:
    // What shows a box on the window thread (by default SDL's box owned by the window; tests
    // record instead).
    using VisibleBox = std::function<int(const std::string& utf8Text, const std::string& utf8Caption, unsigned type)>;

    // Binds the queue to the calling thread (which becomes the window thread), installs the box
    // presenter and applies the cursor's display count to the window. The close request is
    // attached once the window exists (AttachWindow).
    explicit WindowThread(VisibleBox visibleBox = {});
    ~WindowThread() override;
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    [[nodiscard]] MessageQueue& Queue() { return queue_; }
    [[nodiscard]] SdlWindow& Window() { return window_; }
    // Where the presenting worker hands its frames (the graphics layer's frame sink).
    [[nodiscard]] WindowPresenter& Presenter() { return presenter_; }

    // The procedure for every message of the window (sent ones included).
    void SetWindowProcedure(MessageHandler procedure);

    // The window exists: SDL events feed the queue from now on, and close requests (also one made
    // earlier) arrive as WM_CLOSE.
    void AttachWindow();
    // The window is gone: no close request, post or send reaches it any more; WM_QUIT still does.
    void DetachWindow();

    // MessageBoxPresenter: on the window thread at once; from a worker as a message sent to the
    // window thread, so SDL is only ever called here. Headless: the box log and its script.
    int Present(const std::string& utf8Text, const std::string& utf8Caption, unsigned type) override;

    // ShowWindow from any thread: SW_SHOWMINNOACTIVE minimises the window, SW_SHOWNORMAL shows it
    // normally; carried out on the window thread.
    void PostShowWindow(int showCommand);

    // Runs a message taken from the queue through the window procedure (DispatchMessage).
    std::intptr_t Dispatch(const WindowMessage& message);

private:

    MessageQueue queue_;
    SdlWindow window_;
    WindowPresenter presenter_{window_};
    MessageHandler procedure_;
    VisibleBox visibleBox_;
};

} // namespace platform
