#pragma once
// Joysticks as the game code reads them: the Windows joyGetPosEx call over SDL's joystick API (the
// plain joystick API, not the game-controller one, so device numbers are SDL's device indexes).
// Axes come as 0..65535 with the centre at 32768; bit i of dwButtons is SDL button i.
#include <cstdint>

namespace platform {

struct JOYINFOEX {
    std::uint32_t dwSize;
    std::uint32_t dwFlags;
    std::uint32_t dwXpos;
    std::uint32_t dwYpos;
    std::uint32_t dwZpos;
    std::uint32_t dwRpos;
    std::uint32_t dwUpos;
    std::uint32_t dwVpos;
    std::uint32_t dwButtons;
    std::uint32_t dwButtonNumber;
    std::uint32_t dwPOV;
    std::uint32_t dwReserved1;
    std::uint32_t dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

inline constexpr std::uint32_t JOY_RETURNX = 0x1;
inline constexpr std::uint32_t JOY_RETURNY = 0x2;
inline constexpr std::uint32_t JOY_RETURNBUTTONS = 0x80;
inline constexpr unsigned JOYERR_NOERROR = 0;
inline constexpr unsigned JOYERR_PARMS = 165;
inline constexpr unsigned JOYERR_UNPLUGGED = 167;

// Device numbers the call accepts (Windows serves 16).
inline constexpr unsigned kMaxJoystickId = 16;

// Starts SDL's joystick subsystem; the window thread calls it once before the game thread polls.
// Joysticks are read whether or not the window has the focus, as joyGetPosEx does.
bool InitJoysticks();
// Closes every joystick this layer opened and stops the subsystem.
void ShutDownJoysticks();

// Lets SDL take in the joysticks' new positions. The window thread's event pump does this; tests
// without a pump call it directly.
void UpdateJoysticks();

// Reads joystick id (opened at its first read, re-opened when another device took its number).
// JOYERR_NOERROR with X, Y and the buttons filled; JOYERR_UNPLUGGED when there is no such device
// or it was detached; JOYERR_PARMS for a bad id, a null info or a wrong dwSize. Any thread.
unsigned JoyGetPosEx(unsigned id, JOYINFOEX* info);

} // namespace platform
