// A unit's face, map figure, status window and skill list drawn on a DirectDraw 32-bit display
// with the game's fonts, checked pixel by pixel against the sheets' cells and against the same
// texts drawn alone by the font.
#include "tests/support/EffectsGame.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "game/views/CatalogueViews.h"
#include "game/views/ItemSlotViews.h"
#include "game/views/UnitViews.h"
#include "tests/support/DemoGameFolder.h"

#include "data/Database.h"
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace effects_test {
namespace {

using namespace gfx;
using platform::Sjis;

// Palette index laid down before each draw. A pixel still in this colour counts as untouched, so
// the sheet patterns and texts are told apart from it.
constexpr int kBackground = 16;
constexpr int kX = 16; // where the windows are drawn
constexpr int kY = 40;

// Sheets whose every pixel is opaque and whose pattern differs between any two cells used here.
DemoSheet AccessorySheet() { return MakePatternSheet("bmp\\Accessory.bmp", 256, 256, 5); }
// The size is a parameter because the place of a face depends on the sheet's width. Its seed
// differs from the accessory sheet's, so a cell taken from the wrong sheet does not match.
DemoSheet CharacterSheet(int width, int height) { return MakePatternSheet("bmp\\Character.bmp", width, height, 9); }
// The two map-character sheets come from one file; each gets a pattern of its own.
DemoSheet MapCharaSheet(int seed) { return MakePatternSheet("bmp\\MapChara.bmp", 128, 480, seed); }
// Surfaces 13 and 14 are read from the same path, so the seed is the only thing that shows which
// of the two a figure came from.
constexpr int kFirstMapSeed = 60;
constexpr int kSecondMapSeed = 170;

// Gives each test a started game with pattern sheets loaded and small class, item and skill
// tables. Tests draw through Frame and then compare the returned picture with sheet cells, the
// bare background or a second picture built from simpler calls.
class UnitDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test draws on a display
        // that did not start.
        ASSERT_TRUE(game.Start());
        Write(AccessorySheet());
        Write(CharacterSheet(288, 720));
        Write(MapCharaSheet(kFirstMapSeed));
        // Row 13 has to be loaded while the first map sheet is on disk. The next Write puts the
        // second pattern at the same path for row 14, so loading all four rows together would give
        // both surfaces one pattern.
        const int rows[] = {6, 7, 13};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 3));
        Write(MapCharaSheet(kSecondMapSeed));
        const int second[] = {14};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), second, 1));
        game.CreateFonts();

        GameSystem.SetDefaults();
        // These sizes just hold the highest kind index used below: 1 for skills and 2 for items.
        GameSystem.skillKinds.resize(2);
        GameSystem.itemKinds.resize(3);
        ClassTable.resize(2);
        // Class 0 marks an empty unit slot. The tests set classId to 0 and expect no face, figure
        // or status window.
        ClassTable[0].name = "none";
        ClassTable[1].name = Sjis("ナイト");
        // With 15 cells to a column, 17 is column 1, row 2 (17 = 15 + 2). On the 288-pixel sheet
        // its face therefore starts at (144, 96), and a wrong column or row cannot pass by landing
        // on cell 0.
        ClassTable[1].graphic = 17;
        ClassTable[1].move = 5;
        GameSystem.itemKinds[2].iconColumn = 3;
        GameSystem.skillKinds[1].iconColumn = 6;
        ItemTable.resize(2);
        ItemTable[1].id = 1;
        ItemTable[1].itemKind = kItemEquipment;
        ItemTable[1].kindIndex = 2;
        ItemTable[1].name = Sjis("てつのたて");
        SkillTable.resize(4);
        // Indexed by skill id; entry 0 is a filler. The costs lie below, at and above the 9 SP
        // that Friend has, so the skill list is tested at the exact limit.
        const int costs[] = {0, 5, 9, 10};
        for (int id = 1; id < 4; ++id) {
            SkillTable[id].id = id;
            SkillTable[id].kindIndex = 1;
            SkillTable[id].name = Sjis("ファイア") + std::to_string(id);
            SkillTable[id].spCost = costs[id];
        }
    }
    // The tables are global and outlive the fixture, so their records must not reach the next
    // test. GameSystem is put back to its defaults at the start of SetUp instead.
    void TearDown() override
    {
        ClassTable.clear();
        ItemTable.clear();
        SkillTable.clear();
        platform::ResetCloseRequestForTesting();
    }

    // Stores a sheet under the game folder, turning "bmp\\MapChara.bmp" into "bmp/MapChara.bmp".
    // Writing the same path again replaces the sheet on disk; a test must then reload the surface
    // row to draw from it.
    void Write(const DemoSheet& sheet)
    {
        std::string path = sheet.gamePath;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        const std::vector<std::uint8_t> bytes = EncodeDemoSheet(sheet);
        // Built from a pair of iterators, the string takes its length from the vector, so zero
        // bytes in the encoded sheet do not cut it short.
        game.folder.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    }

    // The frame after draw on the background colour.
    platform::XrgbFrame Frame(const std::function<void()>& draw)
    {
        // Clearing first makes every frame independent of the one before it; without that, two
        // frames could not be compared pixel by pixel.
        DDBoxFillAll(&BackBuffer, kBackground);
        draw();
        // The picture is returned by value, so a test can hold one frame while it draws and
        // presents the next.
        return game.Present();
    }

    // classId is left at its default. The tests that draw this unit without setting it expect
    // class 1, whose name and graphic SetUp fills in.
    static FriendUnit Friend()
    {
        FriendUnit unit;
        unit.name = Sjis("アルフ");
        unit.level = 7;
        unit.ex = 42;
        // Entries 0 and 1 are HP and SP, the rest the seven stats of the window. No value occurs
        // twice, and current stats are 100 above their bases, so a swapped stat or column changes
        // the text.
        const int base[kStatCount] = {40, 12, 21, 22, 23, 24, 25, 26, 27};
        const int current[kStatCount] = {30, 9, 121, 122, 123, 124, 125, 126, 127};
        for (int s = 0; s < kStatCount; ++s) {
            unit.stats[s].base = base[s];
            unit.stats[s].current = current[s];
        }
        return unit;
    }

    // The fixture object is new for each test, and so is the game. The mode must be the one passed
    // to FilledColour in the helpers below, or the expected colours would not fit the display.
    EffectsGame game{kDirectDraw32};
};

