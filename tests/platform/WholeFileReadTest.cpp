/*
 * Checks reading a file whole into a string or a byte vector under a size cap, by game path or
 * from an open FILE. The outcome is Ok, TooLarge or NotFound, and a refused read leaves the output
 * empty. Files are placed directly on disk, so the shared folder's listings are invalidated before
 * a path is looked up, except where a test is about what happens without that.
 */
#include "platform/WholeFileRead.h"

#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

using platform::WholeFileRead;
using test_support::TempGameFolder;

namespace {

class WholeFileReadTest : public ::testing::Test {
protected:
    // Runs after folder has been constructed, so listings kept from an earlier test's folder are
    // gone before the first lookup here.
    void SetUp() override { platform::GameFolder().Invalidate(); }
    TempGameFolder folder;
};

} // namespace

TEST_F(WholeFileReadTest, AFileUpToTheCapIsReadWholeAndOneByteMoreIsRefusedUnread)
{
    folder.WriteFile("data/ten.dat", "0123456789");
    platform::GameFolder().Invalidate();
    std::string text;
    EXPECT_EQ(platform::ReadWholeGameFile("data\\ten.dat", 10, text), WholeFileRead::Ok);
    EXPECT_EQ(text, "0123456789");
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(platform::ReadWholeGameFile("DATA\\TEN.DAT", 10, bytes), WholeFileRead::Ok);
    EXPECT_EQ(bytes.size(), 10u);
    // The cap is inclusive: ten bytes pass with 10 and fail with 9. text still holds the digits
    // from the first read, so the refusal has to clear it.
    EXPECT_EQ(platform::ReadWholeGameFile("data\\ten.dat", 9, text), WholeFileRead::TooLarge);
    EXPECT_TRUE(text.empty());
    EXPECT_EQ(platform::ReadWholeGameFile("data\\ten.dat", 9, bytes), WholeFileRead::TooLarge);
    EXPECT_TRUE(bytes.empty());
    folder.WriteFile("empty.dat", "");
    platform::GameFolder().Invalidate();
    // A cap of 0 still admits a file of 0 bytes, since 0 is not larger than 0.
    EXPECT_EQ(platform::ReadWholeGameFile("empty.dat", 0, text), WholeFileRead::Ok);
    EXPECT_TRUE(text.empty());
}

TEST_F(WholeFileReadTest, AHugeSparseFileIsRefusedByItsSizeAlone)
{
    folder.WriteFile("bmp/Title.bmp", "BM");
    // Growing the file this way sets its length to 8 GiB without writing data, so the test needs
    // hardly any disk space on file systems with sparse files.
    std::filesystem::resize_file(folder.Path() / "bmp/Title.bmp", 8ull << 30);
    platform::GameFolder().Invalidate();
    std::vector<std::uint8_t> bytes;
    EXPECT_EQ(platform::ReadWholeGameFile("bmp\\Title.bmp", 64u << 20, bytes), WholeFileRead::TooLarge);
    // size() would be 0 after a clear as well; a capacity of 0 shows that no buffer was ever
    // reserved.
    EXPECT_EQ(bytes.capacity(), 0u) << "nothing was allocated for it";
}

TEST_F(WholeFileReadTest, WhatIsNoRegularFileInsideTheFolderIsNotFound)
{
    ASSERT_EQ(mkfifo((folder.Path() / "fifo.dat").c_str(), 0600), 0);
    std::filesystem::create_directory(folder.Path() / "folder.dat");
    std::filesystem::create_symlink("/etc/passwd", folder.Path() / "passwd.dat");
    platform::GameFolder().Invalidate();
    std::string text;
    // The cap of 1 MiB is ample, so the refusals come from what the paths lead to: nothing, a
    // fifo, a folder, a link out of the game folder, or a climb above it.
    for (const char* path : {"missing.dat", "fifo.dat", "folder.dat", "passwd.dat", "", "..\\x.dat"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(platform::ReadWholeGameFile(path, 1u << 20, text), WholeFileRead::NotFound);
    }
}

TEST_F(WholeFileReadTest, AnOpenFileIsReadFromWhereItStands)
{
    folder.WriteFile("a.txt", "headbody");
    std::FILE* file = std::fopen((folder.Path() / "a.txt").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fseek(file, 4, SEEK_SET), 0);
    std::string text;
    // The cap counts what is left from the current position: the file has 8 bytes, but after the
    // seek only 4 remain, which just fit.
    EXPECT_EQ(platform::ReadWholeOpenFile(file, 4, text), WholeFileRead::Ok);
    EXPECT_EQ(text, "body");
    // The reader leaves the FILE open, so closing it stays with the caller.
    std::fclose(file);
    EXPECT_EQ(platform::ReadWholeOpenFile(nullptr, 4, text), WholeFileRead::NotFound);
    EXPECT_EQ(platform::DescribeRead(WholeFileRead::TooLarge, 4), "larger than 4 bytes, not read");
}

TEST_F(WholeFileReadTest, WhatAPathMatchedIsKeptOnlyWhileTheListingsAre)
{
    folder.WriteFile("data/Item.dat", "first");
    platform::GameFolder().Invalidate();
    std::string text;
    ASSERT_EQ(platform::ReadWholeGameFile("data\\item.dat", 64, text), WholeFileRead::Ok);
    EXPECT_EQ(text, "first");
    // Gone: the kept match opens nothing. Back under another letter case: found once the
    // listings are forgotten, as after any file the player writes.
    std::filesystem::remove(folder.Path() / "data/Item.dat");
    // No Invalidate before this call on purpose: the remembered match still names data/Item.dat,
    // and the open has to fail cleanly.
    EXPECT_EQ(platform::ReadWholeGameFile("data\\item.dat", 64, text), WholeFileRead::NotFound);
    folder.WriteFile("data/ITEM.DAT", "second");
    platform::GameFolder().Invalidate();
    ASSERT_EQ(platform::ReadWholeGameFile("data\\item.dat", 64, text), WholeFileRead::Ok);
    EXPECT_EQ(text, "second");
    // Rewritten larger, it is read whole at its new size.
    folder.WriteFile("data/ITEM.DAT", std::string(5000, 'x'));
    // Again without Invalidate, as the name is unchanged. The size must be taken afresh: a
    // remembered 6 from "second" would cut the 5000 bytes short.
    ASSERT_EQ(platform::ReadWholeGameFile("data\\item.dat", 1u << 20, text), WholeFileRead::Ok);
    EXPECT_EQ(text.size(), 5000u);
}
