#pragma once
// "Close the main window", asked for from any thread. Every fault path ends the program this way.
// A request made before the window exists (or before its message queue is attached) is kept and
// delivered as soon as a sink is attached, so an early fault still ends in order.
#include <functional>

namespace platform {

// Asks for one WM_CLOSE to the main window. Safe from any thread; never blocks on the window.
void RequestClose();

// The close after a failure the user has been told of (a box, a report line): the same WM_CLOSE,
// and the program's exit code is no longer 0, so a failure never looks like an orderly end to a
// script or to the construction tool.
void RequestCloseAfterFailure();

// True once any close was requested in this run.
[[nodiscard]] bool CloseWasRequested();
// True once a close after a failure was requested in this run.
[[nodiscard]] bool FailureEndsTheRun();

// The window layer attaches the function that posts WM_CLOSE to its queue; nullptr detaches it.
// A request that is pending when a sink attaches is delivered at once.
void AttachCloseSink(std::function<void()> postClose);

// For tests: forgets pending requests and the sink.
void ResetCloseRequestForTesting();

} // namespace platform
