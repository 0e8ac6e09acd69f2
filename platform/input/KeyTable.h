#pragma once
// The keyboard as the game code sees it: one "held now" flag per Windows virtual-key code. The
// window thread sets the flags from SDL key events (or the input script does, in tests and
// scripted runs); the game thread and the event thread read them at any time. SDL's own keyboard
// state is not used: it belongs to the window thread, and events pushed by tests never reach it.
#include <cstdint>

namespace platform {

inline constexpr int kVirtualKeyCount = 256;

// Marks a key held or released; codes outside 0..255 are ignored.
void SetKeyHeld(int virtualKey, bool held);

// True while the key is held; false for codes outside 0..255.
[[nodiscard]] bool IsKeyHeld(int virtualKey);

// Releases every key, so nothing stays held when the window loses the focus.
void ReleaseAllKeys();

// The Windows call the game code makes: the most significant bit of the result is set while the
// key is held (no "pressed since the last call" bit: nothing reads it).
[[nodiscard]] std::int16_t GetAsyncKeyState(int virtualKey);

} // namespace platform
