/*
 * Keeps one process-wide display count under a mutex and tells the sink only when the count
 * crosses between -1 and 0. The sink is called after the lock is dropped, so it may itself call
 * back into these functions.
 */
#include "platform/window/CursorCount.h"

#include <mutex>

namespace platform {

namespace {

struct CursorState {
    std::mutex lock;
    int count = 0;
    std::function<void(bool)> sink;
};

CursorState& State()
{
    static CursorState state;
    return state;
}

} // namespace

int ShowCursor(bool show)
{
    CursorState& state = State();
    std::function<void(bool)> sink;
    int count = 0;
    bool changed = false;
    {
        std::lock_guard guard(state.lock);
        const bool before = state.count >= 0;
        state.count += show ? 1 : -1;
        count = state.count;
        // From 0, two hides give -1 and -2 and only the first reports false; two shows then give
        // -1 and 0 and only the second reports true.
        changed = (count >= 0) != before;
        if (changed)
            sink = state.sink;
    }
    if (sink)
        sink(count >= 0);
    return count;
}

bool CursorVisible()
{
    std::lock_guard guard(State().lock);
    return State().count >= 0;
}

void SetCursorVisibilitySink(std::function<void(bool visible)> sink)
{
    bool visible = false;
    {
        std::lock_guard guard(State().lock);
        State().sink = sink;
        visible = State().count >= 0;
    }
    if (sink)
        sink(visible);
}

void ResetCursorCountForTesting()
{
    std::lock_guard guard(State().lock);
    State().count = 0;
}

} // namespace platform
