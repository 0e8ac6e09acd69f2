/*
 * Runs a private X server, Xvfb, as a child process and works on it through an Xlib connection of
 * its own, so that tests can inspect windows, pixels, cursor and focus and send input. The
 * constructor starts the server, learns its display number through a pipe and connects; a step
 * that fails leaves its reason in failure_. The inspecting and input methods use display_
 * unchecked and so need a successful start. A window manager can be added, and Activate and
 * Minimise take another way when it is there. Methods that change something finish with XSync, so
 * the server has handled their requests on return.
 */
#include "tests/e2e/XvfbScreen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace e2e {

namespace {

// A window may go between the listing and the look at it (a box closing): such errors are
// expected, and Xlib's default handler would end the test program.
int IgnoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores this value. The failed call still tells its caller through its own result, such
    // as the zero from XGetWindowAttributes that ProgramWindows tests.
    return 0;
}

// Reads the display number Xvfb writes to fd once it accepts clients ("N\n").
std::string ReadDisplayNumber(int fd, int timeoutMs)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // The time left is worked out anew in each round, so interrupted waits and single bytes do
        // not stretch the limit as a whole.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd wait{fd, POLLIN, 0};
        // Both a timeout and an interrupted poll go round again; the check above decides whether
        // time is up.
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        // Zero bytes mean that the last write end is closed: the server ended without a number,
        // for instance because it could not be executed. This works only because the parent closes
        // its own write end before reading.
        if (got <= 0)
            return {};
        // The number counts once its line break is there; otherwise a first "9" of "99" could pass
        // for the whole.
        if (c == '\n')
            return number;
        number.push_back(c);
    }
}

// Called in the child between fork and exec, so the test program's own output stays as it is.
void QuietOutput()
{
    const int quiet = ::open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        ::dup2(quiet, 1);
        ::dup2(quiet, 2);
    }
}

// Asks a child process to end, and kills it when it has not within five seconds.
void EndProcess(pid_t& pid)
{
    // This guard is vital: kill with -1 would signal every process the user may signal, and with 0
    // the test program's own group.
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        // waitpid also collects the ended child, so it does not stay behind as a zombie. Setting
        // pid to -1 makes a second call do nothing and keeps a reused number from being signalled.
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

} // namespace

XvfbScreen::XvfbScreen(int width, int height)
{
    if (::access(kXvfbBinary, X_OK) != 0) {
        failure_ = std::string(kXvfbBinary) + " is not installed";
        return;
    }
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        failure_ = "no pipe";
        return;
    }
    // Width, height and depth in the form Xvfb takes, such as 1024x768x24.
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // The descriptor goes to the server as a number in text. It stays open across exec because
    // pipe sets no close-on-exec flag.
    const std::string fd = std::to_string(pipeFds[1]);
    server_ = ::fork();
    if (server_ == 0) {
        ::close(pipeFds[0]);
        QuietOutput();
        // Xvfb picks a free display number itself and tells it on fd.
        ::execl(kXvfbBinary, kXvfbBinary, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // An empty string stands for a failed fork, a server that ended early and 20 seconds without
    // an answer alike.
    const std::string number = server_ > 0 ? ReadDisplayNumber(pipeFds[0], 20000) : std::string();
    ::close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb told no display number";
        return;
    }
    name_ = ":" + number;
    // The handler holds for the whole process, not just this connection, and is in place before
    // the first request goes out.
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr)
        failure_ = "cannot connect to Xvfb on " + name_;
}

XvfbScreen::~XvfbScreen()
{
    // The order matters: the window manager is a client of the server, as is the connection, so
    // both go before the server does.
    EndProcess(windowManager_);
    if (display_ != nullptr)
        XCloseDisplay(display_);
    EndProcess(server_);
}

