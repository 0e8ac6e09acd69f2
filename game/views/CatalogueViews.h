#pragma once
// Rows, name windows, description lines and the terrain box of the catalogue records, as the
// menus, the shop, the stage and the battle show them. Nothing is drawn for item or skill 0.
class ItemRecord;
class LandRecord;
class SkillRecord;

namespace gfx {
struct SD;
class Font;
} // namespace gfx

// The kind's icon, the name at x + 16 in font 0, and at x + 160 the price (priceMode 1) or the
// sell price (priceMode 2).
void DrawRow(const ItemRecord& item, gfx::SD* canvas, int x, int y, int priceMode);
// The kind's icon, the name at x + 16 and, with showCost, the SP cost at x + 160, in font.
void DrawRow(const SkillRecord& skill, gfx::SD* canvas, int x, int y, gfx::Font* font, int showCost);

// The row without price or cost, in font 0, in a window one cell wider than the name.
void DrawNameWindow(const ItemRecord& item, gfx::SD* canvas, int x, int y);
void DrawNameWindow(const SkillRecord& skill, gfx::SD* canvas, int x, int y);

// The description in a window 608 x 16.
void DrawDescription(const ItemRecord& item, gfx::SD* canvas, int x, int y);
void DrawDescription(const SkillRecord& skill, gfx::SD* canvas, int x, int y);

// The terrain information box sized to its text: with withMoveLine first the name and the move
// cost (or impassable), then the description. Nothing when the text is empty.
void DrawInfo(const LandRecord& land, gfx::SD* canvas, int x, int y, int withMoveLine);
