// The party grid's slot rules, the leader search, the money window's width and the two menu
// cursor icons.
#include "tests/support/EffectsGame.h"

#include "data/GameProgress.h"
#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/input/MenuCursor.h"
#include "platform/CloseRequest.h"

#include <gtest/gtest.h>

namespace effects_test {
namespace {

using namespace gfx;

// The colour index each test frame is cleared to and InkedColumns compares against; something
// drawn in this same colour would not count as ink.
constexpr int kBackground = 16;

// Sets up the global PartyList without starting any graphics, so the slot and leader rules run on
// plain data. A slot counts as empty while its classId is 0, and tests occupy one by giving it
// another value.
class PartyGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing before the resize drops units an earlier test may have left; resize alone would
        // keep the existing elements.
        PartyList.clear();
        PartyList.resize(kPartySlotCount);
        for (FriendUnit& unit : PartyList)
            unit.classId = 0;
    }
    void TearDown() override { PartyList.clear(); }
};

TEST_F(PartyGridTest, CellsNameTheirSlotAndOnlyOccupiedSlotsGiveAUnit)
{
    PartyList[0].classId = 1;
    PartyList[9].classId = 1;
    PartyList[63].classId = 2;
    struct Case {
        int col, row, slot;
        bool unit;
    };
    // The expected slot is col + 8 * row, so 1,1 gives 1 + 8 = 9 and 7,7 gives 63. PartyGridSlot
    // is expected to do this sum outside the grid too (-1,1 gives 7), which leaves it to
    // GetPartyUnitAtCursor to return null there.
    const Case cases[] = {
        {0, 0, 0, true}, {1, 1, 9, true}, {7, 7, 63, true}, {2, 0, 2, false},
        {8, 0, 8, false},  // a column beyond the grid is not the next row's first cell
        {-1, 1, 7, false}, // nor is a column before it the last cell of the row above
        {0, 8, 64, false}, // below the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        // Just the first two fields, column and row, matter here; the last two are the pixel
        // position used for drawing.
        const CursorEntry cursor{c.col, c.row, 0, 0};
        EXPECT_EQ(PartyGridSlot(cursor), c.slot);
        FriendUnit* unit = GetPartyUnitAtCursor(cursor);
        EXPECT_EQ(unit != nullptr, c.unit);
        if (unit != nullptr) {
            // Compares addresses: the caller must get the element of PartyList itself, so that
            // changes made through the pointer reach the party.
            EXPECT_EQ(unit, &PartyList[c.slot]);
        }
    }
}

TEST_F(PartyGridTest, TheLeaderIsTheFirstOccupiedSlotWithTheFlag)
{
    EXPECT_EQ(FindLeaderIndex(), -1);
    PartyList[3].leader = 1; // an empty slot's stale flag does not count
    EXPECT_EQ(FindLeaderIndex(), -1);
    // Slot 5 is now occupied but has no flag, while slot 3 has a flag but no unit, so neither is a
    // leader and the result stays -1.
    PartyList[5].classId = 1;
    EXPECT_EQ(FindLeaderIndex(), -1);
    PartyList[5].leader = 1;
    PartyList[7].classId = 1;
    PartyList[7].leader = 1;
    // Slots 5 and 7 both qualify now; the lower index wins.
    EXPECT_EQ(FindLeaderIndex(), 5);
}

