// Rows, name windows, description lines, the terrain box and the item list window, drawn on a
// real drawing layer and compared with the same picture put together here from the sheet cells,
// frames and texts where they belong.
#include "tests/support/EffectsGame.h"

#include "data/ItemRecord.h"
#include "data/ItemSlot.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "game/views/CatalogueViews.h"
#include "game/views/ItemSlotViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace effects_test {
namespace {

using namespace gfx;
using platform::Sjis;

// Icon columns by kind index. No column is used twice across the two tables, and only item kind 0
// has a column equal to its index, so drawing by kind index or from the wrong table gives a
// different picture for the entries used here.
constexpr int kItemIconColumn[] = {0, 4, 7};
constexpr int kSkillIconColumn[] = {2, 9};
// A palette number, not a colour. Filled turns it into the colour that the current mode shows.
constexpr std::uint32_t kBackground = 16;

void Kind(Vector<KindEntry>& kinds, int index, int column)
{
    kinds[index].iconColumn = column;
}

// Runs each test once per graphics mode. SetUp starts a game with a real back buffer and fills the
// global tables; Shown draws on that buffer and returns the presented frame. Icon and Text build
// the expected picture from single cells and strings.
class CatalogueDrawingTest : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override
    {
        game = std::make_unique<EffectsGame>(GetParam());
        ASSERT_TRUE(game->Start());
        game->CreateFonts();
        // The defaults go in before the values below, which have to stand over them.
        GameSystem.SetDefaults();
        GameSystem.sellPercent = 50;
        GameSystem.itemKinds.resize(3);
        for (int i = 0; i < 3; ++i)
            Kind(GameSystem.itemKinds, i, kItemIconColumn[i]);
        GameSystem.skillKinds.resize(2);
        for (int i = 0; i < 2; ++i)
            Kind(GameSystem.skillKinds, i, kSkillIconColumn[i]);

        // Entry 0 stays a default record, since id 0 stands for nothing. Item 1 has kind 1 and so
        // icon column 4, item 2 has kind 2 and column 7, and skill 1 has kind 1 and column 9.
        ItemTable.resize(3);
        ItemTable[1] = Item(1, 1, Sjis("やくそう"), 105, Sjis("HPを 30 かいふくする"));
        ItemTable[2] = Item(2, 2, "Iron Sword", 1200, Sjis("てつのけん"));
        SkillTable.resize(2);
        SkillTable[1].id = 1;
        SkillTable[1].kindIndex = 1;
        SkillTable[1].name = Sjis("ファイア");
        SkillTable[1].spCost = 7;
        SkillTable[1].description = Sjis("ほのおで こうげき");
    }
    void TearDown() override
    {
        // The tables are global and outlive the fixture. Some tests write to entry 0 or change
        // names and costs, so emptying them makes the next resize build fresh records.
        ItemTable.clear();
        SkillTable.clear();
        GameSystem.SetDefaults();
        game.reset();
    }

    static ItemRecord Item(int id, int kind, const std::string& name, int price, const std::string& description)
    {
        ItemRecord item;
        item.id = id;
        item.kindIndex = kind;
        item.name = name;
        item.price = price;
        item.description = description;
        return item;
    }

    // The frame shown after drawing on a plain background.
    platform::XrgbFrame Shown(const std::function<void()>& draw)
    {
        // Covering the whole buffer removes the previous drawing, so two frames differ only by
        // what their own callbacks drew.
        DDBoxFillAll(&BackBuffer, kBackground);
        draw();
        return game->Present();
    }
    // Copies one 16 by 16 cell from the top row of the icon sheet with keying on; column 4, for
    // example, starts at x 64 in the sheet.
    static void Icon(int x, int y, int column) { DDBlt(&BackBuffer, x, y, 16, 16, &SurfaceTable[5], 16 * column, 0, 1); }
    static void Text(int x, int y, const char* text, int font = 0) { Fonts[font].TextOut(&BackBuffer, x, y, text); }
    // Expected colours go through the mode under test, because the same palette number need not
    // give the same pixel value in both.
    [[nodiscard]] std::uint32_t Filled(int palNum) const { return FilledColour(GetParam(), palNum); }

    std::unique_ptr<EffectsGame> game;
};

