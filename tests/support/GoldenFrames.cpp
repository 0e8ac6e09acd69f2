/*
 * Checks a captured frame against a stored PNG and turns the outcome into a test result.
 * MatchesGolden validates the name and the frame, reads the stored picture, then either hands over
 * to Update or compares. A failed comparison leaves pictures in the output folder, while a match
 * or an update removes those of earlier runs. Compare and DifferencePicture rely on both pictures
 * having the same size, which their callers check first.
 */
#include "tests/support/GoldenFrames.h"

#include "tests/support/PngFile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>
#include <sstream>

namespace golden {

namespace {

// The top byte of a pixel carries no colour, so it is left out of comparisons and messages.
constexpr std::uint32_t kRgbMask = 0x00FFFFFFu;
constexpr std::uint32_t kDifferenceColour = 0xFFFF00FFu;

// The name becomes part of a file name, so path separators are refused, and so is a leading dot:
// "shop-1.a" passes, "a/b" and ".a" do not.
bool ValidName(const std::string& name)
{
    if (name.empty() || name.front() == '.')
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
               c == '.';
    });
}

// The first differing pixel in reading order and the box around all of them. The coordinates mean
// something only when count is above 0.
struct Difference {
    int count = 0;
    int firstX = 0;
    int firstY = 0;
    int left = 0;
    int top = 0;
    int right = 0; // inclusive
    int bottom = 0;
};

// The differing pixels of two pictures of the same size; nullopt when every pixel matches.
std::optional<Difference> Compare(const platform::XrgbFrame& stored, const platform::XrgbFrame& frame)
{
    Difference d;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (((stored.At(x, y) ^ frame.At(x, y)) & kRgbMask) == 0)
                continue;
            // The first hit seeds the box; starting from the zeros instead would pin left and top
            // to 0. Hits at (7, 2) and (3, 5) give first (7, 2), x 3..7 and y 2..5.
            if (d.count++ == 0) {
                d.firstX = d.left = d.right = x;
                d.firstY = d.top = d.bottom = y;
            }
            d.left = std::min(d.left, x);
            d.right = std::max(d.right, x);
            // Rows are visited downwards, so the latest hit is the lowest one and top never needs
            // updating.
            d.bottom = y;
        }
    if (d.count == 0)
        return std::nullopt;
    return d;
}

// The stored picture at a quarter of its brightness with every differing pixel in magenta.
platform::XrgbFrame DifferencePicture(const platform::XrgbFrame& stored, const platform::XrgbFrame& frame)
{
    platform::XrgbFrame picture = frame;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        if (((stored.pixels[i] ^ frame.pixels[i]) & kRgbMask) != 0)
            picture.pixels[i] = kDifferenceColour;
        else
            picture.pixels[i] = 0xFF000000u | ((stored.pixels[i] >> 2) & 0x003F3F3Fu);
    }
    return picture;
}

std::string Hex(std::uint32_t colour)
{
    std::ostringstream text;
    // setw applies only to the next output, so it must come after the "0x" for the number itself
    // to be padded to six digits.
    text << "0x" << std::hex << std::setw(6) << std::setfill('0') << (colour & kRgbMask);
    return text.str();
}

// Leaves the captured picture (and a difference picture when stored is given) in the output folder;
// the text to add to the failure.
std::string WriteFailurePictures(const GoldenFolders& folders, const std::string& name,
                                 const platform::XrgbFrame& frame, const platform::XrgbFrame* stored)
{
    std::error_code ignored;
    std::filesystem::create_directories(folders.output, ignored);
    const std::filesystem::path captured = folders.output / (name + ".png");
    const std::filesystem::path difference = folders.output / (name + ".diff.png");
    // Removed even when no new one will be written, so a difference picture from an earlier run
    // never sits beside a newer capture.
    std::filesystem::remove(difference, ignored);
    std::string error;
    if (!test_support::WritePng(frame, captured, error))
        return "\n  could not write the captured picture: " + error;
    std::string text = "\n  captured: " + captured.string();
    if (stored != nullptr) {
        if (!test_support::WritePng(DifferencePicture(*stored, frame), difference, error))
            return text + "\n  could not write the difference picture: " + error;
        text += "\n  difference: " + difference.string();
    }
    return text;
}

