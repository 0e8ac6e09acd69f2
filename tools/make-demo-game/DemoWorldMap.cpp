// The world map of the demo: a valley ringed by mountains, the outskirts by the start, the fort
// beyond the river, reached over a bridge.
//   ^ mountain (impassable)  . meadow  ~ river (impassable)
#include "tools/make-demo-game/DemoStory.h"

#include "tools/make-demo-game/DemoGame.h"
#include "tools/make-demo-game/DemoMapArt.h"

#include "data/WorldMap.h"

#include <string>

namespace demo {
namespace {

constexpr const char* kValley[] = {
    "^^^^^^^^^^^^^^^^^^^^",
    "^^.......~......^^^^",
    "^........~.........^",
    "^........~.........^",
    "^........~.........^",
    "^........~.........^",
    "^........~.........^",
    "^........~.........^",
    "^........~.........^",
    "^^.......~.........^",
    "^^.......~........^^",
    "^........~........^^",
    "^........~.........^",
    "^^^......~.......^^^",
    "^^^^^^^^^^^^^^^^^^^^",
};

// Chips of the default set: 0 to 4 impassable, 5 to 9 passable.
constexpr int32_t kMountainChip = 0;
constexpr int32_t kRiverChip = 1;
constexpr int32_t kMeadowChip = 5;

WorldMapStage Entry(int32_t kind, const char* stageFile, int32_t iconRow)
{
    WorldMapStage entry;
    entry.kind = kind;
    entry.iconRow = iconRow;
    entry.stageFile = stageFile;
    return entry;
}

WorldMapPoint Point(const char* name, int32_t x, int32_t y, Vector<WorldMapStage> entries)
{
    WorldMapPoint point;
    point.name = J(name);
    point.x = x;
    point.y = y;
    point.stages = std::move(entries);
    return point;
}

} // namespace

bool WriteWorldMap()
{
    WorldMap map;
    map.name = J("ほしみの谷");
    map.Resize(20, 15);
    for (int32_t y = 0; y < map.height; ++y)
        for (int32_t x = 0; x < map.width; ++x) {
            const char letter = kValley[y][x];
            map.cells[map.CellIndex(x, y)] = letter == '^' ? kMountainChip : letter == '~' ? kRiverChip : kMeadowChip;
        }
    map.startX = 6;
    map.startY = 7;

    WorldMapStage outskirts = Entry(kWorldStage, kStage1File, kCampIconRow);
    outskirts.clearFlag = 1;
    outskirts.confirmOnDecide = 0;
    outskirts.replayable = 1;

    WorldMapStage fort = Entry(kWorldStage, kStage2File, kFortIconRow);
    fort.clearFlag = 2;
    fort.confirmOnDecide = 1;
    fort.requiredFlag = 1;
    fort.clearEnding = kClearGameEnd;

    map.points = {
        Point("砦の外れ", 7, 7, {outskirts}),
        // The bridge: a road over the river once the outskirts are cleared, a wall before.
        Point("石の橋", 9, 7, {[] {
                   WorldMapStage road = Entry(kWorldRoad, "", kBridgeIconRow);
                   road.requiredFlag = 1;
                   return road;
               }(),
               Entry(kWorldWall, "", kBridgeIconRow)}),
        Point("星見の砦", 14, 4, {fort, Entry(kWorldWall, "", kClosedFortIconRow)}),
    };
    return map.SaveToFile(kWorldMapPath) == 1;
}

} // namespace demo
