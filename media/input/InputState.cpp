/*
 * Turns joystick and keyboard state into two bit masks, directions and buttons, and then thins
 * them to fresh presses and repeat pulses. useCustomKeys decides which of the two poll methods
 * does the work; the other returns 0 and leaves the masks alone. The repeat and trigger steps
 * rewrite the same masks in place, so they belong after the poll, once for each poll.
 */
#include "media/input/InputState.h"

#include "media/input/KeyConfig.h"
#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"

#include <algorithm>

Vector<InputState> InputStates(1);

namespace {

bool KeyHeld(int virtualKey)
{
    // The top bit says the key is down now; the low bit, which tells of earlier presses, is
    // ignored.
    return (platform::GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// On an axis running from 0 to 65535 both ends are 10000 wide, and 10001 to 55534 counts as
// centred.
constexpr std::uint32_t kAxisLowEnd = 10000;
constexpr std::uint32_t kAxisHighEnd = 55535;

// Clears the pair's bits from dirBits unless this poll is a press, a change or a repeat pulse.
void FilterPair(std::uint16_t& dirBits, std::uint16_t history, std::uint16_t mask, std::int32_t& count,
                std::uint32_t delay, std::uint32_t interval)
{
    // The lowest four bits of history are this poll and the next four the one before.
    const std::uint16_t now = history & mask;
    const std::uint16_t before = (history >> 4) & mask;
    if (now != before) {
        count = 0;
        return;
    }
    count += 1;
    // The first pulse falls on the first multiple of interval that reaches delay: delay 18 and
    // interval 5 pulse at 20, 25, 30. interval must not be 0.
    const bool pulse = static_cast<std::int64_t>(count) >= static_cast<std::int64_t>(delay) &&
                       static_cast<std::uint32_t>(count) % interval == 0;
    if (!pulse) {
        dirBits &= static_cast<std::uint16_t>(~mask);
    }
}

} // namespace

void InputState::InitJoyButtons()
{
    for (int i = 0; i < 8; ++i) {
        joyButtonMap[i] = static_cast<std::uint16_t>(1u << i);
    }
}

void InputState::SetRepeat(int delay, int interval)
{
    // A negative delay wraps to a number the signed count can never reach, so such a setting gives
    // no repeats.
    repeatDelay = static_cast<std::uint32_t>(delay);
    // Repeats are counted modulo the interval, which is at least 1.
    repeatInterval = static_cast<std::uint32_t>(std::max(1, interval));
}

bool InputState::ReadJoystick(unsigned id, platform::JOYINFOEX& info, int retryDelay)
{
    // After a failed read the next 2 * retryDelay calls return at once without asking the device:
    // a retryDelay of 30 skips 60 calls. info is left untouched then.
    if (joyOk == 0 && joyRetry > 0) {
        joyRetry -= 1;
        return false;
    }
    info = platform::JOYINFOEX{};
    // joyGetPosEx needs the structure size and the wanted fields filled in before the call.
    info.dwSize = sizeof(platform::JOYINFOEX);
    info.dwFlags = platform::JOY_RETURNX | platform::JOY_RETURNY | platform::JOY_RETURNBUTTONS;
    if (platform::JoyGetPosEx(id, &info) == platform::JOYERR_NOERROR) {
        joyOk = 1;
        return true;
    }
    joyOk = 0;
    joyRetry = 2 * retryDelay;
    return false;
}

bool InputState::TestAxis(const platform::JOYINFOEX* info, int code)
{
    switch (code) {
    case kAxisLeft:
        return info->dwXpos <= kAxisLowEnd;
    case kAxisRight:
        return info->dwXpos >= kAxisHighEnd;
    case kAxisUp:
        return info->dwYpos <= kAxisLowEnd;
    case kAxisDown:
        return info->dwYpos >= kAxisHighEnd;
    default:
        return false;
    }
}

int InputState::PollFixed(int joyId, int sources, int retryDelay)
{
    if (KeyConfiguration.useCustomKeys != 0) {
        return 0;
    }
    bool joyGaveDirection = false;
    bool joyGaveButton = false;
    platform::JOYINFOEX info{};
    // The read comes before the sources test, so the retry countdown runs even when the joystick
    // is not wanted. Bit 1 of sources admits the joystick, bit 2 the keyboard.
    if (ReadJoystick(static_cast<unsigned>(joyId), info, retryDelay) && (sources & 1) != 0) {
        dirBits = 0;
        if (info.dwXpos <= kAxisLowEnd) {
            dirBits = kDirLeft;
        } else if (info.dwXpos >= kAxisHighEnd) {
            dirBits = kDirRight;
        }
        if (info.dwYpos <= kAxisLowEnd) {
            dirBits |= kDirUp;
        } else if (info.dwYpos >= kAxisHighEnd) {
            dirBits |= kDirDown;
        }
        buttonBits = 0;
        for (int i = 0; i < 8; ++i) {
            if ((info.dwButtons & joyButtonMap[i]) != 0) {
                buttonBits |= static_cast<std::uint16_t>(1u << i);
            }
        }
        // Directions and buttons are judged apart, so the keyboard can supply the buttons while
        // the stick steers.
        joyGaveDirection = dirBits != 0;
        joyGaveButton = buttonBits != 0;
    }
    if ((sources & 2) == 0) {
        return 1;
    }
    if (!joyGaveDirection) {
        dirBits = 0;
        // The order must match the direction bits, as the index becomes the bit number.
        const int directionKeys[4] = {platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP, platform::VK_DOWN};
        for (int i = 0; i < 4; ++i) {
            if (KeyHeld(directionKeys[i])) {
                dirBits |= static_cast<std::uint16_t>(1u << i);
            }
        }
    }
    if (!joyGaveButton) {
        buttonBits = 0;
        const char buttonKeys[8] = {'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
        for (int i = 0; i < 8; ++i) {
            if (KeyHeld(buttonKeys[i])) {
                buttonBits |= static_cast<std::uint16_t>(1u << i);
            }
        }
    }
    return 1;
}

int InputState::PollConfig(int /*players*/, int retryDelay)
{
    const KeyConfig& config = KeyConfiguration;
    if (config.useCustomKeys == 0) {
        return 0;
    }
    // Never more than the eight joystick devices, whatever the file said.
    const int joysticks = std::clamp(config.joystickCount, 0, kMaxConfigJoysticks);
    platform::JOYINFOEX infos[kMaxConfigJoysticks]{};
    bool read[kMaxConfigJoysticks]{};
    for (int j = 0; j < joysticks; ++j) {
        read[j] = ReadJoystick(static_cast<unsigned>(j), infos[j], retryDelay);
    }
    auto pressed = [&](const KeyEntry& entry, bool axisToo) {
        if (entry.device == kKeyboardDevice) {
            return KeyHeld(entry.code);
        }
        // Entries naming a device that is out of range or was not read count as not pressed, which
        // also keeps the array access in bounds.
        if (entry.device < 0 || entry.device >= joysticks || !read[entry.device]) {
            return false;
        }
        const platform::JOYINFOEX& info = infos[entry.device];
        // code is tried as an axis for directions only, and as a button mask for both.
        return (axisToo && TestAxis(&info, entry.code)) || (info.dwButtons & entry.code) != 0;
    };
    dirBits = 0;
    buttonBits = 0;
    // Left wins over right and up over down, so opposite directions are never set together.
    if (pressed(config.entries[0], true)) {
        dirBits |= kDirLeft;
    } else if (pressed(config.entries[1], true)) {
        dirBits |= kDirRight;
    }
    if (pressed(config.entries[2], true)) {
        dirBits |= kDirUp;
    } else if (pressed(config.entries[3], true)) {
        dirBits |= kDirDown;
    }
    // Entries 0 to 3 are directions and 4 to 11 buttons; a shorter table ends the loop early.
    for (int j = 0; j < 8 && j + 4 < config.entryCount; ++j) {
        if (pressed(config.entries[4 + j], false)) {
            buttonBits |= static_cast<std::uint16_t>(1u << j);
        }
    }
    return 1;
}

void InputState::UpdateRepeat()
{
    // The unfiltered directions must be stored before FilterPair clears bits, or a held direction
    // would look released at the next poll.
    dirHistory = static_cast<std::uint16_t>((dirHistory << 4) | (dirBits & 0xF));
    const std::uint32_t interval = std::max<std::uint32_t>(1, repeatInterval);
    FilterPair(dirBits, dirHistory, kDirLeft | kDirRight, repeatCountH, repeatDelay, interval);
    FilterPair(dirBits, dirHistory, kDirUp | kDirDown, repeatCountV, repeatDelay, interval);
}

void InputState::UpdateTrigger(int buttonMask)
{
    const int mask = buttonMask == 0 ? 255 : buttonMask;
    // The loop clears bits in buttonBits, so the held state is saved for the test at the end.
    const std::uint16_t held = buttonBits;
    for (int j = 0; j < 8; ++j) {
        const std::uint16_t bit = static_cast<std::uint16_t>(1u << j);
        if ((mask & bit) == 0) {
            continue;
        }
        if (triggerLatch == 1 && (buttonBits & bit) != 0) {
            buttonBits &= static_cast<std::uint16_t>(~bit);
        }
        // With the latch open, the first pressed button closes it and this poll's bits pass. While
        // any masked button stays down, later polls are cleared, even for a newly pressed one; the
        // latch opens once all are up.
        if ((buttonBits & bit) != 0) {
            triggerLatch = 1;
            return;
        }
    }
    if ((held & mask) != 0) {
        buttonBits &= static_cast<std::uint16_t>(~mask);
    } else {
        triggerLatch = 0;
    }
}
