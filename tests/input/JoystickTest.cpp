/*
 * Checks the polling of game controllers by number, using virtual devices in place of hardware.
 * The fixture starts the joystick layer before each test and shuts it down afterwards, so each
 * test can expect its first device at number 0. A test creates a VirtualJoystick, changes its axes
 * or buttons and then polls, often into the same JOYINFOEX, so a poll has to overwrite the fields
 * that are read next.
 */
#include "platform/input/Joystick.h"
#include "platform/input/VirtualJoystick.h"

#include <gtest/gtest.h>

namespace {

using namespace platform;

JOYINFOEX Request()
{
    JOYINFOEX info{};
    info.dwSize = sizeof(JOYINFOEX);
    info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    return info;
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitJoysticks()); }
    void TearDown() override { ShutDownJoysticks(); }
};

TEST_F(JoystickTest, NoDeviceMeansUnplugged)
{
    JOYINFOEX info = Request();
    // 0 and 15 are the lowest and highest numbers accepted; 16 is a parameter error in the next
    // test, not an unplugged device.
    EXPECT_EQ(JoyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(JoyGetPosEx(15, &info), JOYERR_UNPLUGGED);
}

TEST_F(JoystickTest, BadArgumentsAreRefused)
{
    JOYINFOEX info = Request();
    EXPECT_EQ(JoyGetPosEx(16, &info), JOYERR_PARMS);
    EXPECT_EQ(JoyGetPosEx(0, nullptr), JOYERR_PARMS);
    // Number and pointer are valid again here, so only the wrong structure size can cause the
    // refusal.
    info.dwSize = 40;
    EXPECT_EQ(JoyGetPosEx(0, &info), JOYERR_PARMS);
}

TEST_F(JoystickTest, AxesMapToTheWindowsRangeAndButtonsToBits)
{
    VirtualJoystick pad;
    ASSERT_TRUE(pad.Attached());
    JOYINFOEX info = Request();
    ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 32768u);
    EXPECT_EQ(info.dwYpos, 32768u);
    EXPECT_EQ(info.dwButtons, 0u);

    // Y gets the mirrored value, so swapped axes would show: at 10000, X must read 10000 and Y
    // 55535.
    const std::uint32_t positions[] = {0, 10000, 10001, 55535, 65535};
    for (std::uint32_t position : positions) {
        pad.SetPosition(0, position);
        pad.SetPosition(1, 65535 - position);
        ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, position);
        EXPECT_EQ(info.dwYpos, 65535 - position);
    }

    pad.SetButton(0, true);
    pad.SetButton(11, true);
    ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
    // Button n sets bit n: 1 + 0x800 = 0x801. The button number is 2 because two buttons are held.
    EXPECT_EQ(info.dwButtons, 0x801u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
}

TEST_F(JoystickTest, DetachedJoystickFailsAndANewOneTakesItsNumber)
{
    JOYINFOEX info = Request();
    {
        VirtualJoystick first;
        first.SetPosition(0, 0);
        ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
        EXPECT_EQ(info.dwXpos, 0u);
        first.Detach();
        EXPECT_EQ(JoyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    }
    // The new device also gets number 0. Its X axis goes to the opposite end, so a leftover 0 from
    // the first device would fail.
    VirtualJoystick second;
    second.SetPosition(0, 65535);
    ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 65535u);
}

TEST_F(JoystickTest, TwoJoysticksHaveTheirOwnNumbers)
{
    VirtualJoystick first;
    VirtualJoystick second;
    first.SetButton(2, true);
    second.SetButton(5, true);
    JOYINFOEX info = Request();
    ASSERT_EQ(JoyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 1u << 2);
    ASSERT_EQ(JoyGetPosEx(1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwButtons, 1u << 5);
}

} // namespace
