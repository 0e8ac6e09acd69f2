#pragma once
// One running copy per game folder. The lock is an flock on the game folder itself (an open
// descriptor of the folder), so it is keyed by the folder's identity (device and inode): every
// spelling of the folder, every environment and every user meets the same lock, no file is made
// anywhere (nothing to plant a link at, nothing to remove), and a read-only folder locks too. The
// holder's PID is the one the kernel lists for the lock. The lock goes with the process: closing
// the descriptor (or dying) releases it.
#include <string>
#include <sys/types.h>

namespace platform {

class InstanceLock {
public:
    enum class TerminateResult {
        Ended,        // the running copy has gone and the lock is ours
        NotFound,     // no running copy of this player could be identified: go on without the lock
        NotPermitted, // the running copy may not be signalled
    };

    explicit InstanceLock(std::string gameFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting; false only when another process holds it. Where the folder
    // cannot be opened at all the copy runs unguarded: true, and Held() stays false.
    bool TryAcquire();
    [[nodiscard]] bool Held() const { return fd_ >= 0; }
    // The PID of the process holding the lock (0 when none or unknown).
    [[nodiscard]] pid_t HolderPid() const;

    // Asks the holder to close (SIGTERM, which it takes as a close of its window), waits up to
    // orderlyWaitMs for the lock to come free, and kills it only when it did not end by then. On
    // Ended the lock is ours again, so a third copy sees this one. The orderly close is given two
    // seconds: a copy busy saving its window placement on a loaded machine needs more than half a
    // second, and killing it then would lose what it was writing.
    TerminateResult TerminateHolder(int orderlyWaitMs = 2000);

    void Release();

private:
    bool WaitForLock(int waitMs);

    std::string folder_;
    int fd_ = -1;
};

// The PID holding an flock on the file or folder at path (0 when none or unknown), from the
// kernel's list of locks.
pid_t FlockHolderOf(const std::string& path);

} // namespace platform
