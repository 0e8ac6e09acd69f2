/*
 * Owns the SDL window and turns SDL's events into window messages. Pump drains SDL's queue: an
 * event other than a wake goes to the raw observer, then updates the key table, refresh rate or
 * redraw mark where it concerns them, then passes through TranslateEvent into the message queue;
 * the presenter's waiting frame is shown last. WaitForEvents sleeps between pumps, and Wake cuts
 * that sleep short. Video must be ready before a window exists, and teardown goes presenter,
 * window, then SDL subsystems.
 */
#include "platform/window/SdlWindow.h"

#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"
#include "platform/display/RefreshGrid.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyTable.h"
#include "platform/input/SdlKeys.h"
#include "platform/window/TerminationSignals.h"
#include "platform/window/WindowMessages.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <mutex>

namespace platform {

namespace {

// Longest sleep in one wait: a termination signal is noticed within this time even while the
// application is inactive and nothing else happens.
constexpr int kLongestWaitMs = 50;

struct ObserverSlot {
    std::mutex lock;
    std::function<void(const SDL_Event&)> observer;
};

ObserverSlot& Observer()
{
    static ObserverSlot slot;
    return slot;
}

int VirtualKeyOf(SDL_Scancode scancode)
{
    if (scancode == SDL_SCANCODE_ESCAPE)
        return VK_ESCAPE;
    // Both code ranges run without gaps, so the offset carries over: F3 is two past F1 and gives
    // VK_F1 + 2. Other keys yield 0, which TranslateEvent takes as no message.
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F8)
        return VK_F1 + (scancode - SDL_SCANCODE_F1);
    return 0;
}

bool DummyDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

// A 32 x 32 icon of our own: a blue diamond with a light rim and a gold centre.
SDL_Surface* DrawIcon()
{
    constexpr int kSize = 32;
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (icon == nullptr)
        return nullptr;
    auto* pixels = static_cast<Uint32*>(icon->pixels);
    const int pitch = icon->pitch / 4;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Doubled coordinates put the centre between pixels 15 and 16 on a whole number, which
            // keeps the diamond symmetric: x = 15 and x = 16 both add 1. In row 15, x = 1 gives 29
            // + 1 = 30, the rim, while x = 0 gives 32 and stays transparent.
            const int distance = std::abs(2 * x + 1 - kSize) + std::abs(2 * y + 1 - kSize);
            Uint32 colour = 0x00000000;
            if (distance < 10)
                colour = 0xFFE8C040;
            else if (distance < 26)
                colour = 0xFF2850B0;
            else if (distance < 31)
                colour = 0xFFE0E8F0;
            pixels[y * pitch + x] = colour;
        }
    }
    return icon;
}

} // namespace

void SetRawEventObserver(std::function<void(const SDL_Event&)> observer)
{
    // Pump works on a copy taken under this lock, so a pump already under way may still call the
    // old observer after this returns.
    std::lock_guard guard(Observer().lock);
    Observer().observer = std::move(observer);
}

