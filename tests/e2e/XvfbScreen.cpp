#include "tests/e2e/XvfbScreen.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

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
    return 0;
}

// Reads the display number Xvfb writes to fd once it accepts clients ("N\n").
std::string ReadDisplayNumber(int fd, int timeoutMs)
{
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return {};
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char c = 0;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        if (c == '\n')
            return number;
        number.push_back(c);
    }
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
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const std::string fd = std::to_string(pipeFds[1]);
    server_ = ::fork();
    if (server_ == 0) {
        ::close(pipeFds[0]);
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            ::dup2(quiet, 1);
            ::dup2(quiet, 2);
        }
        // Xvfb picks a free display number itself and tells it on fd.
        ::execl(kXvfbBinary, kXvfbBinary, "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    const std::string number = server_ > 0 ? ReadDisplayNumber(pipeFds[0], 20000) : std::string();
    ::close(pipeFds[0]);
    if (number.empty()) {
        failure_ = "Xvfb told no display number";
        return;
    }
    name_ = ":" + number;
    XSetErrorHandler(IgnoreXError);
    display_ = XOpenDisplay(name_.c_str());
    if (display_ == nullptr)
        failure_ = "cannot connect to Xvfb on " + name_;
}

XvfbScreen::~XvfbScreen()
{
    if (display_ != nullptr)
        XCloseDisplay(display_);
    if (server_ <= 0)
        return;
    ::kill(server_, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (::waitpid(server_, nullptr, WNOHANG) == server_)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(server_, SIGKILL);
    ::waitpid(server_, nullptr, 0);
}

std::vector<TopWindow> XvfbScreen::TopWindows()
{
    std::vector<TopWindow> windows;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count) == 0)
        return windows;
    const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display_, children[i], &attributes) == 0)
            continue;
        TopWindow window;
        window.id = children[i];
        window.x = attributes.x;
        window.y = attributes.y;
        window.width = attributes.width;
        window.height = attributes.height;
        window.viewable = attributes.map_state == IsViewable;
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                               &after, &data) == Success &&
            data != nullptr) {
            if (format == 32 && items == 1)
                window.pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        Window owner = 0;
        if (XGetTransientForHint(display_, children[i], &owner) != 0)
            window.transientFor = owner;
        windows.push_back(window);
    }
    if (children != nullptr)
        XFree(children);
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
    for (std::size_t i = 0; i < static_cast<std::size_t>(cursor->width) * cursor->height && !visible; ++i)
        visible = ((cursor->pixels[i] >> 24) & 0xFF) != 0;
    XFree(cursor);
    return visible;
}

void XvfbScreen::MovePointer(int x, int y)
{
    XWarpPointer(display_, None, DefaultRootWindow(display_), 0, 0, 0, 0, x, y);
    XSync(display_, False);
}

Window XvfbScreen::MakeWindow(int x, int y, int width, int height, std::uint32_t colour)
{
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y,
                                              static_cast<unsigned>(width), static_cast<unsigned>(height), 0, 0, colour);
    XMapRaised(display_, window);
    XSync(display_, False);
    return window;
}

void XvfbScreen::Focus(Window window)
{
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XvfbScreen::Unmap(Window window)
{
    XUnmapWindow(display_, window);
    XSync(display_, False);
}

void XvfbScreen::MapRaised(Window window)
{
    XMapRaised(display_, window);
    XSync(display_, False);
}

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
    key.type = KeyRelease;
    XSendEvent(display_, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&key));
    XSync(display_, False);
}

} // namespace e2e
