#pragma once
// A stage: a grid of terrain cells, named position groups, the enemy placements, the events, the
// conditions shown in the objectives view, and the stage's money and experience rules. The run
// holds one, CurrentStage, loaded from the newest numbered file under "data\stg" when the player
// accepts a stage on the world map.
//
// A stage file is fitted to the game data as it loads: indices and positions outside the stage
// are dropped or clamped, and a grid whose stored shape does not match its cells is rebuilt, so
// that no later access indexes past a list. A file that is truncated or damaged fails to load and
// the stage in play stays as it was.
#include "data/CellGrid.h"
#include "data/DataRecord.h"
#include "data/EnemyPlacement.h"
#include "data/Event.h"

#include <cstdint>
#include <string>


struct MapPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

class PositionGroup : public DataRecord {
public:
    PositionGroup() { Clear(); }
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // Drops member cells outside a stage of this size and moves an anchor outside it to 0.
    void ClipToStage(int32_t stageWidth, int32_t stageHeight);

    Vector<MapPoint> cells;
    int32_t anchorX = 0;
    int32_t anchorY = 0;
    std::string name;
};

class StageMap;

enum PositionKind : int32_t { kPositionNone = 0, kPositionLeader = 1, kPositionEnemy = 2, kPositionGroup = 3, kPositionCell = 4 };
extern const char* const PositionKindNames[5];

class PositionSpec : public DataRecord {
public:
    PositionSpec() { Clear(); }
    void RegisterFields(int32_t version) override;
    // Fits the indices and the cell to the stage.
    void Validate(const StageMap& stage);
    [[nodiscard]] bool IsSpecified() const { return kind != 0 || secondGroup != 0; }

    int32_t kind = 0;
    int32_t placementIndex = 0;
    int32_t group = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t secondGroup = 0;
    std::string text;
};

// Largest width or height a stage is given when its stored grid has to be rebuilt.
inline constexpr int32_t kMaxStageSide = 1024;

class StageMap : public DataRecord, public CellGrid {
public:
    StageMap();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    void SetDefaults();
    // New grid size; the cells both grids have keep their values, the rest are 0.
    void Resize(int32_t newWidth, int32_t newHeight);
    // Fits every index and position to the stage and the loaded tables.
    void Validate();

    // The group at an index, null when there is none (a stage may have no groups at all): the
    // deployment area and the enemies' destination links are resolved through this.
    [[nodiscard]] const PositionGroup* PositionGroupAt(int32_t index) const;
    [[nodiscard]] PositionGroup* PositionGroupAt(int32_t index);

    Vector<EnemyPlacement> enemyPlacements;
    Vector<Event> events;
    Vector<Event> templateEvents;
    int32_t deploymentGroup = 0;
    // Resolved by the stage scene when a stage starts; null otherwise.
    PositionGroup* deploymentArea = nullptr;
    Vector<PositionGroup> positionGroups;
    Vector<PositionSpec> victoryConditions;
    Vector<PositionSpec> defeatConditions;
    Vector<PositionSpec> otherConditions;
    int32_t clearMoney = 0;
    int32_t replayMoneyPercent = 0;
    int32_t experiencePercent = 0;
    int32_t replayExperiencePercent = 0;
    std::string name;
    std::string musicFile;

    // Its size and position groups, for the records that fit to it.
    [[nodiscard]] StageLimits Limits() const;

private:
    bool LoadPlacements(DataFile& file, bool groupsKnown);
    void SavePlacements(DataFile& file);
    // Rebuilds a grid whose stored size, shift, stride or cell count do not fit together.
    void RepairGrid();
    void NormalizeEvents();
};

// The one stage of the run.
extern StageMap CurrentStage;

// Loads the newest numbered stage file of a world-map entry's name ("stg" extension) into
// CurrentStage. 0 when none loads; CurrentStage is then unchanged.
int LoadCurrentStage(const char* stageFile);

// What records outside a stage file fit to: CurrentStage, or the defaults it is about to get while
// it is not built yet (the start event's default page).
[[nodiscard]] StageLimits CurrentStageLimits();

[[nodiscard]] int32_t MapCellIndex(int32_t x, int32_t y);
[[nodiscard]] int32_t MapCellIndexOfPair(const MapPoint& point);
[[nodiscard]] int32_t TerrainAt(int32_t x, int32_t y);
[[nodiscard]] int PositionGroupContains(int32_t x, int32_t y, const Vector<MapPoint>& cells);
[[nodiscard]] int PositionGroupContainsPoint(const MapPoint& point, const Vector<MapPoint>& cells);
