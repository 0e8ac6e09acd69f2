/*
 * Writes a text report line by line. ReportOpen empties the file and remembers its path; later
 * lines fetch that path and go through AppendLogLine, which opens, appends and closes the file
 * each time, so no handle stays open in between. Until ReportOpen has succeeded the path is empty,
 * and lines are dropped with result 0. The path and the file writes have separate locks.
 */
#include "shell/Report.h"

#include "platform/GamePath.h"
#include "shell/MessageBoxes.h"
#include "shell/SystemInfo.h"
#include "shell/TraceLog.h"

#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kErrorBuffer = 1024;

struct ReportState {
    std::mutex pathLock;
    std::string path;
};

ReportState& State()
{
    static ReportState state;
    return state;
}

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
    // The line break is joined on beforehand, so a single write under the lock puts out the whole
    // line and lines from different threads do not mix.
    std::string line(text);
    line.push_back('\n');
    std::lock_guard guard(LogWriteLock());
    // Binary mode keeps the line break one byte; text mode on Windows would write two.
    std::FILE* file = platform::OpenGameFile(path, create ? "wb" : "ab");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
    // The close stands first so that it runs even after a short write. Its own failure counts too,
    // as buffered data may only reach the file then.
    return (std::fclose(file) == 0) && written;
}

std::string ReportPath()
{
    // Returns a copy, because a reference would be read after the lock is gone.
    std::lock_guard guard(State().pathLock);
    return State().path;
}

int ReportOpen(const char* path)
{
    {
        // The block releases the write lock before the path lock is taken, so the two are never
        // held together. If the file cannot be opened, the earlier path stays in use.
        std::lock_guard guard(LogWriteLock());
        std::FILE* file = platform::OpenGameFile(path, "wb");
        if (file == nullptr)
            return 0;
        std::fclose(file);
    }
    std::lock_guard guard(State().pathLock);
    State().path = path;
    return 1;
}

int ReportLine(std::string_view text)
{
    return AppendLogLine(ReportPath(), text) ? 1 : 0;
}

int ReportPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kStrPrintfBuffer, format, arguments);
    va_end(arguments);
    return ReportLine(text);
}

namespace {

// The error line: written to the report and the trace log, then shown when asked; nothing more
// when the report cannot be written.
int ReportErrorText(const std::string& text, bool showBox)
{
    if (!ReportLine(text))
        return 0;
    DebugLog(text.c_str());
    if (showBox)
        ErrorBox(text.c_str());
    return 1;
}

} // namespace

int ReportError(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kErrorBuffer, format, arguments);
    va_end(arguments);
    return ReportErrorText(text, false);
}

int ReportErrorBox(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kErrorBuffer, format, arguments);
    va_end(arguments);
    return ReportErrorText(text, true);
}

int ReportSystemInfo()
{
    // Without an open report the system is not queried at all.
    if (ReportPath().empty())
        return 0;
    // A factor to multiply by: 3145728 bytes give 3.000.
    constexpr double kMegabyte = 1.0 / (1024.0 * 1024.0);
    char osName[kOsNameBuffer] = {};
    int major = 0;
    int minor = 0;
    GetOSName(osName, &major, &minor);
    ReportPrintf("OS : %s", osName);

    const CpuInfo cpu = GetCPUInfo();
    ReportPrintf("CPU : %s %s %d", cpu.vendor.c_str(), cpu.brand.c_str(), cpu.clockMHz);

    const SystemMemory memory = GetSystemMemory();
    ReportPrintf("Mem Total : %.3fMB", memory.totalPhysical * kMegabyte);
    ReportPrintf("Mem Free : %3.fMB", memory.freePhysical * kMegabyte);
    ReportPrintf("Vir Total : %.3fMB", memory.totalVirtual * kMegabyte);
    ReportPrintf("Vir Free : %3.fMB", memory.freeVirtual * kMegabyte);
    return ReportPrintf("HD Free : %3.fMB", FreeDiskBytes() * kMegabyte);
}

int ReportDisplayInfo(const DisplayReportData& display, int detailed)
{
    // The first line doubles as the test whether the report can be written; the results of the
    // later lines are ignored.
    if (!ReportPrintf("Mode : %s", display.windowed ? "Window" : "Fullscreen"))
        return 0;
    ReportPrintf("Bpp : %d", display.bitsPerPixel);
    if (display.hasDirectDraw) {
        constexpr double kMegabyte = 1.0 / (1024.0 * 1024.0);
        ReportPrintf("VRAM Total : %.3fMB", display.videoMemoryTotalBytes * kMegabyte);
        ReportPrintf("VRAM Free : %.3fMB", display.videoMemoryFreeBytes * kMegabyte);
        ReportPrintf("RR : %u", display.refreshRate);
    }
    if (display.direct3D && detailed)
        for (const std::string& line : display.direct3DLines)
            ReportLine(line);
    return 1;
}
