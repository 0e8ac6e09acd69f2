#pragma once
// Writes the demo game into a folder with the tools/make-demo-game program of the same build.
#include <filesystem>
#include <gtest/gtest.h>

namespace test_support {

// The tool is built beside the tests: build/tools/make-demo-game next to build/tests/test_*.
std::filesystem::path DemoGameTool();

// Runs the tool on folder and invalidates the cached listings of the game folder.
::testing::AssertionResult WriteDemoGame(const std::filesystem::path& folder);

} // namespace test_support
