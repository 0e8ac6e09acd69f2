#include "platform/WholeFileRead.h"

#include "platform/GamePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The buffer read full: doubled, up to one byte past the cap. False, and emptied, once the file is
// known to be larger than the cap.
template <typename Bytes>
bool GrowFullBuffer(Bytes& bytes, std::size_t got, std::size_t maxBytes)
{
    if (got > maxBytes) {
        bytes.clear();
        return false;
    }
    bytes.resize(std::min(maxBytes + 1, 2 * got));
    return true;
}

template <typename Bytes>
WholeFileRead ReadInto(std::FILE* file, std::size_t maxBytes, Bytes& bytes)
{
    bytes.clear();
    if (file == nullptr)
        return WholeFileRead::NotFound;
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
        return WholeFileRead::NotFound;
    const long position = std::ftell(file);
    const auto expected = static_cast<unsigned long long>(info.st_size) -
                          static_cast<unsigned long long>(position > 0 && position <= info.st_size ? position : 0);
    if (expected > maxBytes)
        return WholeFileRead::TooLarge;
    std::size_t got = 0;
    try {
        // One byte more than the size says: a file that grew since the check shows it there.
        bytes.resize(static_cast<std::size_t>(expected) + 1);
        for (;;) {
            got += std::fread(bytes.data() + got, 1, bytes.size() - got, file);
            if (got < bytes.size())
                break; // the end of the file (or an error)
            if (!GrowFullBuffer(bytes, got, maxBytes))
                return WholeFileRead::TooLarge;
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return WholeFileRead::OutOfMemory;
    }
    if (std::ferror(file)) {
        bytes.clear();
        return WholeFileRead::Failed;
    }
    bytes.resize(got);
    return WholeFileRead::Ok;
}

// Reads a descriptor from its current position to its end, expected bytes by its size.
template <typename Bytes>
WholeFileRead ReadDescriptorInto(int descriptor, std::uint64_t expected, std::size_t maxBytes, Bytes& bytes)
{
    if (expected > maxBytes)
        return WholeFileRead::TooLarge;
    std::size_t got = 0;
    bool blocking = false;
    try {
        // One byte more than the size says: a file that grew since the check shows it there.
        bytes.resize(static_cast<std::size_t>(expected) + 1);
        for (;;) {
            const ssize_t count = ::read(descriptor, bytes.data() + got, bytes.size() - got);
            if (count < 0 && errno == EINTR)
                continue;
            // Opened non-blocking (a FIFO must not hold up the open); the rare file system that
            // heeds that for a regular file is read blocking.
            if (count < 0 && errno == EAGAIN && !blocking && ::fcntl(descriptor, F_SETFL, 0) == 0) {
                blocking = true;
                continue;
            }
            if (count < 0) {
                bytes.clear();
                return WholeFileRead::Failed;
            }
            if (count == 0)
                break; // the end of the file
            got += static_cast<std::size_t>(count);
            // Short of the byte asked for past the size the file had when opened: its end. (A
            // file that has grown fills that byte and is read on.)
            if (got == expected)
                break;
            if (got < bytes.size())
                continue;
            if (!GrowFullBuffer(bytes, got, maxBytes))
                return WholeFileRead::TooLarge;
        }
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return WholeFileRead::OutOfMemory;
    }
    bytes.resize(got);
    return WholeFileRead::Ok;
}

template <typename Bytes>
WholeFileRead ReadGameFileInto(std::string_view gamePath, std::size_t maxBytes, Bytes& bytes)
{
    bytes.clear();
    std::uint64_t size = 0;
    const int descriptor = OpenGameFileToRead(gamePath, size);
    if (descriptor < 0)
        return WholeFileRead::NotFound;
    const WholeFileRead outcome = ReadDescriptorInto(descriptor, size, maxBytes, bytes);
    ::close(descriptor);
    return outcome;
}

} // namespace

std::string DescribeRead(WholeFileRead outcome, std::size_t maxBytes)
{
    switch (outcome) {
    case WholeFileRead::Ok:
        return "read";
    case WholeFileRead::NotFound:
        return "not found or not a regular file inside the game folder";
    case WholeFileRead::TooLarge:
        return "larger than " + std::to_string(maxBytes) + " bytes, not read";
    case WholeFileRead::OutOfMemory:
        return "out of memory";
    case WholeFileRead::Failed:
        break;
    }
    return "read error";
}

WholeFileRead ReadWholeGameFile(std::string_view gamePath, std::size_t maxBytes, std::string& bytes)
{
    return ReadGameFileInto(gamePath, maxBytes, bytes);
}

WholeFileRead ReadWholeGameFile(std::string_view gamePath, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    return ReadGameFileInto(gamePath, maxBytes, bytes);
}

WholeFileRead ReadWholeOpenFile(std::FILE* file, std::size_t maxBytes, std::string& bytes)
{
    return ReadInto(file, maxBytes, bytes);
}

WholeFileRead ReadWholeOpenFile(std::FILE* file, std::size_t maxBytes, std::vector<std::uint8_t>& bytes)
{
    return ReadInto(file, maxBytes, bytes);
}

} // namespace platform
