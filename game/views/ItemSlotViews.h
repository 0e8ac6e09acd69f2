#pragma once
// Item and skill slots as the menus, the shop and the battle draw them, and the item list window.
#include "data/ItemSlot.h"

namespace gfx {
struct SD;
}

// The skill's or the item's description line.
void DrawDescription(const SkillSlot& slot, gfx::SD* canvas, int x, int y);
void DrawDescription(const ItemSlot& slot, gfx::SD* canvas, int x, int y);

// Nothing for item 0; else the item's row with priceMode and, with showCount, the count at
// x + 160 (no price column) or x + 288.
void DrawRow(const ItemSlot& slot, gfx::SD* canvas, int x, int y, int showCount, int priceMode);

// The list window: a title row (title, or "    もちもの" when null) and rows slots from first on,
// 160 wide plus 128 for a price column and 48 for a count column. Slots of item 0 show
// emptyText when given.
void DrawItemSlotList(gfx::SD* canvas, int x, int y, const ItemSlotList& list, int first, int rows, int showCount,
                      int priceMode, const char* title, const char* emptyText);
