/*
 * Checks the path from held keys and joysticks to the direction and button bits that a menu acts
 * on. A poll, PollFixed or PollConfig according to KeyConfiguration, writes dirBits and
 * buttonBits; UpdateRepeat then thins held directions to timed pulses and UpdateTrigger thins
 * masked buttons to single presses, both in place. The filters keep state from one frame to the
 * next, so they have to run after each poll and in step with it. Keys, KeyConfiguration and
 * joysticks are global, so the fixture resets them around each test.
 */
#include "media/input/InputState.h"
#include "media/input/KeyConfig.h"
#include "media/input/MenuCursor.h"
#include "platform/WinConstants.h"
#include "platform/input/Joystick.h"
#include "platform/input/KeyTable.h"
#include "platform/input/VirtualJoystick.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::SetKeyHeld;

class InputStateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ReleaseAllKeys();
        KeyConfiguration = KeyConfig{};
        DefaultKeyConfig(&KeyConfiguration);
        ASSERT_TRUE(platform::InitJoysticks());
        state.InitJoyButtons();
        state.SetRepeat(18, 6);
    }
    void TearDown() override
    {
        platform::ReleaseAllKeys();
        KeyConfiguration = KeyConfig{};
        platform::ShutDownJoysticks();
    }

    // One frame as the frame driver and a scene run it: poll, then the filters.
    void Frame(int triggerMask = 3)
    {
        // Each poll returns 0 and leaves the bits alone when the other one is selected, so the
        // choice has to follow useCustomKeys.
        if (KeyConfiguration.useCustomKeys != 0) {
            state.PollConfig(1, 60);
        } else {
            state.PollFixed(0, 3, 60);
        }
        state.UpdateRepeat();
        state.UpdateTrigger(triggerMask);
    }

    InputState state;
};

// Polls on which a direction held from poll 0 is acted on.
std::vector<int> PulsesOfHeldDirection(InputState& state, int delay, int interval, int polls)
{
    state.SetRepeat(delay, interval);
    std::vector<int> pulses;
    for (int poll = 0; poll < polls; ++poll) {
        // Set again on each pass because UpdateRepeat clears the bit on polls without a pulse.
        state.dirBits = kDirDown;
        state.UpdateRepeat();
        if (state.dirBits & kDirDown) {
            pulses.push_back(poll);
        }
    }
    return pulses;
}

TEST_F(InputStateTest, HeldDirectionRepeatsAfterTheDelayAtTheInterval)
{
    // Start-up timing: delay trunc(18 F), interval max(1, trunc(6 F)), F = FrameRate / 60.
    EXPECT_EQ(PulsesOfHeldDirection(state, 18, 6, 31), (std::vector<int>{0, 18, 24, 30}));
    InputState slow;
    EXPECT_EQ(PulsesOfHeldDirection(slow, 9, 3, 16), (std::vector<int>{0, 9, 12, 15}));
    // An interval of 0 acts as 1: after the delay of 2, each poll gives a pulse.
    InputState fast;
    EXPECT_EQ(PulsesOfHeldDirection(fast, 2, 0, 5), (std::vector<int>{0, 2, 3, 4}));
}

TEST_F(InputStateTest, ReleaseAndNewPressAreReportedAtOnceAndThePairsCountApart)
{
    const std::uint16_t polls[] = {kDirLeft, kDirLeft, 0, kDirLeft, kDirLeft | kDirUp, kDirLeft | kDirUp,
                                   kDirRight | kDirUp};
    // Poll 4 adds up to a held left and reports up alone, since left's own count goes on; poll 6
    // swaps left for right, which counts as a new press.
    const std::uint16_t expected[] = {kDirLeft, 0, 0, kDirLeft, kDirUp, 0, kDirRight};
    for (std::size_t i = 0; i < std::size(polls); ++i) {
        state.dirBits = polls[i];
        state.UpdateRepeat();
        EXPECT_EQ(state.dirBits, expected[i]) << "poll " << i;
    }
    // The history holds the unfiltered directions of the last four polls, four bits each with the
    // newest lowest; the three oldest polls have been shifted out.
    EXPECT_EQ(state.dirHistory, kDirLeft << 12 | (kDirLeft | kDirUp) << 8 | (kDirLeft | kDirUp) << 4 | (kDirRight | kDirUp));
}