// Pixels of (x, y, w, h) that differ between two frames.
int Differences(const platform::XrgbFrame& a, const platform::XrgbFrame& b, int x, int y, int w, int h)
{
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += Rgb(a, i, j) != Rgb(b, i, j) ? 1 : 0;
    return n;
}

// Pixels of the w x h block at (x, y) that are not the sheet's block at (sx, sy).
int CellMismatches(const platform::XrgbFrame& f, int x, int y, int w, int h, const DemoSheet& sheet, int sx, int sy)
{
    int n = 0;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            // Indices are stored row by row. For the cell at (144, 96) of a 288-wide sheet the
            // first one is 96 * 288 + 144 = 27792.
            const int index = sheet.indices[static_cast<std::size_t>((sy + j) * sheet.width + sx + i)];
            // The index is turned into the colour this display mode shows for it, so the
            // comparison is made in screen colours, not palette numbers.
            n += Rgb(f, x + i, y + j) != FilledColour(kDirectDraw32, index) ? 1 : 0;
        }
    return n;
}

// Zero means that nothing visible was drawn in the block. A pixel drawn in the background colour
// itself would also count as untouched.
int BackgroundMismatches(const platform::XrgbFrame& f, int x, int y, int w, int h)
{
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            n += Rgb(f, i, j) != FilledColour(kDirectDraw32, kBackground) ? 1 : 0;
    return n;
}

