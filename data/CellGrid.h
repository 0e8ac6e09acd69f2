#pragma once
// Map grids (stages and the world map) keep their cells row by row with a power-of-two row
// stride. Resizing lays the kept cells out again at the new stride.
#include "base/Vector.h"

#include <cstdint>

struct CellGridShape {
    int32_t width = 0;
    int32_t height = 0;
    int64_t rowStride = 0;
};

// Replaces cells by a zeroed grid of newShape and copies into it the cells of the overlap with
// oldShape that the old list holds (none when keepCells is false).
void RelayCellGrid(Vector<int32_t>& cells, const CellGridShape& oldShape, const CellGridShape& newShape, bool keepCells);
