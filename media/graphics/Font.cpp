/*
 * Draws CP932 text from two glyph caches per font: a 16 by 16 grid addressed directly by
 * single-byte code, and a grid of double-byte characters that grows as new ones turn up.
 * Font::Create sets the metrics and builds both; Font::TextOut hands the text to the back end.
 * DrawGlyphs copies cached cells and paints whatever no cache holds. The caches are themselves
 * filled through TextOut, with caching switched off meanwhile.
 */
#include "media/graphics/Font.h"

#include "base/TextFormat.h"
#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingBackEnd.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/fonts/TextMeasure.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace gfx {

using platform::PixelSurface;
using platform::Sjis;

std::array<Font, kFontCount> Fonts;
// Non-owning pointers, entered once per font by Font::Create, so a listed Font must stay at its
// address.
std::vector<Font*> FontList;

namespace {

// The full-width characters every small font caches at creation, in this order.
constexpr const char* kPrefill =
    "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめも"
    "やゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオカキクケコサシスセソタチ"
    "ツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデドバビブベボヴパピプペポァィゥェォッャュョ"
    "□■☆★％＆＜＞：";

constexpr std::uint16_t kFullWidthSpace = 0x8140;

// The one glyph source of every font: the Japanese face, opened at the first text.
platform::GlyphCache* Glyphs()
{
    // Runs once: a failed search or open is kept as null, logged a single time and not tried
    // again, and DrawChar then draws nothing.
    static const std::unique_ptr<platform::GlyphCache> cache = [] {
        std::unique_ptr<platform::GlyphCache> opened;
        const std::optional<std::string> file = platform::FindJapaneseFontFile();
        if (!file) {
            DebugLog("no Japanese font found: texts are not drawn");
            return opened;
        }
        std::string error;
        opened = platform::GlyphCache::Open(*file, error);
        if (!opened)
            DebugLog(error.c_str());
        return opened;
    }();
    return cache.get();
}

std::uint16_t KeyCode(const char* key)
{
    // The lead byte goes high: bytes 82 and A0 give 0x82A0. Without the casts a signed char would
    // sign-extend and spoil the code. The key must have two readable bytes.
    return static_cast<std::uint16_t>(static_cast<unsigned char>(key[0]) << 8 | static_cast<unsigned char>(key[1]));
}

bool HasPixels(const SD* sd) { return sd != nullptr && sd->Pixels() != nullptr; }

// A number outside the table means no sheet; Font::Create turns icons off for a null icon sheet.
SD* TableSurface(int n) { return n >= 0 && n < kSurfaceCount ? &SurfaceTable[static_cast<std::size_t>(n)] : nullptr; }

// In 8 bits, GDI finds the text colour by nearest palette entry: while a fade tints the display
// palette, the font's entry gets its base colour back for the time a cache is drawn.
template <class Draw>
void WithBaseColourEntry(int palNum, Draw draw)
{
    const bool indexed = !UsingDirect3D() && DDConfig.bpp == 8 && lpDDPalette && palNum >= 0 && palNum < 256;
    // The entry is reloaded from WorkPalette afterwards, not from a copy saved here.
    if (indexed)
        lpDDPalette->SetEntries(palNum, 1, &BasePalette[static_cast<std::size_t>(palNum)]);
    draw();
    if (indexed)
        lpDDPalette->SetEntries(palNum, 1, &WorkPalette[static_cast<std::size_t>(palNum)]);
}

} // namespace

// --- FastFont ---

bool FastFont::Create(int cw, int ch, int c, int r)
{
    // Cells recorded for an earlier grid would point to wrong places in the new one, so everything
    // goes first.
    Release();
    cellWidth = cw;
    cellHeight = ch;
    cols = c;
    rows = r;
    capacity = c * r;
    return DDCreateSurface({&surface, cols * cellWidth, rows * cellHeight, 1, 0, 0, nullptr, 0});
}

void FastFont::Release()
{
    surface.Release();
    nodes.clear();
    firstCell_.clear();
    count = 0;
}

int FastFont::Add(const char* key)
{
    // Add only reserves a cell; the caller still has to paint it. With 32 columns and cells of 8
    // by 16, index 33 lies at x 8, y 16. The result is 0 when the grid is full or was never
    // created.
    if (count >= capacity || cols <= 0)
        return 0;
    GlyphNode node;
    node.key[0] = key[0];
    node.key[1] = key[1];
    node.index = count;
    node.x = (count % cols) * cellWidth;
    node.y = (count / cols) * cellHeight;
    nodes.push_back(node);
    // emplace keeps the earlier entry, so a key added twice uses up two cells but Find keeps
    // returning the first.
    firstCell_.emplace(KeyCode(key), count);
    ++count;
    return 1;
}

