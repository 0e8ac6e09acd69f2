#pragma once
// The menu cursor stack: one level per open menu, holding its selection and where the cursor is
// drawn. Opening a sub-menu pushes a level, closing it pops one, so a menu finds its old
// selection again. The movement operations turn filtered direction bits into a new selection.
#include "base/Vector.h"

#include <cstdint>

inline constexpr int kCursorHidden = -9999;

struct CursorEntry {
    std::int32_t col = 0;
    std::int32_t row = 0;
    std::int32_t x = 0; // kCursorHidden: not drawn
    std::int32_t y = 0;
};

class MenuCursor {
public:
    MenuCursor();
    MenuCursor(const MenuCursor&) = delete;
    MenuCursor& operator=(const MenuCursor&) = delete;

    CursorEntry* current = nullptr;  // the top level
    CursorEntry* previous = nullptr; // the level below the top; null with one level

    // One zeroed level.
    void Clear();
    // One level holding the top level's values.
    void Reset();
    // A new zeroed top level, or a copy of the level below when copy is 1.
    void Push(int copy);
    void PushAt(int col, int row);
    // Drops the top level (nothing with one level); the new top is zeroed (mode 0), takes the
    // dropped level's values (mode 2) or stays as it was (any other mode).
    void Pop(int mode);

    // A grid that wraps at every edge; left wins over right and up over down. A grid without
    // columns or rows (an empty menu) leaves the cursor as it is.
    void MoveGrid(const std::uint16_t* dirBits, int originX, int originY, int stepX, int stepY, int cols,
                  int rows);
    // A scrolling list that never wraps, with optional page keys (right/left) and an indicator
    // entry that shows another index of the same list.
    void MoveList(const std::uint16_t* dirBits, int vertical, int* top, int origin, int step, int fixed,
                  int visible, int total, int pageKeys, CursorEntry* indicator);

    [[nodiscard]] int Depth() const { return static_cast<int>(levels_.size()); }
    [[nodiscard]] const CursorEntry& Level(int index) const { return levels_[index]; }

private:
    void RenewPointers();

    Vector<CursorEntry> levels_; // bottom first; never empty
};

// The one cursor stack of the game.
extern MenuCursor MenuCursorStack;
