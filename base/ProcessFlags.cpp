/*
 * Defines the process-wide flags with their start values; the reset stores the same values again,
 * one flag after the other.
 */
#include "base/ProcessFlags.h"

bool TestPlayMode = false;
std::atomic<int> AppActive{0};
std::atomic<bool> GameInitialised{false};
std::atomic<bool> AppClosing{false};
std::atomic<platform::WindowHandle> MainHwnd{nullptr};

void ResetProcessFlagsForTesting()
{
    TestPlayMode = false;
    AppActive = 0;
    GameInitialised = false;
    AppClosing = false;
    MainHwnd = nullptr;
}
