// Formats arbitrary CP932 bytes through the text helpers: nothing may read or write outside them.
#include "base/TextFormat.h"
#include "platform/Cp932.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = platform::cp932::Cut(text, size / 2);
    std::string out;
    StrPrintf(out, "%s", text.c_str());
    (void)CountMbChars(text.c_str());
    ChangeExtension(out, text.c_str(), "mid");
    GetExtension(out, cut.c_str());
    (void)platform::cp932::ToUtf8(text);
    return 0;
}
