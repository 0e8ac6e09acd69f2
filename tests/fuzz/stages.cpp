// Loads arbitrary bytes as each record file of the stages, events, world map and saves: a stage
// file, "StartEvent.dat", "WorldMap.dat" and a save file. Whatever the bytes, a load ends with
// success or a failure, never a crash, an overrun or a huge allocation; what loads saves to
// bytes that load again and save to the same bytes.
#include "data/Database.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "tests/fuzz/RoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// A small database for the loads to fit against, made once.
bool MakeTables()
{
    GameSystem.SetDefaults();
    LandTable.resize(3);
    SkillTable.resize(3);
    ItemTable.resize(4);
    ItemTable[2].itemKind = kItemWeapon;
    ItemTable[3].itemKind = kItemEquipment;
    ClassTable.resize(3);
    for (ClassRecord& job : ClassTable)
        job.maxLevel = 5;
    FriendTemplates.resize(3);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const bool tablesMade = MakeTables();
    (void)tablesMade;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    StageMap stage;
    const bool stageLoaded =
        CheckRoundTrip(bytes, [&](DataFile& file) { return stage.Load(file); }, [&](DataFile& file) { stage.Save(file); });
    // Whatever loaded, every cell access stays inside the grid.
    if (stageLoaded && (!stage.cells.IsValidIndex(stage.CellIndex(INT32_MAX, INT32_MIN)) ||
                        !stage.cells.IsValidIndex(stage.CellIndex(INT32_MIN, INT32_MAX))))
        __builtin_trap();

    Event event;
    CheckRoundTrip(
        bytes, [&](DataFile& file) { event.Reset(); return event.Load(file); }, [&](DataFile& file) { event.Save(file); });

    WorldMap map;
    CheckRoundTrip(
        bytes, [&](DataFile& file) { map.SetDefaults(); return map.Load(file); }, [&](DataFile& file) { map.Save(file); });

    GameProgress progress;
    Vector<FriendUnit> party;
    CheckRoundTrip(
        bytes,
        [&](DataFile& file) {
            progress = GameProgress();
            return progress.Load(file) && LoadPartyList(file, party);
        },
        [&](DataFile& file) {
            progress.Save(file);
            file.WriteInt32(static_cast<int32_t>(party.size()));
            for (FriendUnit& unit : party)
                unit.Save(file);
        });
    return 0;
}
