#pragma once
// A painter over a demo sheet's palette indices, shared by the pictures drawn by code.
#include "tools/demo-assets/DemoSheets.h"

#include <algorithm>
#include <cstdint>

namespace demo {

// Ordered dithering between neighbouring ramp entries, so gradients show no bands.
inline constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

inline std::uint8_t Dithered(int first, int count, double t, int x, int y)
{
    const double v = std::clamp(t, 0.0, 1.0) * (count - 1);
    int i = static_cast<int>(v);
    if (v - i > (kBayer[y & 3][x & 3] + 0.5) / 16.0)
        ++i;
    return static_cast<std::uint8_t>(first + std::min(i, count - 1));
}

// The transparent colour of keyed sheets (see DemoArt.h).
inline constexpr int kCanvasKey = 0;

class Canvas {
public:
    explicit Canvas(gfx::DemoSheet& sheet) : s_(sheet) {}
    int Width() const { return s_.width; }
    int Height() const { return s_.height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < s_.width && y < s_.height; }
    void Set(int x, int y, int colour)
    {
        if (Inside(x, y))
            s_.indices[static_cast<std::size_t>(y * s_.width + x)] = static_cast<std::uint8_t>(colour);
    }
    int Get(int x, int y) const { return Inside(x, y) ? s_.indices[static_cast<std::size_t>(y * s_.width + x)] : kCanvasKey; }
    void Fill(int x, int y, int w, int h, int colour)
    {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Set(i, j, colour);
    }

private:
    gfx::DemoSheet& s_;
};

// A repeatable scatter over a cell, 0..255.
int Noise(int x, int y, int seed);
// A filled ellipse centred on (cx, cy).
void Disc(Canvas& c, double cx, double cy, double rx, double ry, int colour);
void Line(Canvas& c, int x0, int y0, int x1, int y1, int colour);
// A dark edge on the transparent pixels next to the painted ones of the w x h area at (x, y).
void Outline(Canvas& c, int x, int y, int w, int h);
// Mirrors the w x h area at (x, y) left to right.
void Mirror(Canvas& c, int x, int y, int w, int h);

} // namespace demo
