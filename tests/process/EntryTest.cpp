// The window thread's side of the process: activity, Esc, and close requests made early.
#include "platform/Clock.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/ProcessFixtures.h"

#include <chrono>

using namespace platform;
using test_support::ProcessFixture;

class EntryTest : public ProcessFixture {};

TEST_F(EntryTest, WithTheApplicationInactiveNoFrameRuns)
{
    // Atomic because the frame callback counts on the game thread while this thread reads.
    std::atomic<int> frames{0};
    UseFrame([&] { ++frames; });
    AttachWindow();
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frames.load(), 0);

    TheMainWindow.Show(); // under the dummy driver a shown window counts as active
    WindowMessage message;
    // AppActive changes only when the messages queued by Show are dispatched, so this thread has
    // to pump them itself. Peek does not block, and the loop ends as soon as the flag is set.
    while (AppActive.load() == 0 && Window().Queue().Peek(message))
        Window().Dispatch(message);
    ASSERT_EQ(AppActive.load(), 1);
    while (frames.load() == 0)
        std::this_thread::yield();

    Window().Dispatch({WM_ACTIVATEAPP, 0, 0});
    // Read after the deactivation was dispatched. A frame that had passed the activity check
    // before that may still count once: with 8 held, 9 is accepted and 10 is not.
    const int held = frames.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_LE(frames.load(), held + 1) << "only a frame already under way may finish";
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
}

TEST_F(EntryTest, CloseRequestedBeforeTheWindowExistsEndsTheRunInOrder)
{
    platform::RequestClose(); // a fault during start-up, before the window was the close target
    AttachWindow();
    // The window is never shown in this test, so the flag an activation would set is set by hand.
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(AppClosing.load());
    EXPECT_FALSE(GameThread.HasHandle());
    EXPECT_TRUE(TheMainWindow.Destroyed());
}

TEST_F(EntryTest, EscClosesAndASecondCloseDuringShutdownChangesNothing)
{
    AttachWindow();
    AppActive = 1;
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    Window().Dispatch({WM_KEYDOWN, static_cast<std::uintptr_t>(VK_F1), 0});
    // Both Esc presses are dispatched before RunUntilQuit, so the second arrives when a close is
    // already asked for. The run must still end once, with code 0.
    Window().Dispatch({WM_KEYDOWN, static_cast<std::uintptr_t>(VK_ESCAPE), 0});
    Window().Dispatch({WM_KEYDOWN, static_cast<std::uintptr_t>(VK_ESCAPE), 0});
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(TheMainWindow.Destroyed());
    EXPECT_FALSE(PostMessage(&Window().Queue(), WM_CLOSE, 0, 0)) << "the window is gone";
}
