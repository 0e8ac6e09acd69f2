/*
 * Turns CP932 character codes into coverage bitmaps with FreeType and keeps them for reuse. A
 * lookup goes first to the stored glyphs; on a miss it takes the face for that pixel height,
 * opened on first use, converts the code to Unicode, renders it and stores the result, empty ones
 * included. Faces belong to the FreeType library held by the cache, so they must be closed before
 * it.
 */
#include "platform/fonts/GlyphCache.h"

#include "platform/Cp932.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

struct GlyphCache::Face {
    FT_Face face = nullptr;
    int baseline = 0;
    ~Face()
    {
        if (face != nullptr) {
            FT_Done_Face(face);
        }
    }
};

namespace {

FT_Library Library(void* library)
{
    return static_cast<FT_Library>(library);
}

// One code point from UTF-8 text holding exactly one character, 0 otherwise.
char32_t SingleCodePoint(const std::string& utf8)
{
    if (utf8.empty()) {
        return 0;
    }
    const auto b0 = static_cast<unsigned char>(utf8[0]);
    // The lead byte's high bits give the sequence length; a stray continuation byte gives 0 and is
    // refused, as is text longer or shorter than one character.
    std::size_t length = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || utf8.size() != length) {
        return 0;
    }
    if (length == 1) {
        return b0;
    }
    // The shift leaves the lead byte's payload bits: for E3 81 82 the mask is 0x0F, giving 3, and
    // the two following bytes add six bits each, ending at 0x3042.
    char32_t cp = b0 & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        cp = cp << 6 | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    }
    return cp;
}

// Coverage of the rendered slot as 0..255 per pixel, whatever FreeType's pixel mode.
void CopyCoverage(const FT_Bitmap& bitmap, GlyphBitmap& glyph, bool monochrome)
{
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<std::size_t>(glyph.width) * glyph.height, 0);
    const int pitch = bitmap.pitch;
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row =
            pitch >= 0 ? bitmap.buffer + static_cast<std::ptrdiff_t>(y) * pitch
                       : bitmap.buffer + static_cast<std::ptrdiff_t>(glyph.height - 1 - y) * -pitch;
        for (int x = 0; x < glyph.width; ++x) {
            unsigned value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Monochrome rows pack eight pixels to a byte, leftmost in the highest bit: x = 10
                // is bit 5 of byte 1.
                value = ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0 ? 255 : 0;
            } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                const unsigned grays = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
                // Scales the bitmap's own number of grey levels to 0..255; with 256 levels the
                // value is unchanged.
                value = row[x] * 255u / grays;
            }
            if (monochrome) {
                value = value >= 128 ? 255 : 0;
            }
            glyph.coverage[static_cast<std::size_t>(y) * glyph.width + x] = static_cast<std::uint8_t>(value);
        }
    }
}

} // namespace

char32_t CodePointOfCp932(std::uint16_t code)
{
    if (code < 0x100) {
        if (code < 0x20 || code == 0x7F) {
            return 0;
        }
        if (code == 0x5C) {
            return 0xA5; // the yen sign of Japanese systems
        }
        // A lead byte alone is half a character, so it has no code point.
        if (cp932::IsLeadByte(static_cast<unsigned char>(code))) {
            return 0;
        }
    } else if (!cp932::IsLeadByte(static_cast<unsigned char>(code >> 8)) ||
               !cp932::IsTrailByte(static_cast<unsigned char>(code & 0xFF))) {
        return 0;
    }
    std::string bytes;
    // The high byte goes first, as in CP932 text: 0x82A0 becomes 82 A0 and yields U+3042.
    if (code >= 0x100) {
        bytes.push_back(static_cast<char>(code >> 8));
    }
    bytes.push_back(static_cast<char>(code & 0xFF));
    std::string utf8;
    if (!cp932::TryToUtf8(bytes, utf8)) {
        return 0;
    }
    return SingleCodePoint(utf8);
}

