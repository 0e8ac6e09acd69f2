// The demo game's bitmap sheets, sound effects and music, all made by code.
#include "tools/make-demo-game/DemoArt.h"
#include "tools/make-demo-game/DemoGame.h"
#include "tools/make-demo-game/DemoMapArt.h"

#include "media/sound/SoundEffects.h"
#include "platform/AtomicFile.h"
#include "platform/GamePath.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"
#include "tools/demo-assets/DemoSheets.h"
#include "tools/demo-assets/DemoSounds.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace demo {

namespace {

bool WriteGameFile(const char* gamePath, const std::vector<std::uint8_t>& bytes)
{
    const auto path = platform::GameFolder().ResolveForWriting(gamePath);
    return path && platform::WriteFileAtomically(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool MakeFolders(std::initializer_list<const char*> folders)
{
    for (const char* folder : folders)
        if (!platform::CreateGameFolder(folder))
            return false;
    return true;
}

// The Debug sheet is the bitmap font of the frame-rate overlay: 8 x 16 cells indexed by the
// character code (column = low nibble, row = high nibble). The printable ASCII characters are drawn
// from the Japanese system face in the palette's brightest entry.
void DrawDebugFont(gfx::DemoSheet& sheet, platform::GlyphCache* glyphs)
{
    constexpr int kCellWidth = 8;
    constexpr int kCellHeight = 16;
    constexpr std::uint8_t kInk = kBrightest;
    std::fill(sheet.indices.begin(), sheet.indices.end(), std::uint8_t{0});
    for (int code = 0x21; code <= 0x7E; ++code) {
        const platform::GlyphBitmap& glyph = glyphs->Glyph(kCellHeight, static_cast<std::uint16_t>(code), platform::GlyphMode::Monochrome);
        const int cellX = (code & 15) * kCellWidth;
        const int cellY = (code >> 4) * kCellHeight;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const int px = glyph.left + x;
                const int py = glyph.top + y;
                if (glyph.At(x, y) != 0 && px >= 0 && px < kCellWidth && py >= 0 && py < kCellHeight)
                    sheet.indices[static_cast<std::size_t>((cellY + py) * sheet.width + cellX + px)] = kInk;
            }
    }
}


// Copies the w x h block at (sx, sy) of from to (dx, dy) of to.
void CopyBlock(const gfx::DemoSheet& from, int sx, int sy, gfx::DemoSheet& to, int dx, int dy, int w, int h)
{
    for (int y = 0; y < h; ++y)
        std::copy_n(&from.indices[static_cast<std::size_t>((sy + y) * from.width + sx)], w,
                    &to.indices[static_cast<std::size_t>((dy + y) * to.width + dx)]);
}

// The faces and map figures in the layouts units draw them from, with a cell for every class
// graphic: the 48 x 48 faces in rows of their three pose frames (a character sheet narrower than
// 288 px: standing, then the two frames of the acting pose, leaning forward), and the 32 x 32
// figures in one 64-px column, the friend's left, the enemy's right.
void LayOutUnitSheets(std::vector<gfx::DemoSheet>& sheets)
{
    for (gfx::DemoSheet& sheet : sheets) {
        const bool faces = sheet.gamePath == "bmp\\Character.bmp";
        if (!faces && sheet.gamePath != "bmp\\MapChara.bmp")
            continue;
        const int cells = sheet.width / 48; // the row of 48-px cells the layer's sheets have
        gfx::DemoSheet column{sheet.gamePath, faces ? 3 * 48 : 64, (faces ? 48 : 32) * cells, {}};
        column.indices.assign(static_cast<std::size_t>(column.width * column.height), 0);
        for (int g = 0; g < cells; ++g) {
            if (faces) {
                CopyBlock(sheet, 48 * g, 0, column, 0, 48 * g, 48, 48);
                CopyBlock(sheet, 48 * g, 0, column, 48 + 4, 48 * g, 44, 48);
                CopyBlock(sheet, 48 * g, 4, column, 96 + 8, 48 * g, 40, 44);
                continue;
            }
            CopyBlock(sheet, 48 * g, 0, column, 0, 32 * g, 32, 32);
            CopyBlock(sheet, 48 * g + 16, 16, column, 32, 32 * g, 32, 32);
        }
        sheet = std::move(column);
    }
}

// The Japanese system face, or none: then the Debug sheet keeps the graphics layer's test
// pattern and the title sheets go without words.
std::unique_ptr<platform::GlyphCache> OpenSystemFace()
{
    const auto fontFile = platform::FindJapaneseFontFile();
    std::string error;
    return fontFile ? platform::GlyphCache::Open(*fontFile, error) : nullptr;
}

} // namespace

bool WriteSheets()
{
    if (!MakeFolders({"bmp", "bmp\\back"}))
        return false;
    const auto glyphs = OpenSystemFace();
    std::vector<gfx::DemoSheet> sheets = gfx::MakeDemoGameSheets();
    PaintTitleArt(sheets, glyphs.get());
    PaintFaces(sheets);
    LayOutUnitSheets(sheets);
    PaintStageArt(sheets, glyphs.get());
    const auto palette = ArtPalette();
    for (gfx::DemoSheet& sheet : sheets) {
        if (sheet.gamePath == "bmp\\Debug.bmp" && glyphs)
            DrawDebugFont(sheet, glyphs.get());
        if (!WriteGameFile(sheet.gamePath.c_str(), gfx::EncodeDemoSheet(sheet, palette)))
            return false;
    }
    // The background of a land without its own (its name is Japanese, so it is not in the table).
    return WriteGameFile(J("bmp\\back\\デフォルト.bmp"),
                         gfx::EncodeDemoSheet(gfx::MakeBattleBackdrop("", 5), palette));
}

bool WriteSounds()
{
    if (!MakeFolders({"wave", "bgm"}))
        return false;
    for (int id = 0; id < kSystemSoundEffectCount; ++id)
        if (!WriteGameFile(SystemSeFileName(id), DemoSoundEffectWave(id)))
            return false;
    // MIDI for three tracks and Ogg Vorbis for the world map, so both music paths are heard.
    return WriteGameFile("bgm\\Title.mid", DemoTuneMidi(0)) && WriteGameFile("bgm\\WorldMap.ogg", DemoTuneOgg(8.0)) &&
           WriteGameFile("bgm\\Stage.mid", DemoTuneMidi(2)) && WriteGameFile("bgm\\Battle.mid", DemoTuneMidi(3));
}

} // namespace demo
