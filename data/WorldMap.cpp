/*
 * Ties the world map's members to its data file and keeps grid, start cell and points consistent.
 * Each RegisterFields binds plain numbers and strings for LoadBody and SaveBody, and the nested
 * lists follow the body in an order that Load and Save must share. Resize alone changes the grid
 * only; ClampToSize afterwards brings the start cell and points back inside.
 */
#include "data/WorldMap.h"

#include "data/CellGrid.h"

#include "platform/Cp932.h"

#include <algorithm>

const char* const WorldMapStageKindNames[3] = {"ステージ", "道", "壁"};
const char* const StageClearEndingNames[3] = {"しない", "2周目へ突入", "ゲーム終了"};

void WorldMapChip::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&value);
    AddField(&impassable);
    AddField(&picture);
    AddStrings(&text);
    AddStrings(&name);
}

void WorldMapStage::RegisterFields(int32_t version)
{
    ClearFieldLists();
    // Where Stores(version, 96) is false, kind is not registered and iconRow is the first number.
    if (Stores(version, 96))
        AddField(&kind);
    AddField(&iconRow);
    AddField(&clearFlag);
    AddField(&confirmOnDecide);
    AddField(&replayable);
    AddField(&clearEnding);
    AddField(&requiredFlag);
    AddField(&variableIndex);
    AddField(&value);
    AddField(&comparison);
    AddStrings(&stageFile);
}

void WorldMapPoint::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&x);
    AddField(&y);
    AddStrings(&name);
}

bool WorldMapPoint::Load(DataFile& file)
{
    if (!LoadBody(file))
        return false;
    // Removes the default entry that Reset put there, so that only stages from the file remain.
    stages.clear();
    return LoadRecordList(file, stages);
}

bool WorldMapPoint::Save(DataFile& file)
{
    SaveBody(file);
    SaveRecordList(file, stages);
    return true;
}

void WorldMapPoint::Reset()
{
    Clear();
    stages.assign(1, WorldMapStage());
}

void WorldMap::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&width);
    AddField(&height);
    AddField(&rowStride);
    AddField(&rowShift);
    AddField(&startX);
    AddField(&startY);
    AddField(&backgroundColour);
    AddField(&backgroundPictureOn);
    AddStrings(&name);
    AddStrings(&backgroundPicture);
}

bool WorldMap::Load(DataFile& file)
{
    if (!LoadBody(file))
        return false;
    // The lists are read as chips, cells, points, template points, the order Save writes. The
    // first failure ends the load with the old records already gone.
    chips.clear();
    points.clear();
    templatePoints.clear();
    if (!LoadRecordList(file, chips) || !LoadIntList(file, cells) || !LoadRecordList(file, points) ||
        !LoadRecordList(file, templatePoints))
        return false;
    // Must pass before ClampToSize, which relies on width and height.
    if (!GridFits()) {
        file.Fail("grid size, shift, stride and cells do not fit together");
        return false;
    }
    ClampToSize();
    return true;
}

bool WorldMap::Save(DataFile& file)
{
    // Saving also changes the map in memory: points outside the grid are gone afterwards.
    ClampToSize();
    SaveBody(file);
    SaveRecordList(file, chips);
    SaveIntList(file, cells);
    SaveRecordList(file, points);
    SaveRecordList(file, templatePoints);
    return true;
}

void WorldMap::SetDefaults()
{
    Clear();
    name = platform::Sjis("ワールド");
    startX = 9;
    startY = 7;
    backgroundColour = 16;
    backgroundPictureOn = 0;
    chips.assign(10, WorldMapChip());
    for (int i = 0; i < 10; ++i) {
        chips[i].picture = i;
        // Chips 0 to 4 block the way and 5 to 9 let it through; the name follows the same split.
        chips[i].impassable = i < 5 ? 1 : 0;
        chips[i].name = platform::Sjis(i < 5 ? "通行不可" : "通行可");
    }
    cells.clear();
    Resize(20, 15);
    points.clear();
    templatePoints.assign(1, WorldMapPoint());
    templatePoints[0].name = platform::Sjis("デフォルト");
}

void WorldMap::Resize(int32_t newWidth, int32_t newHeight)
{
    // A shift outside 0 to 30 counts as 0, which keeps the shift below defined. A rowShift of 5
    // passes 32 on.
    const int32_t oldShift = (rowShift >= 0 && rowShift <= 30) ? rowShift : 0;
    ResizeGrid(newWidth, newHeight, kMaxWorldMapSide, StrideRule::AtLeastWidth, int64_t{1} << oldShift);
}

void WorldMap::ClampToSize()
{
    // With a width of 20 the last column is 19, so a startX of 25 becomes 19.
    if (startX >= width)
        startX = width - 1;
    if (startY >= height)
        startY = height - 1;
    std::erase_if(points, [this](const WorldMapPoint& point) { return point.x >= width || point.y >= height; });
}

WorldMapPoint* WorldMap::FindPointAt(int32_t cellX, int32_t cellY)
{
    // The first match wins if two points share a cell. The result points into points, so adding or
    // removing entries can invalidate it.
    for (WorldMapPoint& point : points)
        if (point.x == cellX && point.y == cellY)
            return &point;
    return nullptr;
}

