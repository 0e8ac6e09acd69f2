// Loads arbitrary bytes as a stage file. Whatever the bytes, a load ends with success or a
// failure, never a crash, an overrun or a huge allocation; what loads saves to bytes that load
// again and save to the same bytes, and every cell access stays inside the grid. The other record
// files of the stages have targets of their own (start_event, world_map, saves), so each loader
// gets the whole of its run.
#include "data/StageMap.h"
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
    StageMap stage;
    const bool stageLoaded =
        CheckRoundTrip(bytes, [&](DataFile& file) { return stage.Load(file); }, [&](DataFile& file) { stage.Save(file); });
    if (stageLoaded && (!stage.cells.IsValidIndex(stage.CellIndex(INT32_MAX, INT32_MIN)) ||
                        !stage.cells.IsValidIndex(stage.CellIndex(INT32_MIN, INT32_MAX))))
        __builtin_trap();
    return 0;
}
