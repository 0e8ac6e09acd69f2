/*
 * Translates SDL key events into held flags in the key table. HandleSdlKeyEvent maps the keycode
 * with VirtualKeyFromSdlKeycode, stores the flag, and for a sided modifier works out the generic
 * flag from both sides. Runs of neighbouring keycodes are converted by offset, the rest through
 * kNamedKeys, and a key with no code is dropped.
 */
#include "platform/input/SdlKeys.h"

#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"
#include "platform/input/VirtualKeys.h"

#include <SDL.h>

namespace platform {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int virtualKey;
};

// Several keycodes may share one virtual key, as the main and keypad Enter do. The search stops at
// the first match, so a keycode listed twice would use its first entry.
constexpr KeyPair kNamedKeys[] = {
    {SDLK_LEFT, VK_LEFT}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_UP, VK_UP}, {SDLK_DOWN, VK_DOWN},
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_RETURN2, VK_RETURN},
    {SDLK_ESCAPE, VK_ESCAPE}, {SDLK_SPACE, VK_SPACE}, {SDLK_TAB, VK_TAB}, {SDLK_BACKSPACE, VK_BACK},
    {SDLK_PAUSE, VK_PAUSE}, {SDLK_CAPSLOCK, VK_CAPITAL}, {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT}, {SDLK_DELETE, VK_DELETE}, {SDLK_HOME, VK_HOME}, {SDLK_END, VK_END},
    {SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY}, {SDLK_KP_PLUS, VK_ADD}, {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL}, {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_LSHIFT, VK_LSHIFT}, {SDLK_RSHIFT, VK_RSHIFT}, {SDLK_LCTRL, VK_LCONTROL},
    {SDLK_RCTRL, VK_RCONTROL}, {SDLK_LALT, VK_LMENU}, {SDLK_RALT, VK_RMENU},
    {SDLK_SEMICOLON, VK_OEM_1}, {SDLK_COLON, VK_OEM_1}, {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS}, {SDLK_COMMA, VK_OEM_COMMA}, {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD}, {SDLK_SLASH, VK_OEM_2}, {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_AT, VK_OEM_3}, {SDLK_LEFTBRACKET, VK_OEM_4}, {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6}, {SDLK_QUOTE, VK_OEM_7}, {SDLK_CARET, VK_OEM_7},
};

} // namespace

int VirtualKeyFromSdlKeycode(std::int32_t sdlKeycode)
{
    // SDL's letter keycodes are the lower-case ASCII codes, so SDLK_c gives 'C' (0x43).
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) {
        return 'A' + (sdlKeycode - SDLK_a);
    }
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) {
        return '0' + (sdlKeycode - SDLK_0);
    }
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) {
        return VK_F1 + (sdlKeycode - SDLK_F1);
    }
    // SDL's codes for F13..F24 do not follow on from F12, so they need their own range; SDLK_F13
    // gives VK_F1 + 12.
    if (sdlKeycode >= SDLK_F13 && sdlKeycode <= SDLK_F24) {
        return VK_F1 + 12 + (sdlKeycode - SDLK_F13);
    }
    // SDL places keypad 0 after 9, while Windows places it before 1, hence the separate test for 0
    // below. SDLK_KP_1 gives 0x61.
    if (sdlKeycode >= SDLK_KP_1 && sdlKeycode <= SDLK_KP_9) {
        return VK_NUMPAD0 + 1 + (sdlKeycode - SDLK_KP_1);
    }
    if (sdlKeycode == SDLK_KP_0) {
        return VK_NUMPAD0;
    }
    for (const KeyPair& pair : kNamedKeys) {
        if (pair.sdl == sdlKeycode) {
            return pair.virtualKey;
        }
    }
    return 0;
}

int GenericModifierKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return 0;
    }
}

void HandleSdlKeyEvent(const SDL_KeyboardEvent& event)
{
    // A repeat reports no new press, and would mark a key held again after ReleaseAllKeys had
    // cleared it.
    if (event.repeat != 0) {
        return;
    }
    const int virtualKey = VirtualKeyFromSdlKeycode(event.keysym.sym);
    if (virtualKey == 0) {
        return;
    }
    // The sided flag must be stored first, because the generic one is worked out from the table
    // below.
    SetKeyHeld(virtualKey, event.type == SDL_KEYDOWN);
    if (const int generic = GenericModifierKey(virtualKey); generic != 0) {
        // Each sided pair is a left code followed by its right code (VK_LSHIFT, VK_RSHIFT ...).
        const int left = virtualKey - (virtualKey - VK_LSHIFT) % 2;
        // With both Shift keys down, releasing the right one (0xA1) gives left = 0xA1 - 1 = 0xA0.
        // That flag is still set, so VK_SHIFT stays held until the left key is released too.
        SetKeyHeld(generic, IsKeyHeld(left) || IsKeyHeld(left + 1));
    }
}

} // namespace platform
