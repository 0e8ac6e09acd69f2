#include "platform/GamePath.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <system_error>
#include <unistd.h>
#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

namespace fs = std::filesystem;

namespace platform {

namespace {

// Works on bytes: those of multi-byte UTF-8 characters lie above 0x7F and are compared unchanged.
// The size test comes first because std::equal reads b for the full length of a.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
               return fold(x) == fold(y);
           });
}

// Splits at '\' and '/' (both separators on Windows).
std::vector<std::string> SplitAtSeparators(std::string_view text)
{
    // Empty parts are kept here, as in SplitRawCp932, so both give matching indexes: "a//b"
    // becomes "a", "", "b" in each.
    std::vector<std::string> parts;
    std::string current;
    for (char c : text) {
        if (c == '\\' || c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    parts.push_back(current);
    return parts;
}

// Splits CP932 bytes at separators that are not trail bytes.
std::vector<std::string> SplitRawCp932(std::string_view text)
{
    std::vector<std::string> parts;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // Taking both bytes at once keeps a trail byte of 0x5C inside the name. A lead byte at the
        // very end has no partner and is stored alone.
        if (cp932::IsLeadByte(byte) && i + 1 < text.size()) {
            current.push_back(text[i]);
            current.push_back(text[++i]);
        } else if (byte == '\\' || byte == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current.push_back(text[i]);
        }
    }
    parts.push_back(current);
    return parts;
}

} // namespace

bool SplitGamePath(std::string_view gamePath, std::vector<PathComponent>& components)
{
    components.clear();
    if (gamePath.empty())
        return false;
    if (gamePath.front() == '\\' || gamePath.front() == '/')
        return false;
    if (gamePath.size() >= 2 && gamePath[1] == ':')
        return false; // a drive letter

    std::string utf8;
    const bool decoded = cp932::TryToUtf8(gamePath, utf8);
    const std::vector<std::string> raw = SplitRawCp932(gamePath);
    // A name that is not CP932 keeps its bytes: it may be a name unpacked as it was.
    const std::vector<std::string> text = decoded ? SplitAtSeparators(utf8) : raw;
    // The two forms are paired by index below, so differing counts would join parts of different
    // names.
    if (text.size() != raw.size())
        return false;

    for (std::size_t i = 0; i < text.size(); ++i) {
        // Doubled or trailing separators and "." add nothing, so "save\" and "save\.\" both mean
        // "save".
        if (text[i].empty() || text[i] == ".")
            continue;
        if (text[i] == "..") {
            if (components.empty())
                return false;
            // Resolved on the text alone: "a\..\b" becomes "b" even if no folder "a" exists, while
            // "a\..\..\b" is refused at the second "..".
            components.pop_back();
            continue;
        }
        // When decoding failed, both fields hold the same undecoded bytes.
        components.push_back({text[i], raw[i]});
    }
    return !components.empty();
}

GamePathResolver::GamePathResolver(fs::path root) : root_(std::move(root)) {}

// Call with lock_ held, and keep it while using the result: the reference points into the map,
// whose entries other calls erase. A folder that cannot be read yields an empty list, which is
// cached too.
const std::vector<std::string>& GamePathResolver::Listing(const fs::path& folder)
{
    auto found = listings_.find(folder);
    if (found != listings_.end())
        return found->second;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Directory order is arbitrary; sorting makes the case-insensitive choice repeatable. With
    // "DATA" and "Data" present, "data" finds "DATA".
    std::sort(names.begin(), names.end());
    return listings_.emplace(folder, std::move(names)).first->second;
}

