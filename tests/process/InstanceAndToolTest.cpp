// The single-instance lock per game folder and the test-play datagrams, within one process.
#include "platform/instance/InstanceLock.h"
#include "platform/testplay/ToolNotifier.h"
#include "shell/TestPlay.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;

namespace {

// A folder of its own for each test, removed with everything in it at the end of the scope.
// mkdtemp fills in the X characters in place, and removal ignores errors so that the destructor
// cannot throw.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "process-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~ScratchFolder()
    {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    std::filesystem::path path;
};

// A datagram socket standing for the construction tool.
class ToolSocket {
public:
    // Binding creates the socket file at path, so the folder must exist and the name must still be
    // free. Once bound, datagrams queue in the kernel until Next takes them, so sender and
    // receiver can share one thread.
    explicit ToolSocket(const std::filesystem::path& path) : path_(path.string())
    {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.c_str());
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    // Closing does not remove the socket file; it goes with the scratch folder, which therefore
    // has to be declared before the socket.
    ~ToolSocket() { ::close(fd_); }

    // kind, size, value of the next datagram, or an empty vector when none waits.
    std::vector<std::int32_t> Next()
    {
        // One word more than a datagram should have: a longer one then shows as 16 bytes and fails
        // the check below, where a 12-byte buffer would cut it silently.
        std::int32_t words[4] = {};
        const ssize_t got = ::recv(fd_, words, sizeof words, MSG_DONTWAIT);
        if (got < 0)
            return {};
        EXPECT_EQ(got, 12);
        return {words[0], words[1], words[2]};
    }

private:
    std::string path_;
    int fd_ = -1;
};

} // namespace

TEST(InstanceLock, OneHolderPerGameFolderWhateverItsSpellingOrEnvironment)
{
    ScratchFolder gameA;
    ScratchFolder gameB;
    ScratchFolder elsewhere;
    const std::filesystem::path link = elsewhere.path / "game-link";
    std::filesystem::create_directory_symlink(gameA.path, link);

    // Set only while the first lock is taken. If the lock's place depended on this variable, the
    // attempts after unsetenv would look elsewhere and wrongly succeed.
    setenv("XDG_RUNTIME_DIR", elsewhere.path.c_str(), 1);
    InstanceLock first(gameA.path.string());
    ASSERT_TRUE(first.TryAcquire());
    EXPECT_EQ(first.HolderPid(), ::getpid());
    unsetenv("XDG_RUNTIME_DIR"); // another environment meets the same lock
    for (const std::filesystem::path& spelling : {gameA.path, gameA.path / ".", link}) {
        InstanceLock second(spelling.string()); // flock locks belong to the open file, so a second open conflicts
        EXPECT_FALSE(second.TryAcquire()) << spelling;
    }
    InstanceLock other(gameB.path.string());
    EXPECT_TRUE(other.TryAcquire());

    first.Release();
    // Asked through a temporary that never acquires, so 0 means that nobody holds the lock.
    EXPECT_EQ(InstanceLock(gameA.path.string()).HolderPid(), 0);
    // Taken through the link this time, which shows that Release freed the folder itself and not
    // one spelling of it.
    InstanceLock second(link.string());
    EXPECT_TRUE(second.TryAcquire());
    // Counted while second still holds the lock, so the folder has to stay empty during the hold
    // as well as after it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(gameA.path))
        ++entries;
    EXPECT_EQ(entries, 0u) << "the lock leaves no file behind";
}

TEST(InstanceLock, AFolderThatCannotBeOpenedIsNotTakenForARunningCopy)
{
    ScratchFolder scratch;
    InstanceLock unguarded((scratch.path / "gone").string());
    // TryAcquire answers whether this copy may run, Held whether a lock is really owned. With a
    // folder that cannot be opened the first is true and the second false, so code that needs the
    // guard must ask Held.
    EXPECT_TRUE(unguarded.TryAcquire());
    EXPECT_FALSE(unguarded.Held());
}

