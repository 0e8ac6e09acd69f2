/*
 * Builds, loads, repairs and saves a stage, whose grid, position groups, placements, events and
 * conditions refer to one another by index. Load reads the lists in the order the file's version
 * dictates, and Validate then repairs indices and coordinates; Save validates first and writes the
 * newest order. During both, the stage's limits travel with the file, so that nested records can
 * check against that stage and not the one in play. LoadCurrentStage moves a finished stage into
 * CurrentStage, which the cell lookups at the end read.
 */
#include "data/StageMap.h"

#include "base/Report.h"
#include "data/CellGrid.h"
#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

// A page testing a variable outside the progress variables is kept; its test never holds (the
// stage reads it so). Said once, when the stage is read.
void ReportPageVariables(const Vector<Event>& events)
{
    for (const Event& event : events)
        for (const EventPage& page : event.pages)
            if (page.variableIndex < 0 || page.variableIndex >= kVariableCount)
                ReportPrintf(platform::Sjis("イベントページの変数番号 %d は範囲外です"), static_cast<int>(page.variableIndex));
}

} // namespace

const char* const PositionKindNames[5] = {"未指定", "リーダー", "敵", "位置グループ", "座標"};

namespace {

// Set once CurrentStage is built: records built before it (the start event's default page)
// normalise against the defaults it is about to get.
constinit bool currentStageBuilt = false;

// The stage a file holds, for the records read or written with it, until the stage is done.
class StageLimitsOnFile {
public:
    StageLimitsOnFile(DataFile& file, const StageLimits& limits) : file_(file)
    {
        // Copied before the new limits replace it, so the destructor can put back what the file
        // carried, even if that was nothing. This holds on every early return of Load.
        if (file.StageLimits() != nullptr)
            previous_ = *file.StageLimits();
        file.SetStageLimits(limits);
    }
    ~StageLimitsOnFile() { file_.SetStageLimits(previous_); }
    StageLimitsOnFile(const StageLimitsOnFile&) = delete;
    StageLimitsOnFile& operator=(const StageLimitsOnFile&) = delete;
    // Replaces the limits midway, once the group count is known; previous_ stays as it was.
    void Set(const StageLimits& limits) { file_.SetStageLimits(limits); }

private:
    DataFile& file_;
    std::optional<StageLimits> previous_;
};

// Counts are stored as int32, so a larger size is capped at INT32_MAX.
int32_t CountOf(std::size_t size)
{
    return static_cast<int32_t>(std::min<std::size_t>(size, INT32_MAX));
}

// Tests the upper edges only. On a 20 x 15 stage (20, 3) is outside but (-1, -1) is not, so a
// placement that Validate has taken off the map passes this test next time.
bool OutsideFromAbove(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return x >= width || y >= height;
}

template <typename Record>
bool LoadFreshList(DataFile& file, Vector<Record>& list)
{
    // The lists already hold defaults, such as the two groups of SetDefaults, which must not mix
    // with the file's records.
    list.clear();
    return LoadRecordList(file, list);
}

} // namespace

StageLimits CurrentStageLimits()
{
    // These numbers repeat SetDefaults, 20 x 15 cells and 2 groups, and must change together with
    // it. Before the flag is set, CurrentStage's own fields may not have their values yet.
    if (!currentStageBuilt)
        return {20, 15, 2};
    return CurrentStage.Limits();
}

// --- PositionGroup, PositionSpec ----------------------------------------------------------------

void PositionGroup::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&anchorX);
    AddField(&anchorY);
    AddStrings(&name);
}

bool PositionGroup::Load(DataFile& file)
{
    int32_t count = 0;
    // The 8 is the size of one stored cell, two int32 values.
    if (!LoadBody(file) || !file.ReadCount(count, 8))
        return false;
    cells.assign(static_cast<std::size_t>(count), MapPoint{});
    for (MapPoint& cell : cells)
        if (!file.ReadInt32(cell.x) || !file.ReadInt32(cell.y))
            return false;
    // Limits carried by the file win over CurrentStage, because the stage being read may differ in
    // size from the one in play.
    const StageLimits stage = file.StageLimits() != nullptr ? *file.StageLimits() : CurrentStageLimits();
    ClipToStage(stage.width, stage.height);
    return true;
}

