#pragma once
// The demo's story: the start event, the two stages and the world map that links them.
//   1. "砦の外れ" (the fort's outskirts): Sera runs for the watchtower while raiders close in; on
//      the third turn a fire-raiser joins them; reaching the tower clears the stage, brings Tobi
//      the archer into the party and makes the tower's goods known to the shops.
//   2. "星見の砦" (the stargazers' fort): the raider chief Garo holds the fort; reaching the star
//      room clears it and ends the game.
// The world map opens the fort only after the outskirts are cleared (flag 1); until then a wall
// entry bars its cell. A bridge point is a road across the river.
namespace demo {

// Each needs the database and Friend.dat written before it (it loads them to fit its indices).
bool WriteStartEvent(); // data\database\StartEvent.dat
bool WriteStages();     // data\stg\Stage01.stg_000, data\stg\Stage02.stg_000
bool WriteWorldMap();   // data\database\WorldMap.dat

// Stage files as the world map names them (the player appends "_NNN").
inline constexpr const char* kStage1File = "data\\stg\\Stage01.stg";
inline constexpr const char* kStage2File = "data\\stg\\Stage02.stg";

// Template, enemy, item and land numbers of the tables written before.
enum StoryFriend : int { kSera = 1, kTobi = 2 };
enum StoryEnemy : int { kStrayRaider = 1, kFireRaiser = 2, kChiefGaro = 3 };
enum StoryItem : int { kHerb = 1, kSpiritWater = 2, kWoodenSwordItem = 3, kLeatherShieldItem = 6 };
enum StoryLand : int { kGrass = 0, kRoad = 1, kForest = 2, kHill = 3, kRiver = 4, kFortFloor = 5, kFortWall = 6 };

// Loads what the story's records are fitted against; false when the earlier files are missing.
bool LoadWrittenTables();

} // namespace demo