std::optional<fs::path> GamePathResolver::Resolve(std::string_view gamePath, Want want)
{
    if (want == Want::FileToOpen) {
        std::lock_guard guard(lock_);
        if (const auto found = toOpen_.find(gamePath); found != toOpen_.end())
            return found->second;
    }
    std::vector<PathComponent> components;
    if (!SplitGamePath(gamePath, components))
        return std::nullopt;

    std::lock_guard guard(lock_);
    fs::path current = root_;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const std::vector<std::string>& names = Listing(current);
        const PathComponent& component = components[i];
        const std::string* match = nullptr;
        for (const std::string& name : names)
            if (name == component.utf8 || name == component.raw) {
                match = &name;
                break;
            }
        if (match == nullptr)
            for (const std::string& name : names)
                if (EqualsIgnoringAsciiCase(name, component.utf8) || EqualsIgnoringAsciiCase(name, component.raw)) {
                    match = &name;
                    break;
                }
        if (match == nullptr) {
            if (last && want == Want::Parent) {
                std::error_code error;
                if (!fs::is_directory(current, error) || !StaysInside(current))
                    return std::nullopt;
                return current / component.utf8;
            }
            return std::nullopt;
        }
        current /= *match;
        // A file about to be opened needs no folder check on the way: opening through something
        // that is not a folder fails by itself.
        std::error_code error;
        if (!last && want != Want::FileToOpen && !fs::is_directory(current, error))
            return std::nullopt;
    }

    std::error_code error;
    switch (want) {
    case Want::File:
        if (!fs::is_regular_file(current, error) || !StaysInside(current))
            return std::nullopt;
        break;
    case Want::FileToOpen:
        // What it is and where it leads is checked as it is opened. The match depends on the
        // listings alone, so it is kept as long as they are.
        toOpen_.emplace(gamePath, current);
        break;
    case Want::Folder:
        if (!fs::is_directory(current, error) || !StaysInside(current))
            return std::nullopt;
        break;
    case Want::Parent:
        // Only a regular file is ever replaced: never a folder, a link, a FIFO or a device.
        if (fs::symlink_status(current, error).type() != fs::file_type::regular ||
            !StaysInside(current.parent_path()))
            return std::nullopt;
        break;
    }
    return current;
}

std::optional<fs::path> GamePathResolver::ResolveFile(std::string_view gamePath)
{
    return Resolve(gamePath, Want::File);
}

std::optional<fs::path> GamePathResolver::ResolveFileToOpen(std::string_view gamePath)
{
    return Resolve(gamePath, Want::FileToOpen);
}

std::optional<fs::path> GamePathResolver::ResolveFolder(std::string_view gamePath)
{
    return Resolve(gamePath, Want::Folder);
}

std::optional<fs::path> GamePathResolver::ResolveForWriting(std::string_view gamePath)
{
    auto path = Resolve(gamePath, Want::Parent);
    if (path) {
        std::lock_guard guard(lock_);
        listings_.erase(path->parent_path()); // the file may be new
        toOpen_.clear();
    }
    return path;
}

std::vector<std::string> GamePathResolver::ListFiles(std::string_view gameFolderPath)
{
    std::optional<fs::path> folder = gameFolderPath.empty() ? std::optional<fs::path>(root_) : ResolveFolder(gameFolderPath);
    std::vector<std::string> files;
    if (!folder)
        return files;
    std::lock_guard guard(lock_);
    listings_.erase(*folder); // numbered files are searched for when they may just have been written
    toOpen_.clear();
    for (const std::string& name : Listing(*folder)) {
        std::error_code error;
        if (fs::is_regular_file(*folder / name, error))
            files.push_back(name);
    }
    return files;
}

namespace {

bool IsBeneath(const fs::path& path, const fs::path& folder)
{
    const std::string& text = path.native();
    const std::string& base = folder.native();
    if (text.compare(0, base.size(), base) != 0)
        return false;
    return text.size() == base.size() || base.back() == '/' || text[base.size()] == '/';
}

} // namespace

fs::path GamePathResolver::RealRoot() const
{
    std::error_code error;
    const fs::path here = fs::current_path(error);
    std::lock_guard guard(rootLock_);
    if (error || realRoot_.empty() || here != realRootFrom_) {
        realRoot_ = fs::canonical(root_, error);
        realRootFrom_ = error ? fs::path() : here;
        if (error)
            realRoot_.clear();
    }
    return realRoot_;
}

bool GamePathResolver::StaysInside(const fs::path& path) const
{
    std::error_code error;
    const fs::path real = fs::canonical(path, error);
    return !error && RealPathStaysInside(real);
}

bool GamePathResolver::RealPathStaysInside(const fs::path& realPath) const
{
    const fs::path realRoot = RealRoot();
    return !realRoot.empty() && IsBeneath(realPath, realRoot);
}

void GamePathResolver::Invalidate()
{
    std::lock_guard guard(lock_);
    listings_.clear();
    toOpen_.clear();
}

GamePathResolver& GameFolder()
{
    // Relative to ".", so the folder is always the current one; a test that changes folders calls
    // Invalidate.
    static GamePathResolver resolver(".");
    return resolver;
}

