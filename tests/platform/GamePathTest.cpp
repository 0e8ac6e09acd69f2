/*
 * Checks how Windows-style relative paths in CP932 are turned into real paths below the game
 * folder. The resolver has to split at backslashes, match names on disk in spite of letter case or
 * encoding, and refuse whatever leads outside. Most tests put files into a temporary folder and
 * ask the fixture's resolver; the last one uses the process-wide functions.
 */
#include "platform/GamePath.h"

#include "platform/Cp932.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

using platform::GamePathResolver;
using test_support::TempGameFolder;

namespace {

class GamePathTest : public ::testing::Test {
protected:
    // The folder must be declared before the resolver: members are initialised in this order, and
    // the resolver takes its path.
    TempGameFolder folder;
    GamePathResolver resolver{folder.Path()};
};

} // namespace

TEST_F(GamePathTest, ResolvesAPathWhoseTrailByteIsABackslash)
{
    folder.WriteFile("wave/カーソル移動.wav", "RIFF");
    // In CP932 the second byte of ソ is 0x5C, so splitting at every such byte would cut the file
    // name in two.
    const auto path = resolver.ResolveFile(platform::Sjis("wave\\カーソル移動.wav"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder.Path() / "wave" / "カーソル移動.wav");
}

TEST_F(GamePathTest, MatchesEachComponentIgnoringLetterCase)
{
    folder.WriteFile("Data/DataBase/system.DAT", "x");
    const auto path = resolver.ResolveFile("data\\database\\System.dat");
    ASSERT_TRUE(path);
    // The result carries the spelling found on disk, which a case-sensitive file system needs to
    // open the file.
    EXPECT_EQ(*path, folder.Path() / "Data" / "DataBase" / "system.DAT");
}

TEST_F(GamePathTest, FallsBackToRawCp932Names)
{
    const std::string raw = platform::cp932::FromUtf8("決定.wav");
    folder.WriteFile("wave/" + raw, "x"); // a name unpacked from a Windows archive as bytes
    const auto path = resolver.ResolveFile("wave\\" + raw);
    ASSERT_TRUE(path);
    EXPECT_EQ(path->filename().string(), raw);
}

TEST_F(GamePathTest, RefusesPathsThatLeaveTheGameFolder)
{
    folder.WriteFile("data/a.dat", "x");
    // The second path goes down one level and up two, so it ends above the game folder although it
    // starts inside.
    for (const char* path : {"..\\..\\etc\\passwd", "data\\..\\..\\x", "/etc/passwd", "\\etc\\passwd", "C:\\Windows\\win.ini", ""})
        EXPECT_FALSE(resolver.ResolveFile(path)) << path;
    // Dots are allowed as long as the path stays inside: data, back to the root, data again, then
    // a.dat.
    EXPECT_TRUE(resolver.ResolveFile("data\\..\\data\\.\\a.dat"));
}

TEST_F(GamePathTest, ReadsOnlyRegularFiles)
{
    folder.WriteFile("bmp/Title.bmp/inside", "x"); // a folder named like a file
    EXPECT_FALSE(resolver.ResolveFile("bmp\\Title.bmp"));
    EXPECT_TRUE(resolver.ResolveFolder("bmp\\Title.bmp"));
    EXPECT_FALSE(resolver.ResolveForWriting("bmp\\Title.bmp"));
}

TEST_F(GamePathTest, WritingNeedsAnExistingFolderAndReusesAnExistingName)
{
    folder.WriteFile("User_Data/SaveData01.DAT", "old");
    const auto existing = resolver.ResolveForWriting("user_data\\SaveData01.dat");
    ASSERT_TRUE(existing);
    EXPECT_EQ(*existing, folder.Path() / "User_Data" / "SaveData01.DAT");
    const auto fresh = resolver.ResolveForWriting("user_data\\SaveData02.dat");
    ASSERT_TRUE(fresh);
    // A new file keeps the requested name, but its folder takes the spelling on disk.
    EXPECT_EQ(*fresh, folder.Path() / "User_Data" / "SaveData02.dat");
    EXPECT_FALSE(resolver.ResolveForWriting("missing\\SaveData02.dat"));
}

TEST_F(GamePathTest, OpenGameFileAndCreateGameFolderWorkInTheCurrentFolder)
{
    ASSERT_TRUE(platform::CreateGameFolder("user_data"));
    std::FILE* file = platform::OpenGameFile("user_data\\Boot.dat", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("abc", file);
    std::fclose(file);
    EXPECT_EQ(folder.ReadFile("user_data/Boot.dat"), "abc");
    // On Linux fopen can open a folder for reading, so the null has to come from a check on the
    // file type.
    EXPECT_EQ(platform::OpenGameFile("user_data", "rb"), nullptr);
}
