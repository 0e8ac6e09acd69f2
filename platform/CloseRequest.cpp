/*
 * Carries a close request from any thread to the attached sink, or holds it as pending until
 * AttachCloseSink delivers it. Several requests made before that merge into one call. The lock
 * guards sink and pending; the two atomic flags are read without it.
 */
#include "platform/CloseRequest.h"

#include <atomic>
#include <mutex>

namespace platform {

namespace {

struct CloseState {
    std::mutex lock;
    std::function<void()> sink;
    bool pending = false;
    std::atomic<bool> everRequested{false};
    std::atomic<bool> failed{false};
};

CloseState& State()
{
    static CloseState state;
    return state;
}

} // namespace

void RequestClose()
{
    CloseState& state = State();
    state.everRequested = true;
    std::function<void()> sink;
    {
        std::lock_guard guard(state.lock);
        if (!state.sink) {
            state.pending = true;
            return;
        }
        // Copied so that the call can follow the unlock; a sink may therefore still run just after
        // it was detached.
        sink = state.sink;
    }
    sink(); // outside the lock: the sink may itself take locks of the message queue
}

void RequestCloseAfterFailure()
{
    // Set before the request, so a sink that runs at once already sees the failure.
    State().failed = true;
    RequestClose();
}

bool CloseWasRequested()
{
    return State().everRequested.load();
}

bool FailureEndsTheRun()
{
    return State().failed.load();
}

void AttachCloseSink(std::function<void()> postClose)
{
    CloseState& state = State();
    bool deliver = false;
    {
        std::lock_guard guard(state.lock);
        state.sink = postClose;
        // An empty sink leaves pending set, for a later one to receive.
        deliver = state.sink && state.pending;
        if (deliver)
            state.pending = false;
    }
    if (deliver)
        postClose();
}

void ResetCloseRequestForTesting()
{
    CloseState& state = State();
    std::lock_guard guard(state.lock);
    state.sink = nullptr;
    state.pending = false;
    state.everRequested = false;
    state.failed = false;
}

} // namespace platform
