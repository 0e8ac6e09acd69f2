/*
 * Reads and writes the little-endian stream that records are stored in, with the data version as
 * its first four bytes. OpenDataFile loads a file into memory and takes the version off its head;
 * the read methods then move position_ forward, and the first failure sets failed_, after which
 * further reads fail too. CreateDataFile writes the version first and the write methods append to
 * bytes_. Nothing reaches the disk until CloseDataFile calls Finish.
 */
#include "data/DataFile.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "data/StoredText.h"
#include "platform/AtomicFile.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "platform/WholeFileRead.h"

#include <bit>
#include <cstdio>
#include <cstring>


namespace {

// Built from single bytes, so the result is the same on a host of any byte order and needs no
// alignment.
uint32_t DecodeU32(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void EncodeU32(uint32_t value, unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The whole content of a regular file of at most kMaxDataFileBytes; false for anything else.
bool ReadWholeFile(const char* gamePath, std::string& bytes)
{
    const platform::WholeFileRead got = platform::ReadWholeGameFile(gamePath, kMaxDataFileBytes, bytes);
    if (got == platform::WholeFileRead::OutOfMemory)
        OutOfMemory();
    else if (got == platform::WholeFileRead::TooLarge || got == platform::WholeFileRead::Failed)
        ReportPrintf("%s : %s", gamePath, platform::DescribeRead(got, kMaxDataFileBytes).c_str());
    // An outcome other than the three handled above, for instance one that is neither Ok nor a
    // failure to read, returns false without a report.
    return got == platform::WholeFileRead::Ok;
}

// Leaves position_ at 4, at the first byte after the version. With fewer than four bytes the
// stream is still returned, already failed, and keeps CurrentDataVersion.
DataStream StartReading(std::string bytes, std::string name)
{
    DataStream stream = DataFile::ForReading(std::move(bytes), std::move(name));
    int32_t version = 0;
    if (stream->ReadInt32(version))
        stream->SetVersion(version);
    return stream;
}

} // namespace

DataFile::DataFile(bool reading, std::string bytes, std::filesystem::path target, std::string name)
    : reading_(reading), bytes_(std::move(bytes)), target_(std::move(target)), name_(std::move(name))
{
}

std::unique_ptr<DataFile> DataFile::ForReading(std::string bytes, std::string name)
{
    // The constructor is private, which std::make_unique could not reach; hence the plain new.
    return std::unique_ptr<DataFile>(new DataFile(true, std::move(bytes), {}, std::move(name)));
}

std::unique_ptr<DataFile> DataFile::ForWriting(std::filesystem::path target, std::string name)
{
    return std::unique_ptr<DataFile>(new DataFile(false, {}, std::move(target), std::move(name)));
}

// The first failure wins: later calls neither report nor change anything, so one damaged file
// gives one line, with the position where the trouble began.
void DataFile::Fail(const char* reason, bool silent)
{
    if (failed_)
        return;
    failed_ = true;
    if (!silent)
        ReportPrintf(platform::Sjis("%s は壊れています（%zu バイト目: %s）"), name_.c_str(), position_, reason);
}

// The path ReadBytes takes when the stream has failed or holds too few bytes. A short read moves
// nothing, so the report gives the offset where the read started.
bool DataFile::ReadBytesChecked(void* out, std::size_t size)
{
    if (failed_)
        return false;
    if (size > BytesLeft()) {
        Fail("the file ends early");
        return false;
    }
    // memcpy must not be given a null pointer even for zero bytes, so an empty read skips it.
    if (size > 0)
        std::memcpy(out, bytes_.data() + position_, size);
    position_ += size;
    return true;
}

bool DataFile::ReadInt32Checked(int32_t& value)
{
    unsigned char raw[4];
    if (!ReadBytes(raw, 4))
        return false;
    value = static_cast<int32_t>(DecodeU32(raw));
    return true;
}

bool DataFile::ReadDouble(double& value)
{
    unsigned char raw[8];
    if (!ReadBytes(raw, 8))
        return false;
    // The low half is stored first: bytes 0 to 3 are bits 0 to 31, bytes 4 to 7 the upper ones.
    const uint64_t bits = static_cast<uint64_t>(DecodeU32(raw)) | static_cast<uint64_t>(DecodeU32(raw + 4)) << 32;
    value = std::bit_cast<double>(bits);
    return true;
}

// On a little-endian host the file's bytes are the memory image, so a block moves in one copy.
constexpr bool kLittleEndianHost = std::endian::native == std::endian::little;

bool DataFile::ReadInt32s(int32_t* values, int32_t count)
{
    // A count of zero or less takes no bytes and just passes on whether the stream is still good.
    if (count <= 0)
        return !failed_;
    if constexpr (kLittleEndianHost)
        return ReadBytes(values, static_cast<std::size_t>(count) * 4);
    for (int32_t i = 0; i < count; ++i)
        if (!ReadInt32(values[i]))
            return false;
    return true;
}

bool DataFile::ReadDoubles(double* values, int32_t count)
{
    if (count <= 0)
        return !failed_;
    if constexpr (kLittleEndianHost)
        return ReadBytes(values, static_cast<std::size_t>(count) * 8);
    for (int32_t i = 0; i < count; ++i)
        if (!ReadDouble(values[i]))
            return false;
    return true;
}

bool DataFile::ReadCount(int32_t& count, std::size_t minBytesEach)
{
    if (!ReadInt32(count))
        return false;
    if (count < 0) {
        Fail("negative count");
        return false;
    }
    // Dividing avoids the overflow a product could have: with 100 bytes left and 4 per element, 25
    // passes and 26 fails. A minBytesEach of 0 switches this test off.
    if (minBytesEach > 0 && static_cast<std::size_t>(count) > BytesLeft() / minBytesEach) {
        Fail("count larger than the rest of the file");
        return false;
    }
    return true;
}

bool DataFile::ReadStringChecked(std::string& text, bool stripCR)
{
    int32_t length = 0;
    if (!ReadInt32(length))
        return false;
    // Length 1 stands for the empty text and has no NUL byte after it, so just the four length
    // bytes are consumed.
    if (length == 1) {
        text.clear();
        return true;
    }
    if (length <= 0) {
        Fail("string length below 1");
        return false;
    }
    if (static_cast<std::size_t>(length) > BytesLeft()) {
        Fail("string longer than the rest of the file");
        return false;
    }
    const char* start = bytes_.data() + position_;
    ReadStoredText(text, start, static_cast<std::size_t>(length), BytesLeft(), stripCR);
    // The position moves by the stored length and not by text.size(), since the text may have
    // ended at an earlier NUL or lost its carriage returns.
    position_ += static_cast<std::size_t>(length);
    return true;
}

void DataFile::WriteBytes(const void* data, std::size_t size)
{
    if (size > 0)
        bytes_.append(static_cast<const char*>(data), size);
}

void DataFile::WriteInt32(int32_t value)
{
    unsigned char raw[4];
    EncodeU32(static_cast<uint32_t>(value), raw);
    WriteBytes(raw, 4);
}

void DataFile::WriteDouble(double value)
{
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    unsigned char raw[8];
    EncodeU32(static_cast<uint32_t>(bits), raw);
    EncodeU32(static_cast<uint32_t>(bits >> 32), raw + 4);
    WriteBytes(raw, 8);
}

void DataFile::WriteInt32s(const int32_t* values, int32_t count)
{
    if (count <= 0)
        return;
    if constexpr (kLittleEndianHost) {
        WriteBytes(values, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        WriteInt32(values[i]);
}

void DataFile::WriteDoubles(const double* values, int32_t count)
{
    if (count <= 0)
        return;
    if constexpr (kLittleEndianHost) {
        WriteBytes(values, static_cast<std::size_t>(count) * 8);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        WriteDouble(values[i]);
}

// The length counts the terminator: "ab" is stored as 3, 'a', 'b', 0, seven bytes in all. The
// empty text is the number 1 alone, which is what ReadString expects.
void DataFile::WriteString(std::string_view text)
{
    WriteInt32(static_cast<int32_t>(text.size() + 1));
    if (!text.empty()) {
        WriteBytes(text.data(), text.size());
        const char nul = 0;
        WriteBytes(&nul, 1);
    }
}

bool DataFile::Finish()
{
    if (reading_ || finished_)
        return !failed_;
    // Set before the write, so a second call does not write again but repeats the result kept in
    // failed_.
    finished_ = true;
    // A stream without a target was meant to stay in memory; its content is taken through Bytes().
    if (failed_ || target_.empty())
        return !failed_;
    const bool written = platform::WriteFileAtomically(target_, bytes_);
    platform::GameFolder().Invalidate(); // the folder may hold a new file now
    if (!written) {
        failed_ = true;
        ReportPrintf(platform::Sjis("%s の書き込みに失敗しました"), name_.c_str());
    }
    return written;
}

DataStream OpenDataFile(const char* path)
{
    const std::string name = (path == nullptr || *path == '\0') ? "err" : path;
    if (name.size() > kMaxDataPathBytes)
        return nullptr;
    std::string bytes;
    if (!ReadWholeFile(name.c_str(), bytes))
        return nullptr;
    return StartReading(std::move(bytes), name);
}

DataStream OpenDataBytes(std::string bytes, const char* name)
{
    return StartReading(std::move(bytes), name);
}

// Only prepares the stream: the old file stays untouched until the stream is closed, and dropping
// the stream without closing it writes nothing.
DataStream CreateDataFile(const char* path)
{
    if (path == nullptr || *path == '\0' || std::strlen(path) > kMaxDataPathBytes)
        return nullptr;
    std::optional<std::filesystem::path> target = platform::GameFolder().ResolveForWriting(path);
    if (!target) {
        // A missing folder, or a target that is a link, a folder or leaves the game folder.
        ReportPrintf(platform::Sjis("%s の書き込みに失敗しました"), path);
        return nullptr;
    }
    DataStream stream = DataFile::ForWriting(*target, path);
    // This is the number StartReading takes off again, so it has to come before any record.
    stream->WriteInt32(CurrentDataVersion);
    return stream;
}

DataStream CreateDataBytes(const char* name)
{
    DataStream stream = DataFile::ForWriting({}, name);
    stream->WriteInt32(CurrentDataVersion);
    return stream;
}

// The stream is destroyed whether or not Finish succeeded, so closing it a second time returns 0,
// as for a null stream.
int CloseDataFile(DataStream& stream)
{
    if (!stream)
        return 0;
    const bool ok = stream->Finish();
    stream.reset();
    return ok ? 1 : 0;
}
