// Loads arbitrary bytes as each kind of record file of the database: System.dat and the four
// catalogue list files. Whatever the bytes, a load ends with success or a reported failure, never
// a crash, an overrun or a huge allocation; and what loads saves to bytes that load again and
// save to the same bytes.
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "tests/fuzz/RoundTrip.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

template <typename Load, typename Save>
void CheckOneKind(const std::string& bytes, Load load, Save save)
{
    GameSystem.SetDefaults();
    CheckRoundTrip(bytes, load, save);
}

template <typename Record>
void CheckCatalogue(const std::string& bytes)
{
    Vector<Record> table;
    CheckOneKind(
        bytes, [&](DataFile& file) { table.clear(); return LoadCatalogue(file, table); },
        [&](DataFile& file) { SaveCatalogue(file, table); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SystemData system;
    CheckOneKind(
        bytes, [&](DataFile& file) { system.SetDefaults(); return system.Load(file); },
        [&](DataFile& file) { system.Save(file); });
    CheckCatalogue<LandRecord>(bytes);
    CheckCatalogue<SkillRecord>(bytes);
    CheckCatalogue<ItemRecord>(bytes);
    CheckCatalogue<ClassRecord>(bytes);
    return 0;
}
