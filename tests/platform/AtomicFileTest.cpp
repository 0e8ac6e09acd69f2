/*
 * Exercises replacing a file in one step: content goes to a writer first and appears under the
 * target name only when the commit succeeds. The tests work in a temporary game folder and check
 * both the target's content and the folder's listing, so a stray temporary fails them as surely as
 * a lost save does. One test forks a child and kills it in mid-write, then runs the start-up sweep
 * over what is left and over names made to look similar.
 */
#include "platform/AtomicFile.h"

#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

    // The listing must hold save.dat alone, although two writers have worked here: one dropped
    // without a commit and one that committed.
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
    platform::AtomicFileWriter blocked(folder.Path() / "blocked");
    ASSERT_TRUE(blocked.Ok());
    blocked.Write("data");
    EXPECT_FALSE(blocked.Commit());
    EXPECT_EQ(folder.ReadFile("blocked/inside"), "x");
    // The iterator does not descend, so the two entries are save.dat and the folder blocked. The
    // writer is still alive at this point, so the failed commit itself has to leave no temporary
    // visible, not the destructor.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++files;
    EXPECT_EQ(files, 2u) << "the temporary file is removed";

    // With no parent folder there is nowhere to put a temporary. The writer reports that through
    // Ok, and a Commit made all the same fails too.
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
    // umask can be read only by setting it, so a value is put in and the old one restored at once.
    // With a mask of 022 a new file must show 0666 & ~022 = 0644.
    const mode_t mask = umask(022);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(target).permissions()) & 0777, 0666 & ~mask);
    std::filesystem::permissions(target, std::filesystem::perms(0640));
    ASSERT_TRUE(platform::WriteFileAtomically(target, "y"));
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(target).permissions()) & 0777, 0640u) << "a replaced file keeps its mode";
}

namespace {

// Sorted because directory_iterator gives no fixed order. The sort goes by bytes, so '.' comes
// before capitals and capitals before small letters, and expected lists must be written that way.
std::vector<std::string> Names(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(AtomicFile, AWriterKilledInTheMiddleLeavesNothingOnceTheNextStartHasSwept)
{
    TempGameFolder folder;
    folder.WriteFile("SaveData01.dat", "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        platform::AtomicFileWriter writer(folder.Path() / "SaveData01.dat");
        const std::string block(1 << 16, 'x');
        writer.Write(block);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(2);
        // Never commits and never ends by itself; only the parent's SIGKILL stops it, and no
        // destructor runs after that signal.
        for (;;)
            writer.Write(block);
    }
    char byte = 0;
    // Waits for the child's byte, so the kill falls after at least one 65536-byte block was handed
    // to the writer.
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    close(ready[0]);
    close(ready[1]);

    // What a kill between the link and the rename (or a folder without unnamed files) leaves, and
    // names that only look alike.
    for (const char* name : {"SaveData01.dat.tmp-Ab12Cd", "Window.dat.tmp-000000", "keep.tmp-abc", ".tmp-abcdef", "keep.tmp-abcdeg7"})
        folder.WriteFile(name, "x");
    std::filesystem::create_symlink("SaveData01.dat", folder.Path() / "link.dat.tmp-abcdef");
    folder.WriteFile("folder.dat.tmp-abcdef/inside", "x");

    // Two are swept: the names with text before .tmp- and exactly six letters or digits after it.
    // The others stay because they have three or seven characters there, nothing in front, or are
    // a link or a folder.
    EXPECT_EQ(platform::RemoveLeftoverTemporaries(folder.Path()), 2) << testing::PrintToString(Names(folder.Path()));
    EXPECT_EQ(Names(folder.Path()), (std::vector<std::string>{".tmp-abcdef", "SaveData01.dat", "folder.dat.tmp-abcdef",
                                                              "keep.tmp-abc", "keep.tmp-abcdeg7", "link.dat.tmp-abcdef"}));
    EXPECT_EQ(folder.ReadFile("SaveData01.dat"), "old");
}
