/*
 * Checks a menu cursor that keeps a stack of positions and moves the top one through grids and
 * scrolling lists. A move takes direction bits, works out the new column or row, and derives the
 * pixel position from an origin and a cell size. The pointer current refers to the top level and
 * previous to the one below, or is null at a single level, so the stack calls must keep both in
 * step with the depth.
 */
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"

#include <gtest/gtest.h>

namespace {

struct GridCase {
    const char* name;
    int col, row;
    std::uint16_t dir;
    int cols, rows;
    int wantCol, wantRow;
};

TEST(MenuCursorGrid, WrapsAtEveryEdgeAndPrefersLeftAndUp)
{
    // Wrapping goes to the opposite edge and is not a remainder: column 9 of 4 becomes 0, not 1,
    // and row -5 of 3 becomes 2, not 1.
    const GridCase cases[] = {
        {"right from the last column", 3, 0, kDirRight, 4, 2, 0, 0},
        {"left from column 0", 0, 0, kDirLeft, 4, 2, 3, 0},
        {"diagonal", 3, 1, kDirRight | kDirDown, 4, 2, 0, 0},
        {"up from row 0", 2, 0, kDirUp, 4, 3, 2, 2},
        {"left wins over right", 1, 1, kDirLeft | kDirRight, 4, 3, 0, 1},
        {"up wins over down", 1, 1, kDirUp | kDirDown, 4, 3, 1, 0},
        {"out of range wraps", 9, -5, 0, 4, 3, 0, 2},
        {"no keys", 2, 1, 0, 4, 3, 2, 1},
    };
    for (const GridCase& c : cases) {
        MenuCursor cursor;
        cursor.current->col = c.col;
        cursor.current->row = c.row;
        // The origin is (100, 50) and a cell is 40 by 16, so column 3 in row 0 lands at x = 220, y
        // = 50.
        cursor.MoveGrid(&c.dir, 100, 50, 40, 16, c.cols, c.rows);
        EXPECT_EQ(cursor.current->col, c.wantCol) << c.name;
        EXPECT_EQ(cursor.current->row, c.wantRow) << c.name;
        EXPECT_EQ(cursor.current->x, 100 + 40 * c.wantCol) << c.name;
        EXPECT_EQ(cursor.current->y, 50 + 16 * c.wantRow) << c.name;
    }
}

TEST(MenuCursorGrid, GridWithoutColumnsOrRowsChangesNothing)
{
    const int sizes[][2] = {{-1, 3}, {3, -1}, {0, 3}, {3, 0}, {0, 0}};
    for (const auto& size : sizes) {
        MenuCursor cursor;
        *cursor.current = CursorEntry{1, 1, 7, 8};
        // With origin 0 and cells of 16, any recalculated position would be a multiple of 16. The
        // 7 and 8 survive only if the move leaves the pixels alone too.
        const std::uint16_t dir = kDirUp | kDirLeft;
        cursor.MoveGrid(&dir, 0, 0, 16, 16, size[0], size[1]);
        EXPECT_EQ(cursor.current->col, 1);
        EXPECT_EQ(cursor.current->row, 1);
        EXPECT_EQ(cursor.current->x, 7);
        EXPECT_EQ(cursor.current->y, 8);
    }
}

TEST(MenuCursorStack, PushCopyPopModesAndPointers)
{
    MenuCursor cursor;
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.previous, nullptr);
    *cursor.current = CursorEntry{1, 2, 3, 4};

    cursor.Pop(0); // one level: nothing happens
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.current->row, 2);
    EXPECT_EQ(cursor.previous, nullptr);

    // Mode 1 copies the current level into the new one, which is why x is still 3.
    cursor.Push(1);
    ASSERT_EQ(cursor.Depth(), 2);
    EXPECT_EQ(cursor.current->x, 3);
    EXPECT_EQ(cursor.previous, &cursor.Level(0));
    EXPECT_EQ(cursor.current, &cursor.Level(1));

    // The new level takes only the given column and row; x starts at 0 instead of being copied
    // from below.
    cursor.PushAt(5, 6);
    EXPECT_EQ(cursor.current->col, 5);
    EXPECT_EQ(cursor.current->row, 6);
    EXPECT_EQ(cursor.current->x, 0);

    cursor.Pop(2); // the level below takes the child's values
    EXPECT_EQ(cursor.Depth(), 2);
    EXPECT_EQ(cursor.current->col, 5);
    EXPECT_EQ(cursor.previous, &cursor.Level(0));
    // Mode 1 leaves the lower level as it was, so column 1 from the start of the test reappears.
    cursor.Pop(1); // kept
    EXPECT_EQ(cursor.current->col, 1);
    EXPECT_EQ(cursor.previous, nullptr);

    // Level 0 still holds 1, 2, 3, 4 at this point, so the zeros below show that mode 0 clears the
    // level it returns to.
    cursor.Push(0);
    cursor.Pop(0); // zeroed
    EXPECT_EQ(cursor.current->col, 0);
    EXPECT_EQ(cursor.current->y, 0);
}

