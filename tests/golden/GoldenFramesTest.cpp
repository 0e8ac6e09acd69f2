// The golden-frame comparison itself, against stored pictures in a temporary folder: a changed
// pixel fails and names where, the pictures written on failure show the capture and the
// difference, update mode writes what the comparison then accepts.
#include "tests/support/GoldenFrames.h"
#include "tests/support/PngFile.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A frame where neighbouring pixels differ in every channel, so a lost bit or a swapped channel
// in the PNG round trip shows.
platform::XrgbFrame PatternFrame()
{
    platform::XrgbFrame frame;
    // Each pixel takes bits 8 to 31 of its index times the multiplier: pixel 0 is 0xFF000000,
    // pixel 1 is 0xFF9E3779 and pixel 2 is 0xFF3C6EF3. The top byte stays 0xFF throughout.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = 0xFF000000u | static_cast<std::uint32_t>((i * 2654435761u) >> 8 & 0x00FFFFFFu);
    return frame;
}

// A read that fails is recorded with its error and a default frame comes back, so the caller still
// reaches its own comparison. ASSERT_TRUE cannot be used here, because the function returns a
// value.
platform::XrgbFrame ReadBack(const std::filesystem::path& file)
{
    std::string error;
    const std::optional<platform::XrgbFrame> picture = test_support::ReadPng(file, error);
    EXPECT_TRUE(picture.has_value()) << error;
    return picture.value_or(platform::XrgbFrame{});
}

// GoogleTest builds the fixture anew for each test, so each one starts from its own temporary
// folder with "pattern" already stored.
class GoldenFramesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders = {temp.Path() / "stored", temp.Path() / "output"};
        // The last argument switches update mode on. If this first write fails, the fatal
        // assertion keeps the test body from running against an absent picture.
        ASSERT_TRUE(golden::MatchesGolden(folders, "pattern", stored, true));
    }

    test_support::TempGameFolder temp;
    golden::GoldenFolders folders;
    const platform::XrgbFrame stored = PatternFrame();
};

TEST_F(GoldenFramesTest, UpdateModeWritesAPictureTheComparisonAcceptsPixelForPixel)
{
    EXPECT_TRUE(ReadBack(folders.stored / "pattern.png").pixels == stored.pixels);
    EXPECT_TRUE(golden::MatchesGolden(folders, "pattern", stored, false));
    // A match leaves no capture in the output folder, so a file there stands for a failure.
    EXPECT_FALSE(std::filesystem::exists(folders.output / "pattern.png"));
    platform::XrgbFrame opaque = stored;
    for (std::uint32_t& pixel : opaque.pixels)
        pixel &= 0x00FFFFFFu;
    EXPECT_TRUE(golden::MatchesGolden(folders, "pattern", opaque, false)) << "the fourth byte is not a colour";
}

struct Change {
    const char* what;
    std::vector<std::pair<int, int>> pixels;
    const char* message; // the place the failure names
};

TEST_F(GoldenFramesTest, ChangedPixelsFailNameWhereAndLeaveTheCaptureAndTheDifference)
{
    const std::vector<Change> changes = {
        {"the top left pixel", {{0, 0}}, "1 pixels differ"},
        {"one blue bit of the last pixel", {{639, 479}}, "first at (639, 479)"},
        {"two pixels far apart", {{600, 10}, {5, 400}}, "within x 5..600, y 10..400"},
        {"a row", {{100, 50}, {101, 50}, {102, 50}}, "first at (100, 50)"},
    };
    // Each round fails under the same name, so the pictures read back must be this round's and not
    // those of the round before.
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        platform::XrgbFrame captured = stored;
        // Flipping the lowest blue bit is the smallest change a pixel can have, so the comparison
        // allows no tolerance. With a width of 640, (639, 479) is index 479 * 640 + 639 = 307199,
        // the last pixel.
        for (const auto& [x, y] : change.pixels)
            captured.pixels[static_cast<std::size_t>(y * captured.width + x)] ^= 0x00000001u;
        const ::testing::AssertionResult result = golden::MatchesGolden(folders, "pattern", captured, false);
        ASSERT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find(change.message), std::string::npos) << result.message();
        EXPECT_NE(std::string(result.message()).find(std::to_string(change.pixels.size()) + " pixels differ"),
                  std::string::npos)
            << result.message();

        EXPECT_TRUE(ReadBack(folders.output / "pattern.png").pixels == captured.pixels);
        const platform::XrgbFrame difference = ReadBack(folders.output / "pattern.diff.png");
        // Counting magenta over the whole difference picture shows that unchanged pixels are not
        // marked; the loop below shows that the changed ones are.
        int magenta = 0;
        for (std::uint32_t pixel : difference.pixels)
            magenta += (pixel & 0x00FFFFFFu) == 0x00FF00FFu ? 1 : 0;
        EXPECT_EQ(magenta, static_cast<int>(change.pixels.size()));
        for (const auto& [x, y] : change.pixels)
            EXPECT_EQ(difference.At(x, y) & 0x00FFFFFFu, 0x00FF00FFu) << x << ", " << y;
    }
    EXPECT_TRUE(golden::MatchesGolden(folders, "pattern", stored, false));
    EXPECT_FALSE(std::filesystem::exists(folders.output / "pattern.diff.png")) << "a pass clears its old failure";
}

TEST_F(GoldenFramesTest, MissingOrMisshapenPicturesAndBadNamesFail)
{
    // Without update mode an absent picture is a failure: the capture goes to the output folder,
    // and nothing is added to the stored ones.
    const ::testing::AssertionResult missing = golden::MatchesGolden(folders, "absent", stored, false);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("PLAYER_UPDATE_GOLDENS=1"), std::string::npos) << missing.message();
    EXPECT_TRUE(std::filesystem::exists(folders.output / "absent.png"));
    EXPECT_FALSE(std::filesystem::exists(folders.stored / "absent.png"));

    // The pixel count agrees with the width and height, so the frame is sound in itself and is
    // refused for its size alone.
    platform::XrgbFrame small;
    small.width = 320;
    small.height = 240;
    small.pixels.assign(320 * 240, 0xFF000000u);
    EXPECT_FALSE(golden::MatchesGolden(folders, "pattern", small, false));

    temp.WriteFile("stored/broken.png", "not a picture");
    EXPECT_FALSE(golden::MatchesGolden(folders, "broken", stored, false));

    // Update mode is on, so the name alone can cause the refusal: empty, leading out of the
    // folder, naming a subfolder or starting with a dot.
    for (const char* name : {"", "../pattern", "sub/pattern", ".hidden"})
        EXPECT_FALSE(golden::MatchesGolden(folders, name, stored, true)) << name;
}

TEST_F(GoldenFramesTest, UpdateModeReplacesAChangedPicture)
{
    platform::XrgbFrame changed = stored;
    changed.pixels[1234] ^= 0x00808080u;
    // This failure also leaves a capture in the output folder, which gives the last check
    // something that must have been cleared.
    ASSERT_FALSE(golden::MatchesGolden(folders, "pattern", changed, false));
    EXPECT_TRUE(golden::MatchesGolden(folders, "pattern", changed, true));
    EXPECT_TRUE(golden::MatchesGolden(folders, "pattern", changed, false));
    EXPECT_FALSE(std::filesystem::exists(folders.output / "pattern.png"));
}

} // namespace
