#pragma once
// Walking and measuring CP932 texts in character cells: every character, single- or double-byte,
// takes one cell; '\n' starts a new line.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Cp932Char {
    std::uint16_t code;  // a single byte, or lead << 8 | trail
    std::uint8_t length; // 1 or 2 bytes
};

// The character at pos (pos < text.size()). A lead byte without a valid trail byte after it is a
// single byte, so a text cut in the middle of a character never reads past its end.
[[nodiscard]] Cp932Char CharacterAt(std::string_view text, std::size_t pos);

struct TextCells {
    int columns; // characters of the longest line
    int lines;   // lines, one more when the text ends in '\n'; 1 for an empty text
};

[[nodiscard]] TextCells MeasureText(std::string_view text);

} // namespace platform
