// "user_data\Window.dat" and "user_data\Boot.dat": their bytes, what a damaged file gives, and how a
// stored placement is fitted to the screen.
#include "base/Report.h"
#include "platform/CloseRequest.h"
#include "shell/BootSettings.h"
#include "shell/WindowPlacement.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes each value as four bytes, lowest first, so 443 becomes BB 01 00 00. The cast to unsigned
// keeps the sign out of the shift, and -1 becomes four FF bytes.
std::string Le(std::vector<int32_t> values)
{
    std::string bytes;
    for (int32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
    return bytes;
}

// Both files live in user_data, so the directory is made first. The report is opened because a
// damaged file has to leave a line in it.
class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResetCloseRequestForTesting();
        folder.WriteFile("user_data/.keep", "");
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    }
    test_support::TempGameFolder folder;
};

// The layout is spelled out value by value: 443, the field count 5, the five fields in the order
// given to Set, and a closing 0. Saving and loading are checked separately, so an error made alike
// in both would still show in the bytes.
TEST_F(SettingsFilesTest, WindowPlacementIsWrittenAsThirtyTwoBytes)
{
    WindowPlacement placement;
    placement.Set(192, 144, 640, 480, 0);
    ASSERT_EQ(placement.SaveToFile(kWindowPlacementPath), 1);
    EXPECT_EQ(folder.ReadFile("user_data/Window.dat"), Le({443, 5, 192, 144, 640, 480, 0, 0}));

    WindowPlacement loaded;
    ASSERT_EQ(LoadWindowPlacement(loaded), 1);
    EXPECT_EQ(loaded.x, 192);
    EXPECT_EQ(loaded.y, 144);
    EXPECT_EQ(loaded.width, 640);
    EXPECT_EQ(loaded.height, 480);
    EXPECT_EQ(loaded.maximised, 0);
}