// Files that do not exist are no problem here, as the error codes are dropped.
void RemoveFailurePictures(const GoldenFolders& folders, const std::string& name)
{
    std::error_code ignored;
    std::filesystem::remove(folders.output / (name + ".png"), ignored);
    std::filesystem::remove(folders.output / (name + ".diff.png"), ignored);
}

::testing::AssertionResult Update(const GoldenFolders& folders, const std::string& name,
                                  const platform::XrgbFrame& frame, const std::optional<platform::XrgbFrame>& stored)
{
    const std::filesystem::path file = folders.stored / (name + ".png");
    // A picture with equal pixels is not rewritten, so an update touches only the files whose look
    // changed. The sizes are tested before Compare, which reads both pictures at the same
    // coordinates.
    if (stored && stored->width == frame.width && stored->height == frame.height && !Compare(*stored, frame))
        return ::testing::AssertionSuccess();
    std::error_code ignored;
    std::filesystem::create_directories(folders.stored, ignored);
    std::string error;
    if (!test_support::WritePng(frame, file, error))
        return ::testing::AssertionFailure() << "golden frame " << name << ": " << error;
    std::cout << "[ golden   ] wrote " << file.string() << '\n';
    return ::testing::AssertionSuccess();
}

} // namespace

GoldenFolders DefaultGoldenFolders() { return {PLAYER_GOLDEN_STORED, PLAYER_GOLDEN_OUTPUT}; }

bool GoldenUpdateRequested()
{
    // Only the exact value "1" turns updating on; unset, empty or "true" still compares.
    const char* value = std::getenv("PLAYER_UPDATE_GOLDENS");
    return value != nullptr && std::string(value) == "1";
}

::testing::AssertionResult MatchesGolden(const GoldenFolders& folders, const std::string& name,
                                         const platform::XrgbFrame& frame, bool update)
{
    if (!ValidName(name))
        return ::testing::AssertionFailure()
               << "golden frame name \"" << name << "\": use letters, digits, '-', '_' and '.' only";
    // The later loops index pixels by width and height, so the buffer must match them exactly. The
    // factors are widened first so the product is not computed in int.
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
        return ::testing::AssertionFailure() << "golden frame " << name << ": the captured frame is malformed";
    const std::filesystem::path file = folders.stored / (name + ".png");
    std::string error;
    // Empty in two cases: with no file, error stays empty too; with a file that cannot be read,
    // error holds the reason. The failure text below tells them apart by that.
    const std::optional<platform::XrgbFrame> stored =
        std::filesystem::exists(file) ? test_support::ReadPng(file, error) : std::nullopt;
    // Comes before the check for a missing picture, because an update is what creates one.
    if (update) {
        RemoveFailurePictures(folders, name);
        return Update(folders, name, frame, stored);
    }
    if (!stored) {
        auto failure = ::testing::AssertionFailure() << "golden frame " << name << ": ";
        if (error.empty())
            failure << "no stored picture " << file.string() << " (run with PLAYER_UPDATE_GOLDENS=1 to make it)";
        else
            failure << error;
        return failure << WriteFailurePictures(folders, name, frame, nullptr);
    }
    // With different sizes there is no pixel-by-pixel match to draw, so only the captured picture
    // is written.
    if (stored->width != frame.width || stored->height != frame.height)
        return ::testing::AssertionFailure()
               << "golden frame " << name << ": stored " << stored->width << "x" << stored->height << ", captured "
               << frame.width << "x" << frame.height << WriteFailurePictures(folders, name, frame, nullptr);
    const std::optional<Difference> d = Compare(*stored, frame);
    if (!d) {
        RemoveFailurePictures(folders, name);
        return ::testing::AssertionSuccess();
    }
    // The stored picture is passed along here, which adds the difference picture to the output.
    return ::testing::AssertionFailure() << "golden frame " << name << ": " << d->count << " pixels differ from "
                                         << file.string() << "\n  first at (" << d->firstX << ", " << d->firstY
                                         << "): stored " << Hex(stored->At(d->firstX, d->firstY)) << ", captured "
                                         << Hex(frame.At(d->firstX, d->firstY)) << "\n  within x " << d->left << ".."
                                         << d->right << ", y " << d->top << ".." << d->bottom
                                         << WriteFailurePictures(folders, name, frame, &*stored);
}

::testing::AssertionResult MatchesGolden(const std::string& name, const platform::XrgbFrame& frame)
{
    return MatchesGolden(DefaultGoldenFolders(), name, frame, GoldenUpdateRequested());
}

} // namespace golden
