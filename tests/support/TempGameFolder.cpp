/*
 * Makes a uniquely named folder under the system's temporary directory the current one, and at the
 * end goes back and deletes it with its contents. The current directory belongs to the whole
 * process, so nested objects must end in reverse order.
 */
#include "tests/support/TempGameFolder.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace test_support {

TempGameFolder::TempGameFolder() : previous_(std::filesystem::current_path())
{
    // mkdtemp replaces the six X in place, so pattern then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "player-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary game folder");
    path_ = pattern;
    std::filesystem::current_path(path_);
    platform::GameFolder().Invalidate();
}

TempGameFolder::~TempGameFolder()
{
    std::error_code error;
    // Leaves the folder before deleting it; the error_code forms keep the destructor from
    // throwing.
    std::filesystem::current_path(previous_, error);
    std::filesystem::remove_all(path_, error);
    platform::GameFolder().Invalidate();
}

void TempGameFolder::WriteFile(const std::string& relativePath, const std::string& bytes) const
{
    const std::filesystem::path target = path_ / relativePath;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
    platform::GameFolder().Invalidate();
}

// A missing file reads as an empty string, just like an empty file.
std::string TempGameFolder::ReadFile(const std::string& relativePath) const
{
    std::ifstream in(path_ / relativePath, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace test_support