TEST_P(CatalogueDrawingTest, RowsAreTheKeyedIconTheNameAndTheNumberColumn)
{
    struct Case {
        const char* what;
        std::function<void()> draw;
        std::function<void()> expected;
        int iconColumn;
    };
    // The name starts 16 pixels after the icon and the first number column 160 after the row's
    // start, at 200. A price is padded to six digits before the S and a count to two. With both
    // shown, the price stays at 200 and the count moves 128 further to 328. Selling at 50 percent
    // turns 105 into 52.5, which is shown as 53, and 1200 into 600.
    const Case cases[] = {
        {"item without price", [] { DrawRow(ItemTable[1], &BackBuffer, 40, 60, 0); },
         [] { Icon(40, 60, 4); Text(56, 60, Sjis("やくそう")); }, 4},
        {"item with price", [] { DrawRow(ItemTable[1], &BackBuffer, 40, 60, 1); },
         [] { Icon(40, 60, 4); Text(56, 60, Sjis("やくそう")); Text(200, 60, "   105S"); }, 4},
        {"item with sell price", [] { DrawRow(ItemTable[1], &BackBuffer, 40, 60, 2); },
         [] { Icon(40, 60, 4); Text(56, 60, Sjis("やくそう")); Text(200, 60, "    53S"); }, 4},
        {"skill with cost in font 1", [] { DrawRow(SkillTable[1], &BackBuffer, 40, 60, &Fonts[1], 1); },
         [] { Icon(40, 60, 9); Text(56, 60, Sjis("ファイア"), 1); Text(200, 60, " 7", 1); }, 9},
        {"skill without cost", [] { DrawRow(SkillTable[1], &BackBuffer, 40, 60, &Fonts[0], 0); },
         [] { Icon(40, 60, 9); Text(56, 60, Sjis("ファイア")); }, 9},
        {"slot with count", [] { DrawRow(ItemSlot(2, 3), &BackBuffer, 40, 60, 1, 0); },
         [] { Icon(40, 60, 7); Text(56, 60, "Iron Sword"); Text(200, 60, " 3"); }, 7},
        {"slot with count and sell price", [] { DrawRow(ItemSlot(2, 12), &BackBuffer, 40, 60, 1, 2); },
         [] { Icon(40, 60, 7); Text(56, 60, "Iron Sword"); Text(200, 60, "   600S"); Text(328, 60, "12"); }, 7},
        {"slot without count", [] { DrawRow(ItemSlot(2, 12), &BackBuffer, 40, 60, 0, 1); },
         [] { Icon(40, 60, 7); Text(56, 60, "Iron Sword"); Text(200, 60, "  1200S"); }, 7},
    };
    const platform::XrgbFrame background = Shown([] {});
    for (const Case& c : cases) {
        const platform::XrgbFrame seen = Shown(c.draw);
        EXPECT_EQ(seen.pixels, Shown(c.expected).pixels) << c.what;
        // The icon cell is copied keyed: its transparent border shows the background, its inside
        // the cell's own colour.
        EXPECT_EQ(Rgb(seen, 40, 60), Rgb(background, 40, 60)) << c.what;
        // The middle of the cell has a colour that depends on its column: column 4 gives palette
        // number 1 + 92 = 93 and column 9 gives 108. This checks the sheet itself, which comparing
        // two drawings made from the same cells cannot do.
        EXPECT_EQ(Rgb(seen, 48, 68), Filled(1 + (80 + 3 * c.iconColumn) % 180)) << c.what;
    }
}

TEST_P(CatalogueDrawingTest, NothingIsDrawnForIdZero)
{
    // Entry 0 gets texts on purpose: with empty ones the picture would stay blank even if the id
    // were not checked.
    ItemTable[0].name = "X";
    ItemTable[0].description = "X";
    SkillTable[0].name = "X";
    SkillTable[0].description = "X";
    // The terrain case is about empty text, not an id. The land has a name, but with the move line
    // off only its empty description would be shown, so not even a frame may appear.
    LandRecord land;
    land.name = Sjis("そうげん");
    const std::function<void()> draws[] = {
        [] { DrawRow(ItemTable[0], &BackBuffer, 40, 60, 1); },
        [] { DrawRow(SkillTable[0], &BackBuffer, 40, 60, &Fonts[0], 1); },
        [] { DrawNameWindow(ItemTable[0], &BackBuffer, 40, 60); },
        [] { DrawNameWindow(SkillTable[0], &BackBuffer, 40, 60); },
        [] { DrawDescription(ItemTable[0], &BackBuffer, 40, 60); },
        [] { DrawDescription(SkillTable[0], &BackBuffer, 40, 60); },
        [] { DrawRow(ItemSlot(0, 5), &BackBuffer, 40, 60, 1, 1); },
        [] { DrawDescription(ItemSlot(), &BackBuffer, 40, 60); },
        [] { DrawDescription(SkillSlot(), &BackBuffer, 40, 60); },
        [&land] { DrawInfo(land, &BackBuffer, 40, 60, 0); },
    };
    const platform::XrgbFrame background = Shown([] {});
    for (std::size_t i = 0; i < std::size(draws); ++i)
        EXPECT_EQ(Shown(draws[i]).pixels, background.pixels) << "draw " << i;
}

