/*
 * Turns a Windows-style game path into a real path by splitting it into components and walking
 * down from the root, one folder listing at a time. SplitGamePath settles the path's shape without
 * touching the disk; Resolve then matches names against the listings and checks the kind of entry
 * found. The listings are cached under one lock, so code that creates entries must drop the
 * affected ones, or later lookups miss the new names. The free functions at the end apply this to
 * the current folder.
 */
#include "platform/GamePath.h"

#include "platform/Cp932.h"

#include <algorithm>
#include <system_error>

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
        // The exact pass covers the whole listing first, so "save.dat" finds its own file even
        // when "SAVE.DAT" sorts before it.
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
                // An empty listing may also mean that the folder is missing, so its existence is
                // checked before a new name is offered in it.
                if (!fs::is_directory(current, error))
                    return std::nullopt;
                return current / component.utf8;
            }
            return std::nullopt;
        }
        current /= *match;
        std::error_code error;
        if (!last && !fs::is_directory(current, error))
            return std::nullopt;
    }

    std::error_code error;
    // Existing entries reach this point; a new name for Want::Parent has already returned above.
    switch (want) {
    case Want::File:
        if (!fs::is_regular_file(current, error))
            return std::nullopt;
        break;
    case Want::Folder:
        if (!fs::is_directory(current, error))
            return std::nullopt;
        break;
    case Want::Parent:
        if (fs::is_directory(current, error))
            return std::nullopt; // a folder is never replaced by a file
        break;
    }
    return current;
}

std::optional<fs::path> GamePathResolver::ResolveFile(std::string_view gamePath)
{
    return Resolve(gamePath, Want::File);
}

std::optional<fs::path> GamePathResolver::ResolveFolder(std::string_view gamePath)
{
    return Resolve(gamePath, Want::Folder);
}

std::optional<fs::path> GamePathResolver::ResolveForWriting(std::string_view gamePath)
{
    auto path = Resolve(gamePath, Want::Parent);
    if (path) {
        // Taken only now because Resolve locks the same non-recursive mutex.
        std::lock_guard guard(lock_);
        listings_.erase(path->parent_path()); // the file may be new
    }
    return path;
}

std::vector<std::string> GamePathResolver::ListFiles(std::string_view gameFolderPath)
{
    // The empty path stands for the root here, although SplitGamePath refuses it.
    std::optional<fs::path> folder = gameFolderPath.empty() ? std::optional<fs::path>(root_) : ResolveFolder(gameFolderPath);
    std::vector<std::string> files;
    if (!folder)
        return files;
    std::lock_guard guard(lock_);
    listings_.erase(*folder); // numbered files are searched for when they may just have been written
    for (const std::string& name : Listing(*folder)) {
        std::error_code error;
        if (fs::is_regular_file(*folder / name, error))
            files.push_back(name);
    }
    return files;
}

void GamePathResolver::Invalidate()
{
    std::lock_guard guard(lock_);
    listings_.clear();
}

GamePathResolver& GameFolder()
{
    // Relative to ".", so the folder is always the current one; a test that changes folders calls
    // Invalidate.
    static GamePathResolver resolver(".");
    return resolver;
}

std::FILE* OpenGameFile(std::string_view gamePath, const char* mode)
{
    // "r+" counts as reading too, since it also needs an existing file.
    const bool reading = mode[0] == 'r';
    std::optional<fs::path> path = reading ? GameFolder().ResolveFile(gamePath) : GameFolder().ResolveForWriting(gamePath);
    if (!path)
        return nullptr;
    return std::fopen(path->c_str(), mode);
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
