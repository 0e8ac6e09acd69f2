#pragma once
// What the window framework asks of the one real window. The SDL window implements it; tests use a
// fake with a chosen desktop. The window manager owns the decorations on Linux, so positions and
// sizes here are those of the client area.
namespace platform {

struct WindowPoint {
    int x = 0;
    int y = 0;
};
struct WindowSize {
    int width = 0;
    int height = 0;
};

class NativeWindow {
public:
    virtual ~NativeWindow() = default;
    virtual void SetPosition(int x, int y) = 0;
    virtual void SetSize(int width, int height) = 0;
    [[nodiscard]] virtual WindowPoint Position() const = 0;
    [[nodiscard]] virtual WindowSize ClientSize() const = 0;
    [[nodiscard]] virtual WindowSize DesktopSize() const = 0;
    virtual void SetResizable(bool resizable) = 0;
    [[nodiscard]] virtual bool IsMinimized() const = 0;
    [[nodiscard]] virtual bool IsMaximized() const = 0;
    // Full screen covers the whole display the window is on, the picture scaled into it with its
    // aspect kept. Fakes that do not care keep the defaults.
    virtual void SetFullScreen(bool) {}
    [[nodiscard]] virtual bool IsFullScreen() const { return false; }
};

} // namespace platform
