#pragma once
// The lands of the demo drawn by code: the stage's map chips (32 x 32, 8 to a row), the world
// map's chips (5 to a row) and the icons of its points.
#include "tools/demo-assets/DemoSheets.h"

namespace demo {

void PaintMapChips(gfx::DemoSheet& sheet);
void PaintWorldChips(gfx::DemoSheet& sheet);
// Rows kCampIconRow..kClosedFortIconRow (DemoMapArt.h), column 0 before and 1 after the point's
// stage was cleared.
void PaintWorldIcons(gfx::DemoSheet& sheet);

} // namespace demo
