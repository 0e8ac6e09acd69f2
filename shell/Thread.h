#pragma once
// The two workers: the game thread (every frame) and thEvent (one event page at a time, started by
// the stage). Each Thread wraps a worker together with the request list through which the event
// thread asks the game thread, which waits for it, to play sounds and restart music.
#include "game/EventPageRunner.h"
#include "platform/threads/WorkerThread.h"

#include <deque>
#include <functional>
#include <mutex>

class Thread {
public:
    Thread() = default;
    ~Thread(); // Exit
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts routine; 0 when no thread could be made (the request list is then untouched), else 1.
    // Requests left from an earlier run are dropped before the new thread runs, so none that the
    // new thread posts is lost.
    int Start(std::function<void()> routine);
    // Appends one request (any thread; one lock per append).
    void PostRequest(int kind, int value, int extra);
    // Takes the oldest request; false when the list is empty (one lock per removal).
    bool TakeRequest(EventRequest& out);
    [[nodiscard]] int RequestCount() const;

    // Park at / release from a safe point. Suspend: true when parked or no thread runs, false when
    // the worker reached no safe point in time (it then goes on unparked).
    bool Suspend();
    bool Resume();
    // Owner: resume, ask to quit, wait while serving messages sent to the calling thread, close.
    void Exit();

    // The handle is set (a thread was started and is not closed yet).
    [[nodiscard]] bool HasHandle() const { return worker_.IsStarted(); }
    // Polling the handle: the routine has returned.
    [[nodiscard]] bool HasEnded() const { return worker_.HasEnded(); }
    // Closing the handle: join and forget the thread.
    void Close() { worker_.Close(); }
    // WM_QUIT to the thread.
    void PostQuit() { worker_.PostQuit(0); }

private:
    platform::WorkerThread worker_;
    mutable std::mutex requestLock_;
    std::deque<EventRequest> requests_;
};

// The game thread object and the event thread object.
extern Thread GameThread;
extern Thread thEvent;

// Window thread, around every test-play debugging key: parks both workers at safe points (game
// thread first), then lets them go on. False, with a report line and both running, when one did
// not park in time: the key's change must then not be made.
bool SuspendWorkers();
void ResumeWorkers();

// A worker's message check for WM_QUIT: its own quit flag, and AppClosing as well, so a page that
// started at the very moment of shut-down (after the window thread looked for it) still ends.
[[nodiscard]] bool WorkerMustQuit();
