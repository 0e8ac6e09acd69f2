// The terrains of the demo's maps. Chip numbers are cells of the map-chip sheet (8 per row).
#include "tools/make-demo-game/DemoGame.h"

#include "data/Database.h"
#include "data/LandRecord.h"

namespace demo {

namespace {

struct TerrainRow {
    const char* name;
    int moveCost;
    bool impassable;
    int chip;
    int defenceModifier; // percent on defence while fighting there
    const char* description;
    const char* background;
};

constexpr TerrainRow kTerrains[] = {
    {"草原", 1, false, 0, 0, "見晴らしのよい草原。", "bmp\\back\\Back_Grass.bmp"},
    {"道", 1, false, 1, 0, "砦へ続く石畳の道。", "bmp\\back\\Back_Grass.bmp"},
    {"森", 2, false, 2, 20, "木々が身を隠してくれる。", "bmp\\back\\Back_Forest.bmp"},
    {"丘", 3, false, 3, 10, "登るのは骨が折れる。", "bmp\\back\\Back_Hill.bmp"},
    {"川", 1, true, 4, 0, "流れが速く渡れない。", ""},
    {"砦の床", 1, false, 8, 30, "星見の砦の中。守りに向く。", "bmp\\back\\Back_Fort.bmp"},
    {"砦の壁", 1, true, 9, 0, "厚い石壁。", ""},
};

} // namespace

bool WriteTerrains()
{
    Vector<LandRecord> terrains;
    for (const TerrainRow& row : kTerrains) {
        LandRecord land;
        land.name = J(row.name);
        land.moveCost = row.moveCost;
        land.impassable = row.impassable ? 1 : 0;
        land.chipIndex = row.chip;
        land.statsArePercent = 1;
        land.statModifier[3] = row.defenceModifier;
        land.description = J(row.description);
        land.background = row.background;
        terrains.push_back(land);
    }
    // Battles in the fort drag on: half again as many rounds.
    terrains[5].battleEffect = kLandEffectBattleTimePercent;
    terrains[5].battleEffectValue = 150;
    NumberEntries(terrains);
    return SaveCatalogueFile(kLandDataPath, terrains) == 1;
}

} // namespace demo
