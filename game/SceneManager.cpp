/*
 * Runs a frame as a fixed sequence: wait, begin, poll input, switch scene, run it, end, present. A
 * scene asks for a change by writing current and keep during its step, and SwitchTo carries it out
 * in the next frame.
 */
#include "game/SceneManager.h"

#include "base/MessageBoxes.h"
#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "platform/WinConstants.h"

#include <new>

SceneManager gSceneManager;

namespace {
// The window thread restores the lost Direct3D device on this message.
constexpr unsigned kRestoreDeviceMessage = platform::WM_USER + 100;
} // namespace

void SceneManager::SetTiming(const FrameTiming& timing)
{
    frameRate = timing.frameRate;
    FrameScale = timing.frameScale;
    FrameStep = timing.frameStep;
    FadeSpeed = timing.fadeSpeed;
}

void SceneManager::Run()
{
    WaitFrameTime();
    Steps().BeginFrame();
    PollInput();
    try {
        SwitchTo(current);
    } catch (const char* text) {
        DebugLogFatal(text);
    }
    // Read once after the switch; a scene that changes current while it runs doesn't affect this
    // frame's lookup.
    const int type = current;
    if (Scene* scene = SceneOf(type))
        scene->Run();
    Steps().EndFrame();
    Present();
}

void SceneManager::SwitchTo(int type)
{
    // Old scenes go before the new one is made: TitleScene's destructor releases surfaces, and a
    // later deletion could take sheets the successor has loaded.
    if (keep == 0) {
        for (int other = 0; other < kSceneTypeCount; ++other) {
            if (other != type)
                slots_[static_cast<std::size_t>(other)].reset();
        }
    }
    if (type < 0 || type >= kSceneTypeCount)
        return;
    std::unique_ptr<Scene>& slot = slots_[static_cast<std::size_t>(type)];
    // A scene that already exists is reused, so calling this every frame is harmless.
    if (slot || !factory_)
        return;
    try {
        slot = factory_(static_cast<SceneType>(type));
        // Set after construction, so Manager() called in a scene's constructor still gives
        // gSceneManager.
        if (slot)
            slot->manager_ = this;
    } catch (const std::bad_alloc&) {
        OutOfMemory();
    }
}

void SceneManager::DeleteScenes()
{
    for (std::unique_ptr<Scene>& slot : slots_)
        slot.reset();
}

void SceneManager::Present()
{
    if (!Steps().Present())
        platform::SendMessage(MainHwnd.load(), kRestoreDeviceMessage, 0, 0);
}

void SceneManager::PollInput()
{
    Steps().PollInput();
}

void SceneManager::SceneInput(int buttonMask)
{
    Steps().SceneInput(buttonMask);
}

void SceneManager::WaitFrameTime()
{
    Steps().WaitFrameTime();
}

Scene* SceneManager::SceneOf(int type) const
{
    if (type < 0 || type >= kSceneTypeCount)
        return nullptr;
    return slots_[static_cast<std::size_t>(type)].get();
}

int SceneManager::SceneCount() const
{
    int count = 0;
    for (const std::unique_ptr<Scene>& slot : slots_)
        count += slot ? 1 : 0;
    return count;
}
