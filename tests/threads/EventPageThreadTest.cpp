// Event pages on thEvent with the player's runner, against the window thread: a close at any
// moment of a page ends it and the program in order, a debugging key parks the page and the
// waiting game thread, and what a page asks for in its last step is still served. Run under
// ThreadSanitizer as well.
#include "data/EventCommands.h"
#include "data/GameProgress.h"
#include "game/FrameTiming.h"
#include "game/stage/StageScene.h"
#include "media/graphics/FramePacing.h"
#include "media/input/InputState.h"
#include "shell/EventRunner.h"
#include "tests/support/ProcessFixtures.h"

#include <chrono>

using namespace platform;
using test_support::ProcessFixture;

namespace {

using Clock = std::chrono::steady_clock;

void Sleep1() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

EventAct Act(int32_t code, std::initializer_list<int32_t> ints, const char* text = nullptr)
{
    EventAct act;
    act.code = code;
    act.m_nValParam.clear();
    for (int32_t value : ints)
        act.m_nValParam.push_back(value);
    while (act.m_nValParam.size() < 4)
        act.m_nValParam.push_back(0);
    act.stringParams.clear();
    if (text != nullptr)
        act.stringParams.push_back(EventStringParam(text));
    return act;
}

class EventPageThreadTest : public ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        SetEventPageRunner(&TheEventRunner());
        gfx::ResetFramePacingForTesting();
        gSceneManager.SetTiming(ComputeFrameTiming(600)); // short page frames
        gSceneManager.SetFrameSteps(&pageSteps_);
        CurrentStage.SetDefaults();
        CurrentProgress = GameProgress();
        stage = std::make_unique<StageScene>();
    }
    void TearDown() override
    {
        ProcessFixture::TearDown();
        gSceneManager.SetFrameSteps(nullptr);
        SetEventPageRunner(nullptr);
        stage.reset();
        CurrentStage.SetDefaults();
        CurrentProgress = GameProgress();
        InputStates[0] = InputState{};
        gSceneManager.SetTiming(ComputeFrameTiming(60));
    }

    // One stage-start page of the acts.
    static void AddPage(std::initializer_list<EventAct> acts)
    {
        Event event;
        event.pages.assign(1, EventPage());
        event.pages[0].timing = kTimingStageStart;
        for (const EventAct& act : acts)
            event.pages[0].acts.push_back(act);
        CurrentStage.events.push_back(event);
    }

    // Each game-thread frame fires the stage start until pageRuns pages ran, then runs afterLast
    // once; a frame after shut-down began does nothing.
    void FirePages(int pageRuns, std::function<void()> afterLast)
    {
        UseFrame([this, pageRuns, afterLast] {
            if (AppClosing.load())
                return;
            if (firings < pageRuns) {
                stage->eventResult = kEventResultNone;
                stage->FireTrigger(nullptr, kTimingStageStart);
                if (++firings == pageRuns && afterLast)
                    afterLast();
            }
            Sleep1();
        });
    }

    // Starts the game thread; pumps the window until it is destroyed. The seconds from closeAt
    // (set by whoever posts the close) to the end.
    double RunGame()
    {
        AttachWindow();
        AppActive = 1;
        EXPECT_EQ(GameThread.Start(GameThreadProc), 1);
        EXPECT_EQ(RunUntilQuit(), 0);
        const Clock::time_point end = Clock::now();
        EXPECT_FALSE(thEvent.HasHandle());
        EXPECT_FALSE(GameThread.HasHandle());
        return std::chrono::duration<double>(end - closedAt.load()).count();
    }

    void PostClose()
    {
        closedAt = Clock::now();
        PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    }

    std::unique_ptr<StageScene> stage;
    int firings = 0; // game thread only
    std::atomic<int> pageSteps{0};
    std::atomic<bool> decide{false};
    std::function<void(int step)> onPageStep; // set before the game thread starts
    std::atomic<Clock::time_point> closedAt{Clock::now()};

private:
    // Counts the page thread's input polls, holds the decide button as the test says, and lets
    // the test act at a step.
    class PageSteps final : public IdleFrameSteps {
    public:
        explicit PageSteps(EventPageThreadTest& test) : test_(test) {}
        void PollInput() override
        {
            if (!TheEventRunner().OnPageThread())
                return;
            const int step = ++test_.pageSteps;
            InputStates[0].buttonBits = test_.decide ? 1 : 0;
            if (test_.onPageStep)
                test_.onPageStep(step);
        }

    private:
        EventPageThreadTest& test_;
    };
    PageSteps pageSteps_{*this};
};

// A close at page step n (0: while the game thread may just be starting the page).
class CloseDuringAPage : public EventPageThreadTest, public ::testing::WithParamInterface<int> {};

TEST_P(CloseDuringAPage, EndsThePageAndTheProgramWithinTwoSeconds)
{
    const int closeAtStep = GetParam();
    AddPage({Act(kEventMessage, {}, "wait for a key that never comes")});
    AddPage({Act(kEventVariable, {1, 0, 5})}); // would run after the first page
    std::atomic<int> stepsAfterClose{0};
    onPageStep = [&](int step) {
        if (AppClosing.load())
            ++stepsAfterClose;
        if (step == closeAtStep)
            PostClose();
    };
    FirePages(1, nullptr);
    if (closeAtStep == 0) {
        // From the window thread, a few microseconds after the game thread began.
        AttachWindow();
        AppActive = 1;
        ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
        std::this_thread::sleep_for(std::chrono::microseconds(50 * (GetParam() + 1)));
        PostClose();
        EXPECT_EQ(RunUntilQuit(), 0);
        EXPECT_LT(std::chrono::duration<double>(Clock::now() - closedAt.load()).count(), 2.0);
    } else {
        EXPECT_LT(RunGame(), 2.0);
    }
    EXPECT_EQ(stepsAfterClose.load(), 0) << "no step runs once the close has begun";
    EXPECT_EQ(CurrentProgress.variables[1], 0) << "no page starts after the close";
}