TEST(MenuCursorStack, ClearZeroesAndResetKeepsTheTop)
{
    MenuCursor cursor;
    cursor.PushAt(3, 4);
    cursor.Push(1);
    // Three levels exist here. The top one, with column 3, has to move down to level 0, which
    // itself held zeros.
    cursor.Reset();
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.current->col, 3);
    EXPECT_EQ(cursor.previous, nullptr);
    cursor.Push(0);
    cursor.Clear();
    EXPECT_EQ(cursor.Depth(), 1);
    EXPECT_EQ(cursor.current->col, 0);
    EXPECT_EQ(cursor.current, &cursor.Level(0));
}

// The index counts from the start of the list, while top is the first entry shown in the window.
struct ListCase {
    const char* name;
    int index, top;
    std::uint16_t dir;
    int total, visible, pageKeys;
    int wantIndex, wantTop;
};

TEST(MenuCursorList, ScrollsClampsAndPages)
{
    // A page moves index and top by visible - 1, here 4, and then clamps. From index 2, top 0 it
    // gives 6 and 4; from index 6, top 5 it would give 10 and 9, which become 9 and 10 - 5 = 5.
    const ListCase cases[] = {
        {"down at the window edge scrolls", 4, 0, kDirDown, 10, 5, 0, 5, 1},
        {"down at the last entry stays", 9, 5, kDirDown, 10, 5, 0, 9, 5},
        {"up at the top scrolls back", 5, 5, kDirUp, 10, 5, 0, 4, 4},
        {"up at entry 0 stays", 0, 0, kDirUp, 10, 5, 0, 0, 0},
        {"page right", 2, 0, kDirRight, 10, 5, 1, 6, 4},
        {"page right on the last page", 6, 5, kDirRight, 10, 5, 1, 9, 5},
        {"page left at the top", 3, 0, kDirLeft, 10, 5, 1, 0, 0},
        {"page left", 7, 5, kDirLeft, 10, 5, 1, 3, 1},
        {"right without page keys", 2, 0, kDirRight, 10, 5, 0, 2, 0},
        {"fewer entries than visible", 5, 0, kDirDown, 3, 5, 0, 2, 0},
        {"empty list", 0, 0, kDirDown, 0, 5, 1, 0, 0},
    };
    for (const ListCase& c : cases) {
        MenuCursor cursor;
        cursor.current->row = c.index;
        int top = c.top;
        // The 1 selects a vertical list, whose index is kept in row. The final null means that no
        // second marker is placed.
        cursor.MoveList(&c.dir, 1, &top, 40, 16, 24, c.visible, c.total, c.pageKeys, nullptr);
        EXPECT_EQ(cursor.current->row, c.wantIndex) << c.name;
        EXPECT_EQ(top, c.wantTop) << c.name;
        // The position follows the place in the window: index 5 with top 1 gives 40 + 16 * 4 =
        // 104.
        EXPECT_EQ(cursor.current->y, 40 + 16 * (c.wantIndex - c.wantTop)) << c.name;
        EXPECT_EQ(cursor.current->x, 24) << c.name;
    }
}

TEST(MenuCursorList, HorizontalListAndIndicator)
{
    MenuCursor cursor;
    cursor.current->col = 4;
    int top = 0;
    CursorEntry below{2, 0, 0, 0};
    const std::uint16_t down = kDirDown;
    cursor.MoveList(&down, 0, &top, 10, 32, 300, 5, 10, 0, &below);
    EXPECT_EQ(cursor.current->col, 5);
    EXPECT_EQ(top, 1);
    EXPECT_EQ(cursor.current->x, 10 + 32 * 4);
    EXPECT_EQ(cursor.current->y, 300);
    // The marker uses the top after scrolling: entry 2 with top 1 sits at 10 + 32 = 42, where the
    // old top would give 74.
    EXPECT_EQ(below.x, 10 + 32 * 1);
    EXPECT_EQ(below.y, 300);

    // Entry 0 now lies before the window, so x takes the hidden value while y is still set.
    below.col = 0; // above top
    const std::uint16_t none = 0;
    cursor.MoveList(&none, 0, &top, 10, 32, 300, 5, 10, 0, &below);
    EXPECT_EQ(below.x, kCursorHidden);
    EXPECT_EQ(below.y, 300);
}

} // namespace
