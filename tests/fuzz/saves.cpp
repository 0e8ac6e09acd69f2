// Loads arbitrary bytes as a save file: the game progress followed by the party list. A load ends
// with success or a failure, never a crash, an overrun or a huge allocation; what loads saves to
// bytes that load again and save to the same bytes.
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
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