// Adds a running 32-bit game to the party setup, so that windows and cursors can be drawn to the
// back buffer and read back as pixels. The accessory sheet is a generated pattern whose index at
// every position is known, which lets a test tell exactly which cell was copied.
class PartyGridDrawingTest : public PartyGridTest {
protected:
    void SetUp() override
    {
        PartyGridTest::SetUp();
        // A failed ASSERT here ends SetUp, and googletest then skips the test body but still runs
        // TearDown.
        ASSERT_TRUE(game.Start());
        const DemoSheet accessory = MakePatternSheet("bmp\\Accessory.bmp", 256, 256, 5);
        const std::vector<std::uint8_t> bytes = EncodeDemoSheet(accessory);
        // The sheet has to be in the game folder before DDLoadSurfaces below reads it.
        game.folder.WriteFile("bmp/Accessory.bmp", std::string(bytes.begin(), bytes.end()));
        accessory_ = accessory;
        const int rows[] = {6};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 1));
        game.CreateFonts();
        // Undoes the scoutEnabled value that the money window test leaves in the global settings.
        GameSystem.SetDefaults();
    }
    void TearDown() override
    {
        PartyGridTest::TearDown();
        platform::ResetCloseRequestForTesting();
    }

    // Clears the back buffer, runs the drawing callback and returns the presented picture. Without
    // the clear, ink from the previous call would still be counted.
    platform::XrgbFrame Frame(const std::function<void()>& draw)
    {
        DDBoxFillAll(&BackBuffer, kBackground);
        draw();
        return game.Present();
    }
    // Columns of x .. x + w - 1 on row band (y, 16) that hold anything but the background.
    static int InkedColumns(const platform::XrgbFrame& f, int x, int w, int y)
    {
        int n = 0;
        for (int i = x; i < x + w; ++i) {
            // One differing pixel among the 16 rows is enough, and a column adds at most 1 however
            // many of its pixels differ.
            bool inked = false;
            for (int j = y; j < y + 16; ++j)
                inked = inked || Rgb(f, i, j) != FilledColour(kDirectDraw32, kBackground);
            n += inked ? 1 : 0;
        }
        return n;
    }
    // Counts the pixels of the 16x16 screen cell at x, y that differ from the sheet cell at sx,
    // sy; 0 means all 256 match. Sheet pixels are stored row by row, so with a width of 256 and a
    // source of 64,0 the second row starts at 256 + 64 = 320.
    int CellMismatches(const platform::XrgbFrame& f, int x, int y, int sx, int sy) const
    {
        int n = 0;
        for (int j = 0; j < 16; ++j)
            for (int i = 0; i < 16; ++i) {
                const int index = accessory_.indices[static_cast<std::size_t>((sy + j) * accessory_.width + sx + i)];
                n += Rgb(f, x + i, y + j) != FilledColour(kDirectDraw32, index) ? 1 : 0;
            }
        return n;
    }

    EffectsGame game{kDirectDraw32};
    DemoSheet accessory_;
};

TEST_F(PartyGridDrawingTest, MoneyWindowIsSixteenPixelsPerCharacterOfItsText)
{
    CurrentProgress.money = 500;
    CurrentProgress.scoutPoints = 1;
    struct Case {
        int scout;
        int width; // "おかね 500S" is 8 characters, "  スカウト 1P" 9 more
    };
    // 8 characters * 16 = 128 pixels, and with the scout text 17 * 16 = 272.
    for (const Case c : {Case{0, 128}, Case{1, 272}}) {
        SCOPED_TRACE(c.scout);
        GameSystem.scoutEnabled = c.scout;
        const platform::XrgbFrame f = Frame([] { DrawMoneyWindow(&BackBuffer, 16, 440); });
        // The frame line lies just outside the window.
        EXPECT_GT(InkedColumns(f, 16 + c.width, 1, 440), 0);
        // Starts one column past the frame line and runs to the right screen edge: for width 128
        // it covers 145 up to 639, which is 495 columns. A window even one pixel too wide would
        // leave ink here.
        EXPECT_EQ(InkedColumns(f, 16 + c.width + 1, 640 - 17 - c.width, 440), 0);
    }
}

TEST_F(PartyGridDrawingTest, MenuCursorsAreTheirTwoAccessoryCells)
{
    // All three cursors go into one frame at places that do not overlap, so each can be checked by
    // itself.
    const platform::XrgbFrame f = Frame([] {
        menu::DrawMenuCursor(&BackBuffer, 100, 50);
        menu::DrawChoiceCursor(&BackBuffer, CursorEntry{0, 0, 200, 50});
        // A cursor whose x is kCursorHidden must draw nothing, which the check of the whole row
        // band at y 300 confirms.
        menu::DrawMenuCursor(&BackBuffer, CursorEntry{0, 0, kCursorHidden, 300});
    });
    EXPECT_EQ(CellMismatches(f, 100, 50, 64, 0), 0);
    EXPECT_EQ(CellMismatches(f, 200, 50, 80, 0), 0);
    EXPECT_EQ(InkedColumns(f, 0, 640, 300), 0);
}

} // namespace
} // namespace effects_test
