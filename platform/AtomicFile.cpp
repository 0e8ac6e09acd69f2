/*
 * Replaces a file by way of a temporary one in the same folder. The constructor opens the
 * temporary, Write adds to it through stdio, and Commit flushes, syncs, names, closes and renames
 * it, in that order. A failure sticks in ok_, so a caller such as WriteFileAtomically can rely on
 * Commit's result alone. temporary_ holds the name Discard has to remove.
 */
#include "platform/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixLength = 6;

// Accepts "save.dat.tmp-a1B2c3": the mark is at 8, and 8 + 5 + 6 is the length, 19. A mark at 0 is
// refused, as no target name precedes it. Upper case is allowed because mkostemp may use it,
// though RandomSuffix does not.
bool IsTemporaryName(std::string_view name)
{
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0 || name.size() != mark + kTemporaryMark.size() + kSuffixLength)
        return false;
    for (char c : name.substr(mark + kTemporaryMark.size()))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

std::string RandomSuffix()
{
    static std::atomic<unsigned> counter{0};
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long value = static_cast<unsigned long long>(now.tv_nsec) ^
                               (static_cast<unsigned long long>(::getpid()) << 20) ^ (counter.fetch_add(1) * 7919ull);
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        // Base 36, lowest digit first: a value of 37 gives "110000". Nothing here ensures that the
        // name is free; linkat finds that out.
        suffix.push_back(kDigits[value % 36]);
        value /= 36;
    }
    return suffix;
}

// The mode a plain create would give: 0666 less the umask.
mode_t ModeOfAPlainCreate()
{
    // Read from /proc because umask() can tell the mask only by changing it for the whole process.
    // A mask of 0022 gives 0666 & ~022 = 0644, which is also the result where the line is absent.
    mode_t mask = 022;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0) {
            mask = static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
            break;
        }
    return 0666 & ~mask;
}

std::filesystem::path FolderOf(const std::filesystem::path& target)
{
    return target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
}

} // namespace

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target))
{
    // The finished file keeps the mode of the file it replaces (never of a link's target).
    struct stat existing{};
    const bool replaces = lstat(target_.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);

    int descriptor = open(FolderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // No unnamed files here: a named one from the start, made only for the owner by mkstemp.
        std::string pattern = target_.string() + std::string(kTemporaryMark) + "XXXXXX";
        descriptor = mkostemp(pattern.data(), O_CLOEXEC);
        if (descriptor < 0) {
            ok_ = false;
            return;
        }
        temporary_ = pattern;
        // mkostemp creates the file as 0600, so the usual mode has to be set by hand.
        fchmod(descriptor, replaces ? existing.st_mode & 07777 : ModeOfAPlainCreate());
    } else if (replaces) {
        fchmod(descriptor, existing.st_mode & 07777);
    }
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        // Without a stream the descriptor must be closed here: Discard closes only file_, and now
        // just removes a named temporary.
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

bool AtomicFileWriter::GiveTemporaryAName()
{
    const std::string descriptorPath = "/proc/self/fd/" + std::to_string(fileno(file_));
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = target_.string() + std::string(kTemporaryMark) + RandomSuffix();
        // linkat refuses a name that exists, where rename would overwrite it, so another writer's
        // temporary is not replaced. The second form works from the descriptor itself, without
        // /proc.
        if (linkat(AT_FDCWD, descriptorPath.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            linkat(fileno(file_), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
            temporary_ = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool AtomicFileWriter::Commit()
{
    if (!Ok()) {
        Discard();
        return false;
    }
    // The data must be on disk before the rename, or a crash could leave the target's name on an
    // incomplete file.
    bool done = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    // Must come before fclose: an unnamed file is gone once its last descriptor closes.
    if (done && temporary_.empty())
        done = GiveTemporaryAName();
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
        const int folderDescriptor = open(FolderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folderDescriptor >= 0) {
            fsync(folderDescriptor);
            close(folderDescriptor);
        }
    } else {
        Discard();
    }
    // file_ is null by now, so Ok is false and a second Commit returns false even after a success.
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

int RemoveLeftoverTemporaries(const std::filesystem::path& folder)
{
    int removed = 0;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!IsTemporaryName(it->path().filename().string()))
            continue;
        std::error_code statusError;
        // is_regular_file follows links, so links have to be ruled out first.
        if (!it->is_symlink(statusError) && it->is_regular_file(statusError) &&
            std::filesystem::remove(it->path(), statusError))
            ++removed;
    }
    return removed;
}

} // namespace platform