std::unique_ptr<GlyphCache> GlyphCache::Open(const std::string& fontFile, std::string& error)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        error = "FreeType does not start";
        return nullptr;
    }
    FT_Face probe = nullptr;
    // Opened only to report an unusable file now; the faces used for drawing are opened later, one
    // per height.
    if (FT_New_Face(library, fontFile.c_str(), 0, &probe) != 0) {
        FT_Done_FreeType(library);
        error = "cannot open the font " + fontFile;
        return nullptr;
    }
    FT_Done_Face(probe);
    std::unique_ptr<GlyphCache> cache(new GlyphCache(library));
    cache->file_ = fontFile;
    error.clear();
    return cache;
}

GlyphCache::GlyphCache(void* library) : library_(library) {}

GlyphCache::~GlyphCache()
{
    // FT_Done_FreeType also destroys faces still open, so closing them afterwards would touch
    // freed memory.
    faces_.clear();
    FT_Done_FreeType(Library(library_));
}

GlyphCache::Face& GlyphCache::FaceFor(int height)
{
    auto found = faces_.find(height);
    if (found != faces_.end()) {
        return *found->second;
    }
    auto face = std::make_unique<Face>();
    if (FT_New_Face(Library(library_), file_.c_str(), 0, &face->face) != 0) {
        // The null face is stored too, so the open is not retried for this height.
        face->face = nullptr; // the file went away: every glyph of this size is empty
    } else if (height > 0 && FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(height)) == 0) {
        const FT_Face f = face->face;
        // Scales the ascender from font units to pixels: 880 of 1000 units at height 24 gives
        // 21.12, rounded to 21. Faces without an em size use the scaled metrics, kept in 1/64
        // pixel.
        face->baseline = f->units_per_EM > 0
                             ? static_cast<int>(std::lround(static_cast<double>(f->ascender) * height / f->units_per_EM))
                             : static_cast<int>(f->size->metrics.ascender >> 6);
    }
    // Taken before the move; the face lives on the heap, so the reference survives the map's
    // growth.
    Face& result = *face;
    faces_.emplace(height, std::move(face));
    return result;
}

int GlyphCache::Baseline(int height)
{
    return FaceFor(height).baseline;
}

GlyphBitmap GlyphCache::Render(Face& face, std::uint16_t code, GlyphMode mode)
{
    GlyphBitmap glyph;
    const char32_t codePoint = CodePointOfCp932(code);
    if (face.face == nullptr || codePoint == 0) {
        return glyph;
    }
    const FT_UInt index = FT_Get_Char_Index(face.face, codePoint);
    // Index 0 is the font's missing-character glyph; an empty bitmap is returned instead of its
    // box.
    if (index == 0) {
        return glyph;
    }
    const bool monochrome = mode == GlyphMode::Monochrome;
    const FT_Int32 flags = FT_LOAD_DEFAULT | (monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face.face, index, flags) != 0 ||
        FT_Render_Glyph(face.face->glyph, monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return glyph;
    }
    // The face has a single slot that the next load overwrites, so the pixels are copied out.
    const FT_GlyphSlot slot = face.face->glyph;
    CopyCoverage(slot->bitmap, glyph, monochrome);
    if (std::all_of(glyph.coverage.begin(), glyph.coverage.end(), [](std::uint8_t v) { return v == 0; })) {
        glyph.width = glyph.height = 0; // a space: nothing to blit
        glyph.coverage.clear();
    }
    glyph.left = slot->bitmap_left;
    // FreeType measures bitmap_top upward from the baseline; this turns it into rows down from the
    // cell's top: baseline 21 and bitmap_top 18 give 3.
    glyph.top = face.baseline - slot->bitmap_top;
    glyph.advance = static_cast<int>(slot->advance.x >> 6);
    return glyph;
}

const GlyphBitmap& GlyphCache::Glyph(int height, std::uint16_t code, GlyphMode mode)
{
    // Height fills the upper 32 bits, the code bits 8 to 23 and the mode the low 8, so different
    // requests cannot share a key while the mode fits in a byte.
    const std::uint64_t key = static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) << 32 |
                              static_cast<std::uint64_t>(code) << 8 | static_cast<std::uint64_t>(mode);
    auto found = glyphs_.find(key);
    if (found != glyphs_.end()) {
        return *found->second;
    }
    auto glyph = std::make_unique<GlyphBitmap>(Render(FaceFor(height), code, mode));
    const GlyphBitmap& result = *glyph;
    glyphs_.emplace(key, std::move(glyph));
    return result;
}

} // namespace platform
