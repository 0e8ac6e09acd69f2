/*
 * Turns the col and row of the cursor's current level into map lookups, testing the level pointer
 * before reading it.
 */
#include "game/MapCursor.h"

#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "media/input/MenuCursor.h"

int32_t MapCellIndexAtCursor(const MenuCursor& cursor)
{
    return cursor.current != nullptr ? MapCellIndex(cursor.current->col, cursor.current->row) : MapCellIndex(0, 0);
}

int32_t TerrainAtCursor(const MenuCursor& cursor)
{
    // The missing level is already handled by MapCellIndexAtCursor.
    return CurrentStage.cells[MapCellIndexAtCursor(cursor)];
}

WorldMapPoint* FindPointAtCursor(WorldMap& map, const MenuCursor& cursor)
{
    return cursor.current != nullptr ? map.FindPointAt(cursor.current->col, cursor.current->row) : nullptr;
}
