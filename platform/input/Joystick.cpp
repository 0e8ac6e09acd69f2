/*
 * Answers joyGetPosEx-style reads from SDL joysticks, keeping opened handles in a table indexed by
 * device number. JoyGetPosEx gets its handle from JoystickFor and fills just the fields that
 * dwFlags asks for. Reads and shutdown touch the table under SDL's joystick lock. A read does not
 * refresh positions itself: it reports what SDL last took in.
 */
#include "platform/input/Joystick.h"

#include <SDL.h>

#include <array>
#include <mutex>

namespace platform {
namespace {

// The joysticks opened by JoyGetPosEx, by device number. Guarded by SDL's joystick lock.
std::array<SDL_Joystick*, kMaxJoystickId> openJoysticks{};

// The caller holds the joystick lock. Clearing the slot makes a second call do nothing.
void CloseSlot(unsigned id)
{
    if (openJoysticks[id] != nullptr) {
        SDL_JoystickClose(openJoysticks[id]);
        openJoysticks[id] = nullptr;
    }
}

// The open joystick for device id, or null when there is none.
SDL_Joystick* JoystickFor(unsigned id)
{
    if (static_cast<int>(id) >= SDL_NumJoysticks()) {
        CloseSlot(id);
        return nullptr;
    }
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(static_cast<int>(id));
    SDL_Joystick*& slot = openJoysticks[id];
    // Device numbers shift when a joystick is unplugged, but instance IDs stay with the
    // connection. If device 0 goes and device 1 becomes 0, the IDs differ, so the old handle is
    // closed and the new device opened.
    if (slot != nullptr && (!SDL_JoystickGetAttached(slot) || SDL_JoystickInstanceID(slot) != instance)) {
        CloseSlot(id);
    }
    if (slot == nullptr) {
        slot = SDL_JoystickOpen(static_cast<int>(id));
    }
    return slot;
}

std::uint32_t AxisPosition(SDL_Joystick* joystick, int axis)
{
    // A missing axis reads as centred, not as pushed to one end.
    if (axis >= SDL_JoystickNumAxes(joystick)) {
        return 32768;
    }
    // SDL's -32768..32767 becomes 0..65535.
    return static_cast<std::uint32_t>(SDL_JoystickGetAxis(joystick, axis) + 32768);
}

} // namespace

bool InitJoysticks()
{
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

void ShutDownJoysticks()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return;
    }
    SDL_LockJoysticks();
    for (unsigned id = 0; id < kMaxJoystickId; ++id) {
        // Closed before the subsystem quits, or the table would keep pointers to joysticks SDL has
        // already freed.
        CloseSlot(id);
    }
    SDL_UnlockJoysticks();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void UpdateJoysticks()
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_JoystickUpdate();
    }
}

unsigned JoyGetPosEx(unsigned id, JOYINFOEX* info)
{
    if (id >= kMaxJoystickId || info == nullptr || info->dwSize != sizeof(JOYINFOEX)) {
        return JOYERR_PARMS;
    }
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0) {
        return JOYERR_UNPLUGGED;
    }
    SDL_LockJoysticks();
    SDL_Joystick* joystick = JoystickFor(id);
    if (joystick == nullptr) {
        SDL_UnlockJoysticks();
        return JOYERR_UNPLUGGED;
    }
    if ((info->dwFlags & JOY_RETURNX) != 0) {
        info->dwXpos = AxisPosition(joystick, 0);
    }
    if ((info->dwFlags & JOY_RETURNY) != 0) {
        info->dwYpos = AxisPosition(joystick, 1);
    }
    if ((info->dwFlags & JOY_RETURNBUTTONS) != 0) {
        std::uint32_t buttons = 0;
        std::uint32_t pressed = 0;
        const int count = SDL_JoystickNumButtons(joystick);
        // dwButtons has 32 bits, and a shift by 32 would be undefined. Buttons 0 and 3 down give
        // dwButtons 9 and dwButtonNumber 2.
        for (int button = 0; button < count && button < 32; ++button) {
            if (SDL_JoystickGetButton(joystick, button) != 0) {
                buttons |= 1u << button;
                ++pressed;
            }
        }
        info->dwButtons = buttons;
        info->dwButtonNumber = pressed;
    }
    SDL_UnlockJoysticks();
    return JOYERR_NOERROR;
}

} // namespace platform
