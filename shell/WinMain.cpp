#include "shell/WinMain.h"

#include "base/LastResort.h"
#include "base/MessageBoxes.h"
#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "game/SceneManager.h"
#include "platform/AtomicFile.h"
#include "platform/CloseRequest.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/WinConstants.h"
#include "platform/instance/InstanceLock.h"
#include "shell/InitGame.h"
#include "shell/MainWindow.h"
#include "shell/SystemInfo.h"
#include "shell/TestPlay.h"
#include "shell/Thread.h"

#include <cstdio>
#include <filesystem>

using namespace platform;

namespace {

constexpr const char* kVersion = "443";

// The single-instance check: true to go on, false when this copy gives way (the running copy stays, or could not be
// ended).
bool ClaimSingleInstance(InstanceLock& lock)
{
    if (lock.TryAcquire())
        return true;
    const int answer = ShowMessageBox(Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？"),
                                      Sjis("二重起動"), MB_YESNO);
    if (answer != IDYES)
        return false;
    if (lock.TerminateHolder() == InstanceLock::TerminateResult::NotPermitted) {
        ShowMessageBox(Sjis("プログラムの終了に失敗しました。"), Sjis("二重起動"), MB_OK);
        return false;
    }
    return true;
}

} // namespace

void GameThreadProc()
{
    MessageQueue* queue = CurrentThreadQueue();
    bool failed = false; // after a fault no frame runs again; the thread waits for its quit
    for (;;) {
        ParkIfRequested(); // the start of a frame is a safe point
        WindowMessage message;
        if (queue != nullptr && queue->Peek(message)) {
            if (message.message == WM_QUIT)
                return;
            continue;
        }
        if (failed || AppActive.load() == 0)
            SleepMs(1); // the game stands still while the application is inactive
        else
            failed = !RunGuarded("Game thread", [] { gSceneManager.Run(); });
    }
}

int RunMessageLoop(WindowThread& windowThread)
{
    MessageQueue& queue = windowThread.Queue();
    for (;;) {
        WindowMessage message;
        if (queue.Peek(message)) {
            if (message.message == WM_QUIT)
                return static_cast<int>(message.wParam);
            windowThread.Dispatch(message);
        } else {
            // Sleeps until an event, a message or a new frame arrives (each wakes the window),
            // instead of looking a thousand times a second.
            queue.Wait();
        }
    }
}

int WinMain(void*, void*, const char*, int showCommand)
{
    DebugLogSetup(0, "EC_Game.txt");
    DebugLog("A");
    if (ReportOpen("Report_Game.txt") == 0) {
        std::fprintf(stderr, "player: cannot create Report_Game.txt in %s\n",
                     std::filesystem::current_path().string().c_str());
        // A player started from the desktop has no terminal: without the box it would end unseen.
        ErrorBox(Sjis("Report_Game.txt が作成出来ません！"));
        return kFailedStartExitCode;
    }
    ReportPrintf("App : ver %s", kVersion);
    ReportSystemInfo();
    DebugLog("C");
    TestPlayMode = showCommand == SW_SHOW;

    InstanceLock instance(".");
    if (!ClaimSingleInstance(instance))
        return 0;
    if (instance.Held()) {
        // Only the copy that holds the folder's lock may clear what an interrupted save left.
        RemoveLeftoverTemporaries(".");
        if (const auto userData = GameFolder().ResolveFolder("user_data"))
            RemoveLeftoverTemporaries(*userData);
    }
    DebugLog("D");

    WindowThread windowThread;
    TheMainWindow.Bind(&windowThread);
    windowThread.SetWindowProcedure([](const WindowMessage& message) { return TheMainWindow.WndProc(message); });
    TheMainWindow.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
    std::string error;
    if (!TheMainWindow.Create(100, 100, error)) {
        ReportPrintf("Window : %s", error.c_str());
        ErrorBox(Sjis("ウインドウが生成出来ません！"));
        if (TestPlayMode)
            NotifyTestPlayEnd(0);
        TheMainWindow.Bind(nullptr);
        return kFailedStartExitCode;
    }
    DebugLog("E");
    // The window is the close target from now on; a close asked for earlier arrives now.
    MainHwnd = &windowThread.Queue();
    windowThread.AttachWindow();

    TheMainWindow.Center();
    if (TestPlayMode)
        NotifyTestPlayStart(1);
    DebugLog("F");

    if (!InitGame(showCommand)) {
        if (TestPlayMode)
            NotifyTestPlayEnd(0);
        UnInitGame();
        MainHwnd = nullptr;
        TheMainWindow.Bind(nullptr);
        // "ゲーム中止" in the start dialog is the user's choice, not a failure.
        return StartCancelledByUser() ? 0 : kFailedStartExitCode;
    }
    DebugLog("G");
    GameInitialised = true;
    GameThread.Start(GameThreadProc);
    DebugLog("H");

    const int exitCode = RunMessageLoop(windowThread);
    DebugLog("I");
    if (TestPlayMode)
        NotifyTestPlayEnd(FailureEndsTheRun() ? 0 : 1);
    DebugLog("J");
    // A close requested from outside the window (a signal, a fault before the window existed) ends
    // the game thread in the window's own shut-down; nothing may be left running here.
    GameThread.Exit();
    UnInitGame();
    DebugLog(Sjis("UnInitGame後"));
    TheMainWindow.Bind(nullptr);
    instance.Release();
    DebugLog(Sjis("ReleaseMutex後"));
    // A run that ended because of a failure (a picture that would not load, a fault caught in a
    // frame) has said why in its box and the report; its exit code says it too.
    return FailureEndsTheRun() ? kFailedRunExitCode : exitCode;
}
