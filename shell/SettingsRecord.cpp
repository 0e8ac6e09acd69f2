/*
 * Checks the shape of a flat record without consuming it, by peeking at its two counts relative to
 * the stream's position.
 */
#include "shell/SettingsRecord.h"

#include <cstring>

namespace {

bool PeekInt32(const DataFile& file, std::size_t offset, int32_t& value)
{
    // The position stays put, so the record can still be read from its start.
    const std::size_t at = file.Position() + offset;
    if (at + 4 > file.Bytes().size())
        return false;
    unsigned char bytes[4];
    std::memcpy(bytes, file.Bytes().data() + at, 4);
    value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                 static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
    return true;
}

} // namespace

bool CheckFlatBody(DataFile& file, int32_t fieldCount)
{
    int32_t storedFields = 0;
    int32_t storedStrings = 0;
    if (!PeekInt32(file, 0, storedFields) || storedFields != fieldCount) {
        file.Fail("unexpected field count");
        return false;
    }
    // The string count follows the fields: with 8 fields it lies at 4 + 32 = 36.
    if (!PeekInt32(file, 4 + 4 * static_cast<std::size_t>(fieldCount), storedStrings) || storedStrings != 0) {
        file.Fail("unexpected string count");
        return false;
    }
    return true;
}
