#pragma once
// The world map between stages: a grid of map chips (picture and passability per cell), the
// points of the map, and per point the stage entries that name a stage file and say when it is
// available, how it is entered and what clearing it does. Loaded once at start-up from
// "data\database\WorldMap.dat" into GameWorldMap and never changed, so pointers into it stay
// valid for the whole run.
#include "data/CellGrid.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>


inline constexpr const char* kWorldMapPath = "data\\database\\WorldMap.dat";

enum WorldMapStageKind : int32_t { kWorldStage = 0, kWorldRoad = 1, kWorldWall = 2 };
enum StageClearEnding : int32_t { kClearNothing = 0, kClearNextLap = 1, kClearGameEnd = 2 };
extern const char* const WorldMapStageKindNames[3];
extern const char* const StageClearEndingNames[3];

class WorldMapChip : public DataRecord {
public:
    WorldMapChip() { Clear(); }
    void RegisterFields(int32_t version) override;

    int32_t value = 0;
    int32_t impassable = 0;
    int32_t picture = 0;
    std::string text;
    std::string name;
};

class WorldMapStage : public DataRecord {
public:
    WorldMapStage() { Clear(); }
    void RegisterFields(int32_t version) override;

    int32_t kind = kWorldStage;
    int32_t iconRow = 0;
    int32_t clearFlag = 0;
    int32_t confirmOnDecide = 0;
    int32_t replayable = 0;
    int32_t clearEnding = kClearNothing;
    int32_t requiredFlag = 0;
    int32_t variableIndex = 0;
    int32_t value = 0;
    int32_t comparison = 0;
    std::string stageFile;
};

class WorldMapPoint : public DataRecord {
public:
    WorldMapPoint() { Reset(); }
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // Cleared, with exactly one default stage entry.
    void Reset();

    int32_t x = 0;
    int32_t y = 0;
    std::string name;
    Vector<WorldMapStage> stages;
};

// Largest width or height a world map may have.
inline constexpr int32_t kMaxWorldMapSide = 1024;

class WorldMap : public DataRecord, public CellGrid {
public:
    WorldMap() { SetDefaults(); }
    void RegisterFields(int32_t version) override;
    // False for a damaged file and for a grid whose size, shift, stride and cell count do not
    // fit together (a bad shift is undefined in x + (y << shift); too few cells end in the index
    // test at the first draw).
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    void SetDefaults();
    void Resize(int32_t newWidth, int32_t newHeight);
    // Moves a start cell beyond the map onto its border and drops the points beyond it.
    void ClampToSize();

    [[nodiscard]] WorldMapPoint* FindPointAt(int32_t cellX, int32_t cellY);

    Vector<WorldMapChip> chips;
    Vector<WorldMapPoint> points;
    Vector<WorldMapPoint> templatePoints;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t backgroundColour = 0;
    int32_t backgroundPictureOn = 0;
    std::string name;
    std::string backgroundPicture;
};

// The world map of the run.
extern WorldMap GameWorldMap;