TEST_F(UnitDrawingTest, FaceCellFollowsTheCharacterSheetWidth)
{
    struct Case {
        int sheetWidth, sheetHeight, graphic, sx, sy;
    };
    // Widths 287 and 288 stand on either side of the switch between layouts. In one column,
    // graphic 17 is at y = 17 * 48 = 816. In columns, graphic 31 is 2 * 15 + 1, which gives x = 2
    // * 144 = 288 and y = 1 * 48 = 48.
    const Case cases[] = {
        {240, 960, 3, 0, 144},   // narrower than 288: one column, cell g
        {287, 960, 17, 0, 816},  //
        {288, 720, 3, 0, 144},   // 288 and wider: columns of 15 faces, 144 apart
        {288, 720, 17, 144, 96}, //
        {432, 720, 31, 288, 48},
    };
    FriendUnit unit = Friend();
    for (const Case& c : cases) {
        const DemoSheet sheet = CharacterSheet(c.sheetWidth, c.sheetHeight);
        Write(sheet);
        // Row 7 is the character sheet's surface. It still holds the previous case's picture until
        // it is loaded again.
        const int row[] = {7};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), row, 1));
        ClassTable[1].graphic = c.graphic;
        const platform::XrgbFrame f = Frame([&] { DrawFace(unit, &BackBuffer, 100, 60); });
        EXPECT_EQ(CellMismatches(f, 100, 60, 48, 48, sheet, c.sx, c.sy), 0) << c.sheetWidth << " g " << c.graphic;
        // The 8-pixel strips to the right of and below the 48 x 48 face must stay background,
        // which catches a cell copied too wide or too high.
        EXPECT_EQ(BackgroundMismatches(f, 148, 60, 8, 48), 0);
        EXPECT_EQ(BackgroundMismatches(f, 100, 108, 48, 8), 0);
    }
    unit.classId = 0;
    EXPECT_EQ(BackgroundMismatches(Frame([&] { DrawFace(unit, &BackBuffer, 100, 60); }), 100, 60, 48, 48), 0);
}

TEST_F(UnitDrawingTest, MapSpriteTakesItsSheetAndHalfFromTheKindAndTheFlags)
{
    struct Case {
        const char* what;
        bool enemy;
        int flag, onMap, acted, defeated, classId;
        int sheet; // 13, 14, or 0 for nothing drawn
    };
    // For a friend the flag chooses the field that counts: with flag 0 a nonzero acted gives sheet
    // 14, with any other flag a nonzero onMap does. So an acted friend with flag 5 and onMap 0
    // still takes sheet 13. An enemy goes by acted alone, whatever the flag. A defeated unit or
    // class 0 draws nothing, even when acted is set.
    const Case cases[] = {
        {"friend", false, 0, 0, 0, 0, 1, 13},
        {"friend acted", false, 0, 0, 1, 0, 1, 14},
        {"friend on the map, flag 0", false, 0, 1, 0, 0, 1, 13},
        {"friend on the map, flag set", false, 1, 1, 0, 0, 1, 14},
        {"friend acted, flag set", false, 5, 0, 1, 0, 1, 13},
        {"friend with a stored acted value 7", false, 0, 0, 7, 0, 1, 14},
        {"friend with a stored on-map value -1", false, 1, -1, 0, 0, 1, 14},
        {"defeated friend", false, 0, 0, 0, 1, 1, 0},
        {"empty friend slot", false, 0, 0, 0, 0, 0, 0},
        {"enemy", true, 0, 0, 0, 0, 1, 13},
        {"enemy acted", true, 0, 0, 1, 0, 1, 14},
        {"enemy on the map, flag set", true, 1, 1, 0, 0, 1, 13},
        {"enemy with a stored acted value 9", true, 0, 0, 9, 0, 1, 14},
        {"defeated enemy", true, 0, 0, 1, 1, 1, 0},
        {"empty enemy", true, 0, 0, 0, 0, 0, 0},
    };
    FriendUnit friendUnit = Friend();
    EnemyUnit enemyUnit;
    for (const Case& c : cases) {
        // The cast gives both branches the type Unit&. The two units are reused from case to case,
        // so all four fields are set each time and nothing carries over.
        Unit& unit = c.enemy ? static_cast<Unit&>(enemyUnit) : friendUnit;
        unit.onMap = c.onMap;
        unit.acted = c.acted;
        unit.defeated = c.defeated;
        unit.classId = c.classId;
        const platform::XrgbFrame f = Frame([&] { DrawMapSprite(unit, &BackBuffer, 200, 100, c.flag); });
        if (c.sheet == 0) {
            EXPECT_EQ(BackgroundMismatches(f, 200, 100, 32, 32), 0) << c.what;
            continue;
        }
        // graphic 17: column 1, row 2; a friend the left half of the 64-px column, an enemy the right.
        const DemoSheet sheet = MapCharaSheet(c.sheet == 13 ? kFirstMapSeed : kSecondMapSeed);
        // Both kinds of unit use the 32-pixel row at y = 64; only x differs, 64 for a friend and
        // 96 for an enemy.
        EXPECT_EQ(CellMismatches(f, 200, 100, 32, 32, sheet, 64 + (c.enemy ? 32 : 0), 64), 0) << c.what;
        EXPECT_EQ(BackgroundMismatches(f, 232, 100, 8, 32), 0) << c.what;
    }
}

