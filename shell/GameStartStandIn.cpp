/*
 * Hands the scene manager its frame rate and wait hook before showing the window, and deletes the
 * scenes at the end.
 */
#include "shell/GameStartStandIn.h"

#include "platform/Clock.h"
#include "shell/MainWindow.h"
#include "shell/SceneManager.h"

#include <cstdint>

namespace {

constexpr int kFrameRate = 60;

// A plain frame gate: the next frame starts at the next 1000 / 60 ms slot.
void WaitForNextSlot()
{
    static std::uint32_t frame = 0;
    static std::uint32_t start = platform::NowMs();
    ++frame;
    // Counting from the start keeps rounding from adding up: frames 1, 2 and 3 are due after 16,
    // 33 and 50 ms.
    const std::uint32_t due = start + frame * 1000u / kFrameRate;
    while (static_cast<std::int32_t>(due - platform::NowMs()) > 0)
        platform::SleepMs(1);
}

} // namespace

bool InitGame(int)
{
    gSceneManager.SetTiming(kFrameRate);
    FrameHooks hooks;
    hooks.waitFrameTime = WaitForNextSlot;
    gSceneManager.SetFrameHooks(std::move(hooks));
    TheMainWindow.Show();
    return true;
}

void UnInitGame()
{
    gSceneManager.DeleteScenes();
}
