// Frames handed to the window from another thread: the newest one is shown, none is queued, and a
// scripted run can keep them as files.
#include "platform/WinConstants.h"
#include "platform/window/WindowPresenter.h"
#include "platform/window/WindowThread.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace platform;

namespace {

class WindowPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(thread.Window().Create(0, 0, 640, 480, error)) << error;
    }
    void TearDown() override { unsetenv("PLAYER_FRAME_CAPTURE"); }

    // Runs the queued messages on the test's own thread and counts them; it ends when the queue is
    // empty or a quit message comes up.
    int DispatchAll()
    {
        int count = 0;
        WindowMessage message;
        while (thread.Queue().Peek(message) && message.message != WM_QUIT) {
            thread.Dispatch(message);
            ++count;
        }
        return count;
    }

    WindowThread thread;
};

TEST_F(WindowPresenterTest, FramesFromAWorkerAreShownNewestFirstWithoutQueueing)
{
    WindowPresenter presenter(thread);
    XrgbFrame frame;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) {
            frame.number = static_cast<std::uint64_t>(i + 1);
            presenter.PresentFrame(frame);
        }
    });
    // Joined before anything is dispatched, so all five frames arrive while the first request is
    // still waiting: one message, one frame shown.
    worker.join();
    EXPECT_EQ(DispatchAll(), 1) << "one request while a frame waits";
    EXPECT_EQ(presenter.FramesShown(), 1u);
    // Once the request has been handled, the next frame must post a new one.
    presenter.PresentFrame(frame);
    DispatchAll();
    EXPECT_EQ(presenter.FramesShown(), 2u);
}

TEST_F(WindowPresenterTest, AFrameAfterThePresenterIsGoneIsNotShown)
{
    {
        WindowPresenter presenter(thread);
        presenter.PresentFrame(XrgbFrame{});
    }
    DispatchAll(); // the request finds no presenter: nothing, no crash
    SUCCEED();
}

TEST_F(WindowPresenterTest, ScriptedRunsKeepEveryNthFrameAsABmp)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "player-presenter-capture";
    // Files left by an earlier run would be counted too.
    std::filesystem::remove_all(folder);
    setenv("PLAYER_FRAME_CAPTURE", folder.c_str(), 1);
    setenv("PLAYER_FRAME_CAPTURE_EVERY", "2", 1);
    {
        WindowPresenter presenter(thread);
        // No message is dispatched here, so frames are kept when they are presented, not when they
        // are shown. With every second one kept, four frames give two files.
        for (int i = 0; i < 4; ++i)
            presenter.PresentFrame(XrgbFrame{});
    }
    // TearDown clears only PLAYER_FRAME_CAPTURE, so this one is cleared here.
    unsetenv("PLAYER_FRAME_CAPTURE_EVERY");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().extension() == ".bmp" ? 1 : 0;
    EXPECT_EQ(files, 2);
    std::filesystem::remove_all(folder);
}

} // namespace
