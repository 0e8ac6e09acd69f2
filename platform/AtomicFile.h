#pragma once
// Writing a file that must not be lost (save files, settings): the data goes to a temporary file in
// the same folder, every write is checked, and only a complete, flushed file is renamed over the
// old one. Until Commit succeeds the old file is untouched; a writer dropped without Commit
// removes its temporary file.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace platform {

class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::filesystem::path target);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once the temporary file could not be made or any write failed.
    [[nodiscard]] bool Ok() const { return file_ != nullptr && ok_; }
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // Flushes, syncs and renames over the target; false (and the old file kept) on any failure.
    bool Commit();

private:
    void Discard();

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::FILE* file_ = nullptr;
    bool ok_ = true;
};

// Writes a whole file at once through AtomicFileWriter.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace platform
