#include "base/Report.h"

#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "platform/CloseRequest.h"
#include "platform/GamePath.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

constexpr std::size_t kErrorBuffer = 1024;

struct ReportState {
    std::mutex pathLock;
    std::string path;
    std::atomic<bool> failureSaid{false};
};

ReportState& State()
{
    static ReportState state;
    return state;
}

} // namespace

std::string ReportPath()
{
    std::lock_guard guard(State().pathLock);
    return State().path;
}

int ReportOpen(const char* path)
{
    if (path == nullptr || !ClearLogFile(path))
        return 0;
    std::lock_guard guard(State().pathLock);
    State().path = path;
    State().failureSaid = false;
    return 1;
}

int ReportLine(std::string_view text)
{
    const std::string path = ReportPath();
    if (AppendLogLine(path, text))
        return 1;
    // A full disk or a report file taken away: the report is where every failure is said, so its
    // own failure goes to the standard error, once (a full disk would otherwise repeat it per line).
    if (!path.empty() && !State().failureSaid.exchange(true))
        std::fprintf(stderr, "player: cannot write to %s; what the report would say is lost from: %.*s\n", path.c_str(),
                     static_cast<int>(text.size()), text.data());
    return 0;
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

void DebugLogFatal(const char* text)
{
    DebugLog(text);
    ReportLine(text);
    ErrorBox(text);
    platform::RequestCloseAfterFailure();
}
