#pragma once
// The process-wide flags of the entry point. The window thread writes AppActive, AppClosing and
// MainHwnd; the workers read them, so all are atomic.
#include "platform/messages/MessageQueue.h"

#include <atomic>

// Started by the construction tool for test play (show command 5).
extern bool TestPlayMode;
// The application is active (last WM_ACTIVATEAPP); 0 until the window is shown and active.
extern std::atomic<int> AppActive;
// Start-up has succeeded.
extern std::atomic<bool> GameInitialised;
// Shut-down has begun: no further event page starts, a running one ends at its next step.
extern std::atomic<bool> AppClosing;
// The main window, target of WM_CLOSE and of the workers' sends; null once it is destroyed.
extern std::atomic<platform::WindowHandle> MainHwnd;

// For tests: every flag back to its value at program start.
void ResetProcessFlagsForTesting();