// The five values are 443, the field count 2, renderer 0, skipDialog 1 and a closing 0. Both
// settings are changed from their defaults before saving, so the load at the end cannot pass by
// leaving a new object as it is.
TEST_F(SettingsFilesTest, BootSettingsAreWrittenAsTwentyBytesAndDefaultToDirect3DWithTheDialog)
{
    BootSettings settings;
    EXPECT_EQ(settings.renderer, 1);
    EXPECT_EQ(settings.skipDialog, 0);
    settings.renderer = 0;
    settings.skipDialog = 1;
    ASSERT_EQ(settings.SaveToFile(kBootSettingsPath), 1);
    // The length 20 must be given, because the string would otherwise end at the first zero byte,
    // after BB 01.
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"),
              std::string("\xBB\x01\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20));

    BootSettings loaded;
    ASSERT_EQ(LoadBootSettings(loaded), 1);
    EXPECT_EQ(loaded.renderer, 0);
    EXPECT_EQ(loaded.skipDialog, 1);
}

struct DamagedCase {
    const char* name;
    std::string bytes;
};

// A load that fails returns 0 and puts the object back to its defaults, whatever it held before
// and however far the reading got. Such a file is reported but does not ask for the game to close.
TEST_F(SettingsFilesTest, DamagedOrMissingFilesGiveTheDefaultsWithoutAskingForTheClose)
{
    // Six fields and a string are complete files of the wrong shape: the first has one field too
    // many, the second a 1 in place of the closing 0. The next promises five fields and holds two.
    const std::vector<DamagedCase> windowCases = {
        {"six fields", Le({443, 6, 1, 2, 3, 4, 5, 6, 0})},
        {"a string", Le({443, 5, 1, 2, 3, 4, 5, 1, 1})},
        {"cut short", Le({443, 5, 300, 200})},
        {"empty", ""},
        {"negative field count", Le({443, -1, 0})},
    };
    for (const DamagedCase& damaged : windowCases) {
        SCOPED_TRACE(damaged.name);
        folder.WriteFile("user_data/Window.dat", damaged.bytes);
        WindowPlacement placement;
        // Filled with nines so that the zeros below must come from the load. In the cut short case
        // x must be 0 as well, not the 300 that stands in the file.
        placement.Set(9, 9, 9, 9, 1);
        EXPECT_EQ(LoadWindowPlacement(placement), 0);
        EXPECT_EQ(placement.x, 0);
        EXPECT_EQ(placement.width, 0);
        EXPECT_EQ(placement.maximised, 0);
    }
    const std::vector<DamagedCase> bootCases = {
        {"three fields", Le({443, 3, 0, 1, 7, 0})},
        {"a string", Le({443, 2, 0, 1, 1, 1})},
        {"cut short", Le({443, 2, 0})},
    };
    for (const DamagedCase& damaged : bootCases) {
        SCOPED_TRACE(damaged.name);
        folder.WriteFile("user_data/Boot.dat", damaged.bytes);
        BootSettings settings;
        // Both values are the opposite of the defaults, so a load that left the object alone would
        // fail the checks.
        settings.renderer = 0;
        settings.skipDialog = 1;
        EXPECT_EQ(LoadBootSettings(settings), 0);
        EXPECT_EQ(settings.renderer, 1);
        EXPECT_EQ(settings.skipDialog, 0);
    }
    BootSettings missing;
    missing.skipDialog = 1;
    // A file that does not exist gives the same answer as a damaged one.
    EXPECT_EQ(LoadBootSettings(missing, "user_data\\Nothing.dat"), 0);
    EXPECT_EQ(missing.skipDialog, 0);

    EXPECT_FALSE(platform::CloseWasRequested());
    EXPECT_NE(folder.ReadFile("Report_Game.txt").find("Window.dat"), std::string::npos);
}

struct FitCase {
    const char* name;
    int x, y, width, height;
    bool takeSize;
    FittedPlacement expected;
};

// The limits come from the screen less the whole window, frame included: 1920 - 646 = 1274 across
// and 1080 - 505 = 575 down. So (2000, 1200) moves to (1274, 575), and a negative position moves
// to 0. A stored size is taken as a pair: 99 x 480 is refused for its width alone, and 640 x 1081
// for its height.
TEST(WindowPlacementFit, KeepsTheWholeWindowOnTheScreenAndTakesOnlyPlausibleSizes)
{
    // A 1920 x 1080 screen, a 640 x 480 client with a 6 x 25 frame.
    const std::vector<FitCase> cases = {
        {"inside", 300, 200, 640, 480, false, {300, 200, false, 640, 480}},
        {"maximised left edge", -8, -8, 640, 480, false, {0, 0, false, 640, 480}},
        {"on a second monitor", 2000, 1200, 640, 480, false, {1920 - 646, 1080 - 505, false, 640, 480}},
        {"stored size taken", 100, 100, 800, 600, true, {100, 100, true, 800, 600}},
        {"stored size pushes the window left", 1500, 100, 800, 600, true, {1920 - 806, 100, true, 800, 600}},
        {"size below 100 ignored", 10, 10, 99, 480, true, {10, 10, false, 640, 480}},
        {"size above the screen ignored", 10, 10, 640, 1081, true, {10, 10, false, 640, 480}},
        {"zero size ignored", 10, 10, 0, 0, true, {10, 10, false, 640, 480}},
        {"size not wanted", 10, 10, 800, 600, false, {10, 10, false, 640, 480}},
    };
    for (const FitCase& fit : cases) {
        SCOPED_TRACE(fit.name);
        WindowPlacement placement;
        placement.Set(fit.x, fit.y, fit.width, fit.height, 0);
        // After the placement come the screen, the client size used when no stored size is taken,
        // the frame, and whether a stored size is wanted at all. A size that is taken also moves
        // the limit: 800 wide gives 1920 - 806 = 1114, so x 1500 becomes 1114.
        const FittedPlacement got = FitToScreen(placement, 1920, 1080, 640, 480, 6, 25, fit.takeSize);
        EXPECT_EQ(got.x, fit.expected.x);
        EXPECT_EQ(got.y, fit.expected.y);
        EXPECT_EQ(got.resize, fit.expected.resize);
        EXPECT_EQ(got.width, fit.expected.width);
        EXPECT_EQ(got.height, fit.expected.height);
    }
}

// Here the limits are negative, 600 - 640 = -40 and 400 - 480 = -80. The left and top edges must
// win, so the answer is 0 and not a corner off the screen.
TEST(WindowPlacementFit, AScreenSmallerThanTheWindowPutsItAtTheCorner)
{
    WindowPlacement placement;
    placement.Set(50, 50, 0, 0, 0);
    const FittedPlacement got = FitToScreen(placement, 600, 400, 640, 480, 0, 0, false);
    EXPECT_EQ(got.x, 0);
    EXPECT_EQ(got.y, 0);
}

} // namespace
