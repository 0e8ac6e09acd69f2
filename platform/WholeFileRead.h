#pragma once
// Reading a whole game file into memory under a cap that says what the file's format can mean.
// The size is checked before anything is allocated, so a hostile 3 GB picture or a sparse 2 GB
// System.ini costs nothing but the check; a file that grows while it is read is refused too, and
// nothing is read past the cap. The open is OpenGameFile's: regular files inside the game folder
// only, never blocking on a FIFO or a device.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class WholeFileRead {
    Ok,
    NotFound,    // missing, not a regular file, outside the game folder or not readable
    TooLarge,    // more bytes than the cap
    OutOfMemory, // the bytes did not fit in memory
    Failed,      // a read error
};

// A short English text for report lines ("larger than 1048576 bytes").
[[nodiscard]] std::string DescribeRead(WholeFileRead outcome, std::size_t maxBytes);

WholeFileRead ReadWholeGameFile(std::string_view gamePath, std::size_t maxBytes, std::string& bytes);
WholeFileRead ReadWholeGameFile(std::string_view gamePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

// The same for a file already open (read from its current position to its end).
WholeFileRead ReadWholeOpenFile(std::FILE* file, std::size_t maxBytes, std::string& bytes);
WholeFileRead ReadWholeOpenFile(std::FILE* file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes);

} // namespace platform
