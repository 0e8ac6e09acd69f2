#pragma once
// Formatting into byte strings and the small Shift-JIS text helpers used everywhere. Every
// formatted text is bounded and, when it must be cut, cut at a character boundary so that no lead
// byte is left without its trail byte.
#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#define PLAYER_PRINTF_FORMAT(formatIndex, firstArgument) __attribute__((format(printf, formatIndex, firstArgument)))

inline constexpr std::size_t kStrPrintfBuffer = 5120;
inline constexpr std::size_t kMessageListBuffer = 256;

// Formats into a buffer of bufferSize bytes: at most bufferSize - 1 bytes, cut CP932-aware.
std::string FormatBounded(std::size_t bufferSize, const char* format, va_list arguments);
std::string FormatBoundedF(std::size_t bufferSize, const char* format, ...) PLAYER_PRINTF_FORMAT(2, 3);

// Formats into a 5120-byte buffer and assigns the text to out.
void StrPrintf(std::string& out, const char* format, ...) PLAYER_PRINTF_FORMAT(2, 3);

// Formats into a 256-byte buffer and appends the text as the new last line of list.
void MessageListPrintf(std::vector<std::string>& list, const char* format, ...) PLAYER_PRINTF_FORMAT(2, 3);

// Characters of a Shift-JIS text: a lead byte with its trail byte is one, any other byte one, a
// line feed none.
[[nodiscard]] int CountMbChars(const char* text);

// Replaces the extension of a file name: the "." is looked for only after the last '\' or '/'
// (found CP932-aware, 0x5C can be a trail byte). Without a "." returns 0 and out is the unchanged
// name. A null newExtension cuts the name at the "."; otherwise the text after the "." is replaced.
int ChangeExtension(std::string& out, const char* name, const char* newExtension);

// The text after the extension's "." (same search as ChangeExtension); 0 and out unchanged without
// one.
int GetExtension(std::string& out, const char* name);