const GlyphNode* FastFont::Find(const char* key) const
{
    // The pointer leads into nodes, and the next Add may move them; use it before adding.
    const auto found = firstCell_.find(KeyCode(key));
    return found == firstCell_.end() ? nullptr : &nodes[static_cast<std::size_t>(found->second)];
}

int FastFont::DrawKey(SD* dst, int x, int y, const char* key, int flags)
{
    const GlyphNode* node = Find(key);
    if (node == nullptr)
        return 0;
    // The blit's own result is dropped: 1 means that the key has a cell.
    DDBlt(dst, x, y, cellWidth, cellHeight, &surface, node->x, node->y, flags);
    return 1;
}

void FastFont::DrawIndex(SD* dst, int x, int y, int code, int flags)
{
    // No node is looked up; the cell follows from the code alone. With 16 columns 'A' (65) is
    // column 1, row 4, so the sheet must be painted in code order, as RenderHalf does.
    code &= 255;
    if (cols <= 0)
        return;
    DDBlt(dst, x, y, cellWidth, cellHeight, &surface, (code % cols) * cellWidth, (code / cols) * cellHeight, flags);
}

// --- Font ---

void Font::Create(const char*, int w, int h, int cw, int lh, int palNum, SD* frame, int thickness, int framePalNum,
                  SD* icons, int fast)
{
    width = w;
    height = h;
    cellWidth = cw;
    lineHeight = lh;
    colourPalNum = palNum;
    frameSheet = frame;
    frameThickness = thickness;
    frameColourPalNum = framePalNum;
    iconSheet = icons;
    iconsOn = icons != nullptr ? 1 : 0;
    const platform::PaletteEntry& e = BasePalette[static_cast<std::size_t>(palNum & 255)];
    BackEnd().SetFontColour(*this, e);
    // A work surface left from an earlier Create is kept. BackBuffer must have its size by now,
    // and a failure returns before the font gets an id or joins FontList.
    if (!HasPixels(&work) && !DDCreateSurface({&work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, 0, nullptr, 0})) {
        DebugLog("DDCreateSurface Font::Work");
        platform::RequestCloseAfterFailure();
        return;
    }
    BackEnd().TakeFontId(&fontId);
    if (std::find(FontList.begin(), FontList.end(), this) == FontList.end())
        FontList.push_back(this);

    fastMode = fast;
    // Dropped before the mode is checked, so a font created again with fast 0 keeps no old caches.
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (fastMode == 0)
        return;
    // Both sizes are divisors below. The font still works without caches, since DrawGlyphs then
    // paints each character.
    if (cellWidth <= 0 || lineHeight <= 0) {
        DebugLog(Sjis("※フォントクラスで文字間が未設定！"));
        return;
    }
    m_lpFastFont_Half = std::make_unique<FastFont>();
    if (!m_lpFastFont_Half->Create(cellWidth, lineHeight, 16, 16)) {
        DebugLog("m_lpFastFont_Half Err");
        m_lpFastFont_Half.reset();
        platform::RequestCloseAfterFailure();
        return;
    }
    m_lpFastFont_FullAdd = std::make_unique<FastFont>();
    // The grid is at most 32 by 30 cells and fits the back buffer. At 640 by 480 with cells of 24
    // by 24 that gives 26 by 20, room for 520 characters.
    const int cols = std::min(32, BackBuffer.nWidth / cellWidth);
    const int rows = std::min(30, BackBuffer.nHeight / lineHeight);
    if (cols <= 0 || rows <= 0 || !m_lpFastFont_FullAdd->Create(cellWidth, lineHeight, cols, rows)) {
        DebugLog("m_lpFastFont_FullAdd Err");
        m_lpFastFont_FullAdd.reset();
        platform::RequestCloseAfterFailure();
        return;
    }
    RenderHalf();
    RenderFullAdd(0);
}

void Font::Measure(const char* text, int* w, int* h) const
{
    const platform::TextCells cells = platform::MeasureText(text != nullptr ? text : "");
    *w = cells.columns * cellWidth;
    *h = cells.lines * lineHeight;
}

void Font::DrawChar(SD* surface, int x, int y, std::uint16_t code, int n)
{
    platform::GlyphCache* glyphs = Glyphs();
    if (glyphs == nullptr || surface == nullptr)
        return;
    // Single-byte characters are nudged inside their cell: a cell 16 wide moves them 2 right, a
    // line height of 32 moves them 1 down, and one below 16 moves them 1 up.
    if (n == 1) {
        x += cellWidth >> 3;
        y += (lineHeight >> 4) - 1;
    }
    BackEnd().PaintGlyph(*glyphs, surface, x, y, height, code, colour);
}

void Font::AddToFullCache(const char* key)
{
    // Paints the newest node, so it must directly follow an Add that returned 1.
    FastFont& cache = *m_lpFastFont_FullAdd;
    const GlyphNode& node = cache.nodes.back();
    WithBaseColourEntry(colourPalNum, [&] { DrawChar(&cache.surface, node.x, node.y, KeyCode(key), 2); });
}

