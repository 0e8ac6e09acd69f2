#pragma once
// One item of "data\database\Item.dat"; entry 0 of the table is "no item".
#include "base/Vector.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

enum ItemKind : int32_t {
    kItemMedicine = 0,   // "薬"
    kItemWeapon = 1,     // "装備-武器"
    kItemEquipment = 2,  // "装備-その他"
    kItemTreasure = 3,   // "宝"
};

class ItemRecord : public DataRecord {
public:
    ItemRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    // Kind and attribute indices outside the system data's lists become 0.
    void Validate();
    // price x sellPercent %, rounded half away from zero.
    [[nodiscard]] int32_t SellPrice() const;
    // 1 when the effect lands on side 1.
    [[nodiscard]] static int TestSide(int side) { return side == 1 ? 1 : 0; }

    int32_t unused0 = 0;
    int32_t id = 0;
    int32_t price = 0;
    int32_t stackLimit = 99; // most of this item one slot and the party stock hold
    int32_t kindIndex = 0;   // into the system data's itemKinds
    int32_t itemKind = kItemMedicine;
    int32_t attribute = 0;   // into the system data's attributes
    int32_t valuesArePercent = 0;
    int32_t statValue[9] = {};
    int32_t hit = 100;
    int32_t critical = 0;
    int32_t unused2[2] = {};
    int32_t effectAnim = 0;
    int32_t effectColour = 0; // ColourAnimation
    std::string name;
    std::string description;
    std::string sound;
    std::string unusedText;
};

// The item table of the game database (data/Database.h loads it).
extern Vector<ItemRecord> ItemTable;