// Returns true only once the window manager has announced itself on the root window, so calls made
// afterwards find it at work.
bool XvfbScreen::StartWindowManager()
{
    if (display_ == nullptr || ::access(kWindowManagerBinary, X_OK) != 0)
        return false;
    windowManager_ = ::fork();
    if (windowManager_ == 0) {
        QuietOutput();
        ::setenv("DISPLAY", name_.c_str(), 1);
        ::execl(kWindowManagerBinary, kWindowManagerBinary, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (windowManager_ < 0)
        return false;
    // A window manager that has taken the screen names its check window on the root.
    const Atom check = XInternAtom(display_, "_NET_SUPPORTING_WM_CHECK", False);
    // Up to 1000 looks 10 ms apart, about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        // Success alone says little, since a property that does not exist also gives it, with no
        // items; hence the test for one item.
        const bool managed = XGetWindowProperty(display_, DefaultRootWindow(display_), check, 0, 1, False, XA_WINDOW,
                                                &type, &format, &items, &after, &data) == Success &&
                             items == 1;
        if (data != nullptr)
            XFree(data);
        if (managed)
            return true;
        // The process ended by itself and is collected here. The pid has to be cleared, or the
        // destructor would signal a number that is no longer ours.
        if (::waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
            windowManager_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Out of time, but the process still runs: windowManager_ keeps its pid so that the destructor
    // ends it.
    return false;
}

std::vector<ProgramWindow> XvfbScreen::ProgramWindows()
{
    std::vector<ProgramWindow> windows;
    const Window root = DefaultRootWindow(display_);
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    // XQueryTree lists children from the bottom of the stack to the top, so a higher stackPlace is
    // nearer the front. A window that has gone gives an empty list.
    const auto children = [&](Window parent) {
        std::vector<Window> list;
        Window rootReturn = 0, parentReturn = 0;
        Window* found = nullptr;
        unsigned count = 0;
        if (XQueryTree(display_, parent, &rootReturn, &parentReturn, &found, &count) != 0 && found != nullptr) {
            list.assign(found, found + count);
            XFree(found);
        }
        return list;
    };
    const auto look = [&](Window id, int stackPlace) {
        ProgramWindow window;
        window.id = id;
        window.stackPlace = stackPlace;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, id, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data != nullptr) {
            // Xlib hands out 32-bit items as an array of long, eight bytes each on 64-bit Linux,
            // so the value has to be read as unsigned long.
            if (format == 32 && items == 1)
                window.pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        Window owner = 0;
        if (XGetTransientForHint(display_, id, &owner) != 0)
            window.transientFor = owner;
        XWindowAttributes attributes{};
        // Leaves out windows that name neither a process nor an owner, such as bare frames, and
        // those that went away in the meantime.
        if ((window.pid == 0 && window.transientFor == 0) || XGetWindowAttributes(display_, id, &attributes) == 0)
            return;
        Window child = 0;
        // The position in the attributes is relative to the parent, which may be a window
        // manager's frame, so the window's corner is translated to the root.
        XTranslateCoordinates(display_, id, root, 0, 0, &window.x, &window.y, &child);
        window.width = attributes.width;
        window.height = attributes.height;
        window.viewable = attributes.map_state == IsViewable;
        windows.push_back(window);
    };
    // A window manager puts each program's window into a frame of its own, a few levels down.
    const std::vector<Window> top = children(root);
    for (std::size_t place = 0; place < top.size(); ++place) {
        std::vector<Window> level{top[place]};
        // Goes down level by level, four at most. Everything found below a top window gets that
        // window's place in the stack.
        for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
            std::vector<Window> next;
            for (Window id : level) {
                look(id, static_cast<int>(place));
                for (Window inner : children(id))
                    next.push_back(inner);
            }
            level = std::move(next);
        }
    }
    return windows;
}

ScreenGrab XvfbScreen::Grab()
{
    ScreenGrab grab;
    const int screen = DefaultScreen(display_);
    grab.width = DisplayWidth(display_, screen);
    grab.height = DisplayHeight(display_, screen);
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), 0, 0, static_cast<unsigned>(grab.width),
                              static_cast<unsigned>(grab.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    grab.pixels.resize(static_cast<std::size_t>(grab.width) * static_cast<std::size_t>(grab.height));
    // The 24-bit screen is TrueColor with 8 bits a channel.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Moves the mask down to bit 0 and counts the steps: with mask 0xFF0000 the shift is 16,
        // and pixel 0x123456 gives 0x12. The test for zero keeps an empty mask from looping
        // forever.
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        return static_cast<std::uint32_t>((pixel >> shift) & mask & 0xFF);
    };
    for (int y = 0; y < grab.height; ++y)
        for (int x = 0; x < grab.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            grab.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(grab.width) +
                        static_cast<std::size_t>(x)] = channel(pixel, image->red_mask) << 16 |
                                                        channel(pixel, image->green_mask) << 8 |
                                                        channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return grab;
}

bool XvfbScreen::CursorVisible()
{
    XFixesCursorImage* cursor = XFixesGetCursorImage(display_);
    if (cursor == nullptr)
        return false;
    bool visible = false;
    // The pixels are 32-bit ARGB held in longs. One pixel with some alpha makes the cursor
    // visible; a wholly transparent image counts as hidden.
    for (std::size_t i = 0; i < static_cast<std::size_t>(cursor->width) * cursor->height && !visible; ++i)
        visible = ((cursor->pixels[i] >> 24) & 0xFF) != 0;
    XFree(cursor);
    return visible;
}

void XvfbScreen::MovePointer(int x, int y)
{
    // Without a source window the move is absolute, measured from the root's corner.
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
}

// The colour is used as a raw pixel value. No process id or owner is set here, so ProgramWindows
// does not list the new window itself.
Window XvfbScreen::MakeWindow(int x, int y, int width, int height, std::uint32_t colour)
{
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, colour);
    XSizeHints hints{};
    hints.flags = USPosition | USSize; // a window manager keeps the place asked for
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(display_, window, &hints);
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void XvfbScreen::Activate(Window window)
{
    if (HasWindowManager()) {
        // The request a task bar sends (source 2: a pager), which a window manager always follows.
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
    } else {
        // Focus can go only to a viewable window, so it is mapped first; nobody else would do that
        // without a window manager.
        XMapRaised(display_, window);
        XSync(display_, False);
        XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    }
    XSync(display_, False);
}

void XvfbScreen::Minimise(Window window)
{
    // Iconifying is a request to the window manager; with none running nobody would carry it out,
    // so the window is unmapped instead.
    if (HasWindowManager())
        XIconifyWindow(display_, window, DefaultScreen(display_));
    else
        XUnmapWindow(display_, window);
    XSync(display_, False);
}

void XvfbScreen::PressAltTab()
{
    const KeyCode alt = XKeysymToKeycode(display_, XK_Alt_L);
    const KeyCode tab = XKeysymToKeycode(display_, XK_Tab);
    // Alt stays down after this loop; Tab alone is pressed and released.
    for (const auto& [key, down] : {std::pair{alt, True}, std::pair{tab, True}, std::pair{tab, False}}) {
        XTestFakeKeyEvent(display_, key, down, CurrentTime);
        XSync(display_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Alt goes up once the window manager is switching (its list of windows is shown), as a hand
    // lets go once it sees the list: released earlier, before the window manager holds the
    // keyboard, the release would never reach it and the switch would not end.
    for (int i = 0; i < 250 && !CyclePopupShown(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Sent even when the list has not appeared after 250 rounds (five seconds), so Alt does not
    // stay down for whatever follows.
    XTestFakeKeyEvent(display_, alt, False, CurrentTime);
    XSync(display_, False);
}

bool XvfbScreen::CyclePopupShown()
{
    Window rootReturn = 0, parentReturn = 0;
    Window* children = nullptr;
    unsigned count = 0;
    bool shown = false;
    if (XQueryTree(display_, DefaultRootWindow(display_), &rootReturn, &parentReturn, &children, &count) == 0)
        return false;
    for (unsigned i = 0; i < count && !shown; ++i) {
        XClassHint hint{};
        if (XGetClassHint(display_, children[i], &hint) == 0)
            continue;
        XWindowAttributes attributes{};
        // The class alone is not enough, since the window may exist without being mapped; it must
        // be viewable too.
        shown = hint.res_class != nullptr && std::string(hint.res_class) == "OPENBOX_FOCUS_CYCLE_POPUP" &&
                XGetWindowAttributes(display_, children[i], &attributes) != 0 && attributes.map_state == IsViewable;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (children != nullptr)
        XFree(children);
    return shown;
}

// Goes by what the window manager writes on the root window. Without that property the result is
// 0.
Window XvfbScreen::ActiveWindow()
{
    Window active = 0;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), XInternAtom(display_, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && items == 1)
            active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return active;
}

// Sends the key straight to the given window whatever has the focus, unlike PressAltTab, whose
// XTest events enter like those of a real keyboard and so reach the window manager.
void XvfbScreen::PressKey(Window window, unsigned long keysym)
{
    XKeyEvent key{};
    key.display = display_;
    key.window = window;
    key.root = DefaultRootWindow(display_);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(display_, keysym);
    key.type = KeyPress;
    XSendEvent(display_, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&key));
    // The same record serves for the release; only its type changes.
    key.type = KeyRelease;
    XSendEvent(display_, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XSync(display_, False);
}

} // namespace e2e
