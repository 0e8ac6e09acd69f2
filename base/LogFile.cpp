/*
 * Opens, writes and closes the file within each call under one process-wide mutex, so no handle
 * stays open between calls. An empty path makes an append fail before the lock is taken.
 */
#include "base/LogFile.h"

#include "platform/GamePath.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex& LogWriteLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

bool AppendLogLine(const std::string& path, std::string_view text, bool create)
{
    if (path.empty())
        return false;
    std::string line(text);
    line.push_back('\n');
    std::lock_guard guard(LogWriteLock());
    std::FILE* file = platform::OpenGameFile(path, create ? "wb" : "ab");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // Closing flushes the buffered bytes, so a full disk may show only here; fclose stands first
    // so that it runs even after a short write.
    return (std::fclose(file) == 0) && written;
}

bool ClearLogFile(const std::string& path)
{
    std::lock_guard guard(LogWriteLock());
    std::FILE* file = platform::OpenGameFile(path, "wb");
    if (file == nullptr)
        return false;
    return std::fclose(file) == 0;
}