// Cached cells are copied to target from tx, ty, while painted glyphs go to drawSurface from x0,
// y0; the two may be different surfaces.
void Font::DrawGlyphs(SD* drawSurface, int x0, int y0, SD* target, int tx, int ty, const char* text, WorkArea* area)
{
    const std::string_view s(text);
    const bool caches = fastMode != 0 && m_lpFastFont_Half && m_lpFastFont_FullAdd;
    const bool icons = iconsOn != 0 && HasPixels(iconSheet);
    const auto paint = [&](int cx, int cy, std::uint16_t code, int n) {
        // The work area is cleared just before the first painted glyph. A text served wholly from
        // the caches leaves it alone, and filled stays false to show that.
        if (area != nullptr && !area->filled) {
            DDBoxFill(&work, 0, 0, area->w, area->h, 0);
            area->filled = true;
        }
        DrawChar(drawSurface, x0 + cx, y0 + cy, code, n);
    };
    DDBltBatchBegin(1);
    int cx = 0, cy = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const platform::Cp932Char c = platform::CharacterAt(s, pos);
        const char* bytes = text + pos;
        pos += c.length;
        if (c.length == 2) {
            if (c.code != kFullWidthSpace) {
                if (!caches) {
                    paint(cx, cy, c.code, 2);
                } else if (!m_lpFastFont_FullAdd->DrawKey(target, tx + cx, ty + cy, bytes, 1)) {
                    // The new cell is painted before it is copied; the other order would show an
                    // empty cell.
                    if (m_lpFastFont_FullAdd->Add(bytes)) {
                        AddToFullCache(bytes);
                        m_lpFastFont_FullAdd->DrawKey(target, tx + cx, ty + cy, bytes, 1);
                    } else {
                        paint(cx, cy, c.code, 2); // a full cache: drawn every time
                    }
                }
            }
            // Double-byte and single-byte characters advance by the same cellWidth.
            cx += cellWidth;
            continue;
        }
        const int b = c.code;
        if (b == '\n') {
            cy += lineHeight;
            cx = 0;
            continue;
        }
        // With icons on, a to z leave a gap of one cell, which DrawIcons fills.
        if (b != ' ' && !(icons && b >= 'a' && b <= 'z')) {
            if (caches)
                m_lpFastFont_Half->DrawIndex(target, tx + cx, ty + cy, b, 1);
            else
                paint(cx, cy, static_cast<std::uint16_t>(b), 1);
        }
        cx += cellWidth;
    }
    DDBltBatchEnd();
}

void Font::DrawIcons(SD* dst, int x, int y, const char* text)
{
    if (iconsOn == 0 || !HasPixels(iconSheet))
        return;
    const std::string_view s(text);
    DDBltBatchBegin(0);
    int cx = 0, cy = 0;
    for (std::size_t pos = 0; pos < s.size();) {
        const platform::Cp932Char c = platform::CharacterAt(s, pos);
        pos += c.length;
        if (c.length == 1 && c.code == '\n') {
            cy += lineHeight;
            cx = 0;
            continue;
        }
        // Icons lie in one row in alphabetical order: 'c' starts at 2 * cellWidth. The length
        // check keeps double-byte characters out, and the advance matches DrawGlyphs, so icons
        // land in its gaps.
        if (c.length == 1 && c.code >= 'a' && c.code <= 'z')
            DDBlt(dst, x + cx, y + cy, cellWidth, lineHeight, iconSheet, (c.code - 'a') * cellWidth, 0, 1);
        cx += cellWidth;
    }
    DDBltBatchEnd();
}

void Font::TextOut(SD* dst, int x, int y, const char* text)
{
    if (dst == nullptr || text == nullptr)
        return;
    BackEnd().TextOut(*this, dst, x, y, text);
}

void Font::TextOutWithoutCaches(SD* dst, const char* text)
{
    // With caching on, a cache would be drawn from itself; with icons on, the letters a to z would
    // be missing from it. Both settings are put back afterwards.
    const int icons = iconsOn, fast = fastMode;
    iconsOn = 0;
    fastMode = 0;
    DDBoxFillAll(dst, 0);
    WithBaseColourEntry(colourPalNum, [&] { TextOut(dst, 0, 0, text); });
    iconsOn = icons;
    fastMode = fast;
}

void Font::RenderHalf()
{
    if (!m_lpFastFont_Half)
        return;
    // The first line stays empty because codes 0 to 15 include the 0 that would end the string and
    // the 10 that would break the line. Row 4 then starts at code 64, so 'A' lands where DrawIndex
    // looks.
    std::string layout = "\n";
    for (int r = 1; r < 16; ++r) {
        for (int c = 0; c < 16; ++c)
            layout.push_back(static_cast<char>(16 * r + c));
        layout.push_back('\n');
    }
    TextOutWithoutCaches(&m_lpFastFont_Half->surface, layout.c_str());
}

