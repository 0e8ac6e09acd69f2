#pragma once
// The demo game's stage pictures, drawn by code: the map chips of its lands, the faces and map
// figures of its classes, the mark of an event cell, the leader mark and the two banners.
#include "tools/demo-assets/DemoSheets.h"

#include <vector>

namespace platform {
class GlyphCache;
}

namespace demo {

// The event page graphic of a goal cell (the watchtower, the star room): a blinking star.
inline constexpr int kGoalMarkGraphic = 1;

// Rows of the world-event sheet: the icons of the outskirts' camp, the fort, the bridge and the
// fort not yet open.
inline constexpr int kCampIconRow = 0;
inline constexpr int kFortIconRow = 1;
inline constexpr int kBridgeIconRow = 2;
inline constexpr int kClosedFortIconRow = 3;

// Paints the 48 x 48 faces into the one-row character sheet (cell g at x = 48 g), before the
// pose frames are laid out from them.
void PaintFaces(std::vector<gfx::DemoSheet>& sheets);

// Paints the sheets in the layouts the scenes read: map chips (8 to a row), world-map chips (5 to
// a row) and point icons, the map figures of the laid-out map-character sheet (friend left, enemy
// right of each 64-px row), the event marks, the range marks and the leader mark of the accessory
// sheet and, given a glyph cache, the banner words.
void PaintStageArt(std::vector<gfx::DemoSheet>& sheets, platform::GlyphCache* glyphs);

} // namespace demo
