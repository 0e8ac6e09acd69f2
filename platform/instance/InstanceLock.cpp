/*
 * Guards a folder with an flock on the folder's own descriptor and can make the copy holding it
 * give way. TryAcquire takes the lock and keeps the descriptor in fd_, the one record that this
 * object holds it; WaitForLock repeats the attempt until a time limit. TerminateHolder finds the
 * holder through /proc/locks, signals it, and then waits for the lock itself rather than for the
 * process to vanish.
 */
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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform {

namespace {

// How long a killed copy may take to let go of the lock.
constexpr int kKillWaitMs = 2000;

std::string ExeOf(pid_t pid)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%d/exe", static_cast<int>(pid));
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(link, error);
    return error ? std::string() : target.string();
}

} // namespace

InstanceLock::InstanceLock(std::string gameFolder) : folder_(std::move(gameFolder)) {}

InstanceLock::~InstanceLock()
{
    Release();
}

bool InstanceLock::TryAcquire()
{
    // An flock belongs to the open file description, so opening the folder again would collide
    // with our own lock and look like another copy.
    if (fd_ >= 0)
        return true;
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true; // the folder cannot be locked, so no other copy holds it: go on unguarded
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may overwrite errno. Failures other than EWOULDBLOCK let the
        // copy run unguarded.
        const bool heldByAnother = errno == EWOULDBLOCK;
        ::close(fd);
        return !heldByAnother;
    }
    fd_ = fd;
    return true;
}

pid_t FlockHolderOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (locks == nullptr)
        return 0;
    pid_t holder = 0;
    char line[256];
    // "1: FLOCK  ADVISORY  WRITE 18727 fe:00:247066 0 EOF"; waiters ("1: -> FLOCK ...") are skipped.
    while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
        char kind[16] = {};
        char access[16] = {};
        int pid = 0;
        unsigned devMajor = 0;
        unsigned devMinor = 0;
        unsigned long long inode = 0;
        // Skipped fields are not counted, so a holder line gives 6: fe:00:247066 is major 254 and
        // minor 0 in hex, inode 247066 in decimal. On a waiter line "->" lands in kind and %d
        // meets WRITE, so sscanf stops at 2.
        if (std::sscanf(line, "%*d: %15s %*s %15s %d %x:%x:%llu", kind, access, &pid, &devMajor, &devMinor, &inode) == 6 &&
            std::strcmp(kind, "FLOCK") == 0 && devMajor == major(info.st_dev) && devMinor == minor(info.st_dev) &&
            inode == info.st_ino && pid > 0)
            holder = static_cast<pid_t>(pid);
    }
    std::fclose(locks);
    return holder;
}

pid_t InstanceLock::HolderPid() const
{
    return FlockHolderOf(folder_);
}

bool InstanceLock::WaitForLock(int waitMs)
{
    const std::uint32_t start = NowMs();
    for (;;) {
        // Tried before the clock is read, so even a wait of 0 makes one attempt.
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
    // Signal 0 delivers nothing; it tests whether the process exists and may be signalled. If it
    // has just gone, only its lock is left to wait for.
    if (::kill(pid, 0) != 0)
        return errno == EPERM ? TerminateResult::NotPermitted
                              : (WaitForLock(orderlyWaitMs) ? TerminateResult::Ended : TerminateResult::NotFound);
    if (::kill(pid, SIGTERM) != 0)
        return errno == EPERM ? TerminateResult::NotPermitted : TerminateResult::NotFound;
    if (WaitForLock(orderlyWaitMs))
        return TerminateResult::Ended;
    // It did not end in order in time: the last resort.
    ::kill(pid, SIGKILL);
    // SIGKILL cannot be caught, but the kernel still needs time to close the holder's descriptors.
    return WaitForLock(kKillWaitMs) ? TerminateResult::Ended : TerminateResult::NotFound;
}

void InstanceLock::Release()
{
    if (fd_ < 0)
        return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    // Makes a repeated Release, such as the destructor's after an explicit one, do nothing.
    fd_ = -1;
}

} // namespace platform
