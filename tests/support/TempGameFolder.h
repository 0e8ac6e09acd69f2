#pragma once
// A fresh, empty game folder that is the current folder while the object lives.
#include "platform/GamePath.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

class TempGameFolder {
public:
    TempGameFolder();
    ~TempGameFolder();
    TempGameFolder(const TempGameFolder&) = delete;
    TempGameFolder& operator=(const TempGameFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

    // Writes a file below the folder (relative UTF-8 path with '/'), creating its folders.
    void WriteFile(const std::string& relativePath, const std::string& bytes) const;
    [[nodiscard]] std::string ReadFile(const std::string& relativePath) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

} // namespace test_support
