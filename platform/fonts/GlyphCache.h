#pragma once
// Glyphs of the game's face, rendered by FreeType from CP932 character codes and kept for the
// whole run: FreeType runs once per (size, character, mode). Two renderings serve the two
// graphics back ends: monochrome coverage (exact, fringe-free text on colour-keyed work surfaces,
// as GDI draws it) and anti-aliased coverage (as the Direct3D font draws it).
//
// Size rule: the em is the font height in pixels (16 -> 16 px) and the baseline lies
// round(ascender x height / units per em) below the top of the cell, so full-width characters fill
// their cells as Japanese system fonts do.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

enum class GlyphMode : std::uint8_t { Monochrome, AntiAliased };

// Coverage of one glyph, rows top to bottom, width bytes per row: 0 = not covered, 255 = fully
// covered (a monochrome glyph holds only those two values). Place the bitmap's top-left pixel at
// (pen x + left, cell top + top).
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0; // pixels the face would advance; the game's texts advance by cells instead
    std::vector<std::uint8_t> coverage;

    [[nodiscard]] bool Empty() const { return width == 0 || height == 0; }
    [[nodiscard]] std::uint8_t At(int x, int y) const { return coverage[static_cast<std::size_t>(y) * width + x]; }
};

// Not locked: the texts are drawn by one thread at a time (the game thread, or the event thread
// while the game thread waits for it).
class GlyphCache {
public:
    // nullptr (with the reason in error) when FreeType cannot open the file.
    static std::unique_ptr<GlyphCache> Open(const std::string& fontFile, std::string& error);
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of a CP932 character code (a single byte, or lead << 8 | trail) at a font height.
    // Codes that are no character (a lone lead byte, an unassigned code) and characters the face
    // lacks give an empty glyph. Byte 0x5C is the yen sign, as on Japanese systems. The reference
    // stays valid for the cache's life.
    const GlyphBitmap& Glyph(int height, std::uint16_t code, GlyphMode mode);

    // Baseline below the cell top at a font height.
    [[nodiscard]] int Baseline(int height);

    // Glyphs rendered so far (each (size, character, mode) once).
    [[nodiscard]] std::size_t RenderedCount() const { return glyphs_.size(); }

private:
    struct Face;
    explicit GlyphCache(void* library);
    Face& FaceFor(int height);
    GlyphBitmap Render(Face& face, std::uint16_t code, GlyphMode mode);

    void* library_; // FT_Library
    std::string file_;
    std::unordered_map<int, std::unique_ptr<Face>> faces_; // one FreeType face per height
    std::unordered_map<std::uint64_t, std::unique_ptr<GlyphBitmap>> glyphs_;
};

// The Unicode code point of a CP932 character code, 0 when it is no character.
[[nodiscard]] char32_t CodePointOfCp932(std::uint16_t code);

} // namespace platform
