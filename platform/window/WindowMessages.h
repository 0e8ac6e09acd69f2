#pragma once
// Messages of the main window beyond those in WinConstants.h, and window style bits, with their
// documented values.
namespace platform {

inline constexpr unsigned WM_CREATE = 0x0001;
inline constexpr unsigned WM_GETMINMAXINFO = 0x0024;
inline constexpr unsigned WM_COMMAND = 0x0111;
inline constexpr unsigned WM_MOUSEMOVE = 0x0200;
inline constexpr unsigned WM_LBUTTONDOWN = 0x0201;
inline constexpr unsigned WM_RBUTTONDOWN = 0x0204;

inline constexpr unsigned WS_OVERLAPPED = 0x00000000u;
inline constexpr unsigned WS_POPUP = 0x80000000u;
inline constexpr unsigned WS_BORDER = 0x00800000u;
inline constexpr unsigned WS_DLGFRAME = 0x00400000u;
inline constexpr unsigned WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr unsigned WS_SYSMENU = 0x00080000u;
inline constexpr unsigned WS_THICKFRAME = 0x00040000u;
inline constexpr unsigned WS_MINIMIZEBOX = 0x00020000u;
inline constexpr unsigned WS_MAXIMIZEBOX = 0x00010000u;

inline constexpr int VK_F2 = 0x71;
inline constexpr int VK_F8 = 0x77;

} // namespace platform
