// Loads arbitrary bytes as an event file ("StartEvent.dat"): a load ends with success or a
// failure, never a crash, an overrun or a huge allocation; what loads saves to bytes that load
// again and save to the same bytes.
#include "data/Event.h"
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
    Event event;
    CheckRoundTrip(
        bytes, [&](DataFile& file) { event.Reset(); return event.Load(file); }, [&](DataFile& file) { event.Save(file); });
    return 0;
}
