/*
 * Draws inventory and skill slots by looking up the record behind the slot's id and passing it to
 * the catalogue views. The list window lays down its frame, title line and title first, then draws
 * the visible slots over them through DrawRow.
 */
#include "game/views/ItemSlotViews.h"

#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "game/views/CatalogueViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "platform/Cp932.h"

namespace {
constexpr int kRowHeight = 16;
constexpr std::uint32_t kLineColour = 189;
} // namespace

void DrawDescription(const SkillSlot& slot, gfx::SD* canvas, int x, int y)
{
    DrawDescription(SkillTable[slot.skillId], canvas, x, y);
}

void DrawRow(const ItemSlot& slot, gfx::SD* canvas, int x, int y, int showCount, int priceMode)
{
    if (slot.itemId == 0)
        return;
    DrawRow(ItemTable[slot.itemId], canvas, x, y, priceMode);
    // The count moves right when a price column is present, since the price is printed from x +
    // 160.
    if (showCount != 0)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + (priceMode == 0 ? 160 : 288), y, "%2d", slot.count);
}

void DrawDescription(const ItemSlot& slot, gfx::SD* canvas, int x, int y)
{
    DrawDescription(ItemTable[slot.itemId], canvas, x, y);
}

void DrawItemSlotList(gfx::SD* canvas, int x, int y, const ItemSlotList& list, int first, int rows, int showCount,
                      int priceMode, const char* title, const char* emptyText)
{
    // With price and count the width is 160 + 128 + 48 = 336. Rows are indented by 16, so the
    // count starts at 16 + 288 = 304, inside the frame.
    const int width = 160 + (priceMode != 0 ? 128 : 0) + (showCount != 0 ? 48 : 0);
    gfx::Fonts[0].DrawFrame(canvas, x, y, width, (rows + 1) * kRowHeight);
    gfx::DDBoxFill(canvas, x, y + kRowHeight - 1, width, 1, kLineColour);
    gfx::Fonts[0].TextOut(canvas, x, y, title != nullptr ? title : platform::Sjis("    もちもの"));
    // Stops at the end of the list, so a window with more rows than slots keeps blank space at the
    // bottom.
    for (int i = 0; i < rows && list.IsValidIndex(first + i); ++i) {
        const ItemSlot& slot = list[first + i];
        const int rowY = y + kRowHeight + kRowHeight * i;
        if (slot.itemId != 0)
            DrawRow(slot, canvas, x + 16, rowY, showCount, priceMode);
        else if (emptyText != nullptr)
            gfx::Font::Printf(&gfx::Fonts[0], canvas, x, rowY, " %s", emptyText);
    }
}
