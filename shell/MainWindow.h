#pragma once
// The player's one window and its window procedure, run on the window thread: the orderly
// shut-down on WM_CLOSE, the application's activity, Esc, and the end of the window on WM_DESTROY.
#include "platform/window/WindowThread.h"
#include "shell/WindowBase.h"

#include <string>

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
    void SetTitle(const char* cp932Title);

    std::intptr_t WndProc(const platform::WindowMessage& message);
    std::intptr_t OnMessage(const platform::WindowMessage& message) override { return WndProc(message); }

    [[nodiscard]] bool Created() const { return created_; }
    [[nodiscard]] bool Destroyed() const { return destroyed_; }

private:
    void Close();
    void Destroy();

    platform::WindowThread* thread_ = nullptr;
    bool created_ = false;
    bool destroyed_ = false;
};

extern MainWindow TheMainWindow;
