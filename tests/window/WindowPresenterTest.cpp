/*
 * Checks how finished frames reach the window. A presenter accepts frames, also from another
 * thread, and keeps the newest; the window shows it when the thread bound to the queue pumps.
 * FramesShown counts the pictures really shown, so replaced and unchanged frames leave it alone. A
 * second kind of presenter, made from a setting string, writes frames to a folder instead.
 */
#include "platform/window/WindowPresenter.h"

#include "platform/messages/MessageQueue.h"
#include "platform/window/SdlWindow.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform;

TEST(WindowPresenter, AFrameFromAWorkerIsShownAtTheWindowThreadsNextPump)
{
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.InitVideo(error)) << error;
    ASSERT_TRUE(window.Create(100, 100, 640, 480, error)) << error;
    WindowPresenter presenter(window);
    MessageQueue queue;
    queue.BindToCurrentThread();

    XrgbFrame frame;
    frame.number = 1;
    std::thread worker([&] {
        presenter.PresentFrame(frame);
        frame.number = 2;
        presenter.PresentFrame(frame); // replaces the first, which was never shown
    });
    // After the join both frames have been handed over, so the zero below shows that presenting
    // alone displays nothing.
    worker.join();
    EXPECT_EQ(presenter.FramesShown(), 0u);
    window.Pump(queue);
    EXPECT_EQ(presenter.FramesShown(), 1u);
    window.Pump(queue);
    EXPECT_EQ(presenter.FramesShown(), 1u) << "nothing new to show";
}

TEST(WindowPresenter, CaptureSettingKeepsEveryNthFrameAsBmp)
{
    test_support::TempGameFolder folder;
    // Refused settings give null: an empty one, an interval of 0, a missing colon and a missing
    // folder.
    EXPECT_EQ(FrameCaptureFromSetting(""), nullptr);
    EXPECT_EQ(FrameCaptureFromSetting("0:x"), nullptr);
    EXPECT_EQ(FrameCaptureFromSetting("3"), nullptr);
    EXPECT_EQ(FrameCaptureFromSetting("2:"), nullptr);
    const std::string setting = "2:" + (folder.Path() / "frames").string();
    auto capture = FrameCaptureFromSetting(setting.c_str());
    ASSERT_NE(capture, nullptr);
    XrgbFrame frame;
    // With an interval of 2, four frames leave two files.
    for (int i = 1; i <= 4; ++i) {
        frame.number = static_cast<std::uint64_t>(i);
        capture->PresentFrame(frame);
    }
    EXPECT_EQ(capture->FramesKept(), 2u);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path() / "frames"))
        ++files;
    EXPECT_EQ(files, 2u);
}

TEST(WindowPresenter, ALentFrameIsTakenOverWithoutACopyAndStillPicturesAreNotShownAgain)
{
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Create(100, 100, 640, 480, error)) << error;
    WindowPresenter presenter(window);
    MessageQueue queue;
    queue.BindToCurrentThread();

    XrgbFrame& lent = presenter.FrameToFill();
    lent.pixels.assign(lent.pixels.size(), 0xFF00FF00u);
    lent.number = 1;
    // The address is kept to show that the next FrameToFill lends another buffer.
    const std::uint32_t* buffer = lent.pixels.data();
    presenter.PresentFrame(lent);
    EXPECT_NE(presenter.FrameToFill().pixels.data(), buffer) << "the next frame is filled elsewhere";
    window.Pump(queue);
    EXPECT_EQ(presenter.FramesShown(), 1u);

    presenter.PresentUnchanged(2);
    window.Pump(queue);
    EXPECT_EQ(presenter.FramesShown(), 1u) << "nothing new to upload";
}
