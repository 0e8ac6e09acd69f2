/*
 * Reconciles the values of "System.ini" with the renderer, window mode and desktop, then judges
 * whether the resulting screen mode can be used and supplies the message if not.
 */
#include "shell/StartupSettings.h"

#include "platform/Cp932.h"

#include <algorithm>

int AdjustSeVolume(int value)
{
    // Zero and negative values pass unchanged, so 0 gives the same as 10000, while 9000 gives
    // -1000 and 1 gives -9999.
    if (value < 1)
        return value;
    return std::clamp(value - 10000, -10000, 0);
}

bool AdjustForRenderer(IniValuesTable& ini, bool modernSystem)
{
    const bool windowed = ini[kIniWindowMode] != 0;
    if (ini[kIniDirect3D] != 0) {
        // Lowered first, so that a stored 2 also meets the next test and fixes the frame rate at
        // 60.
        if (ini[kIniVSync] >= 2)
            ini[kIniVSync] = 1;
        if (ini[kIniVSync] == 1)
            ini[kIniFrameRate] = 60;
    } else if (windowed) {
        ini[kIniVSync] = 0;
    } else if (ini[kIniVSync] >= 2) {
        ini[kIniVSync] = modernSystem ? 0 : 1;
    }
    return windowed;
}

int ResolveColourDepth(int bpp, bool windowed, int desktopDepth)
{
    if (bpp != 0)
        return bpp;
    return windowed ? desktopDepth : 32;
}

ScreenModeError CheckScreenMode(bool direct3D, bool windowed, int bpp, int desktopDepth)
{
    // Eight bits pass only for DirectDraw in full screen.
    const bool highColour = bpp == 16 || bpp == 32;
    bool valid = false;
    if (direct3D)
        valid = highColour && (!windowed || bpp == desktopDepth);
    else if (bpp == 8)
        valid = !windowed;
    else
        valid = highColour && (!windowed || bpp == desktopDepth);
    if (valid)
        return ScreenModeError::None;
    // In a window on a 32-bit desktop, 16 bits is a depth mismatch, but 8 or 24 is invalid.
    return windowed && highColour ? ScreenModeError::WindowDepthMismatch : ScreenModeError::Invalid;
}

const char* ScreenModeErrorText(ScreenModeError error)
{
    switch (error) {
    case ScreenModeError::WindowDepthMismatch:
        return platform::Sjis("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！");
    case ScreenModeError::Invalid:
        return platform::Sjis("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！");
    case ScreenModeError::None:
        break;
    }
    return "";
}
