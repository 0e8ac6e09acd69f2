#pragma once
// The game database: the system data and the four catalogue tables, loaded at start-up in this
// order (skills and items validate against the system data's lists, classes fit theirs to it),
// read-only afterwards. A list file is: int32 version, int32 count, count element bodies.
#include "data/DataRecord.h"

#include <string>

// The tables' records (ClassRecord.h, ItemRecord.h, LandRecord.h, SkillRecord.h, SystemData.h):
// a user of a table includes its record's header.
class ClassRecord;
class SkillRecord;

inline constexpr const char* kLandDataPath = "data\\database\\Land.dat";
inline constexpr const char* kSkillDataPath = "data\\database\\Skill.dat";
inline constexpr const char* kItemDataPath = "data\\database\\Item.dat";
inline constexpr const char* kClassDataPath = "data\\database\\Class.dat";

// The fewest entries a table works with: the rules index entry 0 of every table ("none" for
// items, skills and classes) and fall back to class 1 for a unit naming an unknown class.
template <typename Record>
inline constexpr int kMinimumTableSize = 1;
template <>
inline constexpr int kMinimumTableSize<ClassRecord> = 2;

// Reads the count and the element bodies of an open list file into table: exactly count entries,
// existing ones kept, new ones default records; each entry's own texts lose their carriage
// returns as they are read, and each entry takes its index as id. False when the file is damaged
// or holds too few entries (reported).
template <typename Record>
bool LoadCatalogue(DataFile& file, Vector<Record>& table)
{
    if (!LoadRecordList(file, table, Record{}, true))
        return false;
    const int32_t count = static_cast<int32_t>(table.size());
    if (count < kMinimumTableSize<Record>) {
        file.Fail("too few entries");
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
        table[i].id = i;
    return true;
}

// The same on a file of the game folder; 0 when it cannot be opened or loaded.
template <typename Record>
int LoadCatalogueFile(const char* path, Vector<Record>& table)
{
    DataStream file = OpenDataFile(path);
    if (!file)
        return 0;
    const bool loaded = LoadCatalogue(*file, table);
    return (loaded && CloseDataFile(file) == 1) ? 1 : 0;
}

// Writes table as the body of a list file (after the version that the stream starts with).
template <typename Record>
void SaveCatalogue(DataFile& file, Vector<Record>& table)
{
    file.WriteInt32(static_cast<int32_t>(table.size()));
    for (Record& entry : table)
        entry.Save(file);
}

template <typename Record>
int SaveCatalogueFile(const char* path, Vector<Record>& table)
{
    DataStream file = CreateDataFile(path);
    if (!file)
        return 0;
    SaveCatalogue(*file, table);
    return CloseDataFile(file);
}

bool LoadSkillTable(Vector<SkillRecord>& table, DataFile& file);
bool LoadClassTable(Vector<ClassRecord>& table, DataFile& file);

// Loads System.dat and the four tables in order. 0 at the first file that cannot be opened or
// loaded, whose path goes to failedPath (for the caller's "%s のロードに失敗！").
int LoadDatabase(std::string* failedPath = nullptr);
