/*
 * Gathers the new content in a uniquely named sibling of the target and swaps it in with one
 * rename, so other programs find either the old bytes or the complete new ones. A failed open or
 * write is remembered rather than thrown, which lets a caller write everything and check only the
 * result of Commit. The open stream and the temporary name are the shared state: whichever is
 * still set is what Discard has to clean up.
 */
#include "platform/AtomicFile.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// mkstemp makes files only the owner may read; the finished file gets the mode a plain create
// would have given it (the old file's, or 0666 less the umask).
mode_t ModeForNewFile(const std::filesystem::path& target)
{
    // The mask keeps the permission and set-id bits and drops the file type bits that stat also
    // reports.
    struct stat existing{};
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    mode_t mask = 022;
    // Read from /proc because umask() can only report the mask by replacing it, which would
    // briefly affect files made by other threads.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) {
            // The field is octal: "0022" gives 022, and 0666 & ~022 is 0644.
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    return 0666 & ~mask;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target))
{
    // A sibling name keeps both paths on one file system, which rename needs.
    std::string pattern = target_.string() + ".tmp-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        ok_ = false;
        return;
    }
    // mkstemp has filled in the X's in place. The name is stored only now, so Discard cannot
    // remove a file this writer did not make.
    temporary_ = pattern;
    fchmod(descriptor, ModeForNewFile(target_));
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        // A failed fdopen leaves the descriptor open, and Discard closes only file_.
        close(descriptor);
        Discard();
        ok_ = false;
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (!Ok())
        return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size)
        ok_ = false;
    return ok_;
}

bool AtomicFileWriter::Commit()
{
    if (!Ok()) {
        Discard();
        return false;
    }
    bool done = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    // fclose stands first so that it runs even when the flush or sync failed.
    done = (std::fclose(file_) == 0) && done;
    file_ = nullptr;
    if (done) {
        std::error_code error;
        std::filesystem::rename(temporary_, target_, error);
        done = !error;
    }
    if (done) {
        temporary_.clear();
        // The rename itself must reach the disk too, or a crash could bring the old file back.
        const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
        const int folderDescriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor >= 0) {
            fsync(folderDescriptor);
            close(folderDescriptor);
        }
    } else {
        Discard();
    }
    // With file_ now null, later Write and Commit calls return false.
    ok_ = done;
    return done;
}

void AtomicFileWriter::Discard()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code error;
        std::filesystem::remove(temporary_, error);
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFileWriter writer(target);
    writer.Write(bytes);
    return writer.Commit();
}

} // namespace platform
