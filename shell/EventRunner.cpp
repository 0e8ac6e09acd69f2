/*
 * Runs one event page on the thread behind thEvent while the calling thread stays in RunPage,
 * taking the page's queued requests and handing them to the caller's serve function. The page
 * calls BeginStep before a frame's work, which makes it idle, end or run, and EndStep to present.
 * PostRequest and the page's end both signal the waiting thread through Wake. The start lock
 * orders a page's start against RequestQuit; the wake lock belongs to the condition alone.
 */
#include "shell/EventRunner.h"

#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "game/Scene.h"
#include "game/SceneManager.h"
#include "media/graphics/FramePacing.h"
#include "platform/Clock.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "shell/Thread.h"

#include <algorithm>
#include <chrono>

namespace {

// The buttons whose presses a page's commands take as one-shot.
constexpr int kPageButtonMask = 3;

// Each thread has its own copy, so OnPageThread answers without a lock and other threads read
// false.
thread_local bool onPageThread = false;

bool MustEnd()
{
    if (!WorkerMustQuit())
        return false;
    DebugLog("thEvent WM_QUIT");
    return true;
}

} // namespace

EventRunner& TheEventRunner()
{
    static EventRunner runner;
    return runner;
}

bool EventRunner::RunPage(const std::function<void()>& page, const std::function<void(const EventRequest&)>& serve)
{
    {
        std::lock_guard guard(startLock_);
        if (AppClosing.load())
            return false;
        const int started = thEvent.Start([this, &page] {
            onPageThread = true;
            try {
                page();
            } catch (const char* text) {
                ReportPrintf(platform::Sjis("イベントの実行中にエラー：%s"), text);
                platform::RequestClose();
            } catch (...) {
                ReportPrintf(platform::Sjis("イベントの実行中にエラーが起きました"));
                platform::RequestClose();
            }
            onPageThread = false;
            Wake();
        });
        if (started == 0)
            return false;
    }
    EventRequest request;
    for (;;) {
        platform::ParkIfRequested();
        // The game thread told to quit passes it on, so the page ends even if the window thread
        // never saw it running.
        if (WorkerMustQuit())
            thEvent.PostQuit();
        while (thEvent.TakeRequest(request))
            serve(request);
        // A request queued between the drain above and this test is taken by the second drain
        // after the loop.
        if (thEvent.HasEnded())
            break;
        std::unique_lock lock(wakeLock_);
        // Parking and quit requests do not signal this condition, so the 1 ms limit brings the
        // loop round to look for them.
        wake_.wait_for(lock, std::chrono::milliseconds(1),
                       [] { return thEvent.RequestCount() > 0 || thEvent.HasEnded(); });
    }
    // What the page asked for in its last step.
    while (thEvent.TakeRequest(request))
        serve(request);
    thEvent.Close();
    return true;
}

PageStep EventRunner::BeginStep()
{
    platform::ParkIfRequested();
    if (MustEnd())
        return PageStep::kEnd;
    if (AppActive.load() == 0) {
        platform::SleepMs(1);
        return PageStep::kIdle;
    }
    // At least 1: a frameRate of 0 or below paces the page at one frame per second.
    const auto rate = static_cast<unsigned>(std::max(gSceneManager.frameRate, 1));
    while (!gfx::FrameGate(rate)) {
        platform::SleepMs(1);
        platform::ParkIfRequested();
        if (MustEnd())
            return PageStep::kEnd;
    }
    gSceneManager.PollInput();
    gSceneManager.SceneInput(kPageButtonMask);
    return PageStep::kRun;
}

void EventRunner::EndStep()
{
    gSceneManager.Present();
}

void EventRunner::PostRequest(int kind, int value, int extra)
{
    thEvent.PostRequest(kind, value, extra);
    Wake();
}

bool EventRunner::OnPageThread() const
{
    return onPageThread;
}

void EventRunner::RequestQuit()
{
    std::lock_guard guard(startLock_);
    if (thEvent.HasHandle()) {
        thEvent.Resume();
        thEvent.PostQuit();
    }
}

void EventRunner::Wake()
{
    {
        // Taking the lock, though nothing is changed under it, keeps the signal from falling
        // between a waiter's test and its sleep, where it would be lost until the timeout.
        std::lock_guard guard(wakeLock_);
    }
    wake_.notify_all();
}
