/*
 * Checks that a file is replaced in one step or not at all. An AtomicFileWriter accepts data
 * without touching the target until Commit puts the new content in place. If the writer is dropped
 * or Commit fails, the old content stays. WriteFileAtomically runs the whole sequence in one call.
 */
#include "platform/AtomicFile.h"

#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using test_support::TempGameFolder;

TEST(AtomicFile, ReplacesTheOldFileOnlyWhenCommitted)
{
    TempGameFolder folder;
    folder.WriteFile("save.dat", "old");
    const auto target = folder.Path() / "save.dat";
    {
        platform::AtomicFileWriter writer(target);
        ASSERT_TRUE(writer.Ok());
        writer.Write("new content");
        EXPECT_EQ(folder.ReadFile("save.dat"), "old"); // untouched until the commit
    } // dropped without Commit
    EXPECT_EQ(folder.ReadFile("save.dat"), "old");
    EXPECT_TRUE(platform::WriteFileAtomically(target, "new content"));
    EXPECT_EQ(folder.ReadFile("save.dat"), "new content");

    // The count comes after both an abandoned and a completed write, so it covers the cleanup of
    // both.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndReportsFailure)
{
    TempGameFolder folder;
    folder.WriteFile("save.dat", "old");
    // A rename that cannot happen (the target is a folder with content) must fail the commit and
    // leave nothing behind.
    folder.WriteFile("blocked/inside", "x");
    // Opening works because the parent folder exists; the failure appears only at the commit.
    platform::AtomicFileWriter blocked(folder.Path() / "blocked");
    ASSERT_TRUE(blocked.Ok());
    blocked.Write("data");
    EXPECT_FALSE(blocked.Commit());
    EXPECT_EQ(folder.ReadFile("blocked/inside"), "x");
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    // The two entries are save.dat and blocked, since the iterator does not descend into folders.
    // The writer is still alive, so the failed Commit itself must have cleaned up.
    EXPECT_EQ(files, 2u) << "the temporary file is removed";

    platform::AtomicFileWriter missingFolder(folder.Path() / "missing" / "save.dat");
    EXPECT_FALSE(missingFolder.Ok());
    EXPECT_FALSE(missingFolder.Commit());
    EXPECT_EQ(folder.ReadFile("save.dat"), "old");
}

TEST(AtomicFile, ANewFileGetsTheModeOfAPlainCreate)
{
    TempGameFolder folder;
    const auto target = folder.Path() / "Boot.dat";
    ASSERT_TRUE(platform::WriteFileAtomically(target, "x"));
    // The umask can be read only by setting it, so it is changed and restored at once. A mask of
    // 022 gives 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(target).permissions()) & 0777, 0666 & ~mask);
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    ASSERT_TRUE(platform::WriteFileAtomically(target, "y"));
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(target).permissions()) & 0777, 0640u) << "a replaced file keeps its mode";
}
