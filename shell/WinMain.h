#pragma once
// The process skeleton: the entry point, which reports, keeps one running copy per game folder,
// creates the window, runs start-up and pumps the window thread's messages until the window is
// gone; and the game thread, which runs the frames.
//
// Exit code: the WM_QUIT code (0) for an orderly end, for a second copy that gives way and for a
// start the user cancelled in the start dialog; 1 for a start that failed (the reason was shown in a
// box, or on stderr when none could be shown) and for a run that ended after a failure it showed.
#include "platform/window/WindowThread.h"

int WinMain(void* instance, void* previousInstance, const char* commandLine, int showCommand);

void GameThreadProc();

// The entry point's last stage: pumps until WM_QUIT and returns its code. Waits for a message only
// while the application is inactive; sleeps 1 ms after every pass.
int RunMessageLoop(platform::WindowThread& windowThread);

inline constexpr int kFailedStartExitCode = 1;
inline constexpr int kFailedRunExitCode = 1;
