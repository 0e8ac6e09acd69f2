#pragma once
// Test seam: a joystick that exists only in SDL (SDL's virtual joysticks), so the real
// JoyGetPosEx path runs headless. Positions are given as JoyGetPosEx reports them (0..65535).
#include <cstdint>

struct _SDL_Joystick;

namespace platform {

class VirtualJoystick {
public:
    // Attaches a joystick with the given number of axes and buttons (starting the joystick
    // subsystem when needed), centred, no button down.
    explicit VirtualJoystick(int axes = 2, int buttons = 12);
    ~VirtualJoystick();
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    [[nodiscard]] bool Attached() const { return joystick_ != nullptr; }

    // Each change is taken in at once (UpdateJoysticks), as the window thread's pump would.
    void SetPosition(int axis, std::uint32_t position);
    void SetButton(int button, bool down);

    // Unplugs the joystick; later reads of its number fail.
    void Detach();

private:
    _SDL_Joystick* joystick_ = nullptr;
    std::int32_t instance_ = -1;
};

} // namespace platform
