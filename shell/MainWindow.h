#pragma once
// The player's one window and its window procedure, run on the window thread: the orderly
// shut-down on WM_CLOSE (the window's placement saved first), the application's activity, Esc and
// the test-play keys, the scenes' music on WM_USER+2, the device restore on WM_USER+100, and the
// end of the window on WM_DESTROY.
#include "platform/window/WindowThread.h"
#include "shell/TestPlayKeys.h"
#include "shell/WindowBase.h"

#include <functional>
#include <string>

class MusicControl;

class MainWindow final : public WindowBase {
public:
    // The style the entry point gives the window.
    static const unsigned kStyle;

    MainWindow() = default;

    // The window thread whose queue and SDL window this object drives (nullptr: detached).
    void Bind(platform::WindowThread* thread);
    [[nodiscard]] platform::WindowThread* BoundThread() const { return thread_; }

    // Creates the hidden window with the outer size that Setup computed, at (x, y).
    bool Create(int x, int y, std::string& error);
    void Show();
    void ShowMaximized();
    // Full screen: the window covers the display, the picture letterboxed into it.
    void SetFullScreen(bool on);
    // The DirectDraw back end keeps the client within the window base's minimum and maximum sizes.
    void LimitTrackingSize();
    void SetTitle(const char* cp932Title);

    std::intptr_t WndProc(const platform::WindowMessage& message);
    std::intptr_t OnMessage(const platform::WindowMessage& message) override { return WndProc(message); }

    // The music manager once start-up has initialised it (nullptr: no music, Bgm = 0).
    void SetMusic(MusicControl* music) { music_ = music; }
    [[nodiscard]] MusicControl* Music() const { return music_; }
    // WM_USER+100: restores the lost device; on success the recolouring runs.
    void SetDeviceRestore(std::function<bool()> restore, std::function<void()> recolour);

    // The first thing the shut-down does: in a window, once start-up has succeeded and unless minimised,
    // the placement goes to "user_data\Window.dat".
    void SavePlacement();

    [[nodiscard]] bool Created() const { return created_; }
    [[nodiscard]] bool Destroyed() const { return destroyed_; }

    // F1 to F8 in test play, away from the title.
    TestPlayKeys testPlayKeys;

private:
    void Close();
    void OnKeyDown(int virtualKey);
    void Destroy();

    platform::WindowThread* thread_ = nullptr;
    MusicControl* music_ = nullptr;
    std::function<bool()> restoreDevice_;
    std::function<void()> recolour_;
    bool created_ = false;
    bool destroyed_ = false;
};

extern MainWindow TheMainWindow;
