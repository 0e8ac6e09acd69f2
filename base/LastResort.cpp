/*
 * Runs a thread's step under a chain of handlers and turns an escaped exception into a trace line,
 * a report line, an error box and a close request, in that order. Running out of memory goes to
 * OutOfMemory instead, where no line is built.
 */
#include "base/LastResort.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "platform/CloseRequest.h"

#include <exception>
#include <new>
#include <string>

namespace {

void ReportCaught(const char* threadName, const std::string& what)
{
    const std::string line = std::string(threadName) + " : unexpected error: " + what;
    DebugLog(line.c_str());
    ReportLine(line);
    ErrorBox(line.c_str());
    platform::RequestCloseAfterFailure();
}

} // namespace

bool RunGuarded(const char* threadName, const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler has to stand first.
        OutOfMemory();
    } catch (const std::exception& error) {
        ReportCaught(threadName, error.what());
    } catch (const char* text) {
        ReportCaught(threadName, text != nullptr ? text : "(no text)");
    } catch (...) {
        ReportCaught(threadName, "an exception of unknown type");
    }
    return false;
}
