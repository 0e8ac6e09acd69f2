#include "game/Scene.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "game/SceneManager.h"

namespace {
Scene::InputStep inputStep = nullptr;
}

void Scene::SetInputStep(InputStep step)
{
    inputStep = step;
}

void Scene::RunInputStep(int buttonMask)
{
    if (inputStep != nullptr)
        inputStep(buttonMask);
}

void Scene::BeginStateTable()
{
    states_.clear();
    states_.push_back(&Scene::Start);
}

void Scene::EndStateTable()
{
    states_.push_back(&Scene::Exit);
}

void Scene::RunFrame(int buttonMask)
{
    if (inputStep != nullptr)
        inputStep(buttonMask);
    if (state == -1) {
        try {
            Init();
        } catch (const char* text) {
            DebugLogFatal(text);
        }
        state = 0;
    }
    if (state >= 0 && state < static_cast<int>(states_.size()))
        (this->*states_[static_cast<std::size_t>(state)])();
}

void Scene::LeaveTo(SceneType next)
{
    gSceneManager.next = next;
    state = ExitState();
    subState = 0;
}

void Scene::CompleteExit(AfterExit after)
{
    const bool keepAlive = after == AfterExit::kKeepAlive;
    gSceneManager.keep = keepAlive ? 1 : 0;
    gSceneManager.previous = type_;
    gSceneManager.current = gSceneManager.next.load();
    state = keepAlive ? 0 : -1;
    subState = 0;
}
