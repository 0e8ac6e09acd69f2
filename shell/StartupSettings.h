#pragma once
// The adjustments start-up makes to the "System.ini" settings before the devices open: sound
// volume, renderer and vsync, colour depth and the screen-mode check.
#include "data/SystemIni.h"

// SeVolume v >= 1 becomes v - 10000 within -10000..0 (hundredths of a decibel; 10000 and more is
// full volume); 0 and below stay.
[[nodiscard]] int AdjustSeVolume(int value);

// Renderer and vsync for the chosen back end; returns whether the game runs in a window.
// Direct3D: VSync >= 2 -> 1, VSync 1 -> FrameRate 60. DirectDraw in a window: VSync 0. DirectDraw
// full screen: VSync >= 2 -> 1 on systems older than the vsync-composited ones, else 0.
bool AdjustForRenderer(IniValuesTable& ini, bool modernSystem);

// Bpp 0 becomes 32 in full screen and the desktop's depth in a window.
[[nodiscard]] int ResolveColourDepth(int bpp, bool windowed, int desktopDepth);

enum class ScreenModeError {
    None,
    WindowDepthMismatch, // a window whose depth (16 or 32) is not the desktop's
    Invalid,
};

[[nodiscard]] ScreenModeError CheckScreenMode(bool direct3D, bool windowed, int bpp, int desktopDepth);

// The box text of a screen-mode error (CP932).
[[nodiscard]] const char* ScreenModeErrorText(ScreenModeError error);
