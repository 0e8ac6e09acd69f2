/*
 * Keeps the geometry of a window: client area, frame widths, outer size and the part left for
 * drawing. Setup, Resize and size messages set clientRect, and RecomputeFrame derives the rest
 * from it, the style and the bar settings. Stored positions refer to the outer corner, whereas the
 * native window is placed by its client area, so Move and GetPosition convert between the two.
 * While native_ is null the stored values serve alone. WindowProc updates this state or passes
 * messages to the handlers.
 */
#include "shell/WindowBase.h"

#include "base/ProcessFlags.h"
#include "platform/WinConstants.h"
#include "platform/window/WindowMessages.h"

using namespace platform;

void WindowBase::Setup(int clientWidth, int clientHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                       unsigned styleBits, int menu, int rows, int status, int, int scroll)
{
    style = styleBits;
    hasMenu = menu;
    toolbarRows = rows;
    statusKind = status;
    scrollFlags = scroll;
    // The sizes passed in exclude the bars, so room for them is added to the client area. Bit 2 of
    // scroll is the vertical bar and adds width; bit 1 is the horizontal bar and adds height; 3
    // adds both.
    const int extraWidth = (scroll & 2) != 0 ? metrics_.verticalScrollWidth : 0;
    int extraHeight = (scroll & 1) != 0 ? metrics_.horizontalScrollHeight : 0;
    if (status == 1 || status == 2)
        extraHeight += kStatusBarHeight;
    extraHeight += rows * kToolbarRowHeight;
    minClientWidth = minWidth + extraWidth;
    minClientHeight = minHeight + extraHeight;
    maxClientWidth = maxWidth + extraWidth;
    maxClientHeight = maxHeight + extraHeight;
    clientRect = {0, 0, clientWidth + extraWidth, clientHeight + extraHeight};
    // Must come last, since it reads the style, bar settings and clientRect stored above.
    RecomputeFrame();
}

void WindowBase::RecomputeFrame()
{
    // The widths are built up by addition, and this method runs after each move or size change;
    // without the reset they would grow every time.
    frameLeft = frameRight = frameTop = frameBottom = 0;
    if ((style & (WS_BORDER | WS_DLGFRAME)) != 0)
        frameTop += metrics_.captionHeight;
    // A sizing frame takes precedence over a dialog frame, so a style with both bits counts only
    // one set of borders.
    if ((style & WS_THICKFRAME) != 0) {
        frameLeft += metrics_.sizingFrameWidth;
        frameRight += metrics_.sizingFrameWidth;
        frameTop += metrics_.sizingFrameHeight;
        frameBottom += metrics_.sizingFrameHeight;
    } else if ((style & WS_DLGFRAME) != 0) {
        frameLeft += metrics_.dialogFrameWidth;
        frameRight += metrics_.dialogFrameWidth;
        frameTop += metrics_.dialogFrameHeight;
        frameBottom += metrics_.dialogFrameHeight;
    }
    if (hasMenu != 0)
        frameTop += metrics_.menuHeight;
    // With a client width of 640 and 8 on either side, the outer width is 656.
    outerWidth = clientRect.right + frameLeft + frameRight;
    outerHeight = clientRect.bottom + frameTop + frameBottom;

    clientOriginX = 0;
    clientOriginY = toolbarRows * kToolbarRowHeight;
    // From here on the bars are taken off again, leaving the area below the toolbar rows that is
    // free for content.
    usableWidth = clientRect.right;
    usableHeight = clientRect.bottom - toolbarRows * kToolbarRowHeight;
    if ((scrollFlags & 2) != 0)
        usableWidth -= metrics_.verticalScrollWidth;
    if ((scrollFlags & 1) != 0)
        usableHeight -= metrics_.horizontalScrollHeight;
    if (statusKind == 1)
        usableHeight -= kStatusBarHeight;
}

void WindowBase::Center()
{
    const WindowSize desktop = native_ != nullptr ? native_->DesktopSize() : WindowSize{640, 480};
    // Uses the outer size, so the frame is centred too: a desktop 1920 wide and a window of 656
    // give x = 632. A window larger than the desktop gets a negative position.
    Move((desktop.width - outerWidth) / 2, (desktop.height - outerHeight) / 2);
}

void WindowBase::Move(int newX, int newY)
{
    x = newX;
    y = newY;
    if (native_ != nullptr) {
        // The window manager adds its frame around the client area we place.
        native_->SetPosition(newX + frameLeft, newY + frameTop);
        native_->SetSize(clientRect.right, clientRect.bottom);
    }
    RecomputeFrame();
}

void WindowBase::Resize(int clientWidth, int clientHeight)
{
    // Takes the full client size, bars included; unlike Setup it adds nothing, and the minimum and
    // maximum are not applied here.
    clientRect = {0, 0, clientWidth, clientHeight};
    if (native_ != nullptr)
        native_->SetSize(clientWidth, clientHeight);
    RecomputeFrame();
}

void WindowBase::AddStyle(unsigned bits)
{
    // Bits are only ever added here, so a resizable window stays resizable.
    style |= bits;
    if (native_ != nullptr)
        native_->SetResizable((style & WS_THICKFRAME) != 0);
    // The new bits can change the border widths, so the frame has to be derived again even if the
    // client size is the same.
    OnSizeChanged();
}

void WindowBase::OnSizeChanged()
{
    if (native_ != nullptr) {
        // The native size replaces the stored one, so a resize by the user or the window manager
        // is taken over.
        const WindowSize size = native_->ClientSize();
        clientRect = {0, 0, size.width, size.height};
    }
    RecomputeFrame();
}

WindowPoint WindowBase::GetPosition() const
{
    if (native_ == nullptr)
        return {x, y};
    const WindowPoint client = native_->Position();
    // The reverse of the shift in Move: a client area at 108 with frameLeft 8 reports 100.
    return {client.x - frameLeft, client.y - frameTop};
}

void WindowBase::FillMinMaxInfo(MinMaxInfo* info) const
{
    // The limits are kept for the client area but reported for the outer window: a minimum of 100
    // with borders of 8 becomes 116.
    info->minTrackSize = {minClientWidth + frameLeft + frameRight, minClientHeight + frameTop + frameBottom};
    info->maxTrackSize = {maxClientWidth + frameLeft + frameRight, maxClientHeight + frameTop + frameBottom};
}

bool WindowBase::WindowProc(const WindowMessage& message)
{
    switch (message.message) {
    case WM_MOVE: {
        // Asks for the position instead of unpacking the message, so x and y keep meaning the
        // outer corner.
        const WindowPoint position = GetPosition();
        x = position.x;
        y = position.y;
        return true;
    }
    case WM_SIZE:
        OnSizeChanged();
        return true;
    case WM_PAINT:
        OnPaint();
        return true;
    case WM_ACTIVATEAPP:
        // GameThreadProc reads this flag before each frame, so a zero wParam halts the game until
        // activation returns.
        AppActive = static_cast<int>(message.wParam);
        return true;
    case WM_COMMAND:
        OnCommand(message.wParam, message.lParam);
        return true;
    case WM_MOUSEMOVE:
        OnMouseMove(message.wParam, message.lParam);
        return true;
    case WM_LBUTTONDOWN:
        OnLButtonDown(message.wParam, message.lParam);
        return true;
    case WM_RBUTTONDOWN:
        OnRButtonDown(message.wParam, message.lParam);
        return true;
    default:
        // Tells the caller that the message was not handled here.
        return false;
    }
}
