#pragma once
// Game paths come from Windows: CP932 bytes with '\' separators, in any letter case. The resolver
// turns them into real files below the game folder:
//  - the CP932 text is decoded first and only then split at '\' ('ソ' is 0x83 0x5C, so a byte-wise
//    replace would cut "wave\カーソル移動.wav" in two);
//  - each component is matched through a cached listing of its folder: exactly, then ignoring ASCII
//    letter case, then as raw CP932 bytes (folders unpacked from Windows archives keep those);
//  - absolute paths and ".." above the game folder are refused, and so is every path whose real
//    path leaves the game folder's real path: a link inside the folder is followed only when its
//    target stays inside (the game folder itself may be a link), so a downloaded game cannot
//    reach anything outside itself;
//  - for reading, only regular files resolve (a folder would open with fopen on Linux);
//  - for writing, the last component is never a link or anything but a regular file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GamePathResolver {
public:
    explicit GamePathResolver(std::filesystem::path root);

    [[nodiscard]] const std::filesystem::path& Root() const { return root_; }

    // An existing regular file.
    [[nodiscard]] std::optional<std::filesystem::path> ResolveFile(std::string_view gamePath);
    // The path an existing entry matches, without the checks of what it is and where its real
    // path lies, for a caller that checks what it then opens (a check made before opening could
    // be outrun by a link anyway).
    [[nodiscard]] std::optional<std::filesystem::path> ResolveFileToOpen(std::string_view gamePath);
    // An existing folder.
    [[nodiscard]] std::optional<std::filesystem::path> ResolveFolder(std::string_view gamePath);
    // Where to create or replace a file: its folders must exist inside the game folder; the last
    // component is the existing regular file when there is one (a link or any other kind of entry
    // is refused), else the name as given.
    [[nodiscard]] std::optional<std::filesystem::path> ResolveForWriting(std::string_view gamePath);

    // Names of the regular files in a folder (UTF-8 where they decode), for numbered-file searches.
    [[nodiscard]] std::vector<std::string> ListFiles(std::string_view gameFolderPath);

    // Forgets the cached listings; the player calls it after it creates files or folders.
    void Invalidate();

    // True when a path's real path (links followed) lies inside the game folder's real path.
    [[nodiscard]] bool StaysInside(const std::filesystem::path& path) const;
    // The same for a path that is real already (what the system says a descriptor opened).
    [[nodiscard]] bool RealPathStaysInside(const std::filesystem::path& realPath) const;

private:
    enum class Want { File, FileToOpen, Folder, Parent };
    std::optional<std::filesystem::path> Resolve(std::string_view gamePath, Want want);
    const std::vector<std::string>& Listing(const std::filesystem::path& folder);

    // The game folder's real path, worked out again only when the current folder has changed
    // (every file opened asks for it twice).
    [[nodiscard]] std::filesystem::path RealRoot() const;

    std::filesystem::path root_;
    mutable std::mutex rootLock_;
    mutable std::filesystem::path realRoot_;
    mutable std::filesystem::path realRootFrom_; // the current folder it was worked out in
    std::mutex lock_;
    std::map<std::filesystem::path, std::vector<std::string>> listings_;
    // What ResolveFileToOpen matched, kept with the listings it was matched in.
    std::map<std::string, std::filesystem::path, std::less<>> toOpen_;
};

// Splits a game path into its components, UTF-8 and CP932 forms side by side; false when it is
// absolute or climbs above the game folder.
struct PathComponent {
    std::string utf8;
    std::string raw;
};
bool SplitGamePath(std::string_view gamePath, std::vector<PathComponent>& components);

// The resolver of the current folder, the game folder of this run.
GamePathResolver& GameFolder();

// fopen for game paths: "r" modes resolve an existing regular file; "w" and "a" modes create the
// file in an existing folder. nullptr when the path does not resolve or the file does not open.
// The open never blocks (a FIFO or device is refused, not waited on), a write never follows a
// link in its last component, and the file opened must be a regular file inside the game folder.
std::FILE* OpenGameFile(std::string_view gamePath, const char* mode);

// The same read-only open as a descriptor, for a caller that reads the whole file at once; size
// is the file's size when it was opened. -1 when the path does not resolve or open. It is still
// non-blocking, which a regular file does not heed on most file systems; a read refused with
// EAGAIN is to clear O_NONBLOCK and read again.
int OpenGameFileToRead(std::string_view gamePath, std::uint64_t& size);

// Creates one folder (its parent must exist); true when it exists afterwards.
bool CreateGameFolder(std::string_view gamePath);

} // namespace platform