TEST_P(CatalogueDrawingTest, NameWindowIsOneCellWiderThanTheShiftJisCharacters)
{
    struct Case {
        const char* utf8;
        int width;
    };
    // The width is 16 for each character plus 16 for the icon, whether a character takes one byte
    // or two. Four characters give 80, the ten single-byte letters of "Iron Sword" give 176, the
    // mixed name of five gives 96 and an empty name leaves 16.
    const Case cases[] = {{"やくそう", 80}, {"Iron Sword", 176}, {"ＨＰ回復A", 96}, {"", 16}};
    const std::uint32_t line = Filled(189);
    for (const Case& c : cases) {
        ItemTable[1].name = Sjis(c.utf8);
        const platform::XrgbFrame seen = Shown([] { DrawNameWindow(ItemTable[1], &BackBuffer, 100, 200); });
        const platform::XrgbFrame expected = Shown([&c] {
            Fonts[0].DrawFrame(&BackBuffer, 100, 200, c.width, 16);
            DrawRow(ItemTable[1], &BackBuffer, 100, 200, 0);
        });
        EXPECT_EQ(seen.pixels, expected.pixels) << c.utf8;
        // The frame line lies just outside the given size, at x 100 + width and y 200 + 16, and is
        // one pixel thick: the next pixel to the right is background again.
        EXPECT_EQ(Rgb(seen, 100 + c.width, 208), line) << c.utf8;
        EXPECT_EQ(Rgb(seen, 101 + c.width, 208), Filled(kBackground)) << c.utf8;
        EXPECT_EQ(Rgb(seen, 108, 216), line) << c.utf8;
    }
    // A cost that would be easy to see, to show that the name window leaves the number column out.
    SkillTable[1].spCost = 99;
    EXPECT_EQ(Shown([] { DrawNameWindow(SkillTable[1], &BackBuffer, 100, 200); }).pixels, Shown([] {
                  Fonts[0].DrawFrame(&BackBuffer, 100, 200, 80, 16);
                  Icon(100, 200, 9);
                  Text(116, 200, Sjis("ファイア"));
              }).pixels);
}

TEST_P(CatalogueDrawingTest, DescriptionLineIsAWindow608Wide)
{
    // The returned callback keeps only the pointer, so the text must live until Shown has run.
    // That is why the two strings below are named variables and not temporaries.
    const auto expected = [](const char* text) {
        return [text] {
            Fonts[0].DrawFrame(&BackBuffer, 16, 300, 608, 16);
            Text(16, 300, text);
        };
    };
    const std::string item = Sjis("HPを 30 かいふくする");
    const std::string skill = Sjis("ほのおで こうげき");
    const platform::XrgbFrame seen = Shown([] { DrawDescription(ItemSlot(1, 2), &BackBuffer, 16, 300); });
    EXPECT_EQ(seen.pixels, Shown(expected(item.c_str())).pixels);
    EXPECT_EQ(Rgb(seen, 16 + 608, 308), Filled(189));
    EXPECT_EQ(Rgb(seen, 16 + 609, 308), Filled(kBackground));
    EXPECT_EQ(Shown([] { DrawDescription(SkillSlot(1), &BackBuffer, 16, 300); }).pixels,
              Shown(expected(skill.c_str())).pixels);
}

TEST_P(CatalogueDrawingTest, TerrainInfoIsAFramedTextOfTheMoveLineAndTheDescription)
{
    struct Case {
        int impassable, withMoveLine;
        const char* description;
        const char* text;
    };
    // The first line joins the name with either the move cost as a negative number or the words
    // for impassable, in which case the cost of 2 is not shown. The line break after it stays even
    // when the description is empty. Without the move line, the name disappears too and the
    // description stands alone.
    const Case cases[] = {
        {0, 1, "みはらしがよい", "そうげん   いどうりょく-2\nみはらしがよい"},
        {1, 1, "", "そうげん   いどうふかのう\n"},
        {1, 0, "みはらしがよい", "みはらしがよい"},
    };
    for (const Case& c : cases) {
        LandRecord land;
        land.name = Sjis("そうげん");
        land.moveCost = 2;
        land.impassable = c.impassable;
        land.description = Sjis(c.description);
        const std::string text = Sjis(c.text);
        const platform::XrgbFrame seen = Shown([&] { DrawInfo(land, &BackBuffer, 50, 100, c.withMoveLine); });
        EXPECT_EQ(seen.pixels, Shown([&text] { Fonts[0].TextOutFrame(&BackBuffer, 50, 100, 0, 0, text.c_str(), 0); }).pixels)
            << c.text;
        int w = 0, h = 0;
        // The frame is sized by the text, so its right and bottom lines are expected at the
        // measured width and height from the starting point.
        Fonts[0].Measure(text.c_str(), &w, &h);
        EXPECT_EQ(Rgb(seen, 50 + w, 104), Filled(189)) << c.text;
        EXPECT_EQ(Rgb(seen, 60, 100 + h), Filled(189)) << c.text;
    }
}