TEST_F(InputStateTest, DecideHeldIsReportedOnceAndCancelWaitsForBothToBeReleased)
{
    SetKeyHeld('Z', true);
    std::vector<int> decides;
    for (int poll = 0; poll < 60; ++poll) {
        Frame();
        if (state.buttonBits & 1) {
            decides.push_back(poll);
        }
    }
    EXPECT_EQ(decides, std::vector<int>{0});

    SetKeyHeld('X', true); // cancel while decide is still held
    Frame();
    // The latch closed by Z stays closed until a frame with neither button held, so this X is
    // swallowed and has to be pressed again.
    EXPECT_EQ(state.buttonBits, 0);
    SetKeyHeld('Z', false);
    Frame();
    EXPECT_EQ(state.buttonBits, 0);
    SetKeyHeld('X', false);
    Frame();
    EXPECT_EQ(state.buttonBits, 0);
    SetKeyHeld('X', true);
    Frame();
    EXPECT_EQ(state.buttonBits, 2);
}

TEST_F(InputStateTest, ButtonsOutsideTheMaskAreReportedWhileHeldAndMaskZeroIsEveryButton)
{
    SetKeyHeld('V', true); // button 3, outside mask 3
    SetKeyHeld('Z', true);
    Frame(3);
    // Mask 3 covers buttons 0 and 1. V is bit 3, value 8, and passes unfiltered, while Z, value 1,
    // appears on the first frame alone.
    EXPECT_EQ(state.buttonBits, 1 | 8);
    Frame(3);
    EXPECT_EQ(state.buttonBits, 8);

    InputState all;
    all.buttonBits = 0x80;
    all.UpdateTrigger(0);
    EXPECT_EQ(all.buttonBits, 0x80);
    // With 0x80 still held the latch is closed, so the newly added bit 0 is not reported either.
    all.buttonBits = 0x81;
    all.UpdateTrigger(0);
    EXPECT_EQ(all.buttonBits, 0);
}

TEST_F(InputStateTest, FixedKeysSetOppositeDirectionsTogetherAndButtonsInOrder)
{
    SetKeyHeld(platform::VK_LEFT, true);
    SetKeyHeld(platform::VK_RIGHT, true);
    SetKeyHeld(platform::VK_DOWN, true);
    SetKeyHeld('F', true);
    SetKeyHeld('C', true);
    EXPECT_EQ(state.PollFixed(0, 3, 60), 1);
    // PollFixed does not resolve opposites: left and right stay set together, whereas PollConfig
    // picks left.
    EXPECT_EQ(state.dirBits, kDirLeft | kDirRight | kDirDown);
    EXPECT_EQ(state.buttonBits, (1 << 7) | (1 << 2));
}

TEST_F(InputStateTest, JoystickDirectionReplacesTheKeyboardsButItsIdleButtonsDoNot)
{
    platform::VirtualJoystick pad;
    ASSERT_TRUE(pad.Attached());
    pad.SetPosition(0, 65535);
    SetKeyHeld(platform::VK_LEFT, true);
    SetKeyHeld('X', true);
    state.PollFixed(0, 3, 60);
    EXPECT_EQ(state.dirBits, kDirRight);
    EXPECT_EQ(state.buttonBits, 2);

    pad.SetButton(0, true); // game button 0 = joystick button 1
    state.PollFixed(0, 3, 60);
    // One pressed joystick button is enough to replace the keyboard's buttons as a whole: the held
    // X, value 2, is gone.
    EXPECT_EQ(state.buttonBits, 1);
}

TEST_F(InputStateTest, AxisEndsAreInclusive)
{
    platform::VirtualJoystick pad;
    struct Case {
        std::uint32_t x, y;
        std::uint16_t dir;
    };
    // The low end is 10000 and below, the high end 55535 and above; 10001 and 55534 are the
    // nearest values that count as centred.
    const Case cases[] = {
        {10000, 32768, kDirLeft}, {10001, 32768, 0}, {55534, 32768, 0}, {55535, 32768, kDirRight},
        {32768, 0, kDirUp}, {32768, 65535, kDirDown}, {0, 65535, kDirLeft | kDirDown},
    };
    for (const Case& c : cases) {
        pad.SetPosition(0, c.x);
        pad.SetPosition(1, c.y);
        state.PollFixed(0, 3, 60);
        EXPECT_EQ(state.dirBits, c.dir) << c.x << "," << c.y;
    }
}

TEST_F(InputStateTest, FailedJoystickIsSkippedFor120PollsThenUsedAgain)
{
    state.PollFixed(0, 3, 60); // no joystick: back-off starts
    EXPECT_EQ(state.joyOk, 0);
    EXPECT_EQ(state.joyRetry, 120);

    platform::VirtualJoystick pad;
    pad.SetPosition(1, 0);
    SetKeyHeld(platform::VK_DOWN, true);
    for (int poll = 1; poll <= 120; ++poll) {
        state.PollFixed(0, 3, 60);
        ASSERT_EQ(state.dirBits, kDirDown) << "poll " << poll; // the keyboard alone decides
    }
    // The failed poll set the counter to 120 and the next 120 polls ran it down, so this one reads
    // the pad again, whose up replaces the keyboard's down.
    state.PollFixed(0, 3, 60);
    EXPECT_EQ(state.joyOk, 1);
    EXPECT_EQ(state.dirBits, kDirUp);

    pad.Detach(); // unplugged: the keyboard keeps working
    state.PollFixed(0, 3, 60);
    EXPECT_EQ(state.dirBits, kDirDown);
}

