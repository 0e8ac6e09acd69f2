/*
 * Turns the main window's messages into actions and carries the program through its orderly end.
 * Bind must come first: without a window thread, Create fails and the calls that show or title the
 * window do nothing. Messages enter through WndProc, and Escape merely posts WM_CLOSE, so a key
 * and a close request take the same path through Close and Destroy to the WM_DESTROY branch, which
 * posts the quit. AppClosing and destroyed_ mark how far that end has come and make repeated
 * requests return early.
 */
#include "shell/MainWindow.h"

#include "base/ProcessFlags.h"
#include "base/TraceLog.h"
#include "data/SystemIni.h"
#include "game/SceneManager.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/window/WindowMessages.h"
#include "shell/EventRunner.h"
#include "shell/MusicRule.h"
#include "shell/TestPlay.h"
#include "shell/Thread.h"
#include "shell/WindowPlacement.h"

using namespace platform;

MainWindow TheMainWindow;

namespace {
constexpr unsigned kMusicMessage = WM_USER + 2;
constexpr unsigned kRestoreDeviceMessage = WM_USER + 100;
} // namespace

const unsigned MainWindow::kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// Clears both state flags, so the object can be bound again after an earlier window ended; with
// destroyed_ still set, WndProc would drop each message of the new one.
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
    // The native window takes the client's position and size, so the frame is added to the outer
    // position: atX 100 with a frameLeft of 8 creates it at 108, while x keeps 100.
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

void MainWindow::ShowMaximized()
{
    if (thread_ != nullptr)
        thread_->Window().ShowMaximized(thread_->Queue());
}

void MainWindow::SetFullScreen(bool on)
{
    if (NativeWindow* native = Native())
        native->SetFullScreen(on);
}

void MainWindow::LimitTrackingSize()
{
    if (thread_ != nullptr)
        thread_->Window().SetMinMaxClientSize(minClientWidth, minClientHeight, maxClientWidth, maxClientHeight);
}

void MainWindow::SetDeviceRestore(std::function<bool()> restore, std::function<void()> recolour)
{
    restoreDevice_ = std::move(restore);
    recolour_ = std::move(recolour);
}

void MainWindow::SavePlacement()
{
    if (IniValues[kIniWindowMode] == 0 || !GameInitialised.load())
        return;
    const NativeWindow* native = Native();
    if (native != nullptr && native->IsMinimized())
        return;
    const WindowPoint position = GetPosition();
    // The size stored is the client's, not the outer one, and a missing native window counts as
    // not maximised.
    TheWindowPlacement.Set(position.x, position.y, clientRect.right, clientRect.bottom,
                           native != nullptr && native->IsMaximized() ? 1 : 0);
    TheWindowPlacement.SaveToFile(kWindowPlacementPath); // a file that cannot be written is ignored
}

void MainWindow::SetTitle(const char* cp932Title)
{
    if (thread_ != nullptr)
        thread_->Window().SetTitle(cp932Title);
}

void MainWindow::OnKeyDown(int virtualKey)
{
    if (virtualKey == VK_ESCAPE) {
        // Posted instead of calling Close here, so the shut-down starts as a message of its own
        // after this key has been handled.
        if (thread_ != nullptr)
            thread_->Queue().Post({WM_CLOSE, 0, 0});
        return;
    }
    if (!TestPlayMode || !TestPlayKeys::IsTestPlayKey(virtualKey) || gSceneManager.current.load() == kSceneTitle)
        return;
    // The key takes effect only while the workers are held; if they cannot be suspended it is
    // dropped, and there is nothing to resume.
    if (SuspendWorkers()) {
        testPlayKeys.Apply(virtualKey);
        ResumeWorkers();
    }
}

std::intptr_t MainWindow::WndProc(const WindowMessage& message)
{
    if (destroyed_)
        return 0; // a message to a window that is gone
    switch (message.message) {
    case WM_DESTROY:
        DebugLog("WM_DESTROY");
        // Set before the rest, so that a second WM_DESTROY stops at the check above and the quit
        // is posted once per Bind.
        destroyed_ = true;
        MainHwnd = nullptr;
        if (thread_ != nullptr)
            thread_->DetachWindow();
        // A run that a failure ended (its box was shown) is no orderly end for the tool either.
        if (TestPlayMode)
            NotifyTestPlayEnd(platform::FailureEndsTheRun() ? 0 : 1);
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
    case kMusicMessage:
        // Once closing, the music stays stopped: a scene may still ask while its thread ends.
        if (AppClosing.load())
            return 0;
        // The message brings the channel in wParam and the track in lParam, but the scenes are
        // read now, when it is handled, not when it was posted.
        StartSceneMusic(music_, static_cast<int>(message.wParam), static_cast<int>(message.lParam),
                        gSceneManager.current.load(), gSceneManager.previous.load(), thEvent.HasHandle());
        return 0;
    case kRestoreDeviceMessage:
        if (restoreDevice_ && restoreDevice_() && recolour_)
            recolour_();
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<int>(message.wParam));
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
    // Has to precede Destroy, because position and maximised state are read from the living
    // window.
    SavePlacement();
    DebugLog(platform::Sjis("WM_CLOSE 成功！"));
    // Raised before the music stops, so a music message handled later cannot start it again.
    AppClosing = true;
    if (music_ != nullptr)
        music_->Stop();
    DebugLog("Bgm.Stop()");
    // The game thread owns thEvent's handle and closes it; here the page is only told to end.
    TheEventRunner().RequestQuit();
    DebugLog("thEvent.Exit()");
    GameThread.Exit();
    Destroy();
}

void MainWindow::Destroy()
{
    if (thread_ != nullptr)
        thread_->Window().Destroy();
    // Runs the WM_DESTROY branch directly, without waiting for the queue; if that branch has
    // already run, destroyed_ makes this call return 0.
    WndProc({WM_DESTROY, 0, 0});
}
