#pragma once
// The cell grid of a map (a stage or the world map): cells kept row by row at a power-of-two row
// stride, so a cell's index is x + (y << rowShift). The fields are stored as they are in the
// map's file, so a loaded grid is checked before use (GridFits).
#include "base/Vector.h"

#include <cstdint>

class CellGrid {
public:
    // How the row stride follows the width: a stage's rows are longer than its width (a width of
    // 16 has a stride of 32), the world map's at least as long (16 has 16).
    enum class StrideRule { AboveWidth, AtLeastWidth };

    // The cell index of (x, y) with the coordinates clamped to the map; 0 for a grid without a
    // usable shape (a half-read one).
    [[nodiscard]] int32_t CellIndex(int32_t cellX, int32_t cellY) const;
    // Size, shift, stride and cell count fit together (a bad shift is undefined in the index, too
    // few cells end in the index test at the first draw).
    [[nodiscard]] bool GridFits() const;

    int32_t width = 0;
    int32_t height = 0;
    int32_t rowStride = 0;
    int32_t rowShift = 0;
    Vector<int32_t> cells;

protected:
    // New size (each side within 0 to maxSide) and stride; the cells both grids have keep their
    // values, the rest are 0. oldStride is where the kept cells are found now.
    void ResizeGrid(int32_t newWidth, int32_t newHeight, int32_t maxSide, StrideRule rule, int64_t oldStride);
};
