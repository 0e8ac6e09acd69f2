#include "tools/make-demo-game/DemoCanvas.h"

#include "tools/make-demo-game/DemoArt.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace demo {

// A repeatable scatter over a cell, 0..255.
int Noise(int x, int y, int seed)
{
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<int>((h ^ (h >> 16)) & 255);
}

void Disc(Canvas& c, double cx, double cy, double rx, double ry, int colour)
{
    for (int y = static_cast<int>(cy - ry - 1); y <= static_cast<int>(cy + ry + 1); ++y)
        for (int x = static_cast<int>(cx - rx - 1); x <= static_cast<int>(cx + rx + 1); ++x) {
            const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0)
                c.Set(x, y, colour);
        }
}

void Line(Canvas& c, int x0, int y0, int x1, int y1, int colour)
{
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i)
        c.Set(x0 + (steps ? (x1 - x0) * i / steps : 0), y0 + (steps ? (y1 - y0) * i / steps : 0), colour);
}

// A dark edge on the transparent pixels next to the painted ones of the w x h area at (x, y).
void Outline(Canvas& c, int x, int y, int w, int h)
{
    std::vector<int> painted(static_cast<std::size_t>(w * h));
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            painted[static_cast<std::size_t>(j * w + i)] = c.Get(x + i, y + j) != kCanvasKey;
    const auto at = [&](int i, int j) { return i >= 0 && j >= 0 && i < w && j < h && painted[static_cast<std::size_t>(j * w + i)]; };
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (!at(i, j) && (at(i - 1, j) || at(i + 1, j) || at(i, j - 1) || at(i, j + 1)))
                c.Set(x + i, y + j, kOutline);
}

// Mirrors the w x h area at (x, y) left to right.
void Mirror(Canvas& c, int x, int y, int w, int h)
{
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w / 2; ++i) {
            const int a = c.Get(x + i, y + j), b = c.Get(x + w - 1 - i, y + j);
            c.Set(x + i, y + j, b);
            c.Set(x + w - 1 - i, y + j, a);
        }
}

} // namespace demo
