// The hand-offs between the window thread and the workers: sends served while the window thread
// waits, shut-down while a worker and an event page run, parking at safe points. Run under
// ThreadSanitizer as well.
#include "platform/Clock.h"
#include "tests/support/ProcessFixtures.h"

#include <chrono>

using namespace platform;
using test_support::ProcessFixture;

namespace {

void Sleep1() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

} // namespace

class ShutdownTest : public ProcessFixture {};

TEST_F(ShutdownTest, SendFromTheGameThreadIsServedWhileTheWindowThreadWaitsForItsEnd)
{
    std::atomic<bool> sentDuringShutdown{false};
    UseFrame([&] {
        // One long frame that is still running when the close comes.
        while (!AppClosing.load()) {
            SendMessage(MainHwnd.load(), kMusicMessage, 0, 1);
            Sleep1();
        }
        // The window thread is inside the game thread's Exit now: this send must still return.
        if (!sentDuringShutdown.load()) {
            SendMessage(MainHwnd.load(), kMusicMessage, 0, 1);
            sentDuringShutdown = true;
        }
    });
    AttachWindow();
    AppActive = 1;
    GameInitialised = true;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (sendsHandled.load() < 3)
        Window().Queue().ServeSent();
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);

    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(sentDuringShutdown.load());
    EXPECT_FALSE(GameThread.HasHandle());
    EXPECT_EQ(sendsOnOtherThreads.load(), 0) << "sent messages run on the window thread only";
    EXPECT_EQ(MainHwnd.load(), nullptr);
}

TEST_F(ShutdownTest, CloseWhileAnEventPageRunsEndsThePageAndTheGameThread)
{
    std::atomic<int> pageSteps{0};
    std::atomic<int> served{0};
    std::atomic<bool> pageEndedByQuit{false};
    UseFrame([&] {
        if (AppClosing.load())
            return; // no further page once shut-down began
        thEvent.Start([&] {
            for (;;) {
                if (WorkerMustQuit()) {
                    pageEndedByQuit = true;
                    return;
                }
                ParkIfRequested();
                thEvent.PostRequest(kRequestPlaySound, 5, 0);
                ++pageSteps;
                Sleep1();
            }
        });
        // The game thread waits for the page, serving its requests.
        while (!thEvent.HasEnded()) {
            ParkIfRequested();
            EventRequest request;
            while (thEvent.TakeRequest(request))
                ++served;
            std::this_thread::yield();
        }
        thEvent.Close();
    });
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (pageSteps.load() < 5)
        Sleep1();
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);

    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(pageEndedByQuit.load());
    EXPECT_FALSE(thEvent.HasHandle());
    EXPECT_FALSE(GameThread.HasHandle());
    EXPECT_GT(served.load(), 0);
}

TEST_F(ShutdownTest, PageStartedJustAfterClosingBeganEndsAtItsFirstStep)
{
    // The window thread looked for a page before this one started, so it never told it to quit.
    AppClosing = true;
    std::atomic<int> steps{0};
    ASSERT_EQ(thEvent.Start([&] {
        while (!WorkerMustQuit())
            ++steps;
    }), 1);
    while (!thEvent.HasEnded())
        Sleep1();
    thEvent.Close();
    EXPECT_EQ(steps.load(), 0);
}

TEST_F(ShutdownTest, RequestsArriveInOrderAndNoneIsDroppedByTheStart)
{
    thEvent.PostRequest(kRequestPlaySound, 99, 0); // left from an earlier page
    std::atomic<bool> posted{false};
    ASSERT_EQ(thEvent.Start([&] {
        for (int i = 0; i < 100; ++i)
            thEvent.PostRequest(kRequestPlaySound, i, 0);
        posted = true;
    }), 1);
    std::vector<int> values;
    while (!thEvent.HasEnded() || thEvent.RequestCount() > 0) {
        EventRequest request;
        if (thEvent.TakeRequest(request))
            values.push_back(request.value);
    }
    thEvent.Close();
    ASSERT_EQ(values.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(values[static_cast<std::size_t>(i)], i);
}

class ParkTest : public ProcessFixture {};

TEST_F(ParkTest, SuspendHoldsTheGameThreadBetweenFramesUntilResume)
{
    std::atomic<int> frames{0};
    std::atomic<bool> inFrame{false};
    int gameData = 0; // written by frames, changed by the window thread only while parked
    UseFrame([&] {
        inFrame = true;
        ++gameData;
        SendMessage(MainHwnd.load(), kMusicMessage, 0, 0); // a send in the frame must not block the park
        ++frames;
        inFrame = false;
        Sleep1();
    });
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (frames.load() < 3)
        Window().Queue().ServeSent();

    for (int round = 0; round < 5; ++round) {
        SuspendWorkers();
        EXPECT_FALSE(inFrame.load()) << "parked at a frame boundary";
        const int held = frames.load();
        gameData += 1000; // what a debugging key does
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(frames.load(), held) << "no frame runs while parked";
        ResumeWorkers();
        while (frames.load() < held + 2)
            Window().Queue().ServeSent();
    }
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_GE(gameData, 5000);
}

TEST_F(ParkTest, EventPageParksBetweenStepsWhileTheGameThreadParksInItsWait)
{
    std::atomic<int> pageSteps{0};
    std::atomic<bool> inStep{false};
    UseFrame([&] {
        if (AppClosing.load())
            return;
        thEvent.Start([&] {
            while (!WorkerMustQuit()) {
                ParkIfRequested();
                inStep = true;
                ++pageSteps;
                inStep = false;
                Sleep1();
            }
        });
        while (!thEvent.HasEnded()) {
            ParkIfRequested();
            std::this_thread::yield();
        }
        thEvent.Close();
    });
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    while (pageSteps.load() < 3)
        Sleep1();
    SuspendWorkers();
    EXPECT_FALSE(inStep.load());
    const int held = pageSteps.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pageSteps.load(), held);
    ResumeWorkers();
    while (pageSteps.load() < held + 2)
        Sleep1();
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_FALSE(thEvent.HasHandle());
}

TEST(ShutdownRace, ClosingAtAnyMomentOfAPageStartEndsThePage)
{
    // The window thread's shut-down steps against a game thread that starts pages until it sees
    // AppClosing: whichever comes first, the page ends and the game thread gets to its end.
    for (int round = 0; round < 200; ++round) {
        AppClosing = false;
        std::atomic<int> pages{0};
        WorkerThread game;
        ASSERT_TRUE(game.Start([&] {
            while (!AppClosing.load()) {
                if (thEvent.Start([] {
                        while (!WorkerMustQuit())
                            std::this_thread::yield();
                    }) == 1) {
                    ++pages;
                    while (!thEvent.HasEnded())
                        std::this_thread::yield();
                    thEvent.Close();
                }
            }
        }));
        std::this_thread::sleep_for(std::chrono::microseconds(round * 7 % 300));
        AppClosing = true;
        if (thEvent.HasHandle()) {
            thEvent.Resume();
            thEvent.PostQuit();
        }
        while (!game.HasEnded())
            std::this_thread::yield();
        game.Close();
        EXPECT_FALSE(thEvent.HasHandle());
    }
    AppClosing = false;
}
