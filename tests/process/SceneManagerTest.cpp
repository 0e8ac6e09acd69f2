// The frame driver and the scene framework, run with small scenes of the tests' own.
#include "game/Scene.h"
#include "game/SceneManager.h"
#include "media/input/InputState.h"
#include "platform/CloseRequest.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

namespace {

// Where scenes log their calls as "type:what". It is a global because the manager's factory makes
// the scenes, and it is null outside a test, when nothing is logged.
std::vector<std::string>* journal = nullptr;

// Fades in over fadeFrames frames, runs one handler that leaves for its successor, fades out over
// one frame.
class ProbeScene final : public Scene {
public:
    // Play is registered as state 1, which Start enters when the fade is done; state 0 is Start.
    // The successor is fixed here, so a chain of scenes is laid out entirely by the factory.
    ProbeScene(SceneType type, SceneType successor, int fadeFrames)
        : Scene(type), successor_(successor), fadeFrames_(fadeFrames)
    {
        BeginStateTable();
        AddState(&ProbeScene::Play);
        EndStateTable();
        Log("construct");
    }
    ~ProbeScene() override { Log("delete"); }

    // The two buttons together make the mask 3, which the frame step tests look for as "scene
    // input 3".
    void Run() override { RunFrame(kButtonDecide | kButtonCancel); }
    void Init() override
    {
        Log("init");
        // Thrown as a plain string literal, so whoever calls Init has to catch const char*, not
        // only std::exception.
        if (throwOnInit)
            throw "init failed";
    }
    void Start() override
    {
        Log("start");
        // Counts before comparing, so a fade of 1 is over within the first call: subState goes
        // from 0 to 1, 1 >= 1 holds, and Play runs in the next frame.
        if (++subState >= fadeFrames_) {
            state = 1;
            subState = 0;
        }
    }
    void Exit() override
    {
        // Reads next from the manager that owns this scene, so the choice holds for a second
        // manager too. It relies on next being set by LeaveTo before Exit runs.
        Log("exit");
        // The stage survives the battle; every other hand-over releases the scene.
        const bool toBattle = Type() == kSceneStage && Manager().next == kSceneBattle;
        CompleteExit(toBattle ? AfterExit::kKeepAlive : AfterExit::kRelease);
    }
    void Play()
    {
        Log("play");
        LeaveTo(successor_);
    }

    // Static because the scene is created and initialised within one manager.Run(), leaving a test
    // no moment to set a flag on the object. SetUp clears it, so it does not leak into the next
    // test.
    static inline bool throwOnInit = false;

private:
    void Log(const char* what)
    {
        if (journal != nullptr)
            journal->push_back(std::to_string(Type()) + ":" + what);
    }
    SceneType successor_;
    int fadeFrames_;
};

// Frame steps that write what ran into a list.
class RecordingSteps final : public FrameSteps {
public:
    explicit RecordingSteps(std::vector<std::string>& steps) : steps_(steps) {}
    void WaitFrameTime() override { steps_.push_back("wait"); }
    void BeginFrame() override { steps_.push_back("begin"); }
    void PollInput() override { steps_.push_back("input"); }
    void SceneInput(int buttonMask) override { steps_.push_back("scene input " + std::to_string(buttonMask)); }
    void EndFrame() override { steps_.push_back("count"); }
    [[nodiscard]] bool Present() override
    {
        steps_.push_back("present");
        return true;
    }

private:
    // A reference to the test's own list, which must outlive this object and any manager that
    // still has these steps set.
    std::vector<std::string>& steps_;
};

class SceneManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResetCloseRequestForTesting();
        // The manager is global and may still hold scenes. They are deleted before journal is set,
        // so their "delete" entries do not appear in this test's log.
        manager.DeleteScenes();
        manager.current = manager.next = manager.previous = manager.keep = 0;
        manager.SetFrameSteps(nullptr);
        journal = &log;
        ProbeScene::throwOnInit = false;
        // Every fade is one frame long, and stage and battle name each other as successor, so the
        // chain can go on without end. Other types give nullptr, which means no scene.
        manager.SetFactory([](SceneType type) -> std::unique_ptr<Scene> {
            // Title -> world map -> stage -> battle -> stage ...
            switch (type) {
            case kSceneTitle:
                return std::make_unique<ProbeScene>(type, kSceneWorldMap, 1);
            case kSceneWorldMap:
                return std::make_unique<ProbeScene>(type, kSceneStage, 1);
            case kSceneStage:
                return std::make_unique<ProbeScene>(type, kSceneBattle, 1);
            case kSceneBattle:
                return std::make_unique<ProbeScene>(type, kSceneStage, 1);
            default:
                return nullptr;
            }
        });
    }
    void TearDown() override
    {
        // Must come before journal is cleared and log is destroyed, since each deleted scene still
        // writes its last entry.
        manager.DeleteScenes();
        journal = nullptr;
        platform::ResetCloseRequestForTesting();
    }

    // Frames until current changes (at most limit).
    void RunUntilSwitch(int limit = 20)
    {
        // Watches current, which changes when the old scene completes its exit, not when the new
        // scene is made. The limit turns a scene that never leaves into a failed expectation
        // instead of an endless loop.
        const int from = manager.current;
        for (int i = 0; i < limit && manager.current == from; ++i)
            manager.Run();
    }

    std::vector<std::string> log;
    SceneManager& manager = gSceneManager; // scenes hand over through the one manager
};

} // namespace