// The symbol covers just the upper right 16 x 16 quarter of the 32 x 32 figure. The left half and
// the lower right quarter must still show the map sheet.
TEST_F(UnitDrawingTest, LeaderGetsTheSymbolOverItsMapFigure)
{
    FriendUnit friendUnit = Friend();
    EnemyUnit enemyUnit;
    const DemoSheet map = MapCharaSheet(kFirstMapSeed);
    for (Unit* unit : {static_cast<Unit*>(&friendUnit), static_cast<Unit*>(&enemyUnit)}) {
        const int sx = unit == &enemyUnit ? 96 : 64;
        unit->leader = 1;
        const platform::XrgbFrame f = Frame([&] { DrawMapSprite(*unit, &BackBuffer, 200, 100, 0); });
        EXPECT_EQ(CellMismatches(f, 216, 100, 16, 16, AccessorySheet(), 64, 16), 0);
        EXPECT_EQ(CellMismatches(f, 200, 100, 16, 32, map, sx, 64), 0);
        EXPECT_EQ(CellMismatches(f, 216, 116, 16, 16, map, sx + 16, 80), 0);
        // The same quarter is drawn again without the flag, which proves that the symbol came from
        // leader and does not stay once it is cleared.
        unit->leader = 0;
        EXPECT_EQ(CellMismatches(Frame([&] { DrawMapSprite(*unit, &BackBuffer, 200, 100, 0); }), 216, 100, 16, 16, map, sx + 16,
                                 64),
                  0);
    }
}

// One text of the status window, where it stands relative to the window.
struct PlacedText {
    const char* what;
    int dx, dy;
    std::string text;
};

// Each text is checked by itself: the full window must equal, within that text's box, a frame
// holding only the window's border and that one text.
TEST_F(UnitDrawingTest, StatusWindowPutsEachTextAtItsPlace)
{
    FriendUnit unit = Friend();
    unit.description = Sjis("きしだんの\nまもりて");
    // Only the second slot is filled. The first stays empty, so one window shows both the dashes
    // of an empty slot and a real item row.
    unit.equipment[1] = ItemSlot(1, 1);
    ClassTable[1].moveIgnoresTerrain = 1;
    // The last argument asks for the column of base values; the test after this one passes 0 and
    // expects that column to be missing.
    const platform::XrgbFrame window = Frame([&] { DrawStatusWindow(unit, &BackBuffer, kX, kY, 1); });
    const PlacedText texts[] = {
        {"name block", 2, 48, Sjis("アルフ\nナイト\nLV   7\nEX  42\nいどうりょく  5")},
        {"terrain mark", 146, 112, "F"},
        // One block of text in fixed cells; the HP and SP lines reach above the bases.
        {"HP and SP", 200, 0, "HP    30 /  40\nSP     9 /  12"},
        {"stats 2 to 8", 200, 32, Sjis("こうげき 121\nまもり  122\nまりょく 123\nていこう 124\nわざ   125\nはんのう 126\nはやさ  127")},
        {"bases", 360, 32, "( 21)\n( 22)\n( 23)\n( 24)\n( 25)\n( 26)\n( 27)"},
        {"empty weapon", 32, 128, "--------"},
    };
    for (const PlacedText& t : texts) {
        int w = 0, h = 0;
        // The measured box limits both comparisons below to the text's own pixels. This works only
        // while no other text of the window reaches into the box.
        Fonts[0].Measure(t.text.c_str(), &w, &h);
        const platform::XrgbFrame alone = Frame([&] {
            Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160);
            Fonts[0].TextOut(&BackBuffer, kX + t.dx, kY + t.dy, t.text.c_str());
        });
        const platform::XrgbFrame plain = Frame([&] { Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160); });
        // Without this check a text that draws nothing would leave the next comparison with an
        // empty area to match.
        EXPECT_GT(Differences(alone, plain, kX + t.dx, kY + t.dy, w, h), 0) << t.what; // the text shows
        EXPECT_EQ(Differences(window, alone, kX + t.dx, kY + t.dy, w, h), 0) << t.what;
    }
    // The face, the accessory cell that stands for the empty weapon, and the other slot's item row.
    EXPECT_EQ(CellMismatches(window, kX, kY - 4, 48, 48, CharacterSheet(288, 720), 144, 96), 0);
    EXPECT_EQ(CellMismatches(window, kX + 16, kY + 128, 16, 16, AccessorySheet(), 64, 96), 0);
    // The expected row comes from DrawRow itself, so this proves which item is shown and where,
    // not how a row looks.
    const platform::XrgbFrame item = Frame([&] {
        Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160);
        DrawRow(ItemTable[1], &BackBuffer, kX + 16, kY + 144, 0);
    });
    EXPECT_EQ(Differences(window, item, kX + 16, kY + 144, 192, 16), 0);
    // The description: a framed box 610 wide, two lines, below the window.
    const platform::XrgbFrame description = Frame([&] {
        Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160);
        Fonts[0].TextOutFrame(&BackBuffer, kX - 2, kY + 168, 610, 32, unit.description.c_str(), 0);
    });
    // The compared area reaches 2 pixels past the box on the left, top and bottom and 4 on the
    // right, so a border drawn just outside the box is covered too.
    EXPECT_EQ(Differences(window, description, kX - 4, kY + 166, 616, 36), 0);
}