TEST_F(InputStateTest, EachPollRefusesWhenTheOtherIsSelected)
{
    state.dirBits = 5;
    EXPECT_EQ(state.PollConfig(1, 60), 0);
    EXPECT_EQ(state.dirBits, 5);
    KeyConfiguration.useCustomKeys = 1;
    EXPECT_EQ(state.PollFixed(0, 3, 60), 0);
    EXPECT_EQ(state.dirBits, 5);
}

TEST_F(InputStateTest, ConfigurationPollPrefersLeftAndUpAndReadsItsOwnKeys)
{
    KeyConfiguration.useCustomKeys = 1;
    // Entries 0 to 3 are left, right, up and down, and entry 4 is button 0, so with Enter there
    // the held Z has no effect.
    KeyConfiguration.entries[4] = KeyEntry{kKeyboardDevice, platform::VK_RETURN, 0};
    SetKeyHeld(platform::VK_LEFT, true);
    SetKeyHeld(platform::VK_RIGHT, true);
    SetKeyHeld(platform::VK_UP, true);
    SetKeyHeld(platform::VK_DOWN, true);
    SetKeyHeld('Z', true);
    state.PollConfig(1, 60);
    EXPECT_EQ(state.dirBits, kDirLeft | kDirUp);
    EXPECT_EQ(state.buttonBits, 0);
    SetKeyHeld(platform::VK_RETURN, true);
    state.PollConfig(1, 60);
    EXPECT_EQ(state.buttonBits, 1);

    // Five entries are the four directions plus button 0, so the X in entry 5 is ignored.
    KeyConfiguration.entryCount = 5; // only button 0 is configured
    SetKeyHeld('X', true);
    state.PollConfig(1, 60);
    EXPECT_EQ(state.buttonBits, 1);
}

TEST_F(InputStateTest, ConfigurationPollReadsJoysticksByAxisCodeAndButtonMask)
{
    KeyConfiguration.useCustomKeys = 1;
    KeyConfiguration.joystickCount = 2;
    KeyConfiguration.entries[0] = KeyEntry{0, kAxisLeft, 0};
    KeyConfiguration.entries[3] = KeyEntry{1, kAxisDown, 0};
    KeyConfiguration.entries[5] = KeyEntry{1, 0x4, 0};   // button 1 = joystick 1's third button
    KeyConfiguration.entries[6] = KeyEntry{2, 0x1, 0};   // joystick 2 is not read: never pressed
    KeyConfiguration.entries[7] = KeyEntry{0, kAxisLeft, 0}; // buttons test the mask only
    // Joystick numbers follow the order of attachment, so these are 0, 1 and 2, the last one
    // beyond joystickCount.
    platform::VirtualJoystick first;
    platform::VirtualJoystick second;
    platform::VirtualJoystick third;
    first.SetPosition(0, 0);
    second.SetPosition(1, 65535);
    second.SetButton(2, true);
    third.SetButton(0, true);
    state.PollConfig(1, 60);
    EXPECT_EQ(state.dirBits, kDirLeft | kDirDown);
    // Entry 5 is button 1, hence value 2; entry 7 stays off although joystick 0 is at its left
    // end.
    EXPECT_EQ(state.buttonBits, 2);
}

TEST_F(InputStateTest, AxisCodesTestTheirEndOnly)
{
    platform::JOYINFOEX info{};
    info.dwXpos = 10000;
    info.dwYpos = 55535;
    EXPECT_TRUE(InputState::TestAxis(&info, kAxisLeft));
    EXPECT_FALSE(InputState::TestAxis(&info, kAxisRight));
    EXPECT_FALSE(InputState::TestAxis(&info, kAxisUp));
    EXPECT_TRUE(InputState::TestAxis(&info, kAxisDown));
    // 257 and 768 contain the bit of 256, the left code, yet give false: codes are compared whole,
    // not as masks.
    for (int code : {0, 1, 255, 257, 768, 4096}) {
        EXPECT_FALSE(InputState::TestAxis(&info, code)) << code;
    }
}

