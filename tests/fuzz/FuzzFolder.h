#pragma once
// For fuzz targets whose reader takes a game path: a temporary game folder made the current folder
// once, removed again when the fuzzer exits; each input is written to one file in it. As the
// current folder changes, such a target takes its corpus as an absolute path (CTest gives one).
#include "platform/GamePath.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

inline void EnterFuzzFolder()
{
    static std::filesystem::path folder;
    if (!folder.empty())
        return;
    std::string pattern = (std::filesystem::temp_directory_path() / "player-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        __builtin_trap();
    folder = pattern;
    std::filesystem::current_path(folder);
    std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    });
}

// Writes the bytes as the game file at a relative path ('/' separated), creating its folders.
inline void WriteFuzzFile(const std::string& relativePath, std::string_view bytes)
{
    EnterFuzzFolder();
    const std::filesystem::path path(relativePath);
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    // A new file each time: ext4 flushes a file emptied and written again on its close, which
    // would make each input wait for the disk.
    std::error_code error;
    std::filesystem::remove(path, error);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    platform::GameFolder().Invalidate();
}
