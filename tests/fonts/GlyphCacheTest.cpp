/*
 * Checks the layers that text drawing rests on: finding a Japanese font file, turning CP932 codes
 * into code points, rendering and caching glyphs, and counting the cells of a text. Characters are
 * written as UTF-8 and converted to CP932 before they reach the glyph cache or the measuring. The
 * GlyphCacheTest tests share one cache, opened from the font file that was found, so a glyph
 * rendered by one test is still there for the next. The finder tests open caches of their own,
 * while the conversion and measuring tests use none.
 */
#include "platform/Cp932.h"
#include "platform/fonts/FontFinder.h"
#include "platform/fonts/GlyphCache.h"
#include "platform/fonts/TextMeasure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace platform;

// Packs one character into the code that the cache takes, lead byte high: "あ" is 0x82 0xA0 and
// becomes 0x82A0, "ｱ" becomes 0xB1. The casts to unsigned char stop bytes from 0x80 up being
// sign-extended. Pass a single character, as longer text loses everything after its first byte.
std::uint16_t Code(const char* utf8Character)
{
    const std::string bytes = cp932::FromUtf8(utf8Character);
    return bytes.size() == 2 ? static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 |
                                                          static_cast<unsigned char>(bytes[1]))
                             : static_cast<unsigned char>(bytes[0]);
}

class GlyphCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const std::optional<std::string> file = FindJapaneseFontFile();
        ASSERT_TRUE(file) << "no Japanese font installed";
        std::string error;
        // release() hands ownership to the static pointer, so TearDownTestSuite has to delete it.
        cache = GlyphCache::Open(*file, error).release();
        ASSERT_NE(cache, nullptr) << error;
    }
    static void TearDownTestSuite()
    {
        delete cache;
        cache = nullptr;
    }
    static GlyphCache* cache;
};

GlyphCache* GlyphCacheTest::cache = nullptr;

// Counts pixels with any coverage at all, faint grey ones included.
int Covered(const GlyphBitmap& glyph)
{
    return static_cast<int>(std::count_if(glyph.coverage.begin(), glyph.coverage.end(), [](auto v) { return v != 0; }));
}

// An empty glyph passes too, so check separately that there is something in it.
bool OnlyFullOrNone(const GlyphBitmap& glyph)
{
    return std::all_of(glyph.coverage.begin(), glyph.coverage.end(), [](auto v) { return v == 0 || v == 255; });
}

TEST(FontFinderTest, FindsAFaceCoveringJapaneseByLanguage)
{
    const std::optional<std::string> file = MatchJapaneseFontFile();
    ASSERT_TRUE(file);
    std::string error;
    auto cache = GlyphCache::Open(*file, error);
    ASSERT_NE(cache, nullptr) << error;
    // One sample each of hiragana, katakana, kanji and full-width Latin, so a face that lacks one
    // of these scripts is noticed.
    for (const char* c : {"あ", "ア", "漢", "Ｈ"}) {
        EXPECT_FALSE(cache->Glyph(16, Code(c), GlyphMode::Monochrome).Empty()) << c;
    }
}

