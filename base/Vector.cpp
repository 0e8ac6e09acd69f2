/*
 * Puts one line about a bad index into the trace log and the report, asks for the close and then
 * returns, so the caller must still supply an element.
 */
#include "base/Vector.h"

#include "base/Report.h"
#include "base/TraceLog.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

namespace vector_detail {

void ReportBadIndex(long long index, long long size)
{
    std::string text;
    StrPrintf(text, platform::Sjis("err Vector外参照 [%lld] ( %lld , %d )"), index, size, 16);
    DebugLog(text.c_str());
    ReportLine(text);
    platform::RequestCloseAfterFailure();
}

} // namespace vector_detail
