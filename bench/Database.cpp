// Loading the whole database of a large generated game (2000 items, 500 skills, 200 classes,
// 300 terrains), from memory and from files, beside the time to copy the same bytes in memory.
#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"

#include "platform/Cp932.h"
#include "platform/GamePath.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// The saved bytes of the five database parts, kept apart so that each can be opened as a stream or
// written as a file of its own.
struct GeneratedGame {
    std::string system, land, skill, item, job;
    [[nodiscard]] std::size_t TotalBytes() const
    {
        return system.size() + land.size() + skill.size() + item.size() + job.size();
    }
};

// Gives each record its position as id, then returns the bytes SaveCatalogue writes. The table
// passed in is changed.
template <typename Record>
std::string ListFile(Vector<Record>& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        table[static_cast<int>(i)].id = static_cast<int>(i);
    DataStream file = CreateDataBytes();
    SaveCatalogue(*file, table);
    return file->Bytes();
}

// Builds the generated game on the first call and hands out the same bytes afterwards. Each
// benchmark calls it ahead of its loop, so the building is not timed. Building overwrites the
// global GameSystem.
const GeneratedGame& Game()
{
    static const GeneratedGame game = [] {
        GeneratedGame made;
        GameSystem.SetDefaults();
        GameSystem.attributes.resize(8);
        GameSystem.skillKinds.resize(6);
        GameSystem.itemKinds.resize(6);
        // Runs to the 8 that attributes was resized to above; the two numbers must change
        // together.
        for (std::size_t i = 0; i < 8; ++i)
            GameSystem.attributes[static_cast<int>(i)].name = platform::Sjis("属性");
        GameSystem.gameTitle = platform::Sjis("大きな試験用のゲーム");
        DataStream system = CreateDataBytes();
        GameSystem.Save(*system);
        made.system = system->Bytes();

        const std::string name = platform::Sjis("とても長い名前の項目");
        const std::string description = platform::Sjis("説明文：この項目は性能試験のために作られました。");
        Vector<LandRecord> lands(300);
        Vector<SkillRecord> skills(500);
        Vector<ItemRecord> items(2000);
        Vector<ClassRecord> classes(200);
        for (LandRecord& land : lands) {
            land.name = name;
            land.description = description;
            land.background = "bmp\\back\\Back_Grass.bmp";
        }
        for (SkillRecord& skill : skills) {
            skill.name = name;
            skill.description = description;
            // Must stay below the 6 skill kinds set up above.
            skill.kindIndex = 3;
        }
        for (ItemRecord& item : items) {
            item.name = name;
            item.description = description;
            item.price = 120;
        }
        for (ClassRecord& job : classes)
            job.name = name;
        made.land = ListFile(lands);
        made.skill = ListFile(skills);
        made.item = ListFile(items);
        made.job = ListFile(classes);
        return made;
    }();
    return game;
}

// Reads the five parts into GameSystem and the four global tables. The tables are not cleared
// here; callers do that first.
void LoadAll(const GeneratedGame& game)
{
    DataStream system = OpenDataBytes(game.system);
    GameSystem.Load(*system);
    DataStream land = OpenDataBytes(game.land);
    LoadCatalogue(*land, LandTable);
    DataStream skill = OpenDataBytes(game.skill);
    LoadCatalogue(*skill, SkillTable);
    DataStream item = OpenDataBytes(game.item);
    LoadCatalogue(*item, ItemTable);
    DataStream job = OpenDataBytes(game.job);
    LoadCatalogue(*job, ClassTable);
}

// Runs inside the timed loops, so a pass also pays for destroying the records the pass before it
// loaded.
void ClearTables()
{
    LandTable.clear();
    SkillTable.clear();
    ItemTable.clear();
    ClassTable.clear();
}

void BM_LoadDatabaseFromMemory(benchmark::State& state)
{
    const GeneratedGame& game = Game();
    for (auto _ : state) {
        ClearTables();
        LoadAll(game);
        // Keeps the compiler from treating the loaded table as unused.
        benchmark::DoNotOptimize(ItemTable.data());
    }
    // Bytes per pass times passes gives a throughput that compares directly with the plain copy
    // below.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.TotalBytes()));
}
BENCHMARK(BM_LoadDatabaseFromMemory)->Unit(benchmark::kMicrosecond);

void BM_LoadDatabaseFromFiles(benchmark::State& state)
{
    const GeneratedGame& game = Game();
    // mkdtemp replaces the six X in place, so the path needs a writable string and folder holds
    // the real name afterwards.
    std::string folder = (std::filesystem::temp_directory_path() / "player-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // The working directory belongs to the whole process, so it is remembered here and put back
    // for the benchmarks that follow.
    const std::filesystem::path previous = std::filesystem::current_path();
    // LoadDatabase takes no path; the files are laid out under relative names inside the temporary
    // folder, which is why the change comes before the writes.
    std::filesystem::current_path(folder);
    std::filesystem::create_directories("data/database");
    const auto write = [](const char* path, const std::string& bytes) {
        std::FILE* file = std::fopen(path, "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    };
    write("data/database/System.dat", game.system);
    write("data/database/Land.dat", game.land);
    write("data/database/Skill.dat", game.skill);
    write("data/database/Item.dat", game.item);
    write("data/database/Class.dat", game.job);
    platform::GameFolder().Invalidate();
    for (auto _ : state) {
        ClearTables();
        // Checked in each pass, so that a failed load is reported as an error and not taken for a
        // fast one.
        if (LoadDatabase() != 1)
            state.SkipWithError("the database did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.TotalBytes()));
    // Leaves the temporary folder before deleting it, so the process is not left in a directory
    // that no longer exists.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    platform::GameFolder().Invalidate();
}
BENCHMARK(BM_LoadDatabaseFromFiles)->Unit(benchmark::kMicrosecond);

// The floor: copying the same bytes once.
void BM_CopyDatabaseBytes(benchmark::State& state)
{
    const GeneratedGame& game = Game();
    // Allocated once outside the loop, so only the copying is timed.
    std::string target(game.TotalBytes(), '\0');
    for (auto _ : state) {
        char* out = target.data();
        // Pointers keep the list from copying the strings themselves. The parts go end to end and
        // fill target exactly, since TotalBytes is the sum of these five sizes.
        for (const std::string* part : {&game.system, &game.land, &game.skill, &game.item, &game.job}) {
            std::memcpy(out, part->data(), part->size());
            out += part->size();
        }
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler treat the copied bytes as read, so the memcpy calls cannot be
        // dropped.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * game.TotalBytes()));
}
BENCHMARK(BM_CopyDatabaseBytes)->Unit(benchmark::kMicrosecond);

} // namespace