bool PositionGroup::Save(DataFile& file)
{
    const StageLimits stage = file.StageLimits() != nullptr ? *file.StageLimits() : CurrentStageLimits();
    // Clipped before the count is written, so that count and cells agree. The group in memory
    // loses its outside cells too.
    ClipToStage(stage.width, stage.height);
    SaveBody(file);
    file.WriteInt32(CountOf(cells.size()));
    for (const MapPoint& cell : cells) {
        file.WriteInt32(cell.x);
        file.WriteInt32(cell.y);
    }
    return true;
}

void PositionGroup::ClipToStage(int32_t stageWidth, int32_t stageHeight)
{
    std::erase_if(cells, [&](const MapPoint& cell) { return OutsideFromAbove(cell.x, cell.y, stageWidth, stageHeight); });
    // Column and row are reset separately: on a 20 x 15 stage the anchor (25, 4) becomes (0, 4).
    if (anchorX >= stageWidth)
        anchorX = 0;
    if (anchorY >= stageHeight)
        anchorY = 0;
}

void PositionSpec::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&kind);
    AddField(&placementIndex);
    // When the version does not store them, group, x and y are left out and keep the values they
    // already had.
    if (Stores(version, 79)) {
        AddField(&group);
        AddField(&x);
        AddField(&y);
    }
    AddField(&secondGroup);
    AddStrings(&text);
}

void PositionSpec::Validate(const StageMap& stage)
{
    const std::size_t groups = stage.positionGroups.size();
    // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // covers both ends. With no placements the index is still 0, though nothing is there.
    if (static_cast<uint32_t>(placementIndex) >= stage.enemyPlacements.size())
        placementIndex = 0;
    // A bad group goes to 1 as the original does, but only where a group 1 exists.
    if (static_cast<uint32_t>(group) >= groups)
        group = groups >= 2 ? 1 : 0;
    // On a width of 20, x = 25 becomes 19; a negative x is kept.
    if (x >= stage.width)
        x = stage.width - 1;
    if (y >= stage.height)
        y = stage.height - 1;
    if (static_cast<uint32_t>(secondGroup) >= groups)
        secondGroup = 0;
}

// --- StageMap -----------------------------------------------------------------------------------

StageMap::StageMap()
{
    SetDefaults();
    // Only the global object sets the flag, not a temporary such as the one in LoadCurrentStage.
    // It is set after SetDefaults, so limits asked for in between come from the constants.
    if (this == &CurrentStage)
        currentStageBuilt = true;
}

void StageMap::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&width);
    AddField(&height);
    AddField(&rowStride);
    AddField(&rowShift);
    AddField(&deploymentGroup);
    AddField(&clearMoney);
    if (Stores(version, 83)) {
        AddField(&replayMoneyPercent);
        AddField(&experiencePercent);
        AddField(&replayExperiencePercent);
    }
    AddStrings(&name);
    AddStrings(&musicFile);
}

bool StageMap::Load(DataFile& file)
{
    const int32_t version = file.Version();
    // Whatever an older file does not store starts from the defaults, never from the stage
    // loaded before.
    SetDefaults();
    if (!LoadBody(file) || !LoadIntList(file, cells))
        return false;
    // Width and height must be usable before they become the limits for the records below.
    RepairGrid();
    // The -1 stands for a group count not known yet; the real limits follow once the groups are
    // read.
    StageLimitsOnFile limits(file, {width, height, -1});
    // From version 102 the groups come before the placements and events that refer to them; older
    // files have them after the template events.
    if (Stores(version, 102)) {
        if (!LoadFreshList(file, positionGroups))
            return false;
        limits.Set(Limits());
        if (!LoadPlacements(file, true) || !LoadFreshList(file, events) || !LoadFreshList(file, templateEvents))
            return false;
    } else {
        if (!LoadPlacements(file, false) || !LoadFreshList(file, events) ||
            !LoadFreshList(file, templateEvents) || !LoadFreshList(file, positionGroups))
            return false;
        limits.Set(Limits());
    }
    if (!LoadFreshList(file, victoryConditions) || !LoadFreshList(file, defeatConditions))
        return false;
    // An older file leaves this list empty, as SetDefaults made it.
    if (Stores(version, 78) && !LoadFreshList(file, otherConditions))
        return false;
    Validate();
    ReportPageVariables(events);
    return true;
}