TEST_F(InputStateTest, DirectionEntryWithAnAxisCodeAlsoFiresOnTheButtonOfThatMask)
{
    KeyConfiguration.useCustomKeys = 1;
    // Direction entries test the code both as an axis end and as a button mask, so 256 matches
    // button 8 as well.
    KeyConfiguration.entries[0] = KeyEntry{0, kAxisLeft, 0};
    platform::VirtualJoystick pad;
    pad.SetButton(8, true); // bit 8 = 256, the code of "X at the low end"
    state.PollConfig(1, 60);
    EXPECT_EQ(state.dirBits, kDirLeft);
}

TEST_F(InputStateTest, CustomKeyFileDecidesWithEnterAndPrefersLeft)
{
    test_support::TempGameFolder folder;
    // The file is 12 entries of 8 bytes, device then code, followed by three 4-byte fields: 12 * 8
    // + 3 * 4 = 108.
    std::string bytes(108, '\0');
    auto put = [&](std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        }
    };
    const std::uint16_t codes[12] = {platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP, platform::VK_DOWN,
                                     platform::VK_RETURN, 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < 12; ++i) {
        // Device 8 is the keyboard; the codes fit in one byte, so the upper three bytes of each
        // stay zero.
        put(8 * i, 8);
        bytes[8 * i + 4] = static_cast<char>(codes[i]);
    }
    put(96, 12);
    put(100, 1);
    put(104, 1);
    folder.WriteFile("user_data/CustomKey.dat", bytes);
    KeyConfiguration = KeyConfig{};
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", &KeyConfiguration), 1);

    SetKeyHeld('Z', true);
    SetKeyHeld(platform::VK_LEFT, true);
    SetKeyHeld(platform::VK_RIGHT, true);
    Frame();
    EXPECT_EQ(state.buttonBits, 0);
    EXPECT_EQ(state.dirBits, kDirLeft);
    SetKeyHeld(platform::VK_RETURN, true);
    Frame();
    EXPECT_EQ(state.buttonBits, 1);

    // The same file without its last field keeps the fixed keys.
    folder.WriteFile("user_data/CustomKey.dat", bytes.substr(0, 104));
    // Without the bytes from 104 on, useCustomKeys stays 0, so Frame polls the fixed keys and Z
    // decides again.
    KeyConfiguration = KeyConfig{};
    ASSERT_EQ(LoadKeyConfig("user_data\\CustomKey.dat", &KeyConfiguration), 1);
    platform::ReleaseAllKeys();
    Frame(); // nothing held: the trigger latch opens
    SetKeyHeld('Z', true);
    Frame();
    EXPECT_EQ(state.buttonBits, 1);
}

TEST_F(InputStateTest, HugeJoystickCountReadsOnlyTheEightDevices)
{
    KeyConfiguration.useCustomKeys = 1;
    // The count is far above the number of devices; the entries for devices 7 and 9 must give
    // nothing, while the keyboard entry for up still works.
    KeyConfiguration.joystickCount = 1000000;
    KeyConfiguration.entries[0] = KeyEntry{7, kAxisLeft, 0};
    KeyConfiguration.entries[1] = KeyEntry{9, kAxisRight, 0};
    SetKeyHeld(platform::VK_UP, true);
    EXPECT_EQ(state.PollConfig(1, 60), 1);
    EXPECT_EQ(state.dirBits, kDirUp);
}

TEST_F(InputStateTest, VirtualJoystickMovesTheMenuCursor)
{
    platform::VirtualJoystick pad;
    MenuCursor cursor;
    pad.SetPosition(1, 65535); // held down
    std::vector<int> rows;
    for (int frame = 0; frame < 31; ++frame) {
        Frame();
        // The cursor gets the filtered bits, so 31 frames of holding down move it just four times.
        cursor.MoveGrid(&state.dirBits, 100, 200, 0, 16, 1, 6);
        rows.push_back(cursor.current->row);
    }
    // Moves on frames 0, 18, 24 and 30 only.
    EXPECT_EQ(rows[0], 1);
    EXPECT_EQ(rows[17], 1);
    EXPECT_EQ(rows[18], 2);
    EXPECT_EQ(rows[24], 3);
    EXPECT_EQ(rows[29], 3);
    EXPECT_EQ(rows[30], 4);
    EXPECT_EQ(cursor.current->y, 200 + 16 * 4);
    pad.SetPosition(0, 0); // left as well: the grid has one column
    // Left is a new press and gives a pulse at once, but with a single column the cursor has
    // nowhere to go.
    Frame();
    cursor.MoveGrid(&state.dirBits, 100, 200, 0, 16, 1, 6);
    EXPECT_EQ(cursor.current->col, 0);
    EXPECT_EQ(cursor.current->x, 100);
}

} // namespace
