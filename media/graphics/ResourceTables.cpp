/*
 * Defines the rows that say how each bitmap sheet is loaded, the surfaces themselves and the
 * built-in fonts. A surface number indexes both SurfaceDescTable and SurfaceTable, so moving a row
 * changes what that number means elsewhere: the fonts' frameSurface 2 and iconSurface 5 are the
 * Window and Symbol rows. Character.bmp and MapChara.bmp fill two rows each with different
 * settings, so a file name does not identify a surface.
 */
#include "media/graphics/ResourceTables.h"

namespace gfx {

// file, colourKey, sysMemFlag, memType, share, paletteMap, optional, mirrorCellW, mirrorCellH, width, height
const std::array<SurfaceDesc, kSurfaceCount> SurfaceDescTable = {{
    {"bmp\\Palette.bmp", 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Debug.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Window.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Title.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\TitleWord.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Symbol.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Accessory.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Character.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Character.bmp", 1, 1, 0, 1, 0, 0, 48, 0, 0, 0},
    {"bmp\\WorldMapChip.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\WorldEvent.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\WorldBack.bmp", 0, 1, 0, 0, 0, 1, 0, 0, 0, 0},
    {"bmp\\MapChip.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\MapChara.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\MapChara.bmp", 1, 1, 0, 0, 1, 0, 0, 0, 0, 0},
    {"bmp\\Event.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Time.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Effect.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"E", 1, 1, 1, 0, 0, 0, 0, 0, 128, 96},
    {"bmp\\Number.bmp", 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\Word.bmp", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"bmp\\back\\Back_Grass.bmp", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"E", 0, 0, 0, 0, 0, 0, 0, 0, 640, 480},
}};

// Element n belongs to row n above. Both arrays are sized by kSurfaceCount, and a row left out
// above would still compile, leaving a default entry at the end.
std::array<SD, kSurfaceCount> SurfaceTable;

// face, width, height, cellWidth, lineHeight, colourPalNum, frameSurface, frameThickness,
// frameColourPalNum, iconSurface, fastMode
std::array<FontDef, kFontCount> FontDefTable = {{
    {"", 0, 16, 16, 16, 190, 2, 1, 189, 5, 0},
    {"", 0, 16, 16, 16, 191, 2, 1, 189, 5, 0},
    {"", 0, 30, 32, 32, 190, 2, 1, 189, 5, 0},
}};

} // namespace gfx
