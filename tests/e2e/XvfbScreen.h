#pragma once
// A virtual X server of the test's own (Xvfb on a display number it picks itself, ended with the
// test), with or without a window manager (openbox), and what a test needs to see of it: the
// programs' windows and their stacking order, a grab of the whole screen, the cursor the pointer
// shows; and what a user does to windows: activate one (as Alt+Tab does) and minimise one. It
// never touches the DISPLAY the tests were started under.
#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace e2e {

// Where Xvfb is looked for; a machine without it skips the tests.
inline constexpr const char* kXvfbBinary = "/usr/bin/Xvfb";
inline constexpr const char* kWindowManagerBinary = "/usr/bin/openbox";

// A program's window: one that tells its process or the window it belongs to.
struct ProgramWindow {
    Window id = 0;
    int x = 0, y = 0, width = 0, height = 0; // on the screen
    bool viewable = false;
    pid_t pid = 0;           // _NET_WM_PID, 0 when not set
    Window transientFor = 0; // the window it belongs to (WM_TRANSIENT_FOR), 0 when none
    int stackPlace = 0;      // of its top-level window (its frame under a window manager), bottom 0
};

// The screen as 0xRRGGBB pixels, row by row.
struct ScreenGrab {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    [[nodiscard]] std::uint32_t At(int x, int y) const
    {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class XvfbScreen {
public:
    // Starts Xvfb with one screen of width x height x 24 and connects to it; Started() tells
    // whether both worked, Failure() why not.
    XvfbScreen(int width, int height);
    ~XvfbScreen();
    XvfbScreen(const XvfbScreen&) = delete;
    XvfbScreen& operator=(const XvfbScreen&) = delete;

    [[nodiscard]] bool Started() const { return display_ != nullptr; }
    [[nodiscard]] const std::string& Failure() const { return failure_; }
    [[nodiscard]] const std::string& DisplayName() const { return name_; } // ":N"

    // Starts openbox on the screen and waits until it manages it; false when it cannot.
    bool StartWindowManager();
    [[nodiscard]] bool HasWindowManager() const { return windowManager_ > 0; }

    // The programs' windows, in the stacking order of their top-level windows, bottom first.
    [[nodiscard]] std::vector<ProgramWindow> ProgramWindows();
    [[nodiscard]] ScreenGrab Grab();
    // True when the cursor the pointer shows now has a visible pixel.
    [[nodiscard]] bool CursorVisible();
    void MovePointer(int x, int y);

    // A plain window of the test's own at a place of its own, mapped.
    Window MakeWindow(int x, int y, int width, int height, std::uint32_t colour);
    // Brings a window to the front with the focus, as Alt+Tab or a click on the task bar does:
    // through the window manager, or without one as it would (map, raise, focus).
    void Activate(Window window);
    // Minimises a window: through the window manager, or without one as it would (unmap).
    void Minimise(Window window);
    // Alt+Tab on the keyboard (the window manager switches windows); the active window after it, as
    // the window manager tells (0 when none).
    void PressAltTab();
    [[nodiscard]] Window ActiveWindow();
    // Presses and releases a key (an X keysym) in a window, as the keyboard would.
    void PressKey(Window window, unsigned long keysym);

private:
    // Whether openbox shows its list of windows to switch to.
    bool CyclePopupShown();

    pid_t server_ = -1;
    pid_t windowManager_ = -1;
    Display* display_ = nullptr;
    std::string name_;
    std::string failure_;
};

} // namespace e2e