namespace {

// The real path of what a descriptor opened, when the system can tell.
std::optional<fs::path> OpenedPath(int descriptor)
{
    std::error_code error;
    fs::path opened = fs::read_symlink("/proc/self/fd/" + std::to_string(descriptor), error);
    if (error)
        return std::nullopt;
    return opened;
}

int OpenFlags(const char* mode)
{
    const bool update = std::string_view(mode).find('+') != std::string_view::npos;
    // Non-blocking, so a FIFO without a writer (or reader) is refused at once, never waited on.
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode[0]) {
    case 'r':
        return flags | (update ? O_RDWR : O_RDONLY);
    case 'a':
        flags |= O_APPEND;
        [[fallthrough]];
    default:
        // The truncation of "w" waits until the descriptor is known to be a regular file.
        return flags | O_CREAT | O_NOFOLLOW | (update ? O_RDWR : O_WRONLY);
    }
}

} // namespace

namespace {

// Opens a path below the current folder with every link on the way resolved by the kernel, which
// refuses any that leads out of it (absolute links included). -1 where it cannot, or refuses: the
// caller then opens the ordinary way and checks what it opened.
int OpenBeneathCurrentFolder(const fs::path& path, int flags)
{
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
    open_how how{};
    how.flags = static_cast<std::uint64_t>(flags);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    return static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how));
#else
    (void)path;
    (void)flags;
    return -1;
#endif
}

// The checked open under OpenGameFile and OpenGameFileToRead: a descriptor of a regular file
// inside the game folder, its status in info, still non-blocking; -1 when refused.
int OpenCheckedDescriptor(std::string_view gamePath, const char* mode, struct stat& info)
{
    const bool reading = mode[0] == 'r';
    GamePathResolver& folder = GameFolder();
    // A file read is checked once it is open (below), where a link swapped in cannot escape it.
    std::optional<fs::path> path = reading ? folder.ResolveFileToOpen(gamePath) : folder.ResolveForWriting(gamePath);
    if (!path)
        return -1;
    // The game folder is the current folder, so a read opened beneath it is inside it already.
    const bool current = folder.Root() == fs::path(".");
    int descriptor = reading && current ? OpenBeneathCurrentFolder(*path, OpenFlags(mode)) : -1;
    const bool checkedByOpen = descriptor >= 0;
    if (!checkedByOpen) {
        // Only a regular file is opened for reading this way, so a link to a device is never
        // opened. (Beneath the folder, the kernel has refused every link that leads out of it,
        // and a device node inside it takes the super-user to make.)
        std::error_code error;
        if (reading && !fs::is_regular_file(*path, error))
            return -1;
        descriptor = ::open(path->c_str(), OpenFlags(mode), 0666);
    }
    if (descriptor < 0)
        return -1;
    bool usable = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode);
    // What was opened, not what was checked before: a link swapped in between is caught here.
    if (usable && !checkedByOpen) {
        const std::optional<fs::path> opened = OpenedPath(descriptor);
        // Without /proc the path checked before opening is all there is.
        usable = opened ? folder.RealPathStaysInside(*opened) : folder.StaysInside(*path);
    }
    if (usable && mode[0] == 'w')
        usable = ::ftruncate(descriptor, 0) == 0;
    if (!usable) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

std::FILE* OpenGameFile(std::string_view gamePath, const char* mode)
{
    struct stat info {};
    const int descriptor = OpenCheckedDescriptor(gamePath, mode, info);
    if (descriptor < 0)
        return nullptr;
    const int flags = ::fcntl(descriptor, F_GETFL);
    const bool usable = flags >= 0 && ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) == 0;
    std::FILE* file = usable ? ::fdopen(descriptor, mode) : nullptr;
    if (file == nullptr)
        ::close(descriptor);
    return file;
}

int OpenGameFileToRead(std::string_view gamePath, std::uint64_t& size)
{
    struct stat info {};
    const int descriptor = OpenCheckedDescriptor(gamePath, "rb", info);
    if (descriptor < 0)
        return -1;
    size = static_cast<std::uint64_t>(info.st_size);
    return descriptor;
}

bool CreateGameFolder(std::string_view gamePath)
{
    if (GameFolder().ResolveFolder(gamePath))
        return true;
    // ResolveForWriting accepts a last component that does not exist yet, as long as its parent
    // does.
    std::optional<fs::path> path = GameFolder().ResolveForWriting(gamePath);
    if (!path)
        return false;
    std::error_code error;
    fs::create_directory(*path, error);
    GameFolder().Invalidate();
    // The check on disk decides, not the result of create_directory, so a folder made meanwhile by
    // someone else counts as success. An ordinary file of that name gives false.
    return fs::is_directory(*path, error);
}

} // namespace platform