// Friend sets no description and no equipment, and the class keeps its default for
// moveIgnoresTerrain, so each optional part should be absent.
TEST_F(UnitDrawingTest, StatusWindowLeavesOutWhatIsNotThere)
{
    FriendUnit unit = Friend();
    const platform::XrgbFrame window = Frame([&] { DrawStatusWindow(unit, &BackBuffer, kX, kY, 0); });
    const platform::XrgbFrame plain = Frame([&] { Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160); });
    EXPECT_EQ(Differences(window, plain, kX + 146, kY + 112, 16, 16), 0) << "no F without moveIgnoresTerrain";
    EXPECT_EQ(Differences(window, plain, kX + 360, kY + 32, 80, 112), 0) << "no bases without showBase";
    // Starts 2 pixels below the 160-pixel window and runs over the full width to the bottom of the
    // screen: 480 - 40 - 162 = 278 rows.
    EXPECT_EQ(BackgroundMismatches(window, 0, kY + 162, 640, 480 - kY - 162), 0) << "no description box";

    // An empty second slot has its own accessory cell, at x = 80, where the empty weapon slot uses
    // x = 64.
    EXPECT_EQ(CellMismatches(window, kX + 16, kY + 144, 16, 16, AccessorySheet(), 80, 96), 0) << "empty other slot";
    EXPECT_EQ(Differences(window, Frame([&] {
                              Fonts[0].DrawFrame(&BackBuffer, kX, kY, 608, 160);
                              Fonts[0].TextOut(&BackBuffer, kX + 32, kY + 144, "--------");
                          }),
                          kX + 32, kY + 144, 128, 16),
              0);

    // An empty unit slot must leave the whole screen alone, border included, even when bases are
    // asked for.
    unit.classId = 0;
    EXPECT_EQ(BackgroundMismatches(Frame([&] { DrawStatusWindow(unit, &BackBuffer, kX, kY, 1); }), 0, 0, 640, 480), 0);
}

