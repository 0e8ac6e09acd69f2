// Parses arbitrary bytes as "System.ini", with the standard key list and with a key list of odd
// names: whatever the bytes, the parse ends with success or failure, never a crash or an overrun,
// and only the eight slots are written.
#include "data/SystemIni.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    static const Vector<IniKeyRef> standard = StandardIniKeys();
    static const Vector<IniKeyRef> odd = {{"", 1},  {"=", 2},      {"Exit", 3}, {"\x81\x5C", 4},
                                          {"a", 5}, {"Bgm ", 6},  {"/", 7},    {"FrameRate", 8}};
    for (const Vector<IniKeyRef>* keys : {&standard, &odd}) {
        int slots[kIniSlotCount + 2];
        slots[kIniSlotCount] = slots[kIniSlotCount + 1] = 0x5A5A5A5A;
        SetIniDefaults(slots, *keys);
        const int result = ParseSystemIni(bytes, slots, *keys);
        if ((result != 0 && result != 1) || slots[kIniSlotCount] != 0x5A5A5A5A || slots[kIniSlotCount + 1] != 0x5A5A5A5A)
            __builtin_trap();
    }
    return 0;
}
