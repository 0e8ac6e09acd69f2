/*
 * Maps a cursor cell to a slot of PartyList and draws the party and its money. Slots run row by
 * row, and a unit with class 0 counts as an empty slot throughout.
 */
#include "game/PartyGrid.h"

#include "base/TextFormat.h"
#include "data/GameProgress.h"
#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/views/UnitViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"

#include <string>

int PartyGridSlot(const CursorEntry& cursor) { return cursor.col + kPartyGridColumns * cursor.row; }

FriendUnit* GetPartyUnitAtCursor(const CursorEntry& cursor)
{
    // The column needs its own test: column 8 of row 0 would give slot 8, a valid index that
    // belongs to the first cell of row 1.
    if (cursor.col < 0 || cursor.col >= kPartyGridColumns)
        return nullptr;
    const int slot = PartyGridSlot(cursor);
    if (!PartyList.IsValidIndex(slot))
        return nullptr;
    // The result points into PartyList itself, so changes made through it reach the party.
    FriendUnit& unit = PartyList[slot];
    return unit.classId != 0 ? &unit : nullptr;
}

int FindLeaderIndex()
{
    for (int i = 0; i < static_cast<int>(PartyList.size()); ++i)
        if (PartyList[i].classId != 0 && PartyList[i].leader != 0)
            return i;
    return -1;
}

void DrawPartyGrid(gfx::SD* canvas, int x, int y, int flag)
{
    constexpr int kSide = kPartyGridColumns * kPartyGridCell;
    gfx::DDDrawWindow(canvas, x, y, kSide, kSide, &gfx::SurfaceTable[menu::kWindowSheet], menu::kFrameThickness,
                      menu::kFrameColour);
    // The sprites are drawn between the batch's begin and end calls, so the loop must not return
    // early.
    gfx::DDBltBatchBegin(0);
    for (int i = 0; i < static_cast<int>(PartyList.size()) && i < kPartySlotCount; ++i) {
        const FriendUnit& unit = PartyList[i];
        if (unit.classId == 0)
            continue;
        // Slot 10 lies in column 2, row 1, and is drawn at x + 64, y + 32.
        DrawMapSprite(unit, canvas, x + kPartyGridCell * (i % kPartyGridColumns),
                           y + kPartyGridCell * (i / kPartyGridColumns), flag);
    }
    gfx::DDBltBatchEnd();
}

void DrawMoneyWindow(gfx::SD* canvas, int x, int y)
{
    std::string text;
    StrPrintf(text, platform::Sjis("おかね %dS"), CurrentProgress.money);
    if (GameSystem.scoutEnabled != 0) {
        std::string scout;
        StrPrintf(scout, platform::Sjis("  スカウト %dP"), CurrentProgress.scoutPoints);
        text += scout;
    }
    gfx::Font& font = gfx::Fonts[0];
    font.DrawFrame(canvas, x, y, 16 * CountMbChars(text.c_str()), 16);
    font.TextOut(canvas, x, y, text.c_str());
}
