#pragma once
// The built-in tables of bitmap sheets and fonts: plain data, the row number is the surface (or
// font) number.
#include "media/graphics/Surface.h"

#include <array>

namespace gfx {

inline constexpr int kSurfaceCount = 23;

// How each of the 23 sheets is loaded.
extern const std::array<SurfaceDesc, kSurfaceCount> SurfaceDescTable;
// The game's surfaces, addressed by surface number.
extern std::array<SD, kSurfaceCount> SurfaceTable;

// One built-in font; fastMode is set by start-up for the fonts that have it.
struct FontDef {
    const char* face = "";
    int width = 0;
    int height = 0;
    int cellWidth = 0;
    int lineHeight = 0;
    int colourPalNum = 0;
    int frameSurface = 0;
    int frameThickness = 0;
    int frameColourPalNum = 0;
    int iconSurface = 0;
    int fastMode = 0;
};

inline constexpr int kFontCount = 3;
extern std::array<FontDef, kFontCount> FontDefTable;

} // namespace gfx
