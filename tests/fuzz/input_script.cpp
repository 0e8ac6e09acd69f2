// Parses arbitrary text as an input script (PLAYER_INPUT_SCRIPT): it parses or gives an error
// text, never crashes, and a parsed script applies to any frame without fault.
#include "platform/input/InputScript.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<platform::InputScript> script = platform::InputScript::Parse(text, error);
    if (script.has_value() == !error.empty())
        __builtin_trap(); // a script comes without an error, a refusal with one
    if (script) {
        for (std::int64_t frame : {std::int64_t{0}, std::int64_t{1}, std::int64_t{1} << 40, INT64_MAX})
            script->ApplyFrame(frame);
    }
    return 0;
}
