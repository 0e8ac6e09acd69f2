#pragma once
// The game's texts: fonts of fixed character cells (every character, single- or double-byte, one
// cell), drawn monochrome through a GDI-like device context under DirectDraw and anti-aliased
// through a D3DX-like font under Direct3D. Lowercase a..z are icons of the font's icon sheet.
// Under DirectDraw the small fonts keep glyph caches so most characters cost one keyed blit.
#include "base/TextFormat.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/Surface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace gfx {

struct GlyphNode {
    char key[4] = {}; // the two bytes of a double-byte character and a terminating zero
    int index = 0;
    int x = 0;
    int y = 0;
};

// A glyph cache: one colour-keyed surface of cells.
class FastFont {
public:
    FastFont() = default;
    ~FastFont() = default;
    FastFont(const FastFont&) = delete;
    FastFont& operator=(const FastFont&) = delete;

    // False when the glyph surface cannot be made.
    bool Create(int cellWidth, int cellHeight, int cols, int rows);
    void Release();

    // 0 when full; otherwise the next cell is handed out to key (no duplicate test).
    int Add(const char* key);
    // The first cell holding key blitted to (x, y); 0 when key has no cell.
    int DrawKey(SD* dst, int x, int y, const char* key, int flags);
    // Cell code (0..255) of a 16 x 16 cache.
    void DrawIndex(SD* dst, int x, int y, int code, int flags);
    [[nodiscard]] const GlyphNode* Find(const char* key) const;

    int cellWidth = 0;
    int cellHeight = 0;
    int cols = 0;
    int rows = 0;
    int capacity = 0;
    SD surface;
    std::vector<GlyphNode> nodes;
    int count = 0;

private:
    std::unordered_map<std::uint16_t, int> firstCell_; // key -> first node, for DrawKey
};

class Font {
public:
    Font() = default;
    ~Font() = default; // shut-down releases the fonts while the layer is still up
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    void Create(const char* face, int width, int height, int cellWidth, int lineHeight, int colourPalNum, SD* frameSheet,
                int frameThickness, int frameColourPalNum, SD* iconSheet, int fastMode);
    void TextOut(SD* dst, int x, int y, const char* text);
    static void Printf(Font* font, SD* dst, int x, int y, const char* format, ...) PLAYER_PRINTF_FORMAT(5, 6);
    void DrawFrame(SD* dst, int x, int y, int w, int h);
    void TextOutFrame(SD* dst, int x, int y, int w, int h, const char* text, int margin);
    static void PrintfFrame(Font* font, SD* dst, int x, int y, int w, int h, const char* format, ...)
        PLAYER_PRINTF_FORMAT(7, 8);
    void Restore();
    void Release();

    // The text's size in cells of this font: widest line x cellWidth, lines x lineHeight.
    void Measure(const char* text, int* w, int* h) const;

    int fontId = 0;
    bool hFont = false;     // DirectDraw: the GDI font exists
    bool d3dxFont = false;  // Direct3D: the font object exists
    bool d3dxSprite = false;
    int width = 0;
    int height = 0;
    int cellWidth = 0;
    int lineHeight = 0;
    int colourPalNum = 0;
    std::uint32_t colour = 0; // Direct3D 0xFFRRGGBB; DirectDraw a GDI colour R | G << 8 | B << 16
    SD work;
    SD* frameSheet = nullptr;
    int frameThickness = 0;
    int frameColourPalNum = 0;
    SD* iconSheet = nullptr;
    int iconsOn = 0;
    int fastMode = 0;
    std::unique_ptr<FastFont> m_lpFastFont_Half;
    std::unique_ptr<FastFont> m_lpFastFont_FullAdd;

    // The pieces each back end's TextOut and RestoreFont are made of.
    struct WorkArea {   // the part of the work surface a DirectDraw text is drawn into
        int w = 0;
        int h = 0;
        bool filled = false; // cleared to palette 0 for this text
    };
    void DrawGlyphs(SD* drawSurface, int x0, int y0, SD* target, int tx, int ty, const char* text, WorkArea* area);
    void DrawIcons(SD* dst, int x, int y, const char* text);
    void RenderHalf();
    void RenderFullAdd(int restoring);

private:
    void DrawChar(SD* surface, int x, int y, std::uint16_t code, int n);
    void AddToFullCache(const char* key);
    void TextOutWithoutCaches(SD* dst, const char* text);
};

// The three fonts of the game and every font ever created (device-loss recovery walks the list).
extern std::array<Font, kFontCount> Fonts;
extern std::vector<Font*> FontList;

int FontCreateAll(Font* fonts, const FontDef* defs, int count);
// Glyphs in font 0's full-width cache; -1 when it has none (the shut-down report line).
[[nodiscard]] int FontFullWidthGlyphCount();

} // namespace gfx
