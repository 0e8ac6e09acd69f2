// The full-screen window: the picture's place in a full-screen output, the window's own flag, and
// the cursor's display count.
#include "platform/messages/MessageQueue.h"
#include "platform/window/CursorCount.h"
#include "platform/window/SdlWindow.h"
#include "platform/window/WindowPresenter.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;

TEST(FullScreen, ThePictureKeepsItsAspectCentredInAnyOutput)
{
    struct Case {
        int width, height;
        Rect expected;
    };
    // The smaller scale wins and the space left over is split evenly. For 1920 x 1080 the scale is
    // 1080 / 480 = 2.25, the width 1440 and the left margin (1920 - 1440) / 2 = 240. An output
    // without a positive size gives a default Rect.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},  {1920, 1080, {240, 0, 1440, 1080}},
        {1280, 1024, {0, 32, 1280, 960}},   {1366, 768, {171, 0, 1024, 768}}, {800, 1280, {0, 340, 800, 600}},
        {0, 480, {}},                       {-5, -5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(FitPictureInto(c.width, c.height), c.expected);
    }
}

TEST(FullScreen, TheWindowEntersAndLeavesFullScreen)
{
    SdlWindow window;
    std::string error;
    ASSERT_TRUE(window.Create(100, 100, 640, 480, error)) << error;
    EXPECT_FALSE(window.IsFullScreen());
    window.SetFullScreen(true); // as start-up does it: full screen first, then shown
    MessageQueue queue;
    queue.BindToCurrentThread();
    window.Show(queue);
    EXPECT_TRUE(window.IsFullScreen());
    // Comparing sizes shows that the window really covers the desktop and has not merely set its
    // flag.
    EXPECT_EQ(window.ClientSize().width, window.DesktopSize().width);
    EXPECT_EQ(window.ClientSize().height, window.DesktopSize().height);
    window.Minimize(); // a lost device minimises the full-screen window ...
    window.Restore();  // ... and its reset brings it back, still full screen
    EXPECT_TRUE(window.IsFullScreen());
    window.SetFullScreen(false);
    EXPECT_FALSE(window.IsFullScreen());
}

// Each call returns the new count, which starts at 0. After two hides it is -2, so two shows are
// needed before the cursor is visible again.
TEST(FullScreen, TheCursorIsVisibleWhileTheCountIsNotNegative)
{
    // The count is shared by the whole process, so it is reset before and after the test.
    ResetCursorCountForTesting();
    std::vector<bool> changes;
    SetCursorVisibilitySink([&](bool visible) { changes.push_back(visible); });
    EXPECT_EQ(changes, std::vector<bool>{true}) << "the sink learns the state at once";
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_EQ(ShowCursor(false), -2);
    EXPECT_FALSE(CursorVisible());
    EXPECT_EQ(ShowCursor(true), -1);
    EXPECT_FALSE(CursorVisible()) << "one show does not undo two hides";
    EXPECT_EQ(ShowCursor(true), 0);
    EXPECT_TRUE(CursorVisible());
    EXPECT_EQ(ShowCursor(true), 1);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true})) << "only crossings are told";
    // The sink holds a reference to the local vector and must be removed before that goes out of
    // scope.
    SetCursorVisibilitySink(nullptr);
    ResetCursorCountForTesting();
}
