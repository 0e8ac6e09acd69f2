#pragma once
// One item of "data\database\Item.dat"; entry 0 of the table is "no item".
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

namespace gfx {
struct SD;
class Font;
} // namespace gfx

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

    // Drawing draws nothing for item 0 (data/CatalogueDrawing.cpp).
    // The kind's icon, the name at x + 16 in font 0, and at x + 160 the price (priceMode 1) or the
    // sell price (priceMode 2).
    void DrawRow(gfx::SD* canvas, int x, int y, int priceMode) const;
    // The row without price in a window one cell wider than the name.
    void DrawNameWindow(gfx::SD* canvas, int x, int y) const;
    // The description in a window 608 x 16.
    void DrawDescription(gfx::SD* canvas, int x, int y) const;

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
