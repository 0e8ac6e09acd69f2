// Loads arbitrary bytes as "WorldMap.dat": a load ends with success or a failure, never a crash,
// an overrun or a huge allocation; what loads saves to bytes that load again and save to the same
// bytes.
#include "data/WorldMap.h"
#include "tests/fuzz/RoundTrip.h"
#include "tests/fuzz/SmallDatabase.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool tablesMade = MakeSmallDatabase();
    (void)tablesMade;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WorldMap map;
    CheckRoundTrip(
        bytes, [&](DataFile& file) { map.SetDefaults(); return map.Load(file); }, [&](DataFile& file) { map.Save(file); });
    return 0;
}
