#pragma once
// Picture effects on top of the blits and fills: window frames, the wave and strip banners, the
// palette operations, and the fades with which every scene starts and ends. Each works on the
// back end that is up.
#include "media/graphics/Palette.h"
#include "media/graphics/Surface.h"

namespace gfx {

void DDDrawFrameRect(SD* dst, int x, int y, int w, int h, int thickness, std::uint32_t palNum);
// The frame sheet's top-left w x h, then a line of thickness outside it.
void DDDrawWindow(SD* dst, int x, int y, int w, int h, SD* frameSheet, int thickness, std::uint32_t palNum);

int DDBltWave(SD* dst, int x, int y, int w, int h, int freq, double amplitude, int phase, int strip, SD* src, int sx,
              int sy, int flags, int vertical);
int DDBltStrips(SD* dst, int x, int y, int w, int h, int strip, int offset, SD* src, int sx, int sy, int flags,
                int vertical);

// Entries first..last of out := src tinted toward (r, g, b); weight 256 keeps src, 0 gives the colour.
void DDTintPalette(PaletteTable& out, int first, int last, int weight, int r, int g, int b, const PaletteTable& src);
// pal := src with entries first..last rotated by count (dir 0 upward, 1 downward, other: copy).
void DDRotatePalette(PaletteTable& pal, int first, int last, int count, int dir, const PaletteTable& src);

// One step of a fade; true on the step that completes it (the angle then starts again).
bool DDFadeOut(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal);
bool DDFadeIn(PaletteTable& workPal, int first, int last, int r, int g, int b, double speed, const PaletteTable& basePal);

// DirectDraw 16 and 32 bits: sd := saved tinted toward (r, g, b).
int DDFade_UnPal(SD* sd, int weight, int r, int g, int b, SD* saved);
// In the rectangle, pixels of one of the old colours take the new colour of the same index.
int DDChangeColor(SD* sd, int x, int y, int w, int h, const platform::PaletteEntry* newColours,
                  const platform::PaletteEntry* oldColours, int count);

// The weight of a DirectDraw fade step and the alpha of a Direct3D one at an angle in degrees.
[[nodiscard]] int FadeWeight(double angle);
[[nodiscard]] int FadeAlpha(double angle);

// The fade angles back to their start values (tests).
void DDResetFadesForTesting();

} // namespace gfx
