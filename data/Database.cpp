/*
 * Holds the land, skill, item and class tables as globals and fills them after the system data,
 * stopping at the first file that fails.
 */
#include "data/Database.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"

Vector<LandRecord> LandTable;
Vector<SkillRecord> SkillTable;
Vector<ItemRecord> ItemTable;
Vector<ClassRecord> ClassTable;

// Instantiated here, where the record types are complete, so that a caller gets by with the
// forward declarations.
bool LoadSkillTable(Vector<SkillRecord>& table, DataFile& file) { return LoadCatalogue(file, table); }
bool LoadClassTable(Vector<ClassRecord>& table, DataFile& file) { return LoadCatalogue(file, table); }

int LoadDatabase(std::string* failedPath)
{
    // Gives every early return the same result; on success failedPath is left untouched. Tables
    // filled before the failure keep their new contents.
    const auto failed = [&](const char* path) {
        if (failedPath != nullptr)
            *failedPath = path;
        return 0;
    };
    if (GameSystem.LoadFromFile(kSystemDataPath, 1) != 1)
        return failed(kSystemDataPath);
    if (LoadCatalogueFile(kLandDataPath, LandTable) != 1)
        return failed(kLandDataPath);
    if (LoadCatalogueFile(kSkillDataPath, SkillTable) != 1)
        return failed(kSkillDataPath);
    if (LoadCatalogueFile(kItemDataPath, ItemTable) != 1)
        return failed(kItemDataPath);
    if (LoadCatalogueFile(kClassDataPath, ClassTable) != 1)
        return failed(kClassDataPath);
    return 1;
}