TEST_P(CatalogueDrawingTest, ListFrameWidthFollowsTheColumnsAndHeightTheRows)
{
    struct Case {
        int showCount, priceMode, width;
    };
    // The frame starts at 160 for icon and name; a count column adds 48 and a price column 128,
    // and both together give 160 + 48 + 128 = 336.
    const Case cases[] = {{0, 0, 160}, {1, 0, 208}, {0, 1, 288}, {1, 2, 336}};
    const ItemSlotList list = {ItemSlot(1, 3)};
    const std::uint32_t line = Filled(189);
    for (const Case& c : cases) {
        const platform::XrgbFrame seen =
            Shown([&] { DrawItemSlotList(&BackBuffer, 192, 64, list, 0, 5, c.showCount, c.priceMode, nullptr, nullptr); });
        // Five rows and the title make six lines of 16, although the list holds just one slot: the
        // height follows the number of rows asked for.
        const int right = 192 + c.width, bottom = 64 + 6 * 16;
        EXPECT_EQ(Rgb(seen, right, 100), line) << c.width;
        EXPECT_EQ(Rgb(seen, right + 1, 100), Filled(kBackground)) << c.width;
        EXPECT_EQ(Rgb(seen, 300, bottom), line) << c.width;
        EXPECT_EQ(Rgb(seen, 300, bottom + 1), Filled(kBackground)) << c.width;
        // The title is underlined on the last pixel row of its line, from the frame's left edge to
        // the last column inside it.
        for (const int x : {192, 250, right - 1})
            EXPECT_EQ(Rgb(seen, x, 64 + 15), line) << c.width << " title line at " << x;
    }
}

TEST_P(CatalogueDrawingTest, ListShowsTitleRowsAndEmptyTextUpToItsEnd)
{
    // The middle slot is empty, so the list covers a filled row, an empty row and a filled row
    // after it.
    const ItemSlotList list = {ItemSlot(1, 3), ItemSlot(0, 0), ItemSlot(2, 1)};
    const std::string empty = Sjis("そうびをはずす");
    // Width 208 is the frame with a count column and no price. The line at y 79 is the underline
    // of the title, 64 + 15.
    const auto frame = [](int rows) {
        Fonts[0].DrawFrame(&BackBuffer, 192, 64, 208, (rows + 1) * 16);
        DDBoxFill(&BackBuffer, 192, 79, 208, 1, 189);
    };
    // Rows start 16 pixels inside the frame and one line below the title, so slot 0 is at 208, 80
    // and slot 2 two lines lower at 112. The count is again 160 to the right of the icon.
    const auto first = [] { Icon(208, 80, 4); Text(224, 80, Sjis("やくそう")); Text(368, 80, " 3"); };
    const auto third = [] { Icon(208, 112, 7); Text(224, 112, "Iron Sword"); Text(368, 112, " 1"); };

    // More rows than slots: the rows end with the list.
    EXPECT_EQ(Shown([&] { DrawItemSlotList(&BackBuffer, 192, 64, list, 0, 6, 1, 0, nullptr, empty.c_str()); }).pixels,
              Shown([&] {
                  frame(6);
                  Text(192, 64, Sjis("    もちもの"));
                  first();
                  // The empty text has no icon in front of it; it starts at the frame's edge with
                  // one space.
                  Text(192, 96, (" " + empty).c_str());
                  third();
              }).pixels);
    // Fewer rows than slots, a title of the caller's and no empty text.
    const std::string title = Sjis("    しょうひん");
    // The second row is the empty slot. With a null empty text it stays blank, and the third slot
    // is beyond the two rows asked for.
    EXPECT_EQ(Shown([&] { DrawItemSlotList(&BackBuffer, 192, 64, list, 0, 2, 1, 0, title.c_str(), nullptr); }).pixels,
              Shown([&] {
                  frame(2);
                  Text(192, 64, title.c_str());
                  first();
              }).pixels);
    // Starting past the end: the window and the title only.
    EXPECT_EQ(Shown([&] { DrawItemSlotList(&BackBuffer, 192, 64, list, 3, 4, 1, 0, nullptr, empty.c_str()); }).pixels,
              Shown([&] {
                  // The start index 3 equals the size of the list. No slot is read, yet the window
                  // keeps its full height of four rows.
                  frame(4);
                  Text(192, 64, Sjis("    もちもの"));
              }).pixels);
}

// The mode's own name becomes the end of each test name, so a failure tells which mode it came
// from.
INSTANTIATE_TEST_SUITE_P(Modes, CatalogueDrawingTest, ::testing::Values(kDirectDraw32, kDirect3D32),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

} // namespace
} // namespace effects_test
