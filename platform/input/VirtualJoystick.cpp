/*
 * Attaches an SDL virtual joystick and feeds it positions and buttons, which JoyGetPosEx then
 * reads like those of a real device. If attaching or opening fails, joystick_ stays null and the
 * setters and Detach do nothing.
 */
#include "platform/input/VirtualJoystick.h"

#include "platform/input/Joystick.h"

#include <SDL.h>

#include <algorithm>

namespace platform {

VirtualJoystick::VirtualJoystick(int axes, int buttons)
{
    if (SDL_WasInit(SDL_INIT_JOYSTICK) == 0 && !InitJoysticks()) {
        return;
    }
    const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, axes, buttons, 0);
    if (device < 0) {
        return;
    }
    joystick_ = SDL_JoystickOpen(device);
    if (joystick_ != nullptr) {
        instance_ = SDL_JoystickInstanceID(joystick_);
    }
    UpdateJoysticks();
}

VirtualJoystick::~VirtualJoystick()
{
    Detach();
}

void VirtualJoystick::SetPosition(int axis, std::uint32_t position)
{
    if (joystick_ == nullptr) {
        return;
    }
    // Undoes the offset AxisPosition adds: 0 becomes -32768, 32768 becomes 0, and 70000 is first
    // limited to 65535, giving 32767.
    const int value = static_cast<int>(std::min<std::uint32_t>(position, 65535)) - 32768;
    SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    UpdateJoysticks();
}

void VirtualJoystick::SetButton(int button, bool down)
{
    if (joystick_ == nullptr) {
        return;
    }
    SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    UpdateJoysticks();
}

void VirtualJoystick::Detach()
{
    if (joystick_ == nullptr) {
        return;
    }
    // Detaching takes a device index, which may have shifted since the constructor, so it is
    // looked up by instance ID.
    for (int device = 0; device < SDL_NumJoysticks(); ++device) {
        if (SDL_JoystickGetDeviceInstanceID(device) == instance_) {
            SDL_JoystickDetachVirtual(device);
            break;
        }
    }
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    UpdateJoysticks();
}

} // namespace platform
