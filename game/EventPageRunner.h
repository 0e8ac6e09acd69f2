#pragma once
// How a stage runs one event page: on a thread of its own (thEvent) with its own frame loop, while
// the game thread waits and serves what the page asks of it (sounds, the stage music). The shell
// installs the runner built on its threads; tests install one that runs the page on the calling
// thread with scripted frames.
//
// Exactly one of the game thread and the page owns the game state at a time: the page from its
// start, the game thread again once RunPage has returned. Nothing but the request list is touched
// by both at once, so no lock guards game data.
#include <functional>

enum EventRequestKind {
    kRequestRestartStageMusic = 0,
    kRequestPlaySound = 1, // value: system sound effect number
};

struct EventRequest {
    int kind = 0;
    int value = 0;
    int extra = 0; // always 0, not read
};

// What one step of a page's frame loop does before its command runs.
enum class PageStep {
    kRun,  // the frame is due and the input polled: run the command
    kIdle, // the window is inactive: nothing this step
    kEnd,  // the page must end now (shut-down)
};

class EventPageRunner {
public:
    virtual ~EventPageRunner() = default;

    // Game thread: runs page on the event thread and waits for its end, handing each request the
    // page posts to serve, in order, the ones posted in its last step included. False when no page
    // was started: shut-down has begun, or no thread could be made.
    virtual bool RunPage(const std::function<void()>& page, const std::function<void(const EventRequest&)>& serve) = 0;

    // The page, at the start of each step: parks while the window thread asks, ends on shut-down,
    // sleeps while the window is inactive, waits for the frame and polls the input.
    virtual PageStep BeginStep() = 0;
    // The page, at the end of each step: shows the frame.
    virtual void EndStep() = 0;

    // The page: a request for the game thread.
    virtual void PostRequest(int kind, int value, int extra) = 0;
    // True on the thread that runs a page (its sounds go to the request list).
    [[nodiscard]] virtual bool OnPageThread() const = 0;
};

// The sound hook of the effects (SetSoundRequestHook): on a page's thread the effect goes to the
// request list, {kRequestPlaySound, id}, and true is returned; elsewhere false (play it here). So
// the game thread's own sounds are never queued, whether a page runs or not.
bool QueueSoundOfPage(int id);

// The runner pages use; null until one is installed (a stage then runs no page).
void SetEventPageRunner(EventPageRunner* runner);
[[nodiscard]] EventPageRunner* CurrentEventPageRunner();
