#pragma once
// The frame driver: one call of Run is one frame on the game thread. The manager owns the five
// scene objects (at most one runs), switches between them as the leaving scene asks, and carries the
// timing values that scale the game's 60-frame counts to the configured frame rate.
//
// The scenes come from a factory by type, so the shell runs (and is tested) with any scenes; the
// graphics and input layers plug into the frame through FrameSteps.
#include "game/FrameSteps.h"
#include "game/FrameTiming.h"
#include "game/Scene.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// Makes the scene of a type; nullptr when this build has no such scene. Allocation failure throws
// std::bad_alloc.
using SceneFactory = std::function<std::unique_ptr<Scene>(SceneType type)>;

class SceneManager {
public:
    SceneManager() = default;
    ~SceneManager() { DeleteScenes(); }
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Run();
    void SwitchTo(int type);
    void DeleteScenes();
    // Shows the back buffer (game thread, or the event thread for the frames it draws). On a lost
    // device the window thread restores it before the send returns.
    void Present();
    // Polls input device 0 as the frame does (a scripted run's frame counter goes on), for the
    // event thread's frames.
    void PollInput();
    // The scenes' input step (key repeat, then the trigger of buttonMask), also for a frame that
    // runs no scene (an event page's).
    void SceneInput(int buttonMask);
    void WaitFrameTime();

    void SetFactory(SceneFactory factory) { factory_ = std::move(factory); }
    // The frame's steps, which outlive their use here; nullptr puts the idle steps back. Set while
    // no frame runs (before the game thread starts, after it has ended).
    void SetFrameSteps(FrameSteps* steps) { steps_ = steps; }
    // FrameScale, FrameStep and FadeSpeed of the frame rate start-up settled on.
    void SetTiming(const FrameTiming& timing);

    [[nodiscard]] Scene* SceneOf(int type) const;
    [[nodiscard]] int SceneCount() const;

    // Read by the window thread (music rule, debugging keys) while the game thread writes them.
    std::atomic<int> current{0};
    std::atomic<int> next{0};
    std::atomic<int> previous{0};
    std::atomic<int> keep{0};
    double FrameScale = 0;
    double FrameStep = 0;
    int frameRate = 0;
    int FadeSpeed = 0;

private:
    std::array<std::unique_ptr<Scene>, kSceneTypeCount> slots_;
    SceneFactory factory_;
    IdleFrameSteps idleSteps_;
    FrameSteps* steps_ = nullptr;

    [[nodiscard]] FrameSteps& Steps() { return steps_ != nullptr ? *steps_ : idleSteps_; }
};

extern SceneManager gSceneManager;
