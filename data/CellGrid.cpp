/*
 * Maps cell coordinates to indexes in a grid whose rows are a power of two long, checks that
 * shape, and resizes the grid. CellIndex clamps its input, but it does not look at the number of
 * cells, so GridFits has to hold before its result is used as an index. ResizeGrid sets size,
 * shift, stride and cells together, which keeps them consistent with each other.
 */
#include "data/CellGrid.h"

#include <algorithm>

int32_t CellGrid::CellIndex(int32_t cellX, int32_t cellY) const
{
    if (width <= 0 || height <= 0 || rowShift < 0 || rowShift > 30)
        return 0;
    cellX = std::clamp(cellX, 0, width - 1);
    cellY = std::clamp(cellY, 0, height - 1);
    // The sum is made in 64 bits, since a large row with a shift of up to 30 does not fit in 32.
    const int64_t index = cellX + (static_cast<int64_t>(cellY) << rowShift);
    return index <= INT32_MAX ? static_cast<int32_t>(index) : 0;
}

bool CellGrid::GridFits() const
{
    // The range of rowShift is tested before 1 << rowShift is evaluated; the order of these
    // conditions matters.
    return width >= 1 && height >= 1 && rowShift >= 0 && rowShift <= 30 && rowStride == (1 << rowShift) &&
           rowStride >= width && cells.size() == static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height);
}

void CellGrid::ResizeGrid(int32_t newWidth, int32_t newHeight, int32_t maxSide, StrideRule rule, int64_t oldStride)
{
    newWidth = std::clamp(newWidth, 0, maxSide);
    newHeight = std::clamp(newHeight, 0, maxSide);
    const int32_t oldWidth = width;
    const int32_t oldHeight = height;
    // The old size and this flag are taken before the fields are overwritten, as the copy below
    // needs both shapes.
    const bool keepCells = !cells.empty();

    width = newWidth;
    height = newHeight;
    // The bit length of the width (or of width - 1): a power of two above (or at least) the width.
    int32_t shift = 0;
    // Width 16 is halved as 16, 8, 4, 2, 1 for AboveWidth, giving shift 5 and stride 32;
    // AtLeastWidth starts from 15 and gives shift 4 and stride 16.
    for (int32_t rest = rule == StrideRule::AboveWidth ? newWidth : newWidth - 1; rest != 0; rest /= 2)
        ++shift;
    rowShift = shift;
    rowStride = 1 << shift;

    Vector<int32_t> oldCells;
    oldCells.swap(cells);
    cells.assign(static_cast<std::size_t>(rowStride) * static_cast<std::size_t>(height), 0);
    if (!keepCells)
        return;
    const int32_t rows = std::min(oldHeight, height);
    const int32_t columns = std::min(oldWidth, width);
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < columns; ++c) {
            // The source index uses the caller's oldStride, the target the new shift; a source
            // cell outside the old list is skipped and its target stays 0.
            const int64_t from = c + r * oldStride;
            if (from >= 0 && static_cast<std::size_t>(from) < oldCells.size())
                cells[static_cast<int>(c + (r << rowShift))] = oldCells[static_cast<int>(from)];
        }
}
