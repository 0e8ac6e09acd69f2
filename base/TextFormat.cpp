/*
 * Formats text into bounded byte strings and walks CP932 names and texts byte by byte. The
 * printf-style functions all go through FormatBounded, and both extension functions use
 * ExtensionDot, so a cut or a dot is judged alike everywhere.
 */
#include "base/TextFormat.h"

#include "platform/Cp932.h"

#include <cstdio>

namespace {

// Byte offset of the "." of the extension, or npos: only the last path component counts.
std::size_t ExtensionDot(std::string_view name)
{
    std::size_t componentStart = 0;
    std::size_t dot = std::string_view::npos;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // In the bytes 83 5C 2E 62 the 5C belongs to the character begun by 83, so it starts no
        // new component and the dot is found at offset 2.
        if (platform::cp932::IsLeadByte(byte) && i + 1 < name.size()) {
            ++i;
            continue;
        }
        if (byte == '\\' || byte == '/') {
            componentStart = i + 1;
            // Forgets a dot in a folder name: "a.b\c" finds one at 1, drops it at the backslash
            // and ends with npos.
            dot = std::string_view::npos;
        } else if (byte == '.' && i >= componentStart) {
            dot = i;
        }
    }
    return dot;
}

} // namespace

std::string FormatBounded(std::size_t bufferSize, const char* format, va_list arguments)
{
    if (bufferSize == 0)
        return {};
    std::string text(bufferSize, '\0');
    const int written = std::vsnprintf(text.data(), bufferSize, format, arguments);
    if (written < 0)
        return {};
    const std::size_t length = static_cast<std::size_t>(written);
    // vsnprintf returns the length the whole text would have had. With a bufferSize of 256, a text
    // of 255 bytes is kept whole; one of 256 is cut to 255, or to 254 if the cut splits a
    // character.
    if (length < bufferSize) {
        text.resize(length);
        return text;
    }
    // vsnprintf cut at a byte: keep only whole characters.
    text.resize(bufferSize - 1);
    text.resize(platform::cp932::CutLength(text, text.size()));
    return text;
}

std::string FormatBoundedF(std::size_t bufferSize, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::string text = FormatBounded(bufferSize, format, arguments);
    va_end(arguments);
    return text;
}

void StrPrintf(std::string& out, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    out = FormatBounded(kStrPrintfBuffer, format, arguments);
    va_end(arguments);
}

void MessageListPrintf(std::vector<std::string>& list, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    list.push_back(FormatBounded(kMessageListBuffer, format, arguments));
    va_end(arguments);
}

int CountMbChars(const char* text)
{
    int count = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        // Reading p[1] stays inside the text: after a lead byte at the very end it is the
        // terminating 0, which is no trail byte, so the lead byte counts alone and the loop ends.
        if (platform::cp932::IsLeadByte(*p) && platform::cp932::IsTrailByte(p[1])) {
            ++count;
            ++p;
        } else if (*p != '\n') {
            ++count;
        }
    }
    return count;
}

int ChangeExtension(std::string& out, const char* name, const char* newExtension)
{
    const std::string_view text(name);
    const std::size_t dot = ExtensionDot(text);
    if (dot == std::string_view::npos) {
        out.assign(text);
        return 0;
    }
    if (newExtension == nullptr) {
        out.assign(text.substr(0, dot));
    } else {
        // The dot is kept, so newExtension comes without one: "a.bmp" with "png" gives "a.png",
        // while null gives "a".
        out.assign(text.substr(0, dot + 1));
        out += newExtension;
    }
    return 1;
}

int GetExtension(std::string& out, const char* name)
{
    const std::string_view text(name);
    const std::size_t dot = ExtensionDot(text);
    if (dot == std::string_view::npos)
        return 0;
    out.assign(text.substr(dot + 1));
    return 1;
}
