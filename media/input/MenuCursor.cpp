/*
 * Keeps the selections of nested menus on a stack and moves the top one in answer to direction
 * bits. Operations that change the stack's size finish with RenewPointers, because current and
 * previous point into the vector's storage. MoveGrid and MoveList change the level behind current
 * and then work out its drawing position; a list also keeps its scroll position in the caller's
 * top.
 */
#include "media/input/MenuCursor.h"

#include "media/input/InputState.h"

#include <algorithm>

MenuCursor MenuCursorStack;

MenuCursor::MenuCursor() : levels_(1)
{
    RenewPointers();
}

void MenuCursor::RenewPointers()
{
    const int size = Depth();
    current = &levels_[size - 1];
    previous = size >= 2 ? &levels_[size - 2] : nullptr;
}

void MenuCursor::Clear()
{
    levels_.resize(1);
    levels_[0] = CursorEntry{};
    RenewPointers();
}

void MenuCursor::Reset()
{
    // Taken by value, since the resize destroys the top level when there is more than one.
    const CursorEntry top = levels_[Depth() - 1];
    levels_.resize(1);
    levels_[0] = top;
    RenewPointers();
}

void MenuCursor::Push(int copy)
{
    levels_.push_back(CursorEntry{});
    if (copy == 1) {
        levels_[Depth() - 1] = levels_[Depth() - 2];
    }
    RenewPointers();
}

void MenuCursor::PushAt(int col, int row)
{
    Push(0);
    current->col = col;
    current->row = row;
}

void MenuCursor::Pop(int mode)
{
    if (Depth() < 2) {
        return;
    }
    const CursorEntry dropped = levels_[Depth() - 1];
    levels_.pop_back();
    CursorEntry& top = levels_[Depth() - 1];
    if (mode == 0) {
        top = CursorEntry{};
    } else if (mode == 2) {
        top = dropped;
    }
    RenewPointers();
}

void MenuCursor::MoveGrid(const std::uint16_t* dirBits, int originX, int originY, int stepX, int stepY, int cols,
                          int rows)
{
    // Menus sized by data lists can be empty: wrapping to "rows - 1" would select -1.
    if (cols <= 0 || rows <= 0) {
        return;
    }
    CursorEntry& entry = *current;
    const std::uint16_t dir = *dirBits;
    if ((dir & kDirLeft) != 0) {
        entry.col -= 1;
    } else if ((dir & kDirRight) != 0) {
        entry.col += 1;
    }
    if ((dir & kDirUp) != 0) {
        entry.row -= 1;
    } else if ((dir & kDirDown) != 0) {
        entry.row += 1;
    }
    // With three rows, up from row 0 gives -1 and lands on row 2; down from row 2 gives 3 and
    // lands on row 0.
    if (entry.row < 0) {
        entry.row = rows - 1;
    } else if (entry.row >= rows) {
        entry.row = 0;
    }
    if (entry.col < 0) {
        entry.col = cols - 1;
    } else if (entry.col >= cols) {
        entry.col = 0;
    }
    entry.x = originX + stepX * entry.col;
    entry.y = originY + stepY * entry.row;
}

void MenuCursor::MoveList(const std::uint16_t* dirBits, int vertical, int* top, int origin, int step, int fixed,
                          int visible, int total, int pageKeys, CursorEntry* indicator)
{
    CursorEntry& entry = *current;
    // Up and down step this index in a horizontal list too; vertical only chooses which field
    // holds it and which way the list is drawn.
    std::int32_t& index = vertical != 0 ? entry.row : entry.col;
    const std::uint16_t dir = *dirBits;
    if ((dir & kDirUp) != 0) {
        // The window scrolls only when the selection already stands at its edge; the clamps below
        // undo a step past the list's end.
        if (index - *top <= 0) {
            *top -= 1;
        }
        index -= 1;
    } else if ((dir & kDirDown) != 0) {
        if (index - *top >= visible - 1) {
            *top += 1;
        }
        index += 1;
    }
    if (pageKeys != 0) {
        if ((dir & kDirRight) != 0) {
            // With 5 of 12 lines visible, top 0 and index 2, a page right gives top 4 and index 6;
            // the next gives index 10 with top 8 cut to 7. Now top is at its last position, so
            // another press selects the last line, 11.
            if (*top == total - visible) {
                index = total - 1;
            } else {
                *top += visible - 1;
                index += visible - 1;
            }
        } else if ((dir & kDirLeft) != 0) {
            if (*top == 0) {
                index = 0;
            } else {
                *top -= visible - 1;
                index -= visible - 1;
            }
        }
    }
    // The lower limit is applied last, so an empty list ends with index 0 and top 0, not -1.
    index = std::max(std::min(index, total - 1), 0);
    *top = std::max(std::min(*top, std::max(0, total - visible)), 0);
    const int along = origin + step * (index - *top);
    if (vertical != 0) {
        entry.y = along;
        entry.x = fixed;
    } else {
        entry.x = along;
        entry.y = fixed;
    }
    if (indicator != nullptr) {
        const int other = vertical != 0 ? indicator->row : indicator->col;
        const int shown = (other >= *top && other < *top + visible) ? origin + step * (other - *top) : kCursorHidden;
        if (vertical != 0) {
            indicator->x = fixed;
            indicator->y = shown;
        } else {
            indicator->x = shown;
            indicator->y = fixed;
        }
    }
}
