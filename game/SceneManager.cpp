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
    if (hooks_.beginFrame)
        hooks_.beginFrame();
    PollInput();
    try {
        SwitchTo(current);
    } catch (const char* text) {
        DebugLogFatal(text);
    }
    const int type = current;
    if (Scene* scene = SceneOf(type))
        scene->Run();
    if (hooks_.endFrame)
        hooks_.endFrame();
    Present();
}

void SceneManager::SwitchTo(int type)
{
    if (keep == 0) {
        for (int other = 0; other < kSceneTypeCount; ++other) {
            if (other != type)
                slots_[static_cast<std::size_t>(other)].reset();
        }
    }
    if (type < 0 || type >= kSceneTypeCount)
        return;
    std::unique_ptr<Scene>& slot = slots_[static_cast<std::size_t>(type)];
    if (slot || !factory_)
        return;
    try {
        slot = factory_(static_cast<SceneType>(type));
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
    if (hooks_.present && !hooks_.present())
        platform::SendMessage(MainHwnd.load(), kRestoreDeviceMessage, 0, 0);
}

void SceneManager::PollInput()
{
    if (hooks_.pollInput)
        hooks_.pollInput();
}

void SceneManager::WaitFrameTime()
{
    if (hooks_.waitFrameTime)
        hooks_.waitFrameTime();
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
