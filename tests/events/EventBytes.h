#pragma once
// Event record bytes of any data version, written by hand as an older or foreign tool would.
#include "tests/data/RecordBytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace event_test {

using record_test::Bytes;

struct ActSpec {
    int32_t code = 0;
    std::vector<int32_t> ints;
    std::vector<std::string> strings;
    std::vector<int32_t> itemRefs;
};

inline void AppendAct(Bytes& out, int32_t version, const ActSpec& act)
{
    out.Ints({1, act.code, 0});
    out.I32(static_cast<int32_t>(act.ints.size()));
    for (int32_t value : act.ints)
        out.I32(value);
    out.I32(static_cast<int32_t>(act.strings.size()));
    for (const std::string& text : act.strings)
        out.Ints({0, 1}).Str(text);
    if (version >= 84) {
        out.I32(static_cast<int32_t>(act.itemRefs.size()));
        for (int32_t id : act.itemRefs)
            out.Ints({1, id, 0});
    }
}

// A page whose fields are all 0 except the position group and the timing.
inline void AppendPage(Bytes& out, int32_t version, const std::vector<ActSpec>& acts, int32_t timing = 0,
                       int32_t group = 0)
{
    out.I32(version >= 90 ? 14 : 13).Zeros(version >= 90 ? 12 : 11).Ints({group, timing});
    if (version >= 71)
        out.I32(1).Str("");
    else
        out.I32(0);
    out.I32(static_cast<int32_t>(acts.size()));
    for (const ActSpec& act : acts)
        AppendAct(out, version, act);
}

inline void AppendEventHead(Bytes& out, int32_t version, int32_t x, int32_t y, int32_t pageCount)
{
    if (version >= 72)
        out.Ints({6, x, y, 0, 0, 0, 0});
    else
        out.Ints({4, x, y, 0, 0});
    out.I32(1).Str("").I32(pageCount);
}

// A whole record file holding one event with one page.
inline std::string EventFile(int32_t version, const std::vector<ActSpec>& acts, int32_t timing = 0)
{
    Bytes out;
    out.I32(version);
    AppendEventHead(out, version, 0, 0, 1);
    AppendPage(out, version, acts, timing);
    return out;
}

} // namespace event_test
