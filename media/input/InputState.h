#pragma once
// The one logical input device of the game: four directions and eight buttons, filled once per
// frame from the keyboard and the joysticks, then filtered by the scene (key repeat for the
// directions, a one-shot trigger for a group of buttons).
#include "base/Vector.h"
#include "platform/input/Joystick.h"

#include <cstdint>

// Direction bits of dirBits.
inline constexpr std::uint16_t kDirLeft = 1;
inline constexpr std::uint16_t kDirRight = 2;
inline constexpr std::uint16_t kDirUp = 4;
inline constexpr std::uint16_t kDirDown = 8;

// The buttons of a press that counts once (decide, cancel): a scene's frame names the buttons
// that act only on the frame they are pressed; the others act for as long as they are held.
inline constexpr int kButtonDecide = 1 << 0;
inline constexpr int kButtonCancel = 1 << 1;

class InputState {
public:
    std::uint16_t dirBits = 0;    // this poll's directions; after UpdateRepeat the pulses to act on
    std::uint16_t buttonBits = 0; // bit i = button i; after UpdateTrigger the buttons to act on
    std::uint16_t dirHistory = 0; // raw directions of the last four polls, newest in the low nibble
    std::int32_t repeatCountH = 0;
    std::int32_t repeatCountV = 0;
    std::uint32_t repeatDelay = 0;
    std::uint32_t repeatInterval = 0;
    std::int32_t triggerLatch = 0;
    std::uint16_t joyButtonMap[8] = {};
    std::int32_t joyOk = 0;
    std::int32_t joyRetry = 0;

    void InitJoyButtons();
    void SetRepeat(int delay, int interval);

    // Fixed keys (arrows; Z X C V A S D F) and joystick joyId; sources bit 0 joystick, bit 1
    // keyboard. 0 without touching anything when the configuration is in use.
    int PollFixed(int joyId, int sources, int retryDelay);
    // Through KeyConfiguration; 0 without touching anything when it is not in use.
    int PollConfig(int players, int retryDelay);

    static bool TestAxis(const platform::JOYINFOEX* info, int code);

    void UpdateRepeat();
    void UpdateTrigger(int buttonMask);

private:
    // One joyGetPosEx under the shared back-off; true when the joystick was read.
    bool ReadJoystick(unsigned id, platform::JOYINFOEX& info, int retryDelay);
};

// The input list: exactly one element, used by everyone as element 0.
extern Vector<InputState> InputStates;

// Button i of input device 0 acts in this frame (after the frame's trigger step).
[[nodiscard]] inline bool ButtonPressed(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }
