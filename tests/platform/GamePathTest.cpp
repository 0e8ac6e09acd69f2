/*
 * Checks how a path as the game writes it, in CP932 with backslashes and any letter case, becomes
 * a real path below the game folder. Most tests ask a resolver for a file, a folder or a write
 * target and compare the path it gives. The later ones also open files through the free functions,
 * with links, fifos and devices in the way, and check that nothing outside the folder is read or
 * changed. Entries made directly on disk are followed by Invalidate on the shared game folder
 * before those functions are used.
 */
#include "platform/GamePath.h"

#include "platform/Cp932.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

using platform::GamePathResolver;
using test_support::TempGameFolder;

namespace {

class GamePathTest : public ::testing::Test {
protected:
    TempGameFolder folder;
    // Declared after folder because its initialiser calls folder.Path(); members are built in
    // declaration order.
    GamePathResolver resolver{folder.Path()};
};

} // namespace

TEST_F(GamePathTest, ResolvesAPathWhoseTrailByteIsABackslash)
{
    folder.WriteFile("wave/カーソル移動.wav", "RIFF");
    // The file on disk has a UTF-8 name while the request is CP932, where ソ is 83 5C. Splitting at
    // each 5C byte would cut that character in two and look for a folder that does not exist.
    const auto path = resolver.ResolveFile(platform::Sjis("wave\\カーソル移動.wav"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder.Path() / "wave" / "カーソル移動.wav");
}

TEST_F(GamePathTest, MatchesEachComponentIgnoringLetterCase)
{
    folder.WriteFile("Data/DataBase/system.DAT", "x");
    // The result carries the spelling found on disk, not the one asked for, since the path is then
    // used on a file system that tells letter cases apart.
    const auto path = resolver.ResolveFile("data\\database\\System.dat");
    ASSERT_TRUE(path);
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
    // Covers climbing out directly, climbing out after a valid folder (data, back to the root,
    // then above it), absolute paths with either slash, and a drive letter.
    for (const char* path : {"..\\..\\etc\\passwd", "data\\..\\..\\x", "/etc/passwd", "\\etc\\passwd", "C:\\Windows\\win.ini", ""})
        EXPECT_FALSE(resolver.ResolveFile(path)) << path;
    // Dots are not refused as such: this one goes up to the game folder itself and comes down
    // again, never leaving it.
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
    // A new file takes the folder's spelling from disk and its own name as given, so user_data
    // becomes User_Data while SaveData02.dat stays as it is.
    const auto fresh = resolver.ResolveForWriting("user_data\\SaveData02.dat");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(*fresh, folder.Path() / "User_Data" / "SaveData02.dat");
    // Resolving for writing does not create folders; CreateGameFolder has to come first.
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
    // A folder must give nullptr here, because on Linux fopen can open a folder for reading and
    // fail only at the first read.
    EXPECT_EQ(platform::OpenGameFile("user_data", "rb"), nullptr);
}

namespace {

namespace fs = std::filesystem;

// A folder outside the game with a file a hostile game folder could aim at.
class OutsideFolder {
public:
    OutsideFolder()
    {
        // mkdtemp writes the final name over the X characters, so it needs a writable buffer, and
        // the pointer it returns points into pattern; path takes a copy before pattern goes.
        std::string pattern = (fs::temp_directory_path() / "player-outside-XXXXXX").string();
        path = mkdtemp(pattern.data());
        std::ofstream(path / "victim.txt") << "precious";
    }
    ~OutsideFolder()
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(path, error);
    }
    [[nodiscard]] std::string Victim() const
    {
        std::ifstream in(path / "victim.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path path;
};

} // namespace

TEST_F(GamePathTest, LinksAreFollowedOnlyWhileTheyStayInsideTheGameFolder)
{
    OutsideFolder outside;
    folder.WriteFile("data/real.dat", "inside");
    fs::create_symlink("real.dat", folder.Path() / "data" / "inner.dat");
    fs::create_symlink(outside.path / "victim.txt", folder.Path() / "data" / "outer.dat");
    // Here the link is a whole folder in the middle of a path, so checking only the last component
    // would miss it.
    fs::create_directory_symlink(outside.path, folder.Path() / "user_data");
    platform::GameFolder().Invalidate();

    EXPECT_TRUE(resolver.ResolveFile("data\\inner.dat"));
    EXPECT_FALSE(resolver.ResolveFile("data\\outer.dat"));
    EXPECT_FALSE(resolver.ResolveFile("user_data\\victim.txt"));
    EXPECT_FALSE(resolver.ResolveFolder("user_data"));
    // Writing is stricter than reading: even inner.dat, which leads to a file inside the folder,
    // is refused. The last path names a file that does not exist, so the linked folder alone must
    // be the reason.
    for (const char* target : {"data\\inner.dat", "data\\outer.dat", "user_data\\victim.txt", "user_data\\new.dat"})
        EXPECT_FALSE(resolver.ResolveForWriting(target)) << target << ": a write never goes through a link";

    EXPECT_EQ(platform::OpenGameFile("data\\outer.dat", "rb"), nullptr);
    // Opening with wb would empty the victim at once and ab would create or extend it, so nullptr
    // alone is not enough; the victim's text is compared afterwards.
    for (const char* mode : {"wb", "ab"}) {
        EXPECT_EQ(platform::OpenGameFile("data\\outer.dat", mode), nullptr) << mode;
        EXPECT_EQ(platform::OpenGameFile("user_data\\victim.txt", mode), nullptr) << mode;
    }
    EXPECT_EQ(outside.Victim(), "precious");
    // Followed inside: a relative link, an absolute one, and a folder link that climbs and comes back.
    fs::create_symlink(fs::canonical(folder.Path()) / "data" / "real.dat", folder.Path() / "data" / "absolute.dat");
    // The target is read from the folder that holds the link, so data/again leads to data/../data,
    // and data\again\real.dat is data/real.dat.
    fs::create_directory_symlink("../data", folder.Path() / "data" / "again");
    platform::GameFolder().Invalidate();
    for (const char* path : {"data\\inner.dat", "data\\absolute.dat", "data\\again\\real.dat"}) {
        SCOPED_TRACE(path);
        std::FILE* inner = platform::OpenGameFile(path, "rb");
        ASSERT_NE(inner, nullptr);
        std::fclose(inner);
        std::uint64_t size = 0;
        // On success the caller owns the descriptor and must close it. The size is that of the
        // link's target: "inside" is 6 bytes.
        const int descriptor = platform::OpenGameFileToRead(path, size);
        EXPECT_GE(descriptor, 0);
        EXPECT_EQ(size, 6u);
        if (descriptor >= 0)
            ::close(descriptor);
    }
    std::uint64_t size = 0;
    for (const char* path : {"data\\outer.dat", "user_data\\victim.txt"})
        EXPECT_EQ(platform::OpenGameFileToRead(path, size), -1) << path;
}

TEST_F(GamePathTest, AGameFolderThatIsItselfALinkWorks)
{
    OutsideFolder outside;
    fs::create_directory(outside.path / "game");
    std::ofstream(outside.path / "game" / "System.ini") << "Exit\n";
    const fs::path link = folder.Path() / "game-link";
    fs::create_directory_symlink(outside.path / "game", link);
    // The staying-inside check has to measure from where the root link leads. Compared with the
    // link's own spelling, every file in this game would seem to lie outside.
    GamePathResolver linked(link);
    EXPECT_TRUE(linked.ResolveFile("System.ini"));
    EXPECT_TRUE(linked.ResolveForWriting("Report_Game.txt"));
}

TEST_F(GamePathTest, AFifoOrDeviceIsRefusedAtOnceForReadingAndWriting)
{
    // Opening a fifo waits for the other end, which nobody opens here, so a wrong open shows up as
    // a test that hangs instead of a failed expectation.
    ASSERT_EQ(mkfifo((folder.Path() / "Report_Game.txt").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((folder.Path() / "System.ini").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder.Path() / "zero.dat");
    platform::GameFolder().Invalidate();
    // Each of these would block for ever (or read without end) if it were opened as it stands.
    for (const char* mode : {"wb", "ab"})
        EXPECT_EQ(platform::OpenGameFile("Report_Game.txt", mode), nullptr) << mode;
    EXPECT_EQ(platform::OpenGameFile("System.ini", "rb"), nullptr);
    EXPECT_EQ(platform::OpenGameFile("zero.dat", "rb"), nullptr);
    EXPECT_EQ(platform::OpenGameFile("zero.dat", "wb"), nullptr);
}