TEST_F(UnitDrawingTest, SkillListShowsTheSlotsFromFirstWithUnaffordableOnesGrey)
{
    struct Row {
        int skillId, line;
        bool grey;
    };
    struct Case {
        const char* what;
        int classId, first, count;
        std::vector<Row> rows;
    };
    // SP 9 of 12; slots: skill 1 (cost 5), empty, skill 2 (cost 9), skill 3 (cost 10).
    const Case cases[] = {
        {"every slot, more lines than slots", 1, 0, 6, {{1, 0, false}, {2, 2, false}, {3, 3, true}}},
        {"from slot 2", 1, 2, 1, {{2, 0, false}}},
        {"from the empty slot", 1, 1, 3, {{2, 1, false}, {3, 2, true}}},
        {"first past the end", 1, 4, 2, {}},
        {"negative first", 1, -1, 2, {}},
        {"empty unit slot", 0, 0, 4, {}},
    };
    FriendUnit unit = Friend();
    unit.skillSlots.resize(4);
    const int slots[] = {1, 0, 2, 3};
    for (int i = 0; i < 4; ++i)
        unit.skillSlots[i].skillId = slots[i];
    for (const Case& c : cases) {
        unit.classId = c.classId;
        const platform::XrgbFrame list = Frame([&] { DrawSkillList(unit, &BackBuffer, kX, kY, c.first, c.count); });
        const platform::XrgbFrame expected = Frame([&] {
            // One 16-pixel header line and count lines below it, however few slots are filled: a
            // count of 6 gives a height of 112.
            Fonts[0].DrawFrame(&BackBuffer, kX, kY, 208, 16 * (c.count + 1));
            // The rule is one pixel high and takes the last pixel row of the header, directly
            // above the first skill line.
            DDBoxFill(&BackBuffer, kX, kY + 15, 208, 1, 189);
            // An empty unit slot still gets the box and the rule, but no SP text.
            if (c.classId != 0)
                Fonts[0].TextOut(&BackBuffer, kX, kY, "SP 9 / 12");
            for (const Row& r : c.rows)
                DrawRow(SkillTable[r.skillId], &BackBuffer, kX + 16, kY + 16 + 16 * r.line, &Fonts[r.grey ? 1 : 0], 1);
        });
        // The whole screen is compared, so a surplus row, or one drawn outside the box, fails the
        // case.
        EXPECT_EQ(Differences(list, expected, 0, 0, 640, 480), 0) << c.what;
    }
    // The grey font shows: the same row in font 0 differs.
    const platform::XrgbFrame normal = Frame([&] { DrawRow(SkillTable[3], &BackBuffer, kX, kY, &Fonts[0], 1); });
    const platform::XrgbFrame grey = Frame([&] { DrawRow(SkillTable[3], &BackBuffer, kX, kY, &Fonts[1], 1); });
    // If both fonts drew alike, the grey rows above would prove nothing. The first 16 pixels of
    // the row are left out, so the difference must lie in what follows them.
    EXPECT_GT(Differences(normal, grey, kX + 16, kY, 192, 16), 0);
}

TEST(DemoUnitArtTest, EveryDemoClassHasAFaceAndMapFigures)
{
    EffectsGame game(kDirectDraw32);
    // The demo files have to be in the folder before the game starts and the surfaces and database
    // are loaded from it.
    ASSERT_TRUE(test_support::WriteDemoGame(game.folder.Path()));
    ASSERT_TRUE(game.Start());
    const int rows[] = {6, 7, 13, 14};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 4));
    std::string failed;
    ASSERT_EQ(LoadDatabase(&failed), 1) << failed;
    // With class 0 alone the loop below would run no checks and the test would pass emptily.
    ASSERT_GT(ClassTable.size(), 1u);
    // Counts the pixels that draw changes within a block, against a frame of bare background made
    // just before.
    const auto drawn = [&](const std::function<void()>& draw, int x, int y, int w, int h) {
        DDBoxFillAll(&BackBuffer, kBackground);
        const platform::XrgbFrame empty = game.Present();
        DDBoxFillAll(&BackBuffer, kBackground);
        draw();
        return Differences(game.Present(), empty, x, y, w, h);
    };
    for (int c = 1; c < static_cast<int>(ClassTable.size()); ++c) {
        FriendUnit friendUnit;
        EnemyUnit enemyUnit;
        // Both units get the same class, so one pass checks the face and both halves of the map
        // figure. At least a quarter must be exceeded: 576 of 2304 face pixels, 256 of 1024 map
        // pixels.
        friendUnit.classId = enemyUnit.classId = c;
        // A figure fills a good part of each cell (a bust or a standing figure on its keyed ground).
        EXPECT_GT(drawn([&] { DrawFace(friendUnit, &BackBuffer, 100, 60); }, 100, 60, 48, 48), 48 * 48 / 4) << c;
        EXPECT_GT(drawn([&] { DrawMapSprite(friendUnit, &BackBuffer, 200, 100, 0); }, 200, 100, 32, 32), 32 * 32 / 4) << c;
        EXPECT_GT(drawn([&] { DrawMapSprite(enemyUnit, &BackBuffer, 300, 100, 0); }, 300, 100, 32, 32), 32 * 32 / 4) << c;
    }
    // This test has no fixture to tidy up after it, so it empties the global tables it loaded
    // itself.
    ClassTable.clear();
    SkillTable.clear();
    ItemTable.clear();
    LandTable.clear();
    GameSystem.SetDefaults();
}

} // namespace
} // namespace effects_test
