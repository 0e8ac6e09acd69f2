/*
 * Checks that a text script of timed key presses and releases parses, plays into the global key
 * table and can come from the environment. Parse yields a script or fills an error; ApplyFrame
 * then plays the items due up to the given frame, and IsKeyHeld shows the result. Held keys and
 * the environment variable outlive a test, so the fixture clears them.
 */
#include "platform/WinConstants.h"
#include "platform/input/InputScript.h"
#include "platform/input/KeyTable.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

using namespace platform;

class InputScriptTest : public ::testing::Test {
protected:
    void SetUp() override { ReleaseAllKeys(); }
    void TearDown() override
    {
        ReleaseAllKeys();
        unsetenv("PLAYER_INPUT_SCRIPT");
    }
};

TEST_F(InputScriptTest, KeysFollowTheFramesOfTheScript)
{
    std::string error;
    // Spaces, commas, semicolons and newlines separate items, # starts a comment that runs to the
    // end of the line, names ignore case, and 0x0D is the code of Enter.
    auto script = InputScript::Parse("0+DOWN 31-down; 40+Z,41-Z # decide once\n50+0x0D", error);
    ASSERT_TRUE(script) << error;

    script->ApplyFrame(0);
    EXPECT_TRUE(IsKeyHeld(VK_DOWN));
    script->ApplyFrame(30);
    EXPECT_TRUE(IsKeyHeld(VK_DOWN));
    script->ApplyFrame(31);
    EXPECT_FALSE(IsKeyHeld(VK_DOWN));
    script->ApplyFrame(40);
    EXPECT_TRUE(IsKeyHeld('Z'));
    EXPECT_FALSE(script->Finished());
    script->ApplyFrame(60); // frames 41 and 50 were skipped: their keys still play, in order
    EXPECT_FALSE(IsKeyHeld('Z'));
    EXPECT_TRUE(IsKeyHeld(VK_RETURN));
    EXPECT_TRUE(script->Finished());
}

TEST_F(InputScriptTest, ItemsOfOneFrameKeepTheirOrderAndFramesAreSorted)
{
    std::string error;
    // The sort by frame has to be stable: frame 2 presses, releases and presses C, and another
    // order could leave it released.
    auto script = InputScript::Parse("9+X 2+C 2-C 2+C", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Keys().size(), 4u);
    EXPECT_EQ(script->Keys()[0].frame, 2);
    EXPECT_EQ(script->Keys()[3].frame, 9);
    script->ApplyFrame(2);
    EXPECT_TRUE(IsKeyHeld('C'));
    EXPECT_FALSE(IsKeyHeld('X'));
}

TEST_F(InputScriptTest, BadItemsAreRefusedWithTheirText)
{
    // In turn: no frame, no sign, no key, unknown key, negative frame, frame not a number, code
    // above 0xFF, and a function key past F24.
    for (const char* text : {"+Z", "5Z", "5+", "5+NOSUCHKEY", "-1+Z", "x+Z", "5+0x100", "5+F25"}) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, error)) << text;
        EXPECT_NE(error.find("bad item"), std::string::npos) << text;
    }
}

TEST(InputScriptNames, NamesLettersAndCodes)
{
    EXPECT_EQ(VirtualKeyFromName("esc"), VK_ESCAPE);
    EXPECT_EQ(VirtualKeyFromName("F1"), VK_F1);
    EXPECT_EQ(VirtualKeyFromName("F24"), 0x87);
    EXPECT_EQ(VirtualKeyFromName("a"), 'A');
    EXPECT_EQ(VirtualKeyFromName("7"), '7');
    EXPECT_EQ(VirtualKeyFromName("0x25"), VK_LEFT);
    EXPECT_EQ(VirtualKeyFromName(""), 0);
}

TEST_F(InputScriptTest, EnvironmentGivesTheTextOrAFile)
{
    std::string error;
    EXPECT_FALSE(InputScript::FromEnvironment(error));
    // An unset variable is no failure: there is no script and the error stays empty, unlike the
    // file that cannot be opened at the end.
    EXPECT_TRUE(error.empty());

    setenv("PLAYER_INPUT_SCRIPT", "3+LEFT", 1);
    auto inline_script = InputScript::FromEnvironment(error);
    ASSERT_TRUE(inline_script) << error;
    EXPECT_EQ(inline_script->Keys().at(0).virtualKey, VK_LEFT);

    // A folder of this run's own: parallel runs must not write one another's script.
    test_support::TempGameFolder folder;
    const std::string path = (folder.Path() / "input_script.txt").string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(path) << "# scripted\n7+SPACE\n8-SPACE\n";
    setenv("PLAYER_INPUT_SCRIPT", ("@" + path).c_str(), 1);
    auto file_script = InputScript::FromEnvironment(error);
    ASSERT_TRUE(file_script) << error;
    EXPECT_EQ(file_script->Keys().size(), 2u);

    setenv("PLAYER_INPUT_SCRIPT", "@/nonexistent/script", 1);
    EXPECT_FALSE(InputScript::FromEnvironment(error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

} // namespace
