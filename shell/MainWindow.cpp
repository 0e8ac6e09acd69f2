#include "shell/MainWindow.h"

#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/window/WindowMessages.h"
#include "shell/ProcessFlags.h"
#include "shell/TestPlay.h"
#include "shell/Thread.h"
#include "shell/TraceLog.h"

using namespace platform;

MainWindow TheMainWindow;

const unsigned MainWindow::kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

void MainWindow::Bind(WindowThread* thread)
{
    thread_ = thread;
    AttachNative(thread != nullptr ? &thread->Window() : nullptr);
    created_ = false;
    destroyed_ = false;
}

bool MainWindow::Create(int atX, int atY, std::string& error)
{
    if (thread_ == nullptr) {
        error = "no window thread";
        return false;
    }
    if (!thread_->Window().Create(atX + frameLeft, atY + frameTop, clientRect.right, clientRect.bottom, error))
        return false;
    x = atX;
    y = atY;
    created_ = true; // WM_CREATE
    return true;
}

void MainWindow::Show()
{
    if (thread_ != nullptr)
        thread_->Window().Show(thread_->Queue());
}

void MainWindow::SetTitle(const char* cp932Title)
{
    if (thread_ != nullptr)
        thread_->Window().SetTitle(cp932Title);
}

std::intptr_t MainWindow::WndProc(const WindowMessage& message)
{
    if (destroyed_)
        return 0; // a message to a window that is gone
    switch (message.message) {
    case WM_DESTROY:
        DebugLog("WM_DESTROY");
        destroyed_ = true;
        MainHwnd = nullptr;
        if (thread_ != nullptr)
            thread_->DetachWindow();
        if (TestPlayMode)
            NotifyTestPlayEnd(1);
        if (thread_ != nullptr)
            thread_->Queue().PostQuit(0);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        WindowBase::WindowProc(message);
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_ACTIVATEAPP:
        AppActive = static_cast<int>(message.wParam);
        return 0;
    case WM_KEYDOWN:
        if (message.wParam == static_cast<std::uintptr_t>(VK_ESCAPE) && thread_ != nullptr)
            thread_->Queue().Post({WM_CLOSE, 0, 0});
        return 0;
    default:
        return 0;
    }
}

void MainWindow::Close()
{
    // A close already under way (a second request while the workers end) changes nothing.
    if (AppClosing.load())
        return;
    DebugLog(platform::Sjis("WM_CLOSE 成功！"));
    AppClosing = true;
    DebugLog("Bgm.Stop()");
    // The game thread owns thEvent's handle and closes it; here the page is only told to end.
    if (thEvent.HasHandle()) {
        thEvent.Resume();
        thEvent.PostQuit();
    }
    DebugLog("thEvent.Exit()");
    GameThread.Exit();
    Destroy();
}

void MainWindow::Destroy()
{
    if (thread_ != nullptr)
        thread_->Window().Destroy();
    WndProc({WM_DESTROY, 0, 0});
}
