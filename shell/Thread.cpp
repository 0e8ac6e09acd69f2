/*
 * Couples a worker thread with a locked first-in, first-out request list and defines the two
 * global workers. Requests pass through requestLock_, while parking, release and quitting go
 * through worker_. SuspendWorkers and ResumeWorkers treat both workers as a pair.
 */
#include "shell/Thread.h"

#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

Thread GameThread;
Thread thEvent;

Thread::~Thread()
{
    Exit();
}

int Thread::Start(std::function<void()> routine)
{
    if (worker_.IsStarted())
        return 0;
    std::lock_guard guard(requestLock_);
    // The old requests are set aside, not erased, so a failed start can swap them back. Holding
    // the lock across both swaps keeps a post from slipping in between and being lost.
    std::deque<EventRequest> dropped;
    dropped.swap(requests_);
    if (!worker_.Start(std::move(routine))) {
        dropped.swap(requests_);
        return 0;
    }
    return 1;
}

void Thread::PostRequest(int kind, int value, int extra)
{
    std::lock_guard guard(requestLock_);
    requests_.push_back({kind, value, extra});
}

bool Thread::TakeRequest(EventRequest& out)
{
    std::lock_guard guard(requestLock_);
    if (requests_.empty())
        return false;
    out = requests_.front();
    requests_.pop_front();
    return true;
}

int Thread::RequestCount() const
{
    std::lock_guard guard(requestLock_);
    return static_cast<int>(requests_.size());
}

bool Thread::Suspend()
{
    return worker_.RequestPark();
}

bool Thread::Resume()
{
    return worker_.Release();
}

void Thread::Exit()
{
    // Lets the destructor of a global run after WinMain has already called Exit.
    if (!worker_.IsStarted())
        return;
    // Release comes first because a parked worker would not get round to reading its quit message.
    worker_.Release();
    DebugLog("Exit A");
    DebugLog("Exit B");
    worker_.PostQuit(0);
    DebugLog("Exit C");
    // The worker may itself be waiting for an answer to a message sent to this thread; a plain
    // join would then leave both waiting for ever.
    platform::MessageQueue* own = platform::CurrentThreadQueue();
    while (!worker_.HasEnded()) {
        if (own != nullptr)
            own->ServeSent();
        platform::SleepMs(1);
    }
    DebugLog("Exit D");
    worker_.Close();
    DebugLog("Exit E");
}

bool SuspendWorkers()
{
    if (!GameThread.Suspend()) {
        ReportPrintf(platform::Sjis("ゲームスレッドが止まらないため、キーの変更を取りやめました"));
        return false;
    }
    if (!thEvent.Suspend()) {
        // The caller gets false and makes no change, so the game thread parked above must be let
        // go here.
        GameThread.Resume();
        ReportPrintf(platform::Sjis("イベントスレッドが止まらないため、キーの変更を取りやめました"));
        return false;
    }
    return true;
}

void ResumeWorkers()
{
    GameThread.Resume();
    thEvent.Resume();
}

bool WorkerMustQuit()
{
    if (AppClosing.load())
        return true;
    platform::MessageQueue* own = platform::CurrentThreadQueue();
    return own != nullptr && own->QuitPosted();
}
