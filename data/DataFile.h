#pragma once
// The byte stream of one record file. Reading works on the whole file held in memory, so every
// count and length read from it can be checked against the bytes that are really left: a damaged
// file stops at the first impossible value with one report line, never loops for billions of
// entries or asks for gigabytes. Writing collects the bytes and hands them over in one piece when
// the file is closed, through a temporary file renamed over the old one, so a failed save never
// leaves a half-written file behind.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The data version this player writes and understands.
inline constexpr int32_t CurrentDataVersion = 443;
// What the event normalisers fit parameters to while a stage file is read or written: the size of
// the stage being read, and its position groups (-1 while not known yet: old files store the
// groups last).
struct StageLimits {
    int32_t width;
    int32_t height;
    int32_t groups;
};

// Longest game path of a data file (paths are kept to 260-byte buffers with their terminator).
inline constexpr std::size_t kMaxDataPathBytes = 259;
// Longest string text a record saves (5120 bytes with the terminator, as the files expect).
inline constexpr std::size_t kMaxSavedStringBytes = 5119;
// Largest data file read (database, stage, save and settings files). The largest a game of this
// kind makes is a few megabytes (a full save is under one); a larger one is refused unread.
inline constexpr std::size_t kMaxDataFileBytes = 64u << 20;

class DataFile {
public:
    // A stream over bytes in memory (a whole file, version included); name is used in reports.
    static std::unique_ptr<DataFile> ForReading(std::string bytes, std::string name);
    // A stream that collects bytes; an empty target keeps them in memory only.
    static std::unique_ptr<DataFile> ForWriting(std::filesystem::path target, std::string name);

    [[nodiscard]] bool Reading() const { return reading_; }
    // The version at the head of the file being read (it lays out every record read from it,
    // nested ones included); CurrentDataVersion for a file being written.
    [[nodiscard]] int32_t Version() const { return version_; }
    void SetVersion(int32_t version) { version_ = version; }
    // The stage the records being read or written belong to; null outside a stage file.
    [[nodiscard]] const ::StageLimits* StageLimits() const { return stageLimits_ ? &*stageLimits_ : nullptr; }
    void SetStageLimits(std::optional<::StageLimits> limits) { stageLimits_ = limits; }
    [[nodiscard]] const std::string& Name() const { return name_; }
    // True once anything failed: a read past the end, an impossible value, a write error.
    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] std::size_t BytesLeft() const { return bytes_.size() - position_; }
    [[nodiscard]] std::size_t Position() const { return position_; }
    // The bytes written so far (or the whole file being read).
    [[nodiscard]] const std::string& Bytes() const { return bytes_; }

    // The bytes not read yet (none once the file failed), for a reader that takes a whole piece
    // straight from them and then skips what it took.
    [[nodiscard]] std::string_view Unread() const
    {
        return failed_ ? std::string_view() : std::string_view(bytes_.data() + position_, bytes_.size() - position_);
    }
    void Skip(std::size_t size) { position_ += size < BytesLeft() ? size : BytesLeft(); }

    // Marks the file as damaged; the first failure writes one report line unless silent.
    void Fail(const char* reason, bool silent = false);

    // The common case (the bytes there) is decided here.
    bool ReadBytes(void* out, std::size_t size)
    {
        if (failed_ || size > bytes_.size() - position_)
            return ReadBytesChecked(out, size);
        if (size > 0)
            std::memcpy(out, bytes_.data() + position_, size);
        position_ += size;
        return true;
    }
    // Little-endian; the common case (four bytes there) is decided here, every other in the file.
    bool ReadInt32(int32_t& value)
    {
        if (failed_ || bytes_.size() - position_ < 4)
            return ReadInt32Checked(value);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + position_;
        value = static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                     static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
        position_ += 4;
        return true;
    }
    bool ReadDouble(double& value);
    // count little-endian int32 values, or doubles, in one block.
    bool ReadInt32s(int32_t* values, int32_t count);
    bool ReadDoubles(double* values, int32_t count);
    // A count of elements that each take at least minBytesEach bytes of what follows: negative or
    // larger than the rest of the file can hold fails.
    bool ReadCount(int32_t& count, std::size_t minBytesEach);
    // A stored string: int32 length with its NUL, then the bytes (none for length 1); the text
    // ends at its first NUL, and a block without one keeps all its bytes. With stripCR the text
    // loses its carriage returns. The empty string, most of a record's texts, is decided here.
    bool ReadString(std::string& text, bool stripCR = false)
    {
        if (!failed_ && bytes_.size() - position_ >= 4 && bytes_[position_] == 1 && bytes_[position_ + 1] == 0 &&
            bytes_[position_ + 2] == 0 && bytes_[position_ + 3] == 0) {
            position_ += 4;
            text.clear();
            return true;
        }
        return ReadStringChecked(text, stripCR);
    }

    // The texts of the next record body read lose their carriage returns: LoadCatalogue asks it
    // for each entry, whose own texts those are (not those of the lists it holds, read later).
    void StripCRFromNextBody() { stripNextBody_ = true; }
    // True once for the body it was asked for; every body read takes it.
    bool TakeStripCR()
    {
        const bool strip = stripNextBody_;
        stripNextBody_ = false;
        return strip;
    }

    void WriteBytes(const void* data, std::size_t size);
    void WriteInt32(int32_t value);
    void WriteDouble(double value);
    void WriteInt32s(const int32_t* values, int32_t count);
    void WriteDoubles(const double* values, int32_t count);
    // text must hold no NUL and at most kMaxSavedStringBytes bytes (DataRecord cuts it first).
    void WriteString(std::string_view text);

    // Writing: hands the bytes to the target file; false when that fails. Reading: true unless
    // the file failed.
    bool Finish();

private:
    DataFile(bool reading, std::string bytes, std::filesystem::path target, std::string name);
    bool ReadBytesChecked(void* out, std::size_t size);
    bool ReadInt32Checked(int32_t& value);
    bool ReadStringChecked(std::string& text, bool stripCR);

    bool reading_;
    int32_t version_ = CurrentDataVersion;
    std::optional<::StageLimits> stageLimits_;
    bool failed_ = false;
    bool finished_ = false;
    bool stripNextBody_ = false;
    std::string bytes_;
    std::size_t position_ = 0;
    std::filesystem::path target_;
    std::string name_;
};

using DataStream = std::unique_ptr<DataFile>;

// Opens a game path for reading ("rb" semantics; only regular files) and reads the version into
// the stream's Version(). A null or empty path opens "err". Null when the file cannot be opened; a file
// too short for its version opens failed.
DataStream OpenDataFile(const char* path);
// The same over bytes in memory (tests, the fuzzer, the benchmark).
DataStream OpenDataBytes(std::string bytes, const char* name = "memory");
// Starts a file for writing with the current version at its head; null when the path cannot be
// written (its folder is missing, the path is too long).
DataStream CreateDataFile(const char* path);
// A writing stream in memory with the version at its head.
DataStream CreateDataBytes(const char* name = "memory");
// Closes the stream; for a writing stream the file is written now. 1 when everything succeeded.
int CloseDataFile(DataStream& stream);
