#pragma once
// Words and star light painted into demo sheets: text set from the system face, emboldened,
// then painted in gold with an outline and a shadow.
#include "tools/make-demo-game/DemoCanvas.h"

#include <vector>

namespace platform {
class GlyphCache;
}

namespace demo {


// Anti-aliased coverage of a line of text, 0..255 per pixel.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<int> at;
    int Get(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? at[static_cast<std::size_t>(y * width + x)] : 0; }
};

// The text (UTF-8) at a font height, glyphs spaced by their advance plus `spacing`.
Coverage SetText(platform::GlyphCache& glyphs, const char* utf8, int size, int spacing, int margin);
// Heavier strokes: each pixel takes the strongest coverage of itself and its left and upper
// neighbours, for a face too light for a title.
Coverage Emboldened(const Coverage& c);

struct WordStyle {
    int outline;       // outline radius in pixels
    int shadow;        // drop shadow offset
    double lightTop;   // gold at the top of the letters (0..1 of the gold ramp)
    double lightBottom;
};

// Paints words at (x, y): shadow, dark outline, then the letters in a vertical gold gradient,
// their anti-aliased rim one shade darker.
void PaintWords(Canvas& canvas, const Coverage& c, int x, int y, const WordStyle& style);
// A four-pointed sparkle of star light centred on (cx, cy).
void Sparkle(Canvas& canvas, int cx, int cy, int arm, int brightest);

} // namespace demo
