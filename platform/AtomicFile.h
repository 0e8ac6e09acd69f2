#pragma once
// Writing a file that must not be lost (save files, settings): the data goes to a temporary file in
// the same folder, every write is checked, and only a complete, flushed file is renamed over the
// old one. Until Commit succeeds the old file is untouched; a writer dropped without Commit
// removes its temporary file.
//
// The temporary file is unnamed while it is written (O_TMPFILE), so a process killed in the middle
// leaves nothing behind; it gets a name ("<target>.tmp-XXXXXX") only for the instant between the
// link and the rename. Where the file system has no unnamed files, a named one is used from the
// start. Either way a kill can leave such a name; RemoveLeftoverTemporaries clears them at the next
// start.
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
    bool GiveTemporaryAName();

    std::filesystem::path target_;
    std::filesystem::path temporary_; // empty while the file is unnamed
    std::FILE* file_ = nullptr;
    bool ok_ = true;
};

// Writes a whole file at once through AtomicFileWriter.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes the temporary files an interrupted AtomicFileWriter left in a folder (regular files named
// "<name>.tmp-XXXXXX"); links and anything else are left alone. Only the copy that holds the
// folder's instance lock may call it, or it could remove another copy's file in flight. Returns how
// many it removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

} // namespace platform
