#pragma once
// One top-level window: its frame metrics turn a wanted client size into an outer window size, and
// it centres, moves and resizes the window. On Linux the window manager owns the decorations, so the
// production metrics are 0 and the outer size is the client size; tests inject Windows-like metrics
// to check the arithmetic.
#include "platform/window/NativeWindow.h"
#include "platform/messages/MessageQueue.h"

#include <cstdint>

// The system's frame sizes, as GetSystemMetrics would give them.
struct WindowFrameMetrics {
    int captionHeight = 0;
    int dialogFrameWidth = 0;
    int dialogFrameHeight = 0;
    int sizingFrameWidth = 0;
    int sizingFrameHeight = 0;
    int menuHeight = 0;
    int verticalScrollWidth = 0;
    int horizontalScrollHeight = 0;
};

struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct MinMaxInfo {
    platform::WindowPoint minTrackSize;
    platform::WindowPoint maxTrackSize;
};

class WindowBase {
public:
    static constexpr int kToolbarRowHeight = 28;
    static constexpr int kStatusBarHeight = 20;

    explicit WindowBase(const WindowFrameMetrics& metrics = {}) : metrics_(metrics) {}
    virtual ~WindowBase() = default;

    // The real window behind this object (nullptr: only the arithmetic runs).
    void AttachNative(platform::NativeWindow* native) { native_ = native; }
    [[nodiscard]] platform::NativeWindow* Native() const { return native_; }

    void Setup(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
               unsigned style, int hasMenu, int toolbarRows, int statusKind, int reserved, int scrollFlags);
    void Center();
    void Move(int x, int y);
    void Resize(int clientWidth, int clientHeight);
    void AddStyle(unsigned bits);
    void OnSizeChanged();
    [[nodiscard]] platform::WindowPoint GetPosition() const;
    void FillMinMaxInfo(MinMaxInfo* info) const;

    virtual void OnCommand(std::uintptr_t, std::intptr_t) {}
    virtual void OnMouseMove(std::uintptr_t, std::intptr_t) {}
    virtual void OnLButtonDown(std::uintptr_t, std::intptr_t) {}
    virtual void OnRButtonDown(std::uintptr_t, std::intptr_t) {}
    virtual void OnLButtonUp(std::uintptr_t, std::intptr_t) {}
    virtual void OnRButtonUp(std::uintptr_t, std::intptr_t) {}
    virtual std::intptr_t OnMessage(const platform::WindowMessage&) { return 0; }
    virtual bool WindowProc(const platform::WindowMessage& message);
    virtual void OnPaint() {}

    // The fields, read by the window procedure and the tests.
    int x = 0;
    int y = 0;
    int clientOriginX = 0;
    int clientOriginY = 0;
    int usableWidth = 0;
    int usableHeight = 0;
    WindowRect clientRect;
    int minClientWidth = 0;
    int minClientHeight = 0;
    int maxClientWidth = 0;
    int maxClientHeight = 0;
    int outerWidth = 0;
    int outerHeight = 0;
    unsigned style = 0;
    int hasMenu = 0;
    int toolbarRows = 0;
    int statusKind = 0;
    int scrollFlags = 0;
    int frameLeft = 0;
    int frameRight = 0;
    int frameTop = 0;
    int frameBottom = 0;

protected:
    void RecomputeFrame();

private:
    WindowFrameMetrics metrics_;
    platform::NativeWindow* native_ = nullptr;
};
