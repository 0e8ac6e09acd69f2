// The system data of the demo: tuning, attribute and kind names, menus, music, title.
#include "tools/make-demo-game/DemoGame.h"

#include "data/SystemData.h"

#include <algorithm>

namespace demo {

namespace {

// Writes into an entry that must already exist: the caller resizes the list past index first,
// since nothing here grows it.
void Name(Vector<AttributeEntry>& list, int index, const char* name)
{
    list[index].name = J(name);
}

// Same precondition as Name: the list must be resized before the call. Only the name and icon
// column are set; the entry's other fields stay as resize made them.
void Kind(Vector<KindEntry>& list, int index, const char* name, int iconColumn)
{
    list[index].name = J(name);
    list[index].iconColumn = iconColumn;
}

} // namespace

bool WriteSystemData()
{
    // A reference, so everything below changes the global GameSystem itself, not a local copy.
    SystemData& system = GameSystem;
    // Defaults go in first and the demo's values are laid over them, so a field not assigned below
    // keeps its default.
    system.SetDefaults();
    system.gameTitle = J("星見の砦");
    // The tunes the demo writes (DemoMedia): MIDI, and Ogg Vorbis for the world map.
    system.bgmNames[0] = "bgm\\Stage.mid";
    system.bgmNames[1] = "bgm\\Battle.mid";
    system.bgmNames[2] = "bgm\\WorldMap.ogg";
    system.bgmNames[3] = "bgm\\Title.mid";

    system.bonusPointsMin = 3;
    system.bonusPointsMax = 9;
    system.bonusPointsPerScout = 0.5;
    system.aptitudePointsMin = 1;
    system.aptitudePointsMax = 3;
    system.aptitudePointsPerScout = 0.1;
    // Fill first, then the exception: every weight becomes 1.0 and entry 0 is raised to 3.0, three
    // times any other. In the reverse order the fill would wipe out the 3.0.
    std::fill(std::begin(system.bonusWeight), std::end(system.bonusWeight), 1.0);
    system.bonusWeight[0] = 3.0; // HP grows fastest
    std::fill(std::begin(system.enemyStatPercent), std::end(system.enemyStatPercent), 100);
    system.expBase = 20;
    system.expPerLevel = 4.0;
    system.expDefeatFactor = 1.5;
    system.actAgainAfterDefeat = 0;
    system.autoTurnEnd = 1;
    system.hireBase = 100;
    system.hirePerLevel = 50;
    system.fallenRecover = 1;
    system.reviveBase = 200;
    system.revivePerLevel = 20;
    system.releaseBase = 10;
    system.releasePerLevel = 5;
    system.sellPercent = 50;
    system.difficultyStart = 1;
    system.difficultyMax = 3;

    system.attributes.resize(kAttributeCount);
    Name(system.attributes, kAttrNone, "無");
    Name(system.attributes, kAttrFire, "火");
    Name(system.attributes, kAttrWater, "水");
    Name(system.attributes, kAttrWind, "風");
    system.skillKinds.resize(kSkillKindCount);
    // Skill kinds take icon columns 4 to 6 and item kinds 0 to 3, so no two kinds share a column.
    Kind(system.skillKinds, kKindSword, "剣技", 4);
    Kind(system.skillKinds, kKindMagic, "魔法", 5);
    Kind(system.skillKinds, kKindCare, "治療", 6);
    system.itemKinds.resize(kItemKindCount);
    Kind(system.itemKinds, kKindMedicine, "薬", 0);
    Kind(system.itemKinds, kKindWeapon, "武器", 1);
    Kind(system.itemKinds, kKindArmour, "防具", 2);
    Kind(system.itemKinds, kKindTreasure, "宝", 3);
    system.deployMenu[6].value = 1; // retreat allowed

    // Only a result of 1 counts as success; anything else returns false, which makes main stop
    // before the writers that follow.
    return system.SaveToFile(kSystemDataPath) == 1;
}

} // namespace demo