INSTANTIATE_TEST_SUITE_P(Steps, CloseDuringAPage, ::testing::Values(0, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144));

TEST_F(EventPageThreadTest, ADebuggingKeyWhileAMessageWaitsParksBothAndTheMessageGoesOn)
{
    TestPlayMode = true;
    gSceneManager.current = kSceneStage;
    AddPage({Act(kEventMessage, {}, "press a key"), Act(kEventVariable, {1, 0, 7})});
    onPageStep = [&](int step) {
        if (step == 3)
            PostMessage(MainHwnd.load(), WM_KEYDOWN, VK_F1 + 2, 0); // F3: 100 S more
        // The key's change is made while this thread is parked, before its next step.
        if (step > 3 && CurrentProgress.money == 100)
            decide = true;
    };
    FirePages(1, [this] { PostClose(); });
    EXPECT_LT(RunGame(), 2.0);
    EXPECT_EQ(CurrentProgress.money, 100);
    EXPECT_EQ(CurrentProgress.variables[1], 7) << "the page went on after the message";
}

TEST_F(EventPageThreadTest, AQuitForTheGameThreadAlsoEndsThePageItWaitsFor)
{
    // Nobody tells the page: the waiting game thread passes its quit on.
    AddPage({Act(kEventMessage, {}, "wait")});
    FirePages(1, nullptr);
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (pageSteps.load() < 3)
        Window().Queue().ServeSent();
    GameThread.PostQuit();
    while (!GameThread.HasEnded())
        Window().Queue().ServeSent();
    EXPECT_EQ(firings, 1);
    EXPECT_FALSE(thEvent.HasHandle());
}

TEST_F(EventPageThreadTest, RequestsOfAPagesLastStepAreAllServed)
{
    // The music change of the stage slot asks the game thread to restart the music: one send to
    // the window per page, posted in the step just before the page ends.
    constexpr int kPages = 25;
    AddPage({Act(kEventBgm, {kBgmSlotStage}, "stage.mid")});
    FirePages(kPages, [this] { PostClose(); });
    RunGame();
    EXPECT_EQ(firings, kPages);
    EXPECT_EQ(sendsHandled.load(), kPages);
    EXPECT_EQ(sendsOnOtherThreads.load(), 0);
}

} // namespace

namespace {

TEST(PageStartRace, AClosingAtAnyMomentAroundAPageStartEndsTheGameThreadsWait)
{
    // A game thread that runs a key-waiting page again and again until shut-down begins, and the
    // window thread's close steps at a spread of moments: the page ends or never starts.
    SetEventPageRunner(&TheEventRunner());
    CurrentStage.SetDefaults();
    CurrentProgress = GameProgress();
    Event event;
    event.pages.assign(1, EventPage());
    event.pages[0].timing = kTimingStageStart;
    event.pages[0].acts.push_back(Act(kEventMessage, {}, "wait"));
    CurrentStage.events.push_back(event);
    StageScene stage;
    for (int round = 0; round < 100; ++round) {
        AppClosing = false;
        AppActive = 1;
        platform::WorkerThread game;
        ASSERT_TRUE(game.Start([&] {
            while (!AppClosing.load())
                stage.FireTrigger(nullptr, kTimingStageStart);
        }));
        std::this_thread::sleep_for(std::chrono::microseconds(round * 37 % 2000));
        const Clock::time_point closed = Clock::now();
        AppClosing = true;
        TheEventRunner().RequestQuit();
        while (!game.HasEnded() && Clock::now() - closed < std::chrono::seconds(2))
            std::this_thread::yield();
        ASSERT_TRUE(game.HasEnded()) << "round " << round;
        game.Close();
        EXPECT_FALSE(thEvent.HasHandle());
    }
    AppClosing = false;
    AppActive = 0;
    SetEventPageRunner(nullptr);
    CurrentStage.SetDefaults();
}

TEST(ParkLimit, AWorkerThatReachesNoSafePointInTimeIsNotParkedLater)
{
    std::atomic<bool> passedItsSafePoint{false};
    platform::WorkerThread worker;
    ASSERT_TRUE(worker.Start([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100)); // busy past the limit
        worker.ParkPoint();
        passedItsSafePoint = true;
    }));
    EXPECT_FALSE(worker.RequestPark(std::chrono::milliseconds(20)));
    // The request was withdrawn: the safe point reached afterwards does not hold the worker.
    while (!worker.HasEnded())
        Sleep1();
    worker.Close();
    EXPECT_TRUE(passedItsSafePoint.load());
    EXPECT_FALSE(worker.IsParked());
}

} // namespace

namespace {

class StuckFrameTest : public ProcessFixture {};

TEST_F(StuckFrameTest, ADebuggingKeyGivesUpOnAGameThreadStuckInAFrame)
{
    std::atomic<bool> inFrame{false};
    std::atomic<bool> release{false};
    UseFrame([&] {
        inFrame = true;
        while (!release.load()) // a frame with no safe point
            Sleep1();
    });
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (!inFrame.load())
        Sleep1();
    EXPECT_FALSE(SuspendWorkers()) << "given up after the limit, not waited for";
    release = true;
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
}

} // namespace