bool StageMap::Save(DataFile& file)
{
    // This can drop events and change cells in memory, so it must come before the limits are taken
    // and the first field is written.
    Validate();
    StageLimitsOnFile limits(file, Limits());
    SaveBody(file);
    SaveIntList(file, cells);
    // Groups go before placements, the order Load expects from version 102 on.
    SaveRecordList(file, positionGroups);
    SavePlacements(file);
    SaveRecordList(file, events);
    SaveRecordList(file, templateEvents);
    SaveRecordList(file, victoryConditions);
    SaveRecordList(file, defeatConditions);
    SaveRecordList(file, otherConditions);
    return true;
}

bool StageMap::LoadPlacements(DataFile& file, bool groupsKnown)
{
    // Old files store the groups after the placements: their behaviour entries are checked in
    // Validate, once the groups are there, rather than against a count not yet known.
    const std::size_t groups = groupsKnown ? positionGroups.size() : SIZE_MAX;
    int32_t count = 0;
    if (!file.ReadCount(count, kMinBodyBytes))
        return false;
    enemyPlacements.clear();
    for (int32_t i = 0; i < count; ++i) {
        EnemyPlacement placement;
        placement.Reset();
        if (!placement.Load(file, groups))
            return false;
        enemyPlacements.push_back(std::move(placement));
    }
    return true;
}

void StageMap::SavePlacements(DataFile& file)
{
    file.WriteInt32(CountOf(enemyPlacements.size()));
    for (EnemyPlacement& placement : enemyPlacements)
        placement.Save(file, positionGroups.size());
}

void StageMap::SetDefaults()
{
    Clear();
    name = platform::Sjis("ステージ");
    deploymentArea = nullptr;
    // Emptied before Resize, so no terrain of an earlier map can remain.
    cells.clear();
    Resize(20, 15);
    enemyPlacements.clear();
    events.clear();
    templateEvents.assign(1, Event());
    templateEvents[0].name = platform::Sjis("デフォルト");
    positionGroups.assign(2, PositionGroup());
    victoryConditions.clear();
    defeatConditions.clear();
    otherConditions.clear();
    clearMoney = 0;
    replayMoneyPercent = 50;
    experiencePercent = 100;
    replayExperiencePercent = 50;
}

void StageMap::Resize(int32_t newWidth, int32_t newHeight)
{
    ResizeGrid(newWidth, newHeight, kMaxStageSide, StrideRule::AboveWidth, rowStride);
}

void StageMap::RepairGrid()
{
    if (GridFits())
        return;
    // Keep the cells where the stored rows can still be found: at the stored stride when it is
    // plausible, else packed by the width.
    const int32_t storedWidth = std::clamp(width, 1, kMaxStageSide);
    const int32_t storedHeight = std::clamp(height, 1, kMaxStageSide);
    // With width 20 and a stored stride of 32, row 2 starts at cell 64. A stride of 5 is narrower
    // than the row, so the rows are taken as packed and row 2 starts at 40.
    const int64_t storedStride = (rowStride >= storedWidth && rowStride <= (1 << 20)) ? rowStride : storedWidth;
    Vector<int32_t> stored;
    // The old cells are taken out before Resize, because the new stride may put the rows
    // elsewhere.
    stored.swap(cells);
    Resize(storedWidth, storedHeight);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            // Computed in 64 bits, as the stride can reach 1048576. Cells the file does not hold
            // keep what Resize gave them.
            const int64_t from = c + r * storedStride;
            if (static_cast<std::size_t>(from) < stored.size())
                cells[c + (r << rowShift)] = stored[static_cast<int>(from)];
        }
}

