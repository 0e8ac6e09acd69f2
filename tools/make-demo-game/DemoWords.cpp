#include "tools/make-demo-game/DemoWords.h"

#include "tools/make-demo-game/DemoArt.h"

#include "platform/Cp932.h"
#include "platform/fonts/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace demo {

// The text (UTF-8) at a font height, glyphs spaced by their advance plus `spacing`.
Coverage SetText(platform::GlyphCache& glyphs, const char* utf8, int size, int spacing, int margin)
{
    const std::string text = platform::Sjis(utf8);
    std::vector<std::uint16_t> codes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < text.size())
            codes.push_back(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[++i])));
        else
            codes.push_back(b);
    }
    int width = 2 * margin;
    for (std::uint16_t code : codes)
        width += glyphs.Glyph(size, code, platform::GlyphMode::AntiAliased).advance + spacing;
    Coverage c{width, size + 2 * margin, {}};
    c.at.assign(static_cast<std::size_t>(c.width * c.height), 0);
    int pen = margin;
    for (std::uint16_t code : codes) {
        const platform::GlyphBitmap& g = glyphs.Glyph(size, code, platform::GlyphMode::AntiAliased);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const int px = pen + g.left + x, py = margin + g.top + y;
                if (px >= 0 && py >= 0 && px < c.width && py < c.height)
                    c.at[static_cast<std::size_t>(py * c.width + px)] = std::max(c.at[static_cast<std::size_t>(py * c.width + px)], int{g.At(x, y)});
            }
        pen += g.advance + spacing;
    }
    return c;
}

// Heavier strokes: each pixel takes the strongest coverage of itself and its left and upper
// neighbours, for a face too light for a title.
Coverage Emboldened(const Coverage& c)
{
    Coverage b{c.width + 1, c.height + 1, {}};
    b.at.assign(static_cast<std::size_t>(b.width * b.height), 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.at[static_cast<std::size_t>(y * b.width + x)] =
                std::max({c.Get(x, y), c.Get(x - 1, y), c.Get(x, y - 1), c.Get(x - 1, y - 1)});
    return b;
}

// Paints words at (x, y): shadow, dark outline, then the letters in a vertical gold gradient,
// their anti-aliased rim one shade darker.
void PaintWords(Canvas& canvas, const Coverage& c, int x, int y, const WordStyle& style)
{
    const auto solid = [&](int i, int j) { return c.Get(i, j) >= 96; };
    const auto near = [&](int i, int j, int r) {
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (dx * dx + dy * dy <= r * r + r && solid(i + dx, j + dy))
                    return true;
        return false;
    };
    int top = c.height, bottom = 0;
    for (int j = 0; j < c.height; ++j)
        for (int i = 0; i < c.width; ++i)
            if (solid(i, j)) {
                top = std::min(top, j);
                bottom = std::max(bottom, j);
            }
    for (int j = -style.outline; j < c.height + style.outline + style.shadow; ++j)
        for (int i = -style.outline; i < c.width + style.outline + style.shadow; ++i) {
            const int cov = c.Get(i, j);
            if (cov >= 128) {
                const double t = bottom > top ? (j - top) / static_cast<double>(bottom - top) : 0.0;
                // Light at the top, a bright band a third down, deeper gold at the foot.
                const double band = 0.18 * std::exp(-std::pow((t - 0.35) / 0.12, 2));
                const double g = style.lightTop + (style.lightBottom - style.lightTop) * t + band;
                canvas.Set(x + i, y + j, Dithered(kGoldFirst, 32, g, x + i, y + j));
            } else if (cov >= 40) {
                canvas.Set(x + i, y + j, kGoldFirst + 6);
            } else if (near(i, j, style.outline)) {
                canvas.Set(x + i, y + j, kOutline);
            } else if (style.shadow > 0 && near(i - style.shadow, j - style.shadow, style.outline)) {
                canvas.Set(x + i, y + j, kShadow);
            }
        }
}

// A four-pointed sparkle of star light centred on (cx, cy).
void Sparkle(Canvas& canvas, int cx, int cy, int arm, int brightest)
{
    for (int d = -arm; d <= arm; ++d) {
        const int fade = std::abs(d) * 12 / std::max(arm, 1);
        canvas.Set(cx + d, cy, std::max(kStarFirst, brightest - fade));
        canvas.Set(cx, cy + d, std::max(kStarFirst, brightest - fade));
    }
    canvas.Set(cx - 1, cy - 1, brightest - 6);
    canvas.Set(cx + 1, cy - 1, brightest - 6);
    canvas.Set(cx - 1, cy + 1, brightest - 6);
    canvas.Set(cx + 1, cy + 1, brightest - 6);
}

} // namespace demo
