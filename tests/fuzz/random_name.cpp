// Draws names from arbitrary bytes as "data\RandomName.txt", with draws from the input's first
// bytes: whatever the bytes, a draw names nobody or gives a name of at most 16 bytes that never
// ends inside a double-byte character.
#include "data/Unit.h"
#include "platform/Cp932.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    int draw = 0;
    for (int i = 0; i < 4; ++i)
        draw = static_cast<int>(static_cast<unsigned>(draw) << 8 | data[i]);
    const std::string_view file(reinterpret_cast<const char*>(data) + 4, size - 4);
    for (int value : {draw, 0, -1, INT32_MAX, INT32_MIN}) {
        int calls = 0;
        std::string name;
        const bool named = RandomNameFromFile(file, [&] { ++calls; return value; }, name);
        if (calls > 1 || (named && calls != 1) || name.size() > kRandomNameBytes)
            __builtin_trap();
        if (named && platform::cp932::Cut(name, name.size()) != name)
            __builtin_trap(); // a lead byte without its trail byte
    }
    return 0;
}
