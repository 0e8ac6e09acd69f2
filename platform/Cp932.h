#pragma once
// Shift-JIS (code page 932) texts: the game keeps every text as CP932 bytes and converts only at the
// edges (window title, message boxes, glyph lookup, file names). iconv's "CP932" is used, not
// "SHIFT_JIS", which maps 0x5C to the yen sign and refuses the vendor rows.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform::cp932 {

// A lead byte of a double-byte character: 0x81-0x9F or 0xE0-0xFC.
[[nodiscard]] constexpr bool IsLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// A byte that may follow a lead byte: 0x40-0x7E or 0x80-0xFC.
[[nodiscard]] constexpr bool IsTrailByte(unsigned char byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// The largest length <= maxBytes at which text can be cut without leaving a lead byte alone (a
// lead byte at the very end of text counts as alone).
[[nodiscard]] std::size_t CutLength(std::string_view text, std::size_t maxBytes);

// text cut to at most maxBytes bytes at a character boundary.
[[nodiscard]] std::string Cut(std::string_view text, std::size_t maxBytes);

// Conversion at the edges. Bytes that do not convert become '?' (never dropped silently), so a
// damaged name stays visible in a box or a report.
[[nodiscard]] std::string ToUtf8(std::string_view cp932Text);
[[nodiscard]] std::string FromUtf8(std::string_view utf8Text);

// Strict forms: false when any byte does not convert (used where a wrong result would open the
// wrong file).
bool TryToUtf8(std::string_view cp932Text, std::string& out);
bool TryFromUtf8(std::string_view utf8Text, std::string& out);

} // namespace platform::cp932

namespace platform {

// The CP932 form of a UTF-8 literal of the sources, converted once and kept for the whole run.
// Sources stay UTF-8 because raw CP932 literals contain trail bytes equal to '\'.
[[nodiscard]] const char* Sjis(const char* utf8Literal);

} // namespace platform
