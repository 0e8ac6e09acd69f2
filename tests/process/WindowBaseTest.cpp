// The window framework's arithmetic, with Windows-like frame metrics injected, and with the
// production metrics (the window manager's frame is not ours: outer size = client size).
#include "platform/window/WindowMessages.h"
#include "shell/MainWindow.h"
#include "shell/WindowBase.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Stands in for the real window: it stores what WindowBase sets and reports a desktop of fixed
// size, so positions and sizes can be checked without a display.
class FakeWindow final : public NativeWindow {
public:
    explicit FakeWindow(WindowSize desktop) : desktop_(desktop) {}
    void SetPosition(int x, int y) override { position = {x, y}; }
    void SetSize(int width, int height) override { size = {width, height}; }
    WindowPoint Position() const override { return position; }
    WindowSize ClientSize() const override { return size; }
    WindowSize DesktopSize() const override { return desktop_; }
    void SetResizable(bool value) override { resizable = value; }
    bool IsMinimized() const override { return false; }
    bool IsMaximized() const override { return false; }

    WindowPoint position;
    WindowSize size;
    bool resizable = false;

private:
    WindowSize desktop_;
};

// A classic desktop: caption 19, dialog frame 3, sizing frame 4, menu 19, scroll bars 16.
constexpr WindowFrameMetrics kClassic{19, 3, 3, 4, 4, 19, 16, 16};

} // namespace

TEST(WindowBase, GameWindowGetsA640x480ClientInsideADialogFrame)
{
    WindowBase window(kClassic);
    window.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
    EXPECT_EQ(window.clientRect.right, 640);
    EXPECT_EQ(window.clientRect.bottom, 480);
    // A dialog frame of 3 on both sides gives 640 + 6 = 646. In height the caption comes on top:
    // 480 + 19 + 6 = 505.
    EXPECT_EQ(window.outerWidth, 646);
    EXPECT_EQ(window.outerHeight, 505);
    MinMaxInfo limits;
    window.FillMinMaxInfo(&limits);
    // The limits are given as client sizes and grow by the same frame: 100 + 6 = 106 and 100 + 25
    // = 125 at the least, 646 and 505 at the most.
    EXPECT_EQ(limits.minTrackSize.x, 106);
    EXPECT_EQ(limits.minTrackSize.y, 125);
    EXPECT_EQ(limits.maxTrackSize.x, 646);
    EXPECT_EQ(limits.maxTrackSize.y, 505);
}

TEST(WindowBase, CentresByTheOuterSizeOnTheDesktop)
{
    FakeWindow native({1920, 1080});
    WindowBase window(kClassic);
    window.AttachNative(&native);
    window.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
    window.Center();
    // Half of what the outer size leaves free: (1920 - 646) / 2 = 637 and (1080 - 505) / 2 =
    // 287.5, cut to 287. Centring by the client size would give 640 and 300.
    EXPECT_EQ(window.x, 637);
    EXPECT_EQ(window.y, 287);
    EXPECT_EQ(window.GetPosition().x, 637);
    EXPECT_EQ(window.GetPosition().y, 287);
    // The native window is given the client size, not the 646 x 505 that WindowBase works out for
    // itself.
    EXPECT_EQ(native.size.width, 640);
    EXPECT_EQ(native.size.height, 480);
}

TEST(WindowBase, ResizeWithSizingBorderGivesTheClientSize)
{
    FakeWindow native({1920, 1080});
    WindowBase window(kClassic);
    window.AttachNative(&native);
    window.Setup(640, 480, 100, 100, 640, 480, WS_POPUP | WS_CAPTION, 0, 0, 0, 0, 0);
    // The new style has to reach both sides: the native window becomes resizable, and the outer
    // size is now worked out with the sizing frame of 4 in place of the dialog frame of 3.
    window.AddStyle(WS_THICKFRAME);
    EXPECT_TRUE(native.resizable);
    window.Resize(800, 600);
    EXPECT_EQ(native.size.width, 800);
    EXPECT_EQ(native.size.height, 600);
    EXPECT_EQ(window.outerWidth, 800 + 8);
    // Caption and two sizing borders: 600 + 19 + 8 = 627.
    EXPECT_EQ(window.outerHeight, 600 + 19 + 8);
}

TEST(WindowBase, BarsTakeTheirRowsOffTheUsableArea)
{
    WindowBase window(kClassic);
    window.Setup(300, 200, 0, 0, 300, 200, WS_OVERLAPPED, 1, 2, 1, 0, 3);
    EXPECT_EQ(window.clientRect.right, 316);
    // The client grows around the 300 x 200 area so that the bars cost it nothing: 16 more in
    // width, and 16 + 20 + 56 = 92 more in height, 292 in all. The 56 lie above the area, which is
    // why it starts at clientOriginY 56.
    EXPECT_EQ(window.clientRect.bottom, 200 + 16 + 20 + 56);
    EXPECT_EQ(window.clientOriginY, 56);
    EXPECT_EQ(window.usableWidth, 300);
    EXPECT_EQ(window.usableHeight, 200);
    EXPECT_EQ(window.frameTop, 19) << "menu bar only: no caption bit in the style";
}

TEST(WindowBase, ProductionMetricsLeaveTheFrameToTheWindowManager)
{
    FakeWindow native({1024, 768});
    WindowBase window;
    window.AttachNative(&native);
    window.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
    window.Center();
    EXPECT_EQ(window.outerWidth, 640);
    EXPECT_EQ(window.outerHeight, 480);
    // Without a frame of its own the outer size equals the client size: (1024 - 640) / 2 = 192 and
    // (768 - 480) / 2 = 144.
    EXPECT_EQ(native.position.x, 192);
    EXPECT_EQ(native.position.y, 144);
}
