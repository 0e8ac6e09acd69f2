/*
 * Locates the generator from the running test's own path, runs it through the shell and turns a
 * missing tool or a failed run into a gtest failure.
 */
#include "tests/support/DemoGameFolder.h"

#include "platform/GamePath.h"

#include <cstdlib>

namespace test_support {

std::filesystem::path DemoGameTool()
{
    std::error_code error;
    // If the link cannot be read, self is empty and the result is the relative path
    // tools/make-demo-game.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "tools" / "make-demo-game";
}

::testing::AssertionResult WriteDemoGame(const std::filesystem::path& folder)
{
    const std::filesystem::path tool = DemoGameTool();
    if (!std::filesystem::exists(tool))
        return ::testing::AssertionFailure() << "no demo-game tool at " << tool;
    const std::string command = tool.string() + " '" + folder.string() + "'";
    if (std::system(command.c_str()) != 0)
        return ::testing::AssertionFailure() << "failed: " << command;
    platform::GameFolder().Invalidate();
    return ::testing::AssertionSuccess();
}

} // namespace test_support
