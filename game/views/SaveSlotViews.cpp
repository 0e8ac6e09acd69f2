/*
 * Draws the save list as a framed window with a title and numbered rows, each filled in by
 * DrawSaveSlot from the slot's summary.
 */
#include "game/views/SaveSlotViews.h"

#include "data/SaveFiles.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "platform/Cp932.h"

namespace {
constexpr int kListWidth = 320;
constexpr int kRowHeight = 16;
constexpr std::uint32_t kLineColour = 189;
} // namespace

void DrawSaveSlot(const SaveSlotInfo& slot, gfx::SD* canvas, int x, int y)
{
    // An unused slot prints nothing here, but its row number still appears in the list.
    if (slot.usedFlag != 0)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x, y, "%dS %dP", slot.money, slot.scoutPoints);
}

void DrawSaveSlotList(gfx::SD* canvas, int x, int y, const Vector<SaveSlotInfo>& slots, int first, int count)
{
    gfx::Fonts[0].DrawFrame(canvas, x, y, kListWidth, kRowHeight * (count + 1));
    gfx::DDBoxFill(canvas, x, y + kRowHeight - 1, kListWidth, 1, kLineColour);
    gfx::Fonts[0].TextOut(canvas, x, y, platform::Sjis("    セーブデータ"));
    for (int i = 0; i < count; ++i) {
        // The frame is already sized for count rows, so a shorter list leaves the rest empty.
        if (!slots.IsValidIndex(first + i))
            break;
        const int rowY = y + kRowHeight + kRowHeight * i;
        // Separates rows on their last pixel line; the last row has the frame below it.
        if (i + 1 < count)
            gfx::DDBoxFill(canvas, x, rowY + kRowHeight - 1, kListWidth, 1, kLineColour);
        // Numbers start at 1: with first 10, the top row shows 11.
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + 16, rowY, "%d", first + i + 1);
        DrawSaveSlot(slots[first + i], canvas, x + 64, rowY);
    }
}