TEST(ToolNotifier, DatagramsCarryKindSizeAndValueInOrder)
{
    ScratchFolder folder;
    ToolSocket tool(folder.path / "tool.sock");
    setenv("PLAYER_TOOL_SOCKET", (folder.path / "tool.sock").c_str(), 1);
    NotifyTestPlayStart(1);
    NotifyTestPlayEnd(1);
    NotifyTestPlayEnd(0);
    // Kind 1 is a start and 0 an end, 4 is the byte size of the value, and the value comes last.
    // The second and third differ only in it.
    EXPECT_EQ(tool.Next(), (std::vector<std::int32_t>{1, 4, 1}));
    EXPECT_EQ(tool.Next(), (std::vector<std::int32_t>{0, 4, 1}));
    EXPECT_EQ(tool.Next(), (std::vector<std::int32_t>{0, 4, 0}));
    EXPECT_TRUE(tool.Next().empty());

    // Nothing is bound at this path, so the send fails at once. The variable set but leading
    // nowhere and the variable missing must both give false.
    setenv("PLAYER_TOOL_SOCKET", (folder.path / "nobody-listens.sock").c_str(), 1);
    EXPECT_FALSE(NotifyTool(kToolNotifyStarted, 1)) << "no tool: nothing delivered, no wait";
    unsetenv("PLAYER_TOOL_SOCKET");
    EXPECT_FALSE(NotifyTool(kToolNotifyStarted, 1));
}

TEST(ToolNotifier, ShowCommandComesFromTheEnvironment)
{
    struct Case {
        const char* value;
        int expected;
    };
    // Only a whole number that fits is taken. 5x has a character left over and 99999999999 is
    // above the int limit of 2147483647, so both give the fallback 10.
    for (const Case& c : {Case{"5", 5}, Case{"1", 1}, Case{"", 10}, Case{"5x", 10}, Case{"99999999999", 10}}) {
        setenv("PLAYER_SHOW_COMMAND", c.value, 1);
        EXPECT_EQ(ShowCommandFromEnvironment(10), c.expected) << c.value;
    }
    unsetenv("PLAYER_SHOW_COMMAND");
    EXPECT_EQ(ShowCommandFromEnvironment(10), 10);
}

namespace {

// A copy of this program (same executable) that holds the lock; on SIGTERM it ends in order with
// code 0, unless it ignores the signal.
pid_t StartHolder(const std::string& lockPath, bool ignoreSigterm)
{
    // The pipe makes the start certain: the parent returns only after the child has written its
    // byte, which it does once the lock is held.
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        // Set before the lock is taken, so a SIGTERM sent by anyone who finds the lock held
        // already meets the chosen behaviour.
        if (ignoreSigterm)
            std::signal(SIGTERM, SIG_IGN);
        else
            std::signal(SIGTERM, [](int) { ::_exit(0); });
        InstanceLock lock(lockPath);
        // The child leaves through _exit on every path, so it never returns into the test runner
        // it was copied from. Codes 3 and 4 tell a lock already held from a failed write.
        if (!lock.TryAcquire())
            ::_exit(3);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1)
            ::_exit(4);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    // If the child dies early, read returns 0 instead of waiting, because the parent has closed
    // its own copy of the write end. The caller then gets -1.
    const bool ok = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return ok ? pid : -1;
}

} // namespace

TEST(InstanceLock, TerminateAsksInOrderFirstAndKillsOnlyAsALastResort)
{
    ScratchFolder game;
    const std::string path = game.path.string();
    struct Case {
        bool ignoresSigterm;
        bool endsInOrder;
    };
    // The first holder ends itself on SIGTERM with code 0; the second ignores that signal, so only
    // SIGKILL can end it.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        const pid_t holder = StartHolder(path, c.ignoresSigterm);
        ASSERT_GT(holder, 0);
        InstanceLock second(path);
        ASSERT_FALSE(second.TryAcquire());
        EXPECT_EQ(second.HolderPid(), holder);
        // Ended is the answer for both holders; how each one went shows only in the wait status
        // below.
        EXPECT_EQ(second.TerminateHolder(100), InstanceLock::TerminateResult::Ended);
        EXPECT_TRUE(second.Held()) << "the lock is ours again, so a third copy sees this one";
        EXPECT_EQ(second.HolderPid(), ::getpid());
        int status = 0;
        // The holder is this process's child, so its status stays available until collected here.
        // second is destroyed at the end of each pass, which has to free the lock, or the next
        // StartHolder would give -1.
        ASSERT_EQ(::waitpid(holder, &status, 0), holder);
        if (c.endsInOrder) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        }
    }
}
