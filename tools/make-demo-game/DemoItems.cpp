// The items of the demo. Entry 0 is "no item": every value 0, since an empty equipment slot
// applies it.
#include "tools/make-demo-game/DemoGame.h"

#include "data/Database.h"
#include "data/ItemRecord.h"

namespace demo {

namespace {

// Turns a constant table into the item catalogue. WriteItems starts with one blank record, appends
// a record for each row with its texts converted to CP932, numbers the whole table by index and
// saves it. A row carries a single stat index and value, so each item sets one statValue entry.
struct ItemRow {
    const char* name;
    const char* description;
    int kindIndex;
    int itemKind;
    int attribute;
    int price;
    int stackLimit;
    int stat;  // which statValue entry
    int value; // its value
    int hit;
};

// Position decides the id: the first row becomes item 1 and the seventh item 7, so a row inserted
// in the middle renumbers those after it.
constexpr ItemRow kItems[] = {
    {"薬草", "HPを30回復する。", kKindMedicine, kItemMedicine, kAttrNone, 20, 99, 0, 30, 100},
    {"霊水", "SPを10回復する。", kKindMedicine, kItemMedicine, kAttrWater, 50, 20, 1, 10, 100},
    {"木の剣", "練習用の剣。", kKindWeapon, kItemWeapon, kAttrNone, 80, 9, 2, 4, 95},
    {"鉄の槍", "重いが鋭い。", kKindWeapon, kItemWeapon, kAttrNone, 240, 9, 2, 9, 85},
    {"短弓", "軽い弓。", kKindWeapon, kItemWeapon, kAttrWind, 180, 9, 2, 6, 100},
    {"革の盾", "守りが少し上がる。", kKindArmour, kItemEquipment, kAttrNone, 120, 9, 3, 5, 100},
    {"星の欠片", "砦に伝わる光る石。", kKindTreasure, kItemTreasure, kAttrNone, 1000, 3, 0, 0, 100},
};

} // namespace

bool WriteItems()
{
    Vector<ItemRecord> items(1); // entry 0: no item
    for (const ItemRow& row : kItems) {
        ItemRecord item;
        item.name = J(row.name);
        item.description = J(row.description);
        item.kindIndex = row.kindIndex;
        item.itemKind = row.itemKind;
        item.attribute = row.attribute;
        item.price = row.price;
        item.stackLimit = row.stackLimit;
        item.statValue[row.stat] = row.value;
        item.hit = row.hit;
        // Critical is derived from the item kind, not listed in the row: 5 for weapons, 0
        // otherwise.
        item.critical = row.itemKind == kItemWeapon ? 5 : 0;
        items.push_back(item);
    }
    NumberEntries(items);
    return SaveCatalogueFile(kItemDataPath, items) == 1;
}

} // namespace demo
