/*
 * Checks the default keys and the loading of a 108-byte key file. The file holds 12 entries of 8
 * bytes, then three 32-bit values at offsets 96, 100 and 104: the entry count, the joystick count
 * and the switch for custom keys. The loading tests build these bytes in memory, write them into a
 * temporary game folder and read them back through one relative path, so the folder object has to
 * exist before the load.
 */
#include "media/input/KeyConfig.h"
#include "platform/WinConstants.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Stores the lowest byte first whatever the machine's byte order, so 0x01020304 becomes 04 03 02
// 01. The string must already reach offset + 4, because indexing does not grow it.
void PutInt32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<char>(value >> (8 * i));
    }
}

// A 108-byte file: custom keys on, entry 4 (button 0) = keyboard Enter, the rest zero.
std::string CustomKeyFile()
{
    std::string bytes(108, '\0');
    // Entry 4 starts at byte 4 * 8 = 32: four bytes of device, two of code and two that load into
    // reserved.
    PutInt32(bytes, 4 * 8, 8);
    bytes[4 * 8 + 4] = 0x0D;
    PutInt32(bytes, 96, 12);
    PutInt32(bytes, 100, 1);
    PutInt32(bytes, 104, 1);
    return bytes;
}

const char* const kPath = "user_data\\CustomKey.dat";

TEST(KeyConfigTest, DefaultsAreTheFixedKeysOnTheKeyboard)
{
    KeyConfig config;
    DefaultKeyConfig(&config);
    const int codes[12] = {platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP, platform::VK_DOWN,
                           'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(config.entries[i].device, 8);
        EXPECT_EQ(config.entries[i].code, codes[i]);
    }
    EXPECT_EQ(config.entryCount, 12);
    EXPECT_EQ(config.joystickCount, 1);
    EXPECT_EQ(config.useCustomKeys, 0);
}

TEST(KeyConfigTest, MissingFileOrAFolderLeavesTheConfigurationUntouched)
{
    test_support::TempGameFolder folder;
    KeyConfig config;
    // 77 is a marker: a failed load that still wrote the entry count would replace it.
    config.entryCount = 77;
    EXPECT_EQ(LoadKeyConfig(kPath, &config), 0);
    std::filesystem::create_directories(folder.Path() / "user_data" / "CustomKey.dat");
    // The folder was made directly on disk after a first lookup, so the shared game folder is
    // invalidated before the second one.
    platform::GameFolder().Invalidate();
    EXPECT_EQ(LoadKeyConfig(kPath, &config), 0);
    EXPECT_EQ(config.entryCount, 77);
}

TEST(KeyConfigTest, FullFileIsReadLittleEndianFieldByField)
{
    test_support::TempGameFolder folder;
    std::string bytes = CustomKeyFile();
    PutInt32(bytes, 0, 3);              // entry 0 on joystick 3
    bytes[4] = 0x00;
    bytes[5] = 0x01;                    // code 256, X at the low end
    // The bytes 34 12 must load as 0x1234; reading the high byte first would give 0x3412.
    bytes[6] = 0x34;
    bytes[7] = 0x12;
    folder.WriteFile("user_data/CustomKey.dat", bytes);
    KeyConfig config;
    ASSERT_EQ(LoadKeyConfig(kPath, &config), 1);
    EXPECT_EQ(config.entries[0].device, 3);
    EXPECT_EQ(config.entries[0].code, kAxisLeft);
    EXPECT_EQ(config.entries[0].reserved, 0x1234);
    EXPECT_EQ(config.entries[4].device, 8);
    EXPECT_EQ(config.entries[4].code, 0x0D);
    EXPECT_EQ(config.entryCount, 12);
    EXPECT_EQ(config.joystickCount, 1);
    EXPECT_EQ(config.useCustomKeys, 1);
}

TEST(KeyConfigTest, ShortFileFillsOnlyTheBytesItHolds)
{
    test_support::TempGameFolder folder;
    // Cutting at 104 removes exactly the last field, while the joystick count in bytes 100 to 103
    // stays whole.
    folder.WriteFile("user_data/CustomKey.dat", CustomKeyFile().substr(0, 104));
    KeyConfig config; // zero, as at start-up
    ASSERT_EQ(LoadKeyConfig(kPath, &config), 1);
    EXPECT_EQ(config.useCustomKeys, 0); // the fixed keys stay in use
    EXPECT_EQ(config.joystickCount, 1);

    // The length is given because the zero byte would otherwise end the string after one byte.
    folder.WriteFile("user_data/CustomKey.dat", std::string("\x05\x00", 2));
    config.entries[0].device = 0x7F7F7F7F;
    ASSERT_EQ(LoadKeyConfig(kPath, &config), 1);
    // Only the two low bytes are replaced: 7F 7F 7F 7F becomes 05 00 7F 7F.
    EXPECT_EQ(config.entries[0].device, 0x7F7F0005);
}

TEST(KeyConfigTest, JoystickCountIsLimitedToTheEightDevices)
{
    test_support::TempGameFolder folder;
    for (std::uint32_t count : {9u, 1000000u, 0x7FFFFFFFu}) {
        std::string bytes = CustomKeyFile();
        PutInt32(bytes, 100, count);
        folder.WriteFile("user_data/CustomKey.dat", bytes);
        KeyConfig config;
        ASSERT_EQ(LoadKeyConfig(kPath, &config), 1);
        EXPECT_EQ(config.joystickCount, 8) << count;
    }
    std::string negative = CustomKeyFile();
    // As a signed value this is -1. The limit works only from above, so a negative count is kept
    // as it is.
    PutInt32(negative, 100, 0xFFFFFFFFu);
    folder.WriteFile("user_data/CustomKey.dat", negative);
    KeyConfig config;
    ASSERT_EQ(LoadKeyConfig(kPath, &config), 1);
    EXPECT_EQ(config.joystickCount, -1); // reads no joystick
}

} // namespace
