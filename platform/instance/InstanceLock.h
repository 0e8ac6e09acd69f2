#pragma once
// One running copy per game folder. The lock is an flock on a file named after the folder's real
// path, in $XDG_RUNTIME_DIR (else the temporary folder); the holder writes its PID into it. Another
// game's folder has another file, so starting a second game never touches the first. The lock goes
// with the process: closing the file (or dying) releases it.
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

    // The lock file for a game folder (the folder's real path is used, so two spellings agree).
    [[nodiscard]] static std::string LockPathFor(const std::string& gameFolder);

    explicit InstanceLock(std::string lockPath);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock without waiting and writes our PID; false only when another process holds it.
    // Where no lock file can be made at all the copy runs unguarded: true, and Held() stays false.
    bool TryAcquire();
    [[nodiscard]] bool Held() const { return fd_ >= 0; }
    // The PID the holder wrote (0 when unreadable).
    [[nodiscard]] pid_t HolderPid() const;

    // Asks the holder to close (SIGTERM, which it takes as a close of its window), waits up to
    // orderlyWaitMs for the lock to come free, and kills it only when it did not end by then. On
    // Ended the lock is ours again, so a third copy sees this one.
    TerminateResult TerminateHolder(int orderlyWaitMs = 500);

    void Release();

private:
    bool WaitForLock(int waitMs);

    std::string path_;
    int fd_ = -1;
};

} // namespace platform
