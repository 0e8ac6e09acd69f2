#pragma once
// The player binary as the end-to-end tests start it: headless, in a game folder of the test's own
// (the demo game, written fresh for each test), with its own lock folder, ended by a close request.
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
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;

using Environment = std::map<std::string, std::string>;

inline fs::path MakeFolder(const char* name)
{
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the name it
    // picks is unique.
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    return mkdtemp(pattern.data());
}

inline std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, which lets callers poll for one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class Player {
public:
    // fileSizeLimit >= 0: no file of the player grows past that many bytes, as on a full disk
    // (writes fail; the signal such a write raises is ignored, as ENOSPC raises none).
    Player(const fs::path& folder, const Environment& environment, const fs::path& stderrPath = {},
           long fileSizeLimit = -1)
    {
        pid_ = ::fork();
        if (pid_ == 0) {
            if (fileSizeLimit >= 0) {
                ::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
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
            struct rusage usage {};
            if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
                exited_ = true;
                maxRssKb_ = usage.ru_maxrss;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    [[nodiscard]] bool Running() { return WaitExit(0) == -1; }
    // The most memory the ended process had resident at once, in KiB (0 before it ended).
    [[nodiscard]] long MaxResidentKb() const { return maxRssKb_; }
    void Terminate() { ::kill(pid_, SIGTERM); }

private:
    pid_t pid_ = -1;
    bool exited_ = false;
    long maxRssKb_ = 0;
};

// A datagram socket standing for the construction tool, which test play notifies (PLAYER_TOOL_SOCKET).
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
    ToolSocket(const ToolSocket&) = delete;
    ToolSocket& operator=(const ToolSocket&) = delete;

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

class PlayerProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime = MakeFolder("player-e2e-run");
        // The private XDG_RUNTIME_DIR keeps one test's locks apart from those of other tests and
        // of a player on the same desktop.
        base = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"XDG_RUNTIME_DIR", runtime.string()}};
    }
    void TearDown() override
    {
        // With an error code, remove_all reports failures there instead of throwing out of the
        // clean-up.
        std::error_code error;
        for (const fs::path& folder : folders_)
            fs::remove_all(folder, error);
        fs::remove_all(runtime, error);
    }

    // A fresh demo game folder.
    fs::path GameFolder()
    {
        // Recorded before the generator runs, so the folder is removed even if that fails.
        folders_.push_back(MakeFolder("player-e2e-game"));
        const std::string command = std::string(MAKE_DEMO_GAME) + " " + folders_.back().string();
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return folders_.back();
    }

    Environment With(Environment extra) const
    {
        // Entries in extra win over the base, so a test can replace the dummy video driver, for
        // instance.
        Environment all = base;
        for (auto& [name, value] : extra)
            all[name] = value;
        return all;
    }

    // Waits until the player holds its game folder's lock (it is past the single-instance check).
    static bool WaitUntilHolding(Player& player, const fs::path& game, int timeoutMs = 10000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (FlockHolder(game) == player.Pid()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100)); // into the message loop
                return true;
            }
            if (!player.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The PID holding an flock on a folder, from the kernel's list of locks (0 when none).
    static pid_t FlockHolder(const fs::path& folder)
    {
        struct stat info {};
        if (::stat(folder.c_str(), &info) != 0)
            return 0;
        std::ifstream locks("/proc/locks");
        char wanted[64];
        std::snprintf(wanted, sizeof wanted, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                      static_cast<unsigned long long>(info.st_ino));
        for (std::string line; std::getline(locks, line);) {
            std::istringstream fields(line);
            std::string number, kind, advisory, access, pid, device;
            fields >> number >> kind >> advisory >> access >> pid >> device;
            if (kind == "FLOCK" && device == wanted)
                return static_cast<pid_t>(std::stol(pid));
        }
        return 0;
    }

    fs::path runtime;
    Environment base;

private:
    std::vector<fs::path> folders_;
};

} // namespace e2e
