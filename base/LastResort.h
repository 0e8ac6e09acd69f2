#pragma once
// The last line of defence of a worker thread: whatever a frame or an event page throws that no
// code of the game caught (a library's exception, a logic fault) is caught here instead of ending
// the process through std::terminate without a word. The user gets a report line naming what was
// caught and the error box; then the main window is asked to close after a failure, so the
// placement is saved, the tool is told of the end and the exit code says something went wrong.
#include <functional>

// Runs one step; true when it returned normally, false when it threw (already reported).
bool RunGuarded(const char* threadName, const std::function<void()>& step);
