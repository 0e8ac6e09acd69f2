#pragma once
// The demo game: a short scenario of our own, "星見の砦" (the stargazers' fort), written from code
// through the player's own record writers. Each kind of content has its own source with one
// writer; main runs them in order inside the target folder. Writers of later content (units,
// enemies, stages, events, world map, bitmaps, sounds) join the list in main.cpp.
#include "base/Vector.h"
#include "platform/Cp932.h"

// The CP932 form of a UTF-8 text of these sources.
inline const char* J(const char* utf8) { return platform::Sjis(utf8); }

namespace demo {

// Entry ids are the table index, as the player sets them when it loads a table.
template <typename Record>
void NumberEntries(Vector<Record>& table)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        table[static_cast<int>(i)].id = static_cast<int>(i);
}

// Each returns false when its files cannot be written completely.
bool WriteSystemData();   // data\database\System.dat (sets the system data the others check against)
bool WriteTerrains();     // data\database\Land.dat
bool WriteSkills();       // data\database\Skill.dat
bool WriteItems();        // data\database\Item.dat
bool WriteClasses();      // data\database\Class.dat
bool WriteSheets();       // every bitmap sheet under bmp
bool WriteSounds();       // the eleven sound effects under wave and the tunes under bgm
bool WriteSettings();     // System.ini

// Numbers the catalogues agree on.
enum Attribute : int { kAttrNone = 0, kAttrFire = 1, kAttrWater = 2, kAttrWind = 3, kAttributeCount = 4 };
enum SkillKindIndex : int { kKindSword = 0, kKindMagic = 1, kKindCare = 2, kSkillKindCount = 3 };
enum ItemKindIndex : int { kKindMedicine = 0, kKindWeapon = 1, kKindArmour = 2, kKindTreasure = 3, kItemKindCount = 4 };

} // namespace demo
