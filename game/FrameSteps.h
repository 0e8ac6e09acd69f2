#pragma once
// The steps of a frame that belong to the layers below the scenes: the scene manager calls them in
// the order of a frame (wait for the frame's time, begin, poll input, the running scene with its
// input step first, end, present). The player puts in the shell's steps (graphics layer, input
// devices); a test puts in its own, or none, which leaves the idle steps.

class FrameSteps {
public:
    virtual ~FrameSteps() = default;

    // Holds the frame back until its time has come.
    virtual void WaitFrameTime() = 0;
    // Frame stopwatch and surface recovery.
    virtual void BeginFrame() = 0;
    // Polls input device 0.
    virtual void PollInput() = 0;
    // The input step every scene's frame (and every event page's) starts with: key repeat, then
    // the one-shot trigger of the buttons in buttonMask.
    virtual void SceneInput(int buttonMask) = 0;
    // Frame-rate count and overlay.
    virtual void EndFrame() = 0;
    // Shows the back buffer; false when the device is lost.
    [[nodiscard]] virtual bool Present() = 0;

protected:
    FrameSteps() = default;
    FrameSteps(const FrameSteps&) = default;
    FrameSteps& operator=(const FrameSteps&) = default;
};

// Steps that do nothing, and a present that always succeeds: a frame that only runs the scene.
// Tests derive from it to watch or replace single steps.
class IdleFrameSteps : public FrameSteps {
public:
    void WaitFrameTime() override {}
    void BeginFrame() override {}
    void PollInput() override {}
    void SceneInput(int) override {}
    void EndFrame() override {}
    [[nodiscard]] bool Present() override { return true; }
};
