// The player binary as a user (or the construction tool) meets it: started headless in a game
// folder, one copy per folder, ended in order by a close request, notifying the tool in test play.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Environment = std::map<std::string, std::string>;

fs::path MakeFolder(const char* name)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class Player {
public:
    Player(const fs::path& folder, const Environment& environment, const fs::path& stderrPath = {})
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!stderrPath.empty()) {
                if (std::FILE* err = std::fopen(stderrPath.c_str(), "w"))
                    ::dup2(::fileno(err), 2);
            }
            for (const auto& [name, value] : environment)
                ::setenv(name.c_str(), value.c_str(), 1);
            ::execl(PLAYER_BINARY, PLAYER_BINARY, folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~Player()
    {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    [[nodiscard]] pid_t Pid() const { return pid_; }

    // The exit code, -1 when still running after timeoutMs, -2 when ended by a signal.
    int WaitExit(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    [[nodiscard]] bool Running() { return WaitExit(0) == -1; }
    void Terminate() { ::kill(pid_, SIGTERM); }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
};

class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime = MakeFolder("player-e2e-run");
        base = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_RUNTIME_DIR", runtime.string()}};
    }
    void TearDown() override
    {
        std::error_code error;
        for (const fs::path& folder : folders_)
            fs::remove_all(folder, error);
        fs::remove_all(runtime, error);
    }

    fs::path GameFolder()
    {
        folders_.push_back(MakeFolder("player-e2e-game"));
        return folders_.back();
    }

    Environment With(Environment extra) const
    {
        Environment all = base;
        for (auto& [name, value] : extra)
            all[name] = value;
        return all;
    }

    // Waits until the player holds its folder's lock (it is past the single-instance check).
    static bool WaitUntilHolding(Player& player, const fs::path& runtimeFolder, int timeoutMs = 10000)
    {
        const std::string pid = std::to_string(player.Pid()) + "\n";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : fs::directory_iterator(runtimeFolder)) {
                if (entry.path().extension() == ".lock" && ReadFile(entry.path()) == pid) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100)); // into the message loop
                    return true;
                }
            }
            if (!player.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    fs::path runtime;
    Environment base;

private:
    std::vector<fs::path> folders_;
};

const std::string kSecondStartBox = "二重起動\t既に起動しています。\\n実行中のプログラムを閉じて再起動しますか？";

} // namespace

TEST_F(PlayerProcessTest, StartsHeadlessInAnEmptyFolderWritesItsReportAndEndsInOrderOnSigterm)
{
    const fs::path game = GameFolder();
    Player player(game, base);
    ASSERT_TRUE(WaitUntilHolding(player, runtime));
    const std::string report = ReadFile(game / "Report_Game.txt");
    EXPECT_EQ(report.rfind("App : ver 443\nOS : ", 0), 0u) << report;
    EXPECT_NE(report.find("\nHD Free : "), std::string::npos);
    player.Terminate();
    EXPECT_EQ(player.WaitExit(5000), 0);
}

TEST_F(PlayerProcessTest, ReportThatCannotBeCreatedEndsTheStartWithACodeAndAReason)
{
    const fs::path game = GameFolder();
    fs::create_directory(game / "Report_Game.txt"); // in the way of the file
    const fs::path errors = runtime / "stderr.txt";
    Player player(game, base, errors);
    EXPECT_EQ(player.WaitExit(10000), 1);
    EXPECT_NE(ReadFile(errors).find("cannot create Report_Game.txt"), std::string::npos) << ReadFile(errors);
}

