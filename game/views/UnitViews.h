#pragma once
// The small windows and figures that show a unit: its face, its figure on the stage map, the
// status window and the skill list. Nothing of a unit is drawn for an empty slot (class 0).
class Unit;

namespace gfx {
struct SD;
}

// The 32 x 32 figure on the stage map at (left, top). A friend: the left half of the class's map
// cell, from the second sheet once on the map (flag set) or once acted (flag 0). An enemy: the
// right half, from the second sheet once acted (flag is not used). Nothing when defeated, nor for
// a unit that is neither.
void DrawMapSprite(const Unit& unit, gfx::SD* canvas, int left, int top, int flag);
// The class's 48 x 48 face from the character sheet.
void DrawFace(const Unit& unit, gfx::SD* canvas, int left, int top);
// The 608 x 160 status window: face, name, class, level, EX, move, stats (with showBase the
// bases of stats 2 to 8 beside them), equipment, and the description below it.
void DrawStatusWindow(const Unit& unit, gfx::SD* canvas, int left, int top, int showBase);
// A window of count skill rows from slot first, under an SP line; a skill costing more than
// the SP left is grey.
void DrawSkillList(const Unit& unit, gfx::SD* canvas, int left, int top, int first, int count);