TEST_F(SceneManagerTest, FirstFrameRunsInitAndStartOfTheTitle)
{
    manager.Run();
    // Creation, Init and the first Start share one frame, and Play is not in it. With a fade of
    // one frame the state is already 1 afterwards.
    EXPECT_EQ(log, (std::vector<std::string>{"0:construct", "0:init", "0:start"}));
    EXPECT_EQ(manager.SceneOf(kSceneTitle)->state, 1);
}

TEST_F(SceneManagerTest, EveryOtherSwitchHoldsExactlyOneScene)
{
    RunUntilSwitch();
    EXPECT_EQ(manager.current, kSceneWorldMap);
    EXPECT_EQ(manager.previous, kSceneTitle);
    // current already names the world map, but the one scene counted is still the title; the next
    // Run deletes it and makes the successor.
    EXPECT_EQ(manager.SceneCount(), 1) << "the old scene lives until the next frame's switch";
    manager.Run();
    EXPECT_EQ(manager.SceneCount(), 1);
    EXPECT_EQ(manager.SceneOf(kSceneTitle), nullptr);
    ASSERT_NE(manager.SceneOf(kSceneWorldMap), nullptr);
}

TEST_F(SceneManagerTest, StageSurvivesABattleWithItsState)
{
    // Enters the chain at the stage directly, which spares the frames of title and world map.
    manager.current = kSceneStage;
    manager.Run();
    Scene* stage = manager.SceneOf(kSceneStage);
    ASSERT_NE(stage, nullptr);
    stage->subState = 77; // stands for the stage's own state
    RunUntilSwitch();
    ASSERT_EQ(manager.current, kSceneBattle);
    EXPECT_EQ(manager.keep, 1);
    EXPECT_EQ(stage->state, 0) << "the kept stage resumes in Start, without a second Init";
    manager.Run();
    // The only time two scenes exist: the kept stage and the battle. Comparing pointers shows that
    // the stage was not deleted and made anew.
    EXPECT_EQ(manager.SceneCount(), 2);
    EXPECT_EQ(manager.SceneOf(kSceneStage), stage);

    RunUntilSwitch();
    ASSERT_EQ(manager.current, kSceneStage);
    // Leaving the battle releases it, which puts keep back to 0. The next frame's switch may then
    // delete the battle, while the stage, now current, is found again instead of created.
    EXPECT_EQ(manager.keep, 0);
    manager.Run();
    EXPECT_EQ(manager.SceneCount(), 1);
    EXPECT_EQ(manager.SceneOf(kSceneStage), stage) << "the same object comes back";
    EXPECT_EQ(manager.previous, kSceneBattle);
}

TEST_F(SceneManagerTest, SwitchToTheCurrentTypeChangesNothing)
{
    manager.Run();
    Scene* title = manager.SceneOf(kSceneTitle);
    // Clears what the first frame logged, so an empty log proves that no scene was made,
    // initialised or deleted by the switch.
    log.clear();
    manager.SwitchTo(kSceneTitle);
    EXPECT_EQ(manager.SceneOf(kSceneTitle), title);
    EXPECT_TRUE(log.empty());
}