void StageMap::NormalizeEvents()
{
    // An older file's events are read while the limits still say -1 groups; this pass gives their
    // pages and acts the real count.
    const StageLimits stage = Limits();
    for (Event& event : events)
        for (EventPage& page : event.pages) {
            page.Normalize(stage);
            for (EventAct& act : page.acts)
                act.Normalize(stage);
        }
}

StageLimits StageMap::Limits() const
{
    return {width, height, CountOf(positionGroups.size())};
}

void StageMap::Validate()
{
    const std::size_t groups = positionGroups.size();
    if (static_cast<uint32_t>(deploymentGroup) >= groups)
        deploymentGroup = 0;

    // The land table must be loaded before any stage, since an empty table would turn every cell
    // into 0.
    const std::size_t lands = LandTable.size();
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c) {
            // Rows lie 1 << rowShift cells apart: with a shift of 5, column 3 of row 2 is 3 + 64 =
            // 67.
            const int index = c + (r << rowShift);
            if (cells.IsValidIndex(index) && static_cast<uint32_t>(cells[index]) >= lands)
                cells[index] = 0;
        }

    // The behaviour entries are checked here, after every list has been read, so that an old
    // file (groups stored last) is checked against its own groups.
    for (EnemyPlacement& placement : enemyPlacements) {
        placement.ValidateEntries(groups);
        if (OutsideFromAbove(placement.x, placement.y, width, height)) {
            // Taken off the map but kept in the list, because conditions refer to placements by
            // index and erasing one would shift the rest.
            placement.x = -1;
            placement.y = -1;
        }
    }

    // Events off the stage are erased, unlike placements, so the ones after them move down.
    std::erase_if(events, [this](const Event& event) { return OutsideFromAbove(event.x, event.y, width, height); });
    NormalizeEvents();

    for (PositionGroup& group : positionGroups)
        group.ClipToStage(width, height);
    // Specs are checked against the sizes of the group and placement lists, which the steps above
    // leave unchanged.
    for (Vector<PositionSpec>* list : {&victoryConditions, &defeatConditions, &otherConditions})
        for (PositionSpec& spec : *list)
            spec.Validate(*this);
}

const PositionGroup* StageMap::PositionGroupAt(int32_t index) const
{
    // Null also covers index 0 of a stage without groups, which Validate leaves as
    // deploymentGroup.
    return positionGroups.IsValidIndex(index) ? &positionGroups[index] : nullptr;
}

PositionGroup* StageMap::PositionGroupAt(int32_t index)
{
    return positionGroups.IsValidIndex(index) ? &positionGroups[index] : nullptr;
}

int LoadCurrentStage(const char* stageFile)
{
    // Loaded aside, so a failure leaves CurrentStage untouched.
    StageMap loaded;
    if (loaded.LoadNewestNumbered(stageFile, "stg", 1) != 1)
        return 0;
    CurrentStage = std::move(loaded);
    // Null after each successful load, so it has to be set again before use.
    CurrentStage.deploymentArea = nullptr;
    return 1;
}

int32_t MapCellIndex(int32_t x, int32_t y)
{
    return CurrentStage.CellIndex(x, y);
}

int32_t MapCellIndexOfPair(const MapPoint& point)
{
    return MapCellIndex(point.x, point.y);
}

int32_t TerrainAt(int32_t x, int32_t y)
{
    // The value is an index into LandTable; Validate has set those beyond the table to 0.
    return CurrentStage.cells[MapCellIndex(x, y)];
}

int PositionGroupContains(int32_t x, int32_t y, const Vector<MapPoint>& cells)
{
    // A linear search that needs both coordinates to match; an empty list gives 0.
    return std::find(cells.begin(), cells.end(), MapPoint{x, y}) != cells.end() ? 1 : 0;
}

int PositionGroupContainsPoint(const MapPoint& point, const Vector<MapPoint>& cells)
{
    return PositionGroupContains(point.x, point.y, cells);
}