void Font::RenderFullAdd(int restoring)
{
    if (!m_lpFastFont_FullAdd)
        return;
    FastFont& cache = *m_lpFastFont_FullAdd;
    // A restore keeps the nodes and redraws the same characters, those added while drawing
    // included, into the same cells. The first fill stops early when the grid is full.
    if (!restoring) {
        const std::string_view table(Sjis(kPrefill));
        for (std::size_t pos = 0; pos + 1 < table.size(); pos += 2)
            if (!cache.Add(table.data() + pos))
                break;
    }
    std::string layout;
    for (std::size_t k = 0; k < cache.nodes.size(); ++k) {
        layout.append(cache.nodes[k].key, 2);
        // Breaking after every cols characters puts character k on the cell of node k: with 32
        // columns, k = 31 ends the first line.
        if ((static_cast<int>(k) + 1) % cache.cols == 0)
            layout.push_back('\n');
    }
    TextOutWithoutCaches(&cache.surface, layout.c_str());
}

void Font::Printf(Font* font, SD* dst, int x, int y, const char* format, ...)
{
    if (font == nullptr || format == nullptr)
        return;
    // Arguments may be texts of the data files: the result is cut, at a character boundary.
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(256, format, arguments);
    va_end(arguments);
    font->TextOut(dst, x, y, text.c_str());
}

void Font::DrawFrame(SD* dst, int x, int y, int w, int h)
{
    if (frameSheet != nullptr) {
        // 10000 asks for centring on the frame sheet, not on dst: a sheet 640 wide and w 200 give
        // x 220.
        if (x == 10000)
            x = (frameSheet->nWidth >> 1) - (w >> 1);
        if (y == 10000)
            y = (frameSheet->nHeight >> 1) - (h >> 1);
    }
    DDDrawWindow(dst, x, y, w, h, frameSheet, frameThickness, static_cast<std::uint32_t>(frameColourPalNum));
}

void Font::TextOutFrame(SD* dst, int x, int y, int w, int h, const char* text, int margin)
{
    if (text == nullptr)
        return;
    if (w == 0 || h == 0) {
        int tw = 0, th = 0;
        Measure(text, &tw, &th);
        // The margin counts once, on the left: 5 columns of 8 with margin 4 give 44.
        if (w == 0)
            w = margin + tw;
        if (h == 0)
            h = th;
    }
    // Centring needs the final size, so it follows the measuring; the text below then uses the
    // centred position too.
    if (frameSheet != nullptr) {
        if (x == 10000)
            x = (frameSheet->nWidth >> 1) - (w >> 1);
        if (y == 10000)
            y = (frameSheet->nHeight >> 1) - (h >> 1);
    }
    // The window goes first, or it would cover the text.
    DDDrawWindow(dst, x, y, w, h, frameSheet, frameThickness, static_cast<std::uint32_t>(frameColourPalNum));
    TextOut(dst, x + margin, y, text);
}

void Font::PrintfFrame(Font* font, SD* dst, int x, int y, int w, int h, const char* format, ...)
{
    if (font == nullptr || format == nullptr)
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(512, format, arguments);
    va_end(arguments);
    font->TextOutFrame(dst, x, y, w, h, text.c_str(), 0);
}

void Font::Restore() { BackEnd().RestoreFont(*this); }

void Font::Release()
{
    hFont = false;
    d3dxFont = false;
    d3dxSprite = false;
    if (m_lpFastFont_Half)
        m_lpFastFont_Half->Release();
    if (m_lpFastFont_FullAdd)
        m_lpFastFont_FullAdd->Release();
    // DrawGlyphs tests these pointers, so without them it goes back to painting. The metrics and
    // the FontList entry remain.
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    work.Release();
}

int FontCreateAll(Font* fonts, const FontDef* defs, int count)
{
    // A null table creates nothing. The result is 1 in every case; a font whose surfaces cannot be
    // made requests the program's close from Create instead.
    for (int i = 0; fonts != nullptr && defs != nullptr && i < count; ++i) {
        const FontDef& d = defs[i];
        fonts[i].Create(d.face, d.width, d.height, d.cellWidth, d.lineHeight, d.colourPalNum, TableSurface(d.frameSurface),
                        d.frameThickness, d.frameColourPalNum, TableSurface(d.iconSurface), d.fastMode);
    }
    return 1;
}

int FontFullWidthGlyphCount()
{
    const Font& font = Fonts[0];
    // -1 tells a missing cache from an empty one, which would give 0.
    return font.m_lpFastFont_FullAdd ? font.m_lpFastFont_FullAdd->count : -1;
}

} // namespace gfx
