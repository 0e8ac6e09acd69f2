/*
 * Replaces the platform's macros with typed inline constexpr values, so the names obey the
 * namespace and many sources can include them without duplicate definitions. If <windows.h> came
 * first, its macros of the same names would break these declarations.
 */
#pragma once
// The Windows constants that the game code names, with their documented values.
#include <cstdint>

namespace platform {

inline constexpr unsigned WM_DESTROY = 0x0002;
inline constexpr unsigned WM_MOVE = 0x0003;
inline constexpr unsigned WM_SIZE = 0x0005;
inline constexpr unsigned WM_PAINT = 0x000F;
inline constexpr unsigned WM_CLOSE = 0x0010;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_ACTIVATEAPP = 0x001C;
inline constexpr unsigned WM_COPYDATA = 0x004A;
inline constexpr unsigned WM_KEYDOWN = 0x0100;
// Start of the range for an application's own messages; private ids are built as WM_USER + n.
inline constexpr unsigned WM_USER = 0x0400;

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_SHOWMINNOACTIVE = 7;

inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_SPACE = 0x20;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_F1 = 0x70;

// Message boxes: button sets and answers.
inline constexpr unsigned MB_OK = 0x0;
// The low bits choose the buttons and the 0x70 bits the icon, so MB_YESNO | MB_ICONQUESTION gives
// 0x24.
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
// Answers are plain numbers, not flags: compare with ==, since IDYES & IDCANCEL is not zero.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

} // namespace platform
