#pragma once
// The window thread's side of the key table: SDL key events become held flags by virtual-key code.
// Only platform/ includes this header (the window thread lives there).
#include <cstdint>

struct SDL_KeyboardEvent;

namespace platform {

// The virtual-key code of an SDL keycode, 0 when the key has none. Letters follow the keycode (the
// layout), as virtual-key codes do. Sided modifiers give their sided code (VK_LSHIFT ...).
[[nodiscard]] int VirtualKeyFromSdlKeycode(std::int32_t sdlKeycode);

// The generic code of a sided modifier (VK_LSHIFT -> VK_SHIFT ...), 0 for any other key.
[[nodiscard]] int GenericModifierKey(int virtualKey);

// Called by the window thread for every SDL_KEYDOWN and SDL_KEYUP: key-repeat events are ignored;
// a sided modifier also sets or clears its generic code (held while either side is held).
void HandleSdlKeyEvent(const SDL_KeyboardEvent& event);

} // namespace platform
