#include "media/graphics/Font.h"

#include "base/TextFormat.h"
#include "base/TraceLog.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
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

using platform::GlyphBitmap;
using platform::GlyphMode;
using platform::PixelFormat;
using platform::PixelSurface;
using platform::Sjis;

std::array<Font, kFontCount> Fonts;
std::vector<Font*> FontList;

struct Font::WorkArea {
    int w = 0;
    int h = 0;
    bool filled = false;
};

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
    return static_cast<std::uint16_t>(static_cast<unsigned char>(key[0]) << 8 | static_cast<unsigned char>(key[1]));
}

// The surface a GDI device context of sd draws on; none while the surface is lost.
PixelSurface* DcPixels(SD* sd)
{
    if (sd == nullptr || !sd->lpDDData || sd->lpDDData->Get() == nullptr || sd->lpDDData->Get()->IsLost())
        return nullptr;
    return &sd->lpDDData->Get()->Pixels();
}

// A GDI colour in a surface's format: the nearest entry of the display palette in 8 bits (the first
// of equal distance), truncation to 5/6 bits in 16, XRGB with X 0 in 32.
std::uint32_t GdiPixel(PixelFormat format, std::uint32_t colorref)
{
    const int r = static_cast<int>(colorref & 255), g = static_cast<int>((colorref >> 8) & 255), b = static_cast<int>((colorref >> 16) & 255);
    if (format == PixelFormat::I8) {
        int best = 0;
        long bestDistance = -1;
        for (int i = 0; i < 256; ++i) {
            const platform::PaletteEntry e = lpDDPalette ? lpDDPalette->Entries()[i] : BasePalette[static_cast<std::size_t>(i)];
            const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
            const long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return static_cast<std::uint32_t>(best);
    }
    return platform::ArgbToPixel(format, 0xFF000000u | static_cast<std::uint32_t>(r << 16 | g << 8 | b));
}

// GDI's text: the covered pixels take the colour, nothing else changes.
void PaintMonochrome(PixelSurface& surface, int x, int y, const GlyphBitmap& glyph, std::uint32_t pixel)
{
    for (int j = 0; j < glyph.height; ++j)
        for (int i = 0; i < glyph.width; ++i)
            if (glyph.At(i, j) != 0)
                surface.Set(x + glyph.left + i, y + glyph.top + j, pixel);
}

// The Direct3D font's text: the colour blended by its alpha times the coverage.
void PaintBlended(PixelSurface& surface, int x, int y, const GlyphBitmap& glyph, std::uint32_t argb)
{
    const PixelFormat format = surface.Format();
    if (format == PixelFormat::I8)
        return;
    for (int j = 0; j < glyph.height; ++j)
        for (int i = 0; i < glyph.width; ++i) {
            const std::uint32_t a = (argb >> 24) * glyph.At(i, j) / 255;
            if (a == 0)
                continue;
            const int px = x + glyph.left + i, py = y + glyph.top + j;
            if (px < 0 || py < 0 || px >= surface.Width() || py >= surface.Height())
                continue;
            const std::uint32_t source = (a << 24) | (argb & 0x00FFFFFFu);
            if (a == 255) {
                surface.Set(px, py, platform::ArgbToPixel(format, source));
                continue;
            }
            const std::uint32_t d = platform::PixelToArgb(format, surface.At(px, py));
            std::uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8)
                out |= ((((source >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
            surface.Set(px, py, platform::ArgbToPixel(format, out));
        }
}

bool HasPixels(const SD* sd) { return sd != nullptr && sd->Pixels() != nullptr; }

SD* TableSurface(int n) { return n >= 0 && n < kSurfaceCount ? &SurfaceTable[static_cast<std::size_t>(n)] : nullptr; }

// In 8 bits, GDI finds the text colour by nearest palette entry: while a fade tints the display
// palette, the font's entry gets its base colour back for the time a cache is drawn.
template <class Draw>
void WithBaseColourEntry(int palNum, Draw draw)
{
    const bool indexed = !lpDTCon && DDConfig.bpp == 8 && lpDDPalette && palNum >= 0 && palNum < 256;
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
    if (count >= capacity || cols <= 0)
        return 0;
    GlyphNode node;
    node.key[0] = key[0];
    node.key[1] = key[1];
    node.index = count;
    node.x = (count % cols) * cellWidth;
    node.y = (count / cols) * cellHeight;
    nodes.push_back(node);
    firstCell_.emplace(KeyCode(key), count);
    ++count;
    return 1;
}

const GlyphNode* FastFont::Find(const char* key) const
{
    const auto found = firstCell_.find(KeyCode(key));
    return found == firstCell_.end() ? nullptr : &nodes[static_cast<std::size_t>(found->second)];
}

int FastFont::DrawKey(SD* dst, int x, int y, const char* key, int flags)
{
    const GlyphNode* node = Find(key);
    if (node == nullptr)
        return 0;
    DDBlt(dst, x, y, cellWidth, cellHeight, &surface, node->x, node->y, flags);
    return 1;
}

void FastFont::DrawIndex(SD* dst, int x, int y, int code, int flags)
{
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
    if (lpDTCon) {
        colour = 0xFF000000u | (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
        d3dxFont = true;
        d3dxSprite = true;
    } else {
        std::uint32_t r = e.red, g = e.green, b = e.blue;
        if (DDConfig.bpp == 16) {
            const PixelChannels& c = SurfaceChannels;
            r = c.maxR ? r * 255 / static_cast<std::uint32_t>(c.maxR) : r;
            g = c.maxG ? g * 255 / static_cast<std::uint32_t>(c.maxG) : g;
            b = c.maxB ? b * 255 / static_cast<std::uint32_t>(c.maxB) : b;
        }
        colour = (r & 255) | (g & 255) << 8 | (b & 255) << 16;
        hFont = true;
    }
    if (!HasPixels(&work) && !DDCreateSurface({&work, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, 0, nullptr, 0})) {
        DebugLog("DDCreateSurface Font::Work");
        platform::RequestCloseAfterFailure();
        return;
    }
    if (lpDTCon)
        fontId = lpDTCon->nFontId++;
    else if (lpDDContext)
        fontId = lpDDContext->nFontId++;
    if (std::find(FontList.begin(), FontList.end(), this) == FontList.end())
        FontList.push_back(this);

    fastMode = fast;
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (fastMode == 0)
        return;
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
    if (n == 1) {
        x += cellWidth >> 3;
        y += (lineHeight >> 4) - 1;
    }
    if (lpDTCon) {
        PixelSurface* pixels = surface->lpDT ? surface->lpDT->lpSurface : nullptr;
        if (pixels != nullptr)
            PaintBlended(*pixels, x, y, glyphs->Glyph(height, code, GlyphMode::AntiAliased), colour);
        return;
    }
    if (PixelSurface* pixels = DcPixels(surface))
        PaintMonochrome(*pixels, x, y, glyphs->Glyph(height, code, GlyphMode::Monochrome), GdiPixel(pixels->Format(), colour));
}

void Font::AddToFullCache(const char* key)
{
    FastFont& cache = *m_lpFastFont_FullAdd;
    const GlyphNode& node = cache.nodes.back();
    WithBaseColourEntry(colourPalNum, [&] { DrawChar(&cache.surface, node.x, node.y, KeyCode(key), 2); });
}

void Font::DrawGlyphs(SD* drawSurface, int x0, int y0, SD* target, int tx, int ty, const char* text, WorkArea* area)
{
    const std::string_view s(text);
    const bool caches = fastMode != 0 && m_lpFastFont_Half && m_lpFastFont_FullAdd;
    const bool icons = iconsOn != 0 && HasPixels(iconSheet);
    const auto paint = [&](int cx, int cy, std::uint16_t code, int n) {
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
                    if (m_lpFastFont_FullAdd->Add(bytes)) {
                        AddToFullCache(bytes);
                        m_lpFastFont_FullAdd->DrawKey(target, tx + cx, ty + cy, bytes, 1);
                    } else {
                        paint(cx, cy, c.code, 2); // a full cache: drawn every time
                    }
                }
            }
            cx += cellWidth;
            continue;
        }
        const int b = c.code;
        if (b == '\n') {
            cy += lineHeight;
            cx = 0;
            continue;
        }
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
        if (c.length == 1 && c.code >= 'a' && c.code <= 'z')
            DDBlt(dst, x + cx, y + cy, cellWidth, lineHeight, iconSheet, (c.code - 'a') * cellWidth, 0, 1);
        cx += cellWidth;
    }
    DDBltBatchEnd();
}

void Font::TextOutDirectDraw(SD* dst, int x, int y, const char* text)
{
    WorkArea area;
    Measure(text, &area.w, &area.h);
    // The work area is cleared to palette 0 and copied with the colour key. When palette 0 is the
    // transparent colour and every character came from the caches, both do nothing visible and are
    // left out; otherwise they run as always.
    PixelSurface* workPixels = work.Pixels();
    const std::uint32_t mask = workPixels ? platform::ColourBitsMask(workPixels->Format()) : 0xFFFFFFFFu;
    if ((PalNumToPixel(0) & mask) != (dwTransmit & mask)) {
        DDBoxFill(&work, 0, 0, area.w, area.h, 0);
        area.filled = true;
    }
    DrawGlyphs(&work, 0, 0, dst, x, y, text, &area);
    if (area.filled)
        DDBlt(dst, x, y, area.w, area.h, &work, 0, 0, 1);
    DrawIcons(dst, x, y, text);
}

void Font::TextOutDirect3D(SD* dst, int x, int y, const char* text)
{
    if (!dst->lpDT)
        return;
    SD* target = dst;
    DDResolveRedirect(&target);
    DDRedirectBackBuffer(&target);
    if (target->lpDT && target->lpDT->bRenderTarget) {
        if (!DDBeginScene() || !DDSetRenderTarget(0, target))
            return;
        DrawGlyphs(target, x, y, target, x, y, text, nullptr);
        DrawIcons(dst, x, y, text);
    } else {
        // A system-memory target: through the work surface.
        int w = 0, h = 0;
        Measure(text, &w, &h);
        DDBoxFill(&work, 0, 0, w, h, 0);
        if (!DDBeginScene() || !DDSetRenderTarget(0, &work))
            return;
        DrawGlyphs(&work, 0, 0, &work, 0, 0, text, nullptr);
        DrawIcons(&work, 0, 0, text);
        if (lpDTCon->lpTarget != nullptr)
            DDSetRenderTarget(0, lpDTCon->lpTarget);
        DDBlt(dst, x, y, w, h, &work, 0, 0, 1);
        return;
    }
    if (lpDTCon->lpTarget != nullptr)
        DDSetRenderTarget(0, lpDTCon->lpTarget);
}

void Font::TextOut(SD* dst, int x, int y, const char* text)
{
    if (dst == nullptr || text == nullptr)
        return;
    if (lpDTCon)
        TextOutDirect3D(dst, x, y, text);
    else if (lpDD)
        TextOutDirectDraw(dst, x, y, text);
}

void Font::TextOutWithoutCaches(SD* dst, const char* text)
{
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
    if (!restoring) {
        const std::string_view table(Sjis(kPrefill));
        for (std::size_t pos = 0; pos + 1 < table.size(); pos += 2)
            if (!cache.Add(table.data() + pos))
                break;
    }
    std::string layout;
    for (std::size_t k = 0; k < cache.nodes.size(); ++k) {
        layout.append(cache.nodes[k].key, 2);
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
        if (w == 0)
            w = margin + tw;
        if (h == 0)
            h = th;
    }
    if (frameSheet != nullptr) {
        if (x == 10000)
            x = (frameSheet->nWidth >> 1) - (w >> 1);
        if (y == 10000)
            y = (frameSheet->nHeight >> 1) - (h >> 1);
    }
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

void Font::Restore()
{
    if (!lpDTCon) {
        if (work.lpDDData && work.lpDDData->Get() && work.lpDDData->Get()->IsLost())
            work.lpDDData->Get()->Restore();
        for (auto* cache : {m_lpFastFont_Half.get(), m_lpFastFont_FullAdd.get()}) {
            if (cache == nullptr || !cache->surface.lpDDData || cache->surface.lpDDData->Get() == nullptr)
                continue;
            if (cache->surface.lpDDData->Get()->IsLost())
                cache->surface.lpDDData->Get()->Restore();
            if (cache == m_lpFastFont_Half.get())
                RenderHalf();
            else
                RenderFullAdd(1);
        }
        return;
    }
    if (m_lpFastFont_Half && m_lpFastFont_Half->surface.bRecreated) {
        RenderHalf();
        m_lpFastFont_Half->surface.bRecreated = 0;
    }
    if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->surface.bRecreated) {
        RenderFullAdd(1);
        m_lpFastFont_FullAdd->surface.bRecreated = 0;
    }
}

void Font::Release()
{
    hFont = false;
    d3dxFont = false;
    d3dxSprite = false;
    if (m_lpFastFont_Half)
        m_lpFastFont_Half->Release();
    if (m_lpFastFont_FullAdd)
        m_lpFastFont_FullAdd->Release();
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    work.Release();
}

int FontCreateAll(Font* fonts, const FontDef* defs, int count)
{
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
    return font.m_lpFastFont_FullAdd ? font.m_lpFastFont_FullAdd->count : -1;
}

} // namespace gfx