TEST(FontFinderTest, EnvironmentNamesTheFileAndAMissingFileFindsNothing)
{
    const std::optional<std::string> file = MatchJapaneseFontFile();
    ASSERT_TRUE(file);
    setenv("PLAYER_FONT_FILE", file->c_str(), 1);
    EXPECT_EQ(FindJapaneseFontFile(), file);
    setenv("PLAYER_FONT_FILE", "/nonexistent/font.ttf", 1);
    // A wrong path in the variable gives no result; there is no quiet fallback to the installed
    // font.
    EXPECT_FALSE(FindJapaneseFontFile());
    // The environment belongs to the whole process: left set, the variable would make the later
    // suite's font search fail.
    unsetenv("PLAYER_FONT_FILE");

    std::string error;
    EXPECT_EQ(GlyphCache::Open("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(Cp932CodePoints, CharacterCodesConvertAsCp932)
{
    struct Case {
        std::uint16_t code;
        char32_t codePoint;
    };
    // Code 0x5C is the yen sign here, not a backslash. The result 0 means no character: a lone
    // lead byte (0x81), an invalid trail byte (0x8120) and control codes.
    const Case cases[] = {
        {'A', U'A'}, {' ', U' '}, {0x5C, 0xA5}, {0x82A0, 0x3042}, {0x889F, 0x4E9C}, {0x8160, 0xFF5E},
        {0x817C, 0xFF0D}, {0x8740, 0x2460}, {0xB1, 0xFF71}, {0x81, 0}, {0x8120, 0}, {0x0A, 0}, {0x7F, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CodePointOfCp932(c.code), c.codePoint) << std::hex << c.code;
    }
}

TEST_F(GlyphCacheTest, SizeRuleFillsTheCell)
{
    EXPECT_EQ(cache->Baseline(16), 14);
    const int baseline30 = cache->Baseline(30);
    // At 16 the baseline is exact, at 30 it has a range: the same proportion, 14 / 16 of 30, is
    // 26.25, and one pixel either way is accepted.
    EXPECT_GE(baseline30, 25);
    EXPECT_LE(baseline30, 27);
}

// A character, the pixel height to render it at and the least width its bitmap may have, which
// catches glyphs that come out too small.
struct GlyphCase {
    const char* character;
    int height;
    int minWidth; // full-width characters are wider than half a cell
};

TEST_F(GlyphCacheTest, GlyphsRenderInsideTheirCellsInBothModes)
{
    const GlyphCase cases[] = {
        {"A", 16, 4}, {"g", 16, 4}, {"0", 16, 4}, {"ｱ", 16, 3}, {"あ", 16, 10}, {"漢", 16, 12},
        {"ー", 16, 10}, {"Ｐ", 16, 8}, {"字", 30, 22}, {"C", 30, 8},
    };
    for (const GlyphCase& c : cases) {
        for (GlyphMode mode : {GlyphMode::Monochrome, GlyphMode::AntiAliased}) {
            const GlyphBitmap& glyph = cache->Glyph(c.height, Code(c.character), mode);
            SCOPED_TRACE(std::string(c.character) + (mode == GlyphMode::Monochrome ? " mono" : " aa"));
            ASSERT_FALSE(glyph.Empty());
            EXPECT_GE(glyph.width, c.minWidth);
            // Ink may overrun the cell by one pixel on each side: at height 16 it can start at -1
            // and must end by 17.
            EXPECT_LE(glyph.left + glyph.width, c.height + 1);
            EXPECT_GE(glyph.left, -1);
            EXPECT_GE(glyph.top, -1);
            EXPECT_LE(glyph.top + glyph.height, c.height + 1);
            // Coverage holds one value per pixel with no padding between rows.
            EXPECT_EQ(glyph.coverage.size(), static_cast<std::size_t>(glyph.width * glyph.height));
            // Asks for at least as many covered pixels as columns, which rejects a nearly blank
            // bitmap but lets a thin bar such as "ー" pass.
            EXPECT_GE(Covered(glyph), glyph.width);
        }
    }
}

TEST_F(GlyphCacheTest, MonochromeIsTwoLevelAndAntiAliasedHasGreys)
{
    // Both references are held at once, so rendering the second glyph must not move the first.
    const GlyphBitmap& mono = cache->Glyph(16, Code("あ"), GlyphMode::Monochrome);
    const GlyphBitmap& grey = cache->Glyph(16, Code("あ"), GlyphMode::AntiAliased);
    EXPECT_TRUE(OnlyFullOrNone(mono));
    EXPECT_FALSE(OnlyFullOrNone(grey));
    // The same character: the two renderings cover about the same place.
    EXPECT_NEAR(mono.top, grey.top, 1);
    EXPECT_NEAR(mono.left, grey.left, 1);
}

TEST_F(GlyphCacheTest, EveryPreFilledAndHalfWidthKatakanaCharacterHasAGlyph)
{
    // The full-width characters the DirectDraw glyph cache starts with.
    const std::string prefill = cp932::FromUtf8(
        "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ"
        "まみむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょアイウエオ"
        "カキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンガギグゲゴザジズゼゾダヂヅデド"
        "バビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：");
    int characters = 0;
    for (std::size_t pos = 0; pos < prefill.size();) {
        const Cp932Char c = CharacterAt(prefill, pos);
        pos += c.length;
        ++characters;
        // Stops at the first character that is not two bytes long, because the full-width table
        // has no place for one.
        ASSERT_EQ(c.length, 2);
        EXPECT_FALSE(cache->Glyph(16, c.code, GlyphMode::Monochrome).Empty()) << std::hex << c.code;
    }
    // The same number that the DirectDraw table reports right after the fonts are created.
    EXPECT_EQ(characters, 256);
    // The 63 single-byte codes of half-width katakana and their punctuation.
    for (std::uint16_t code = 0xA1; code <= 0xDF; ++code) {
        EXPECT_FALSE(cache->Glyph(16, code, GlyphMode::Monochrome).Empty()) << std::hex << code;
    }
}

TEST_F(GlyphCacheTest, SpacesAndNonCharactersAreEmpty)
{
    // Besides the two spaces: a lone lead byte, a newline and a pair whose trail byte lies beyond
    // 0xFC. Each gives an empty bitmap, not a placeholder box.
    for (std::uint16_t code : {std::uint16_t{' '}, Code("　"), std::uint16_t{0x82}, std::uint16_t{0x0A},
                               std::uint16_t{0x81FF}}) {
        EXPECT_TRUE(cache->Glyph(16, code, GlyphMode::Monochrome).Empty()) << std::hex << code;
    }
    const GlyphBitmap& yen = cache->Glyph(16, 0x5C, GlyphMode::Monochrome);
    EXPECT_FALSE(yen.Empty());
}

TEST_F(GlyphCacheTest, CacheRendersEachSizeCharacterAndModeOnce)
{
    const std::uint16_t dragon = Code("龍"); // drawn by no other test of the suite
    const GlyphBitmap& first = cache->Glyph(16, dragon, GlyphMode::Monochrome);
    // Taken after the first rendering, so only the requests below can change it.
    const std::size_t count = cache->RenderedCount();
    // Comparing addresses shows that the stored glyph itself comes back, not an equal copy.
    EXPECT_EQ(&cache->Glyph(16, dragon, GlyphMode::Monochrome), &first);
    EXPECT_EQ(cache->RenderedCount(), count);
    EXPECT_NE(&cache->Glyph(16, dragon, GlyphMode::AntiAliased), &first);
    EXPECT_NE(&cache->Glyph(30, dragon, GlyphMode::Monochrome), &first);
    // The other mode and the other size add one entry each; the repeated request adds none.
    EXPECT_EQ(cache->RenderedCount(), count + 2);
}

TEST(TextMeasureTest, CellsPerLineAndLines)
{
    struct Case {
        const char* utf8;
        int columns, lines;
    };
    // Columns count characters of the longest line, whatever their byte length: "ｱｲ漢字" is four.
    // Every newline opens a line, even at the end, so "\n\n" has three lines and no columns.
    const Case cases[] = {
        {"ＨＰ\nC", 2, 2}, {"", 0, 1}, {"ab\n", 2, 2}, {"\n\n", 0, 3}, {"あいう\nA", 3, 2},
        {"HPa", 3, 1}, {"ｱｲ漢字", 4, 1}, {"いろは\nにほへと\n", 4, 3},
    };
    for (const Case& c : cases) {
        const TextCells cells = MeasureText(cp932::FromUtf8(c.utf8));
        EXPECT_EQ(cells.columns, c.columns) << c.utf8;
        EXPECT_EQ(cells.lines, c.lines) << c.utf8;
    }
}

TEST(TextMeasureTest, DanglingLeadByteIsOneSingleByteCharacter)
{
    // Three bytes, 0x82 0xA0 0x82: the last is a lead byte with nothing after it, as left by a cut
    // in mid-character.
    const std::string cut = cp932::FromUtf8("あ") + "\x82";
    EXPECT_EQ(MeasureText(cut).columns, 2);
    const Cp932Char last = CharacterAt(cut, 2);
    EXPECT_EQ(last.code, 0x82);
    EXPECT_EQ(last.length, 1);

    // A newline cannot be a trail byte. If the lead byte swallowed it, the text would measure as
    // one line.
    const std::string beforeNewline = "\x82\nA";
    EXPECT_EQ(CharacterAt(beforeNewline, 0).length, 1);
    const TextCells cells = MeasureText(beforeNewline);
    EXPECT_EQ(cells.columns, 1);
    EXPECT_EQ(cells.lines, 2);

    const std::string pair = cp932::FromUtf8("字");
    EXPECT_EQ(CharacterAt(pair, 0).length, 2);
    // The trail byte still lies in memory just behind the view, so the length has to come from the
    // view's size.
    EXPECT_EQ(CharacterAt(std::string_view(pair).substr(0, 1), 0).length, 1); // never reads past the end
}

} // namespace