void TranslateEvent(const SDL_Event& event, const std::function<void(const WindowMessage&)>& post)
{
    switch (event.type) {
    case SDL_QUIT:
        post({WM_CLOSE, 0, 0});
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            post({WM_CLOSE, 0, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            post({WM_ACTIVATEAPP, 1, 0});
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            post({WM_ACTIVATEAPP, 0, 0});
            break;
        case SDL_WINDOWEVENT_MOVED:
            // Packs x into the low and y into the high 16 bits: (100, 50) becomes 0x00320064. A
            // negative x of -8 travels as 0xFFF8, so a reader has to sign-extend each half.
            post({WM_MOVE, 0,
                  static_cast<std::intptr_t>((event.window.data1 & 0xFFFF) | ((event.window.data2 & 0xFFFF) << 16))});
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // Width is the low half and height the high half, so 640 x 480 gives 0x01E00280.
            // wParam stays 0 even for a minimised or maximised window; IsMinimized and IsMaximized
            // tell those apart.
            post({WM_SIZE, 0,
                  static_cast<std::intptr_t>((event.window.data1 & 0xFFFF) | ((event.window.data2 & 0xFFFF) << 16))});
            break;
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Repeats pass through, as the system's auto-repeat does.
        if (const int key = VirtualKeyOf(event.key.keysym.scancode); key != 0)
            post({WM_KEYDOWN, static_cast<std::uintptr_t>(key), 0});
        break;
    default:
        break;
    }
}

SdlWindow::~SdlWindow()
{
    // Called here as well because QuitVideo returns early when video is not ready. Both calls may
    // be repeated without effect.
    Destroy();
    QuitVideo();
}

bool SdlWindow::InitVideo(std::string& error)
{
    if (videoReady_)
        return true;
    // SIGTERM and SIGINT are ours (TerminationSignals): a close, not SDL's own quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    wakeEvent_ = SDL_RegisterEvents(1);
    InitJoysticks(); // their state is updated by this thread's event pump
    // Set last: Wake tests this flag from other threads and then uses wakeEvent_, which must be
    // registered by then.
    videoReady_ = true;
    return true;
}

void SdlWindow::QuitVideo()
{
    if (!videoReady_)
        return;
    Destroy();
    ShutDownJoysticks();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    videoReady_ = false;
}

bool SdlWindow::Create(int x, int y, int width, int height, std::string& error)
{
    if (!videoReady_ && !InitVideo(error))
        return false;
    window_ = SDL_CreateWindow("", x, y, width, height, SDL_WINDOW_HIDDEN);
    if (window_ == nullptr) {
        error = SDL_GetError();
        return false;
    }
    if (SDL_Surface* icon = DrawIcon()) {
        SDL_SetWindowIcon(window_, icon);
        // SDL keeps its own copy of the icon, so ours can go at once. A missing icon does not make
        // Create fail.
        SDL_FreeSurface(icon);
    }
    return true;
}

void SdlWindow::Destroy()
{
    // The renderer is bound to the window and has to go first. The presenter stays registered, so
    // a window created later uses it again.
    if (presenter_ != nullptr)
        presenter_->Release();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
}

void SdlWindow::TellRefreshRate()
{
    SDL_DisplayMode mode{};
    const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    // A rate of 0 stands for unknown, both when the query fails and when SDL itself cannot name
    // one.
    SetMonitorRefreshRate(SDL_GetDesktopDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void SdlWindow::Show(MessageQueue& queue)
{
    if (window_ == nullptr)
        return;
    SDL_ShowWindow(window_);
    TellRefreshRate();
    if (DummyDriver())
        queue.Post({WM_ACTIVATEAPP, 1, 0});
}

void SdlWindow::ShowMaximized(MessageQueue& queue)
{
    Show(queue);
    if (window_ != nullptr)
        SDL_MaximizeWindow(window_);
}

void SdlWindow::Minimize()
{
    if (window_ != nullptr)
        SDL_MinimizeWindow(window_);
}

void SdlWindow::Restore()
{
    if (window_ != nullptr) {
        // SDL_RestoreWindow acts only on a minimised or maximised window, so a hidden one needs
        // the show call first.
        SDL_ShowWindow(window_);
        SDL_RestoreWindow(window_);
    }
}

void SdlWindow::SetTitle(std::string_view cp932Title)
{
    if (window_ != nullptr)
        SDL_SetWindowTitle(window_, cp932::ToUtf8(cp932Title).c_str());
}

void SdlWindow::SetMinMaxClientSize(int minWidth, int minHeight, int maxWidth, int maxHeight)
{
    if (window_ == nullptr)
        return;
    SDL_SetWindowMinimumSize(window_, minWidth, minHeight);
    SDL_SetWindowMaximumSize(window_, maxWidth, maxHeight);
}

void SdlWindow::ApplyCursorVisibility(bool visible)
{
    // SDL keeps one cursor state for all windows, so this needs video but no window.
    if (videoReady_)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindow::SetFullScreen(bool on)
{
    // Without a window only the wish is stored, and IsFullScreen reports it. With one already in
    // the wanted state nothing more is done; a second switch to full screen would otherwise save
    // the display-sized place as the windowed one.
    if (window_ == nullptr || on == IsFullScreen()) {
        fullScreen_ = on;
        return;
    }
    fullScreen_ = on;
    // A renderer made later may re-create the window (for OpenGL), and a re-created window comes
    // back at its windowed place: it is made first.
    if (presenter_ != nullptr)
        presenter_->PrepareRenderer();
    if (on) {
        windowedPlace_ = {Position(), ClientSize()};
        // The window is first made to cover the display itself: without a window manager (a bare
        // X server) nothing else would resize it; with one, the full-screen state takes over.
        SDL_Rect bounds{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) == 0) {
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, bounds.x, bounds.y);
            SDL_SetWindowSize(window_, bounds.w, bounds.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        // Full screen is left first, since size and position do not take effect on the window
        // while it is on.
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedPlace_.size.width, windowedPlace_.size.height);
        SDL_SetWindowPosition(window_, windowedPlace_.position.x, windowedPlace_.position.y);
    }
}

bool SdlWindow::IsFullScreen() const
{
    if (window_ == nullptr)
        return fullScreen_;
    // The desktop flag contains the plain full-screen bit plus one more, so the whole mask is
    // compared; a test for nonzero would also accept plain full screen.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void SdlWindow::SetPosition(int x, int y)
{
    if (window_ != nullptr)
        SDL_SetWindowPosition(window_, x, y);
}

void SdlWindow::SetSize(int width, int height)
{
    if (window_ != nullptr)
        SDL_SetWindowSize(window_, width, height);
}

WindowPoint SdlWindow::Position() const
{
    WindowPoint point;
    if (window_ != nullptr)
        SDL_GetWindowPosition(window_, &point.x, &point.y);
    return point;
}

WindowSize SdlWindow::ClientSize() const
{
    WindowSize size;
    if (window_ != nullptr)
        SDL_GetWindowSize(window_, &size.width, &size.height);
    return size;
}

WindowSize SdlWindow::DesktopSize() const
{
    SDL_DisplayMode mode{};
    const int display = window_ != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0)
        return {640, 480};
    return {mode.w, mode.h};
}

void SdlWindow::SetResizable(bool resizable)
{
    if (window_ != nullptr)
        SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

bool SdlWindow::IsMinimized() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

bool SdlWindow::IsMaximized() const
{
    return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0;
}

void SdlWindow::Pump(MessageQueue& queue)
{
    // Done before the video check, so a signal counts even when SDL is not running. One signal is
    // taken per pump; a second waits for the next.
    if (TakeTerminationSignal())
        RequestClose();
    if (!videoReady_)
        return;
    std::function<void(const SDL_Event&)> observer;
    {
        std::lock_guard guard(Observer().lock);
        // Copied so that the lock is free during the calls: an observer may then replace itself
        // without a deadlock.
        observer = Observer().observer;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        // A wake only ends the wait; the frame it announces is picked up after the loop.
        if (event.type == wakeEvent_)
            continue;
        if (observer)
            observer(event);
        // The key table the game thread reads follows every key, not only the window's keys.
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            HandleSdlKeyEvent(event.key);
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            ReleaseAllKeys(); // a key released while another window has focus must not stay held
        else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED)
            TellRefreshRate(); // moved to another monitor: pace by its refresh
        if (event.type == SDL_WINDOWEVENT && presenter_ != nullptr &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            presenter_->RedrawNextPump(); // a still picture sends no new frame to repaint it
        TranslateEvent(event, [&](const WindowMessage& message) { queue.Post(message); });
    }
    // Runs after the loop, so a burst of expose and resize events costs one redraw, in this same
    // pump.
    if (presenter_ != nullptr && window_ != nullptr)
        presenter_->ShowPendingFrame();
}

void SdlWindow::WaitForEvents(int timeoutMs)
{
    // A negative timeout means no limit, yet the wait is still cut into slices: -1 and 200 both
    // give 50, 10 stays 10. Callers must expect a return with nothing to do.
    const int slice = timeoutMs < 0 ? kLongestWaitMs : std::min(timeoutMs, kLongestWaitMs);
    if (!videoReady_) {
        // At least 1 ms, so a caller looping with a timeout of 0 does not spin.
        SDL_Delay(static_cast<Uint32>(std::max(1, slice)));
        return;
    }
    if (DummyDriver()) {
        // No outside event ever comes here, and SDL would poll every millisecond for one: only a
        // wake can end the wait early.
        std::unique_lock guard(wakeLock_);
        // The flag remembers a wake that came before the wait, which then returns at once. Several
        // wakes merge into one.
        wakeSignal_.wait_for(guard, std::chrono::milliseconds(slice), [this] { return woken_; });
        woken_ = false;
        return;
    }
    // Without an event to fill, SDL leaves it in its queue for the next Pump.
    SDL_WaitEventTimeout(nullptr, slice);
}

void SdlWindow::Wake()
{
    if (!videoReady_)
        return;
    {
        // Setting the flag under the lock keeps the notify from falling between the waiter's test
        // and its sleep, where it would be lost.
        std::lock_guard guard(wakeLock_);
        woken_ = true;
    }
    wakeSignal_.notify_one();
    SDL_Event event{};
    event.type = wakeEvent_;
    // Sent under every driver: real ones wait on this event, while the dummy path has its signal
    // above and Pump just discards the event. If the push fails, the wait still ends with its
    // slice.
    SDL_PushEvent(&event);
}

} // namespace platform