TEST_F(SceneManagerTest, SwitchDeletesInTypeOrderAndATypeAbove4OnlyDeletes)
{
    // While keep is set a switch deletes nothing, so all four scenes can be present at once. They
    // are made in reverse order, so deletion in order 0, 2, 3, 4 cannot come from the order of
    // creation.
    manager.keep = 1;
    for (int type : {kSceneBattle, kSceneStage, kSceneWorldMap, kSceneTitle})
        manager.SwitchTo(type);
    log.clear();
    manager.keep = 0;
    // With keep back at 0 the switch clears every slot, and as 7 is no scene type nothing is made
    // in their place.
    manager.SwitchTo(7);
    EXPECT_EQ(log, (std::vector<std::string>{"0:delete", "2:delete", "3:delete", "4:delete"}));
    EXPECT_EQ(manager.SceneCount(), 0);
    // Called twice with no scene left: deleting must be harmless then, as SetUp and TearDown rely
    // on it.
    manager.DeleteScenes();
    manager.DeleteScenes();
}

TEST_F(SceneManagerTest, TextThrownByInitClosesInOrderAndTheSceneGoesOn)
{
    test_support::RecordingMessageBoxes boxes;
    ProbeScene::throwOnInit = true;
    // Init throws within this frame, yet Run returns normally: the text goes to a message box, a
    // close is requested, and Start still runs, which takes the state to 1.
    manager.Run();
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_EQ(manager.SceneOf(kSceneTitle)->state, 1) << "state 0 ran after the failed Init";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "init failed");
}

TEST_F(SceneManagerTest, AllocationFailureShowsTheOutOfMemoryBoxAndLeavesTheSlotEmpty)
{
    test_support::RecordingMessageBoxes boxes;
    // Fails before any scene exists, unlike the case above, so there is nothing to go on with and
    // the count must stay 0.
    manager.SetFactory([](SceneType) -> std::unique_ptr<Scene> { throw std::bad_alloc(); });
    manager.Run();
    EXPECT_EQ(manager.SceneCount(), 0);
    EXPECT_TRUE(platform::CloseWasRequested());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "メモリが不足しています！");
}

TEST_F(SceneManagerTest, FrameRunsItsStepsInOrderAndTimingFollowsTheRate)
{
    std::vector<std::string> steps;
    RecordingSteps recording(steps);
    manager.SetFrameSteps(&recording);
    manager.Run();
    // recording is local while the manager is global, so it has to be taken out before this test
    // ends.
    manager.SetFrameSteps(nullptr);
    EXPECT_EQ(steps, (std::vector<std::string>{"wait", "begin", "input", "scene input 3", "count", "present"}));
    steps.clear();
    manager.Run();
    EXPECT_TRUE(steps.empty()) << "nullptr puts the idle steps back";

    // Values scale against 60 frames: at 30 each frame covers 60/30 = 2 steps, the fade doubles
    // from 10 to 20, and the scale is 30/60 = 0.5.
    manager.SetTiming(ComputeFrameTiming(30));
    EXPECT_DOUBLE_EQ(manager.FrameStep, 2.0);
    EXPECT_EQ(manager.FadeSpeed, 20);
    EXPECT_NEAR(manager.FrameScale, 0.5, 1e-12);
    // SetUp does not reset the timing, so the 60 set here is also what tests run later in the same
    // process find.
    manager.SetTiming(ComputeFrameTiming(60));
    EXPECT_EQ(manager.FadeSpeed, 10);
}

TEST_F(SceneManagerTest, ScenesHandOverThroughTheManagerThatMadeThem)
{
    std::vector<std::string> steps;
    RecordingSteps recording(steps);
    // Declared after steps and recording, so it is destroyed first and never holds steps that are
    // already gone.
    SceneManager other;
    other.SetFrameSteps(&recording);
    other.SetFactory([](SceneType type) -> std::unique_ptr<Scene> {
        // Ignores the usual chain: whatever the type, the successor is the world map, so a single
        // hand-over is enough to see which manager moved.
        return std::make_unique<ProbeScene>(type, kSceneWorldMap, 1);
    });
    for (int i = 0; i < 20 && other.current == kSceneTitle; ++i)
        other.Run();
    EXPECT_EQ(other.current, kSceneWorldMap);
    EXPECT_EQ(other.previous, kSceneTitle);
    // The scene never names a manager itself. Had LeaveTo or CompleteExit gone to the global one,
    // its current or next would have left the title.
    EXPECT_EQ(manager.current, kSceneTitle) << "the global manager is not touched";
    EXPECT_EQ(manager.next, kSceneTitle);
    EXPECT_EQ(manager.SceneCount(), 0);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "scene input 3"), steps.end())
        << "the scene's input step runs through its own manager's steps";
}
