#pragma once
// The party as the scenes show it: the 64 slots of PartyList as an 8 x 8 grid of 32-pixel cells
// driven by the current cursor level, and the money window under it.
namespace gfx {
struct SD;
}
struct CursorEntry;
class FriendUnit;

inline constexpr int kPartyGridColumns = 8;
inline constexpr int kPartyGridCell = 32;

// The party slot of a grid cell: column + 8 * row.
[[nodiscard]] int PartyGridSlot(const CursorEntry& cursor);
// The unit in that slot; null for an empty slot (class 0) and for a cell off the grid.
[[nodiscard]] FriendUnit* GetPartyUnitAtCursor(const CursorEntry& cursor);
// The first slot holding a unit with the leader flag; -1 when there is none.
[[nodiscard]] int FindLeaderIndex();

// A 256 x 256 window at (x, y) with the map figure of every unit in its cell; flag as the map
// figure takes it (1: a unit on the map shows its on-map picture).
void DrawPartyGrid(gfx::SD* canvas, int x, int y, int flag);
// "おかね %dS", with "  スカウト %dP" when scouting is on, in a one-row frame 16 pixels per character.
void DrawMoneyWindow(gfx::SD* canvas, int x, int y);
