/*
 * Resizes a row-major grid by building a zeroed array and, on request, copying the top left area
 * common to both shapes.
 */
#include "data/CellGrid.h"

#include <algorithm>

void RelayCellGrid(Vector<int32_t>& cells, const CellGridShape& oldShape, const CellGridShape& newShape, bool keepCells)
{
    Vector<int32_t> oldCells;
    // Moves the old cells aside without copying, since a changed stride shifts every row after the
    // first.
    oldCells.swap(cells);
    cells.assign(static_cast<std::size_t>(newShape.rowStride) * static_cast<std::size_t>(std::max(newShape.height, 0)), 0);
    if (!keepCells)
        return;
    const int32_t rows = std::min(oldShape.height, newShape.height);
    const int32_t columns = std::min(oldShape.width, newShape.width);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // With old stride 10, row 2, column 3 is read from 23; positions beyond the old array
            // stay zero.
            const int64_t from = c + r * oldShape.rowStride;
            if (from >= 0 && static_cast<std::size_t>(from) < oldCells.size())
                cells[static_cast<int>(c + r * newShape.rowStride)] = oldCells[static_cast<int>(from)];
        }
}
