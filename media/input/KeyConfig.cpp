/*
 * Converts a key configuration to and from its 108-byte little-endian image, one byte at a time,
 * so struct padding and the machine's byte order don't matter. Loading encodes the caller's
 * values, lets the file's bytes overwrite them from the front and decodes the mixture. Encode and
 * Decode have to use the same offsets, or a short file would disturb fields it doesn't reach.
 */
#include "media/input/KeyConfig.h"

#include "platform/GamePath.h"
#include "platform/WinConstants.h"

#include <algorithm>
#include <array>
#include <cstdio>

KeyConfig KeyConfiguration;

namespace {

using Image = std::array<unsigned char, kKeyConfigFileSize>;

void PutInt32(Image& image, int offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        image[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

void PutUint16(Image& image, int offset, std::uint16_t value)
{
    image[offset] = static_cast<unsigned char>(value);
    image[offset + 1] = static_cast<unsigned char>(value >> 8);
}

std::int32_t Int32At(const Image& image, int offset)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(image[offset + i]) << (8 * i);
    }
    // Collecting the bytes in an unsigned value keeps the shifts well defined; FF FF FF FF comes
    // out as -1.
    return static_cast<std::int32_t>(value);
}

std::uint16_t Uint16At(const Image& image, int offset)
{
    return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

Image Encode(const KeyConfig& config)
{
    Image image{};
    for (int i = 0; i < kKeyEntryCount; ++i) {
        // An entry takes eight bytes: device at 0, code at 4, reserved at 6. Entry 4 (button 0)
        // starts at byte 32, and the twelve entries end at 96, where the three trailing integers
        // begin.
        PutInt32(image, 8 * i, static_cast<std::uint32_t>(config.entries[i].device));
        PutUint16(image, 8 * i + 4, config.entries[i].code);
        PutUint16(image, 8 * i + 6, config.entries[i].reserved);
    }
    PutInt32(image, 96, static_cast<std::uint32_t>(config.entryCount));
    PutInt32(image, 100, static_cast<std::uint32_t>(config.joystickCount));
    PutInt32(image, 104, static_cast<std::uint32_t>(config.useCustomKeys));
    return image;
}

KeyConfig Decode(const Image& image)
{
    KeyConfig config;
    for (int i = 0; i < kKeyEntryCount; ++i) {
        config.entries[i].device = Int32At(image, 8 * i);
        config.entries[i].code = Uint16At(image, 8 * i + 4);
        config.entries[i].reserved = Uint16At(image, 8 * i + 6);
    }
    config.entryCount = Int32At(image, 96);
    config.joystickCount = Int32At(image, 100);
    config.useCustomKeys = Int32At(image, 104);
    return config;
}

} // namespace

int LoadKeyConfig(const char* path, KeyConfig* out)
{
    std::FILE* file = platform::OpenGameFile(path, "rb");
    if (file == nullptr) {
        return 0;
    }
    // A 40-byte file, for example, replaces entries 0 to 4 and leaves the other fields as the
    // caller had them.
    Image image = Encode(*out);
    // Bytes past a short file's end keep the previous content, which the image already holds.
    std::fread(image.data(), 1, image.size(), file);
    std::fclose(file);
    *out = Decode(image);
    out->joystickCount = std::min(out->joystickCount, kMaxConfigJoysticks);
    return 1;
}

void DefaultKeyConfig(KeyConfig* out)
{
    const std::uint16_t codes[kKeyEntryCount] = {
        platform::VK_LEFT, platform::VK_RIGHT, platform::VK_UP, platform::VK_DOWN,
        'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F',
    };
    for (int i = 0; i < kKeyEntryCount; ++i) {
        // Letter keys have their upper-case ASCII value as virtual-key code, so 'Z' serves
        // directly as entry 4.
        out->entries[i] = KeyEntry{kKeyboardDevice, codes[i], 0};
    }
    out->entryCount = kKeyEntryCount;
    out->joystickCount = 1;
    out->useCustomKeys = 0;
}