TEST_F(PlayerProcessTest, SecondCopyAsksNoLeavesTheFirstAndYesTakesOver)
{
    const fs::path game = GameFolder();
    Player first(game, base);
    ASSERT_TRUE(WaitUntilHolding(first, runtime));

    const fs::path logNo = runtime / "boxes-no.txt";
    Player declined(game, With({{"PLAYER_BOX_ANSWERS", "no"}, {"PLAYER_BOX_LOG", logNo.string()}}));
    EXPECT_EQ(declined.WaitExit(10000), 0);
    EXPECT_EQ(ReadFile(logNo), kSecondStartBox + "\n");
    EXPECT_TRUE(first.Running());

    const fs::path logYes = runtime / "boxes-yes.txt";
    Player takeover(game, With({{"PLAYER_BOX_ANSWERS", "yes"}, {"PLAYER_BOX_LOG", logYes.string()}}));
    EXPECT_EQ(first.WaitExit(10000), 0) << "asked to close, the first copy ends in order";
    ASSERT_TRUE(WaitUntilHolding(takeover, runtime));
    EXPECT_EQ(ReadFile(logYes), kSecondStartBox + "\n");
    EXPECT_TRUE(takeover.Running());

    // A third start sees the copy that took over.
    const fs::path logThird = runtime / "boxes-third.txt";
    Player third(game, With({{"PLAYER_BOX_ANSWERS", "no"}, {"PLAYER_BOX_LOG", logThird.string()}}));
    EXPECT_EQ(third.WaitExit(10000), 0);
    EXPECT_EQ(ReadFile(logThird), kSecondStartBox + "\n");

    takeover.Terminate();
    EXPECT_EQ(takeover.WaitExit(5000), 0);
}

TEST_F(PlayerProcessTest, AnotherGameFolderRunsBesideWithoutAQuestion)
{
    const fs::path gameA = GameFolder();
    const fs::path gameB = GameFolder();
    Player first(gameA, base);
    ASSERT_TRUE(WaitUntilHolding(first, runtime));
    const fs::path log = runtime / "boxes.txt";
    Player other(gameB, With({{"PLAYER_BOX_ANSWERS", "yes"}, {"PLAYER_BOX_LOG", log.string()}}));
    ASSERT_TRUE(WaitUntilHolding(other, runtime));
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    EXPECT_TRUE(first.Running());
    first.Terminate();
    other.Terminate();
    EXPECT_EQ(first.WaitExit(5000), 0);
    EXPECT_EQ(other.WaitExit(5000), 0);
}

namespace {

class ToolSocket {
public:
    explicit ToolSocket(const fs::path& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        EXPECT_EQ(::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    ~ToolSocket() { ::close(fd_); }

    // Every datagram that waits, as "kind size value" texts.
    std::vector<std::string> Drain()
    {
        std::vector<std::string> all;
        for (;;) {
            std::int32_t words[4] = {};
            const ssize_t got = ::recv(fd_, words, sizeof words, MSG_DONTWAIT);
            if (got < 0)
                return all;
            all.push_back(got == 12 ? std::to_string(words[0]) + " " + std::to_string(words[1]) + " " +
                                          std::to_string(words[2])
                                    : "bad size " + std::to_string(got));
        }
    }

private:
    int fd_ = -1;
};

} // namespace

TEST_F(PlayerProcessTest, TestPlayNotifiesStartThenTwoOrderlyEnds)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"}, {"PLAYER_TOOL_SOCKET", socketPath.string()}}));
    ASSERT_TRUE(WaitUntilHolding(player, runtime));
    player.Terminate();
    ASSERT_EQ(player.WaitExit(5000), 0);
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"1 4 1", "0 4 1", "0 4 1"}));
}

TEST_F(PlayerProcessTest, FailedStartNotifiesEndZeroOnlyAndExitsNonZero)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    const fs::path log = runtime / "boxes.txt";
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "5"},
                              {"PLAYER_TOOL_SOCKET", socketPath.string()},
                              {"PLAYER_BOX_LOG", log.string()},
                              {"SDL_VIDEODRIVER", "no-such-driver"}}));
    EXPECT_EQ(player.WaitExit(10000), 1);
    EXPECT_EQ(tool.Drain(), (std::vector<std::string>{"0 4 0"}));
    EXPECT_EQ(ReadFile(log), "エラー\tウインドウが生成出来ません！\n");
}

TEST_F(PlayerProcessTest, WithoutTestPlayNothingIsSentToTheTool)
{
    const fs::path game = GameFolder();
    const fs::path socketPath = runtime / "tool.sock";
    ToolSocket tool(socketPath);
    Player player(game, With({{"PLAYER_SHOW_COMMAND", "1"}, {"PLAYER_TOOL_SOCKET", socketPath.string()}}));
    ASSERT_TRUE(WaitUntilHolding(player, runtime));
    player.Terminate();
    ASSERT_EQ(player.WaitExit(5000), 0);
    EXPECT_TRUE(tool.Drain().empty());
}
