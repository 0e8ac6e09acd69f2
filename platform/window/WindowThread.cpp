#include "platform/window/WindowThread.h"

#include "platform/CloseRequest.h"
#include "platform/WinConstants.h"
#include "platform/window/CursorCount.h"

#include <cstdio>

namespace platform {

namespace {

// A private message: a box that a worker wants shown. lParam points to the request.
constexpr unsigned kShowBoxMessage = WM_USER + 0x7F00;
// A private message: ShowWindow asked for by another thread. wParam is the show command.
constexpr unsigned kShowWindowMessage = WM_USER + 0x7F01;
// A private message: the cursor's display count crossed 0 on another thread.
constexpr unsigned kCursorMessage = WM_USER + 0x7F02;

struct BoxRequest {
    const std::string* text;
    const std::string* caption;
    unsigned type;
};

} // namespace

WindowThread::WindowThread(VisibleBox visibleBox) : visibleBox_(std::move(visibleBox))
{
    if (!visibleBox_) {
        // Owned by the window, so a box over the full-screen game stays on top of it.
        visibleBox_ = [this](const std::string& text, const std::string& caption, unsigned type) {
            return PresentWithSdl(text, caption, type, window_.Handle());
        };
    }
    queue_.BindToCurrentThread();
    queue_.SetHandler([this](const WindowMessage& message) { return Dispatch(message); });
    SetMessageBoxPresenter(this);
    SetCursorVisibilitySink([this](bool visible) {
        if (queue_.IsOwnerThread())
            window_.ApplyCursorVisibility(visible);
        else
            queue_.Post({kCursorMessage, 0, 0});
    });
}

WindowThread::~WindowThread()
{
    SetMessageBoxPresenter(nullptr);
    SetCursorVisibilitySink(nullptr);
    DetachWindow();
    queue_.SetEventSource(nullptr);
    window_.QuitVideo();
}

void WindowThread::SetWindowProcedure(MessageHandler procedure)
{
    procedure_ = std::move(procedure);
}

void WindowThread::AttachWindow()
{
    queue_.SetEventSource(&window_);
    AttachCloseSink([this] { queue_.Post({WM_CLOSE, 0, 0}); });
}

void WindowThread::DetachWindow()
{
    AttachCloseSink(nullptr);
    queue_.Close();
}

std::intptr_t WindowThread::Dispatch(const WindowMessage& message)
{
    if (message.message == kShowBoxMessage) {
        const auto* request = reinterpret_cast<const BoxRequest*>(message.lParam);
        // The cursor shown for the box is posted behind this send: the box must not wait for it.
        window_.ApplyCursorVisibility(CursorVisible());
        return visibleBox_(*request->text, *request->caption, request->type);
    }
    if (message.message == kShowWindowMessage) {
        const auto command = static_cast<int>(message.wParam);
        if (command == SW_SHOWMINNOACTIVE)
            window_.Minimize();
        else if (command == SW_SHOWNORMAL)
            window_.Restore();
        return 0;
    }
    if (message.message == kCursorMessage) {
        window_.ApplyCursorVisibility(CursorVisible()); // the count's state now, whatever came between
        return 0;
    }
    return procedure_ ? procedure_(message) : 0;
}

void WindowThread::PostShowWindow(int showCommand)
{
    queue_.Post({kShowWindowMessage, static_cast<std::uintptr_t>(showCommand), 0});
}

int WindowThread::Present(const std::string& utf8Text, const std::string& utf8Caption, unsigned type)
{
    if (IsHeadless())
        return PresentHeadless(utf8Text, utf8Caption, type);
    if (queue_.IsOwnerThread())
        return visibleBox_(utf8Text, utf8Caption, type);
    BoxRequest request{&utf8Text, &utf8Caption, type};
    const std::intptr_t answer =
        queue_.Send({kShowBoxMessage, 0, reinterpret_cast<std::intptr_t>(&request)});
    if (answer != 0)
        return static_cast<int>(answer);
    // The window is gone (the queue takes no sends): nobody can answer, but the text is not lost.
    std::fprintf(stderr, "[%s] %s\n", utf8Caption.c_str(), utf8Text.c_str());
    return SafeAnswer(type);
}

} // namespace platform
