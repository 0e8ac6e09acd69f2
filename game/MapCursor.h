#pragma once
// The map cell under a menu cursor: the cursor's current level holds the column and row of the
// stage map or of the world map.
#include <cstdint>

class MenuCursor;
class WorldMap;
class WorldMapPoint;

// The cell index and the terrain of the stage map under the cursor; cell (0, 0) without a level.
[[nodiscard]] int32_t MapCellIndexAtCursor(const MenuCursor& cursor);
[[nodiscard]] int32_t TerrainAtCursor(const MenuCursor& cursor);

// The world-map point under the cursor; nullptr without a level or a point there.
[[nodiscard]] WorldMapPoint* FindPointAtCursor(WorldMap& map, const MenuCursor& cursor);
