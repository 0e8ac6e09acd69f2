/*
 * Names the codes that the input script and the SDL key mapping translate into; each value is
 * below kVirtualKeyCount, as SetKeyHeld ignores anything beyond the table.
 */
#pragma once
// Windows virtual-key codes beyond those in platform/WinConstants.h, with their documented values.
// Letters and digits are their upper-case ASCII codes ('A' 0x41, '0' 0x30).

namespace platform {

inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
// The Alt key.
inline constexpr int VK_MENU = 0x12;
inline constexpr int VK_PAUSE = 0x13;
inline constexpr int VK_CAPITAL = 0x14;
// Page Up; VK_NEXT is Page Down.
inline constexpr int VK_PRIOR = 0x21;
inline constexpr int VK_NEXT = 0x22;
inline constexpr int VK_END = 0x23;
inline constexpr int VK_HOME = 0x24;
// The Print Screen key.
inline constexpr int VK_SNAPSHOT = 0x2C;
inline constexpr int VK_INSERT = 0x2D;
inline constexpr int VK_DELETE = 0x2E;
// Keypad digits follow in order up to 0x69, so VirtualKeyFromSdlKeycode reaches them by adding the
// digit.
inline constexpr int VK_NUMPAD0 = 0x60;
inline constexpr int VK_MULTIPLY = 0x6A;
inline constexpr int VK_ADD = 0x6B;
inline constexpr int VK_SUBTRACT = 0x6D;
inline constexpr int VK_DECIMAL = 0x6E;
inline constexpr int VK_DIVIDE = 0x6F;
inline constexpr int VK_F24 = 0x87;
inline constexpr int VK_NUMLOCK = 0x90;
inline constexpr int VK_SCROLL = 0x91;
// Left codes are even and each right code is one higher. HandleSdlKeyEvent finds the other side of
// a pair by this order, so the six values must keep it.
inline constexpr int VK_LSHIFT = 0xA0;
inline constexpr int VK_RSHIFT = 0xA1;
inline constexpr int VK_LCONTROL = 0xA2;
inline constexpr int VK_RCONTROL = 0xA3;
inline constexpr int VK_LMENU = 0xA4;
inline constexpr int VK_RMENU = 0xA5;
inline constexpr int VK_OEM_1 = 0xBA;      // ';' (':' on Japanese keyboards)
// The key is named for '+', but SdlKeys.cpp maps both '=' and '+' to it.
inline constexpr int VK_OEM_PLUS = 0xBB;
inline constexpr int VK_OEM_COMMA = 0xBC;
inline constexpr int VK_OEM_MINUS = 0xBD;
inline constexpr int VK_OEM_PERIOD = 0xBE;
inline constexpr int VK_OEM_2 = 0xBF;      // '/'
inline constexpr int VK_OEM_3 = 0xC0;      // '`' ('@' on Japanese keyboards)
inline constexpr int VK_OEM_4 = 0xDB;      // '['
inline constexpr int VK_OEM_5 = 0xDC;      // '\'
inline constexpr int VK_OEM_6 = 0xDD;      // ']'
inline constexpr int VK_OEM_7 = 0xDE;      // '\'' ('^' on Japanese keyboards)

} // namespace platform
