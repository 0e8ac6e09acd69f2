#pragma once
// Frames as PNG files (8-bit RGB, no alpha) through libpng, for the stored pictures of the golden
// frame tests. Only the test programs link libpng; the player never writes or reads PNG.
#include "platform/display/FrameConverter.h"

#include <filesystem>
#include <optional>
#include <string>

namespace test_support {

// Writes frame (alpha dropped) as an RGB PNG; false with the reason in error.
bool WritePng(const platform::XrgbFrame& frame, const std::filesystem::path& file, std::string& error);

// The picture of a PNG file of any colour type and depth, as opaque 0xFFRRGGBB pixels; nullopt with
// the reason in error when the file is missing or not a PNG.
std::optional<platform::XrgbFrame> ReadPng(const std::filesystem::path& file, std::string& error);

} // namespace test_support
