#pragma once
// The pieces every menu of the scenes is made of: a window of one 16-pixel row per entry, the two
// 16 x 16 cursor icons of the accessory sheet, and a framed question of a few rows centred on the
// screen. Everything is drawn with font 0 and the window sheet (surface 2, frame colour 189).
#include <cstddef>

namespace gfx {
struct SD;
}
struct CursorEntry;

namespace menu {

inline constexpr int kWindowSheet = 2;
inline constexpr int kAccessorySheet = 6;
inline constexpr int kFrameThickness = 1;
inline constexpr int kFrameColour = 189;
inline constexpr int kRowHeight = 16;
// x or y of a text box that the font centres on the window sheet.
inline constexpr int kCentred = 10000;
// The left margin of a question box, where its row cursor stands.
inline constexpr int kQuestionMargin = 16;

// A window width x (16 * count) at (x, y) with names[i] at (x + 16, y + 16 * i).
void DrawMenuWindow(gfx::SD* canvas, int x, int y, int width, const char* const* names, std::size_t count);
// The icon of the active menu or list row, accessory (64, 0).
void DrawMenuCursor(gfx::SD* canvas, int x, int y);
void DrawMenuCursor(gfx::SD* canvas, const CursorEntry& at);
// The icon of the row chosen on a menu that waits for a lower level, accessory (80, 0).
void DrawChoiceCursor(gfx::SD* canvas, int x, int y);
void DrawChoiceCursor(gfx::SD* canvas, const CursorEntry& at);

// The framed text (rows split by '\n') centred horizontally at y (kCentred: also vertically),
// sized to the text with the left margin of 16 where the row cursor stands.
void DrawCentredQuestion(gfx::SD* canvas, int y, const char* text);

} // namespace menu
