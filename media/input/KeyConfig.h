#pragma once
// The key configuration: which keyboard key or joystick input sets each direction and button.
// Read once at start-up from "user_data\CustomKey.dat" (never written) or made from the defaults.
#include <cstdint>

struct KeyEntry {
    std::int32_t device = 0; // 8 = keyboard; 0 to 7 = joystick number
    std::uint16_t code = 0;  // keyboard: virtual-key code; joystick: axis code or button mask
    std::uint16_t reserved = 0;
};

inline constexpr int kKeyEntryCount = 12;   // 0 left, 1 right, 2 up, 3 down, 4 + j button j
inline constexpr int kKeyboardDevice = 8;
inline constexpr int kMaxConfigJoysticks = 8; // joystick devices 0 to 7
inline constexpr int kKeyConfigFileSize = 108;

// Joystick axis codes of a KeyEntry.
inline constexpr std::uint16_t kAxisLeft = 256;
inline constexpr std::uint16_t kAxisRight = 512;
inline constexpr std::uint16_t kAxisUp = 1024;
inline constexpr std::uint16_t kAxisDown = 2048;

struct KeyConfig {
    KeyEntry entries[kKeyEntryCount];
    std::int32_t entryCount = 0;
    std::int32_t joystickCount = 0;
    std::int32_t useCustomKeys = 0; // non-zero: poll through this configuration
};

// The one configuration of the run; all zero until start-up fills it.
extern KeyConfig KeyConfiguration;

// Reads up to 108 bytes of the file (the little-endian image of KeyConfig, no header) over out:
// a shorter file changes only the fields its bytes reach. 0 when the file does not open (out
// untouched), else 1. joystickCount is limited to the eight joystick devices, so a damaged file
// cannot make every poll read a million joysticks.
int LoadKeyConfig(const char* path, KeyConfig* out);

// Keyboard arrows and Z X C V A S D F, one joystick, fixed keys polled.
void DefaultKeyConfig(KeyConfig* out);
