/*
 * Steps a scene through its table of handlers, one handler per frame, and writes the hand-over to
 * the next scene into the manager that owns it.
 */
#include "game/Scene.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "game/SceneManager.h"

SceneManager& Scene::Manager() const
{
    return manager_ != nullptr ? *manager_ : gSceneManager;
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
    Manager().SceneInput(buttonMask);
    if (state == -1) {
        try {
            Init();
        } catch (const char* text) {
            DebugLogFatal(text);
        }
        // Start follows in the same frame as Init.
        state = 0;
    }
    if (state >= 0 && state < static_cast<int>(states_.size()))
        (this->*states_[static_cast<std::size_t>(state)])();
}

void Scene::LeaveTo(SceneType next)
{
    Manager().next = next;
    state = ExitState();
    subState = 0;
}

void Scene::CompleteExit(AfterExit after)
{
    const bool keepAlive = after == AfterExit::kKeepAlive;
    SceneManager& manager = Manager();
    manager.keep = keepAlive ? 1 : 0;
    manager.previous = type_;
    // The manager acts on the new current and keep at its next SwitchTo; until then this scene
    // still exists.
    manager.current = manager.next.load();
    state = keepAlive ? 0 : -1;
    subState = 0;
}
