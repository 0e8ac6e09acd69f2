/*
 * Draws the shared parts of a menu by filling in fixed sheets, colours and offsets for the gfx
 * calls; the four cursor functions all end in DrawIcon and differ only in the source x they pass.
 */
#include "game/MenuWindows.h"

#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/MenuCursor.h"

namespace menu {

namespace {

constexpr int kKeyed = 1;

gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

void DrawIcon(gfx::SD* canvas, int x, int y, int sourceX)
{
    // A cursor whose x is kCursorHidden is skipped, so callers needn't test for it.
    if (x == kCursorHidden)
        return;
    gfx::DDBlt(canvas, x, y, 16, 16, Sheet(kAccessorySheet), sourceX, 0, kKeyed);
}

} // namespace

void DrawMenuWindow(gfx::SD* canvas, int x, int y, int width, const char* const* names, std::size_t count)
{
    // Three names give a window 48 pixels high with text at y, y + 16 and y + 32.
    const int rows = static_cast<int>(count);
    gfx::DDDrawWindow(canvas, x, y, width, kRowHeight * rows, Sheet(kWindowSheet), kFrameThickness, kFrameColour);
    for (int i = 0; i < rows; ++i)
        gfx::Fonts[0].TextOut(canvas, x + 16, y + kRowHeight * i, names[i]);
}

void DrawMenuCursor(gfx::SD* canvas, int x, int y) { DrawIcon(canvas, x, y, 64); }
void DrawMenuCursor(gfx::SD* canvas, const CursorEntry& at) { DrawIcon(canvas, at.x, at.y, 64); }
void DrawChoiceCursor(gfx::SD* canvas, int x, int y) { DrawIcon(canvas, x, y, 80); }
void DrawChoiceCursor(gfx::SD* canvas, const CursorEntry& at) { DrawIcon(canvas, at.x, at.y, 80); }

void DrawCentredQuestion(gfx::SD* canvas, int y, const char* text)
{
    // The two zeros leave width and height to the font, which fits the frame to the text.
    gfx::Fonts[0].TextOutFrame(canvas, kCentred, y, 0, 0, text, kQuestionMargin);
}

} // namespace menu
