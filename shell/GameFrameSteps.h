#pragma once
// The frame's steps as the player runs them: the graphics layer's pacing, begin, end and present,
// input device 0 polled by FrameInput (with a scripted run's keys), and the scenes' input step.
// Start-up makes it once the graphics layer has started and keeps it for the game's lifetime.
#include "game/FrameSteps.h"
#include "shell/FrameInput.h"

class GraphicsLayer;

class GameFrameSteps final : public FrameSteps {
public:
    // graphics outlives the steps; the input script is read from the environment now.
    explicit GameFrameSteps(GraphicsLayer& graphics) : graphics_(graphics) {}

    void WaitFrameTime() override;
    void BeginFrame() override;
    void PollInput() override;
    void SceneInput(int buttonMask) override;
    void EndFrame() override;
    [[nodiscard]] bool Present() override;

private:
    GraphicsLayer& graphics_;
    FrameInput input_;
};
