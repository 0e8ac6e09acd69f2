/*
 * Checks a table of held keys, indexed by Windows virtual-key code, and the SDL events that fill
 * it. Tests write it directly with SetKeyHeld or through HandleSdlKeyEvent, which has to translate
 * the SDL keycode first, and read it back by virtual key. The table outlives a single test, so the
 * fixture releases every key before and after each one.
 */
#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"
#include "platform/input/SdlKeys.h"
#include "platform/input/VirtualKeys.h"

// The test drives the window thread's entry point with real SDL events.
#include <SDL2/SDL.h>

#include <gtest/gtest.h>

namespace {

using namespace platform;

class KeyTableTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseAllKeys(); }
    void TearDown() override { ReleaseAllKeys(); }

    // Hands a hand-built event straight to the handler, so no SDL event queue is involved. Type
    // and state are set to agree, as in a real event.
    static void Send(SDL_Keycode key, bool down, bool repeat = false)
    {
        SDL_KeyboardEvent event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.repeat = repeat ? 1 : 0;
        event.keysym.sym = key;
        HandleSdlKeyEvent(event);
    }
};

TEST_F(KeyTableTest, HeldKeysSetTheHighBitOnlyWhileHeld)
{
    SetKeyHeld('Z', true);
    // The mask keeps bit 15 alone, so the comparison also holds when the 16-bit result is
    // negative.
    EXPECT_EQ(GetAsyncKeyState('Z') & 0x8000, 0x8000);
    EXPECT_EQ(GetAsyncKeyState('X'), 0);
    SetKeyHeld('Z', false);
    EXPECT_EQ(GetAsyncKeyState('Z'), 0);
}

TEST_F(KeyTableTest, CodesOutsideTheTableAreNeverHeldAndNeverWritten)
{
    // These codes lie just outside 0 to 255. Reading 0 and 255 afterwards shows that the refused
    // writes were neither wrapped nor clamped into the table.
    SetKeyHeld(-1, true);
    SetKeyHeld(256, true);
    EXPECT_FALSE(IsKeyHeld(-1));
    EXPECT_FALSE(IsKeyHeld(256));
    EXPECT_FALSE(IsKeyHeld(255));
    EXPECT_FALSE(IsKeyHeld(0));
}

TEST_F(KeyTableTest, ReleaseAllKeysClearsEveryKey)
{
    SetKeyHeld(VK_LEFT, true);
    SetKeyHeld('F', true);
    ReleaseAllKeys();
    EXPECT_FALSE(IsKeyHeld(VK_LEFT));
    EXPECT_FALSE(IsKeyHeld('F'));
}

struct KeyMapping {
    SDL_Keycode sdl;
    int virtualKey;
};

TEST(SdlKeyMapping, KeycodesGiveTheirVirtualKeyCodes)
{
    // F12 and F13 are neighbours as virtual keys (0x7B, 0x7C) but not as SDL keycodes, so both
    // sides of that gap are listed. Both Enter keys share one code, and a key without a mapping
    // gives 0.
    const KeyMapping cases[] = {
        {SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'},
        {SDLK_LEFT, VK_LEFT}, {SDLK_UP, VK_UP}, {SDLK_RIGHT, VK_RIGHT}, {SDLK_DOWN, VK_DOWN},
        {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
        {SDLK_SPACE, VK_SPACE}, {SDLK_F1, VK_F1}, {SDLK_F8, 0x77}, {SDLK_F12, 0x7B},
        {SDLK_F13, 0x7C}, {SDLK_F24, VK_F24}, {SDLK_LSHIFT, VK_LSHIFT}, {SDLK_RSHIFT, VK_RSHIFT},
        {SDLK_LCTRL, VK_LCONTROL}, {SDLK_RALT, VK_RMENU}, {SDLK_KP_0, VK_NUMPAD0},
        {SDLK_KP_9, VK_NUMPAD0 + 9}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_SEMICOLON, VK_OEM_1},
        {SDLK_BACKSLASH, VK_OEM_5}, {SDLK_UNKNOWN, 0}, {SDLK_MUTE, 0},
    };
    for (const KeyMapping& mapping : cases) {
        EXPECT_EQ(VirtualKeyFromSdlKeycode(mapping.sdl), mapping.virtualKey) << SDL_GetKeyName(mapping.sdl);
    }
}

TEST_F(KeyTableTest, KeyEventsPressAndReleaseAndRepeatsChangeNothing)
{
    Send(SDLK_DOWN, true);
    EXPECT_TRUE(IsKeyHeld(VK_DOWN));
    // Clearing the key by hand makes the next event telling: if a repeat counted as a press, the
    // key would be held again.
    SetKeyHeld(VK_DOWN, false);
    Send(SDLK_DOWN, true, true); // a repeat is not a new press
    EXPECT_FALSE(IsKeyHeld(VK_DOWN));
    Send(SDLK_x, true);
    EXPECT_TRUE(IsKeyHeld('X'));
    Send(SDLK_x, false);
    EXPECT_FALSE(IsKeyHeld('X'));
}

TEST_F(KeyTableTest, GenericModifierStaysHeldWhileEitherSideIsHeld)
{
    Send(SDLK_LSHIFT, true);
    Send(SDLK_RSHIFT, true);
    EXPECT_TRUE(IsKeyHeld(VK_SHIFT));
    // The right key is still down, so the generic code must depend on both sides and not fall with
    // the first release.
    Send(SDLK_LSHIFT, false);
    EXPECT_TRUE(IsKeyHeld(VK_SHIFT));
    EXPECT_FALSE(IsKeyHeld(VK_LSHIFT));
    Send(SDLK_RSHIFT, false);
    EXPECT_FALSE(IsKeyHeld(VK_SHIFT));

    Send(SDLK_RCTRL, true);
    EXPECT_TRUE(IsKeyHeld(VK_CONTROL));
    Send(SDLK_LALT, true);
    EXPECT_TRUE(IsKeyHeld(VK_MENU));
}

} // namespace
