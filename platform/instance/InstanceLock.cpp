#include "platform/instance/InstanceLock.h"

#include "platform/Clock.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a killed copy may take to let go of the lock.
constexpr int kKillWaitMs = 2000;

std::uint64_t Fnv1a(const std::string& text)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string LockFolder()
{
    std::error_code error;
    // A runtime folder that does not exist (a login shell's value carried into another session)
    // cannot hold the lock; the temporary folder can.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime != nullptr && *runtime != '\0' && std::filesystem::is_directory(runtime, error))
        return runtime;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string("/tmp") : temp.string();
}

std::string ExeOf(pid_t pid)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    return error ? std::string() : target.string();
}

} // namespace

std::string InstanceLock::LockPathFor(const std::string& gameFolder)
{
    std::error_code error;
    std::filesystem::path real = std::filesystem::canonical(gameFolder, error);
    if (error)
        real = std::filesystem::absolute(gameFolder, error);
    char name[64];
    std::snprintf(name, sizeof name, "player-%016llx.lock", static_cast<unsigned long long>(Fnv1a(real.string())));
    return (std::filesystem::path(LockFolder()) / name).string();
}

InstanceLock::InstanceLock(std::string lockPath) : path_(std::move(lockPath)) {}

InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::TryAcquire()
{
    if (fd_ >= 0)
        return true;
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return true; // no lock file can be made, so no other copy holds one: go on unguarded
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    char pid[32];
    const int length = std::snprintf(pid, sizeof pid, "%d\n", static_cast<int>(::getpid()));
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid, static_cast<std::size_t>(length), 0) != length) {
        // The PID only serves "terminate the running copy"; the lock itself holds.
    }
    fd_ = fd;
    return true;
}

pid_t InstanceLock::HolderPid() const
{
    std::FILE* file = std::fopen(path_.c_str(), "r");
    if (file == nullptr)
        return 0;
    int pid = 0;
    if (std::fscanf(file, "%d", &pid) != 1)
        pid = 0;
    std::fclose(file);
    return pid > 0 ? static_cast<pid_t>(pid) : 0;
}

bool InstanceLock::WaitForLock(int waitMs)
{
    const std::uint32_t start = NowMs();
    for (;;) {
        if (TryAcquire())
            return true;
        if (static_cast<int>(NowMs() - start) >= waitMs)
            return false;
        SleepMs(5);
    }
}

InstanceLock::TerminateResult InstanceLock::TerminateHolder(int orderlyWaitMs)
{
    const pid_t pid = HolderPid();
    // Only a copy of this very player is ever signalled, never whatever process reused a PID.
    if (pid <= 0 || pid == ::getpid() || ExeOf(pid) != ExeOf(::getpid()))
        return TryAcquire() ? TerminateResult::Ended : TerminateResult::NotFound;
    if (::kill(pid, 0) != 0)
        return errno == EPERM ? TerminateResult::NotPermitted
                              : (WaitForLock(orderlyWaitMs) ? TerminateResult::Ended : TerminateResult::NotFound);
    if (::kill(pid, SIGTERM) != 0)
        return errno == EPERM ? TerminateResult::NotPermitted : TerminateResult::NotFound;
    if (WaitForLock(orderlyWaitMs))
        return TerminateResult::Ended;
    // It did not end in order in time: the last resort.
    ::kill(pid, SIGKILL);
    return WaitForLock(kKillWaitMs) ? TerminateResult::Ended : TerminateResult::NotFound;
}

void InstanceLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

} // namespace platform
