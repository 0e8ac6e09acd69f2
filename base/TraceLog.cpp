/*
 * Appends lines to a trace file while tracing is switched on. The switch, the path and the
 * first-write mark share one mutex, and the logging functions all end in TraceLine, which tests
 * the switch under that mutex.
 */
#include "base/TraceLog.h"

#include "base/LogFile.h"
#include "base/MessageBoxes.h"

#include <atomic>
#include <mutex>
#include <string>

namespace {

struct TraceState {
    std::mutex lock;
    bool enabled = false;
    std::string path;
    bool writtenThisRun = false;
};

TraceState& State()
{
    static TraceState state;
    return state;
}

void TraceLine(std::string_view text)
{
    TraceState& state = State();
    // Held through the write: a line of another thread can neither come before the first write's
    // fresh start (and be wiped by it) nor overtake it.
    std::lock_guard guard(state.lock);
    if (!state.enabled)
        return;
    // The first line of the run replaces the old file and later ones append. DebugLogSetup leaves
    // the mark alone, so a path set after that first line is appended to.
    const bool create = !state.writtenThisRun;
    state.writtenThisRun = true;
    // Takes the log file's lock inside the trace lock; code holding the log file's lock must
    // therefore never call back into tracing.
    AppendLogLine(state.path, text, create);
}

} // namespace

void DebugLogSetup(int enabled, const char* path)
{
    TraceState& state = State();
    std::lock_guard guard(state.lock);
    state.enabled = enabled != 0;
    state.path = path != nullptr ? path : "";
}

bool DebugLogEnabled()
{
    TraceState& state = State();
    std::lock_guard guard(state.lock);
    return state.enabled;
}

void DebugLog(const char* text)
{
    TraceLine(text);
}

void DebugLogS(const char* text)
{
    TraceLine(text);
}

void DebugLogF(const char* format, ...)
{
    // Saves the formatting while tracing is off. TraceLine tests again, as the switch may change
    // in between.
    if (!DebugLogEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kStrPrintfBuffer, format, arguments);
    va_end(arguments);
    TraceLine(text);
}

void DebugErrorBox(const char* format, ...)
{
    if (!DebugLogEnabled())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(kBoxBuffer, format, arguments);
    va_end(arguments);
    ErrorBox(text.c_str());
}
