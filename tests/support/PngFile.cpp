/*
 * Converts between frames of 32-bit pixels and RGB PNG files with libpng's simplified API. Both
 * directions pass through a packed buffer of three bytes per pixel, and a failure leaves the file
 * name and libpng's message in error.
 */
#include "tests/support/PngFile.h"

#include <png.h>

#include <cstdint>
#include <vector>

namespace test_support {

bool WritePng(const platform::XrgbFrame& frame, const std::filesystem::path& file, std::string& error)
{
    std::vector<std::uint8_t> rgb(frame.pixels.size() * 3);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        // The cast keeps the low byte after each shift: 0xFF102030 is stored as 0x10, 0x20, 0x30,
        // and its top byte is dropped.
        rgb[i * 3] = static_cast<std::uint8_t>(frame.pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<std::uint8_t>(frame.pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<std::uint8_t>(frame.pixels[i]);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(frame.width);
    image.height = static_cast<png_uint_32>(frame.height);
    image.format = PNG_FORMAT_RGB;
    // The last 0 is the row stride, which tells libpng that the rows follow each other without
    // padding.
    if (png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

std::optional<platform::XrgbFrame> ReadPng(const std::filesystem::path& file, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.c_str()) == 0) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    // Has to stand between the two read calls: the first fills in the file's own format, and
    // replacing it makes the second convert to RGB. PNG_IMAGE_SIZE below also depends on it.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        error = file.string() + ": " + image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    platform::XrgbFrame frame;
    frame.width = static_cast<int>(image.width);
    frame.height = static_cast<int>(image.height);
    frame.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] =
            0xFF000000u | std::uint32_t{rgb[i * 3]} << 16 | std::uint32_t{rgb[i * 3 + 1]} << 8 | rgb[i * 3 + 2];
    return frame;
}

} // namespace test_support
