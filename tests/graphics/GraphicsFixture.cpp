#include "tests/graphics/GraphicsFixture.h"

#include "media/graphics/Palette.h"

#include <fstream>

namespace graphics_test {

using namespace gfx;

GraphicsGame::GraphicsGame(const DisplayMode& m, bool topDownSheets) : LayerGame(m)
{
    for (const DemoSheet* s : {&sheets.palette, &sheets.debug, &sheets.title, &sheets.titleWord, &sheets.character})
        WriteSheet(*s, topDownSheets);
}

bool GraphicsGame::Start()
{
    if (!StartLayer({1, 3, 4, 7, 8}, true))
        return false;
    if (UsingDirect3D())
        SurfaceTable[8].lpMirrorOrg = &SurfaceTable[7];
    return true;
}

namespace {

std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return 0xFF000000u | (r << 16) | (g << 8) | b; }

} // namespace

std::uint32_t ExpectedColour(const DisplayMode& mode, int index, bool fromSheet)
{
    static const auto palette = DemoPalette();
    const platform::PaletteEntry c = palette[static_cast<std::size_t>(index)];
    using platform::Expand5;
    using platform::Expand6;
    if (mode.bpp != 16)
        return Rgb(c.red, c.green, c.blue);
    if (!mode.useD3D) // everything truncated to 565
        return Rgb(Expand5(c.red >> 3), Expand6(c.green >> 2), Expand5(c.blue >> 3));
    if (mode.windowMode) // 1555 textures on a 1555 back buffer
        return Rgb(Expand5(c.red >> 3), Expand5(c.green >> 3), Expand5(c.blue >> 3));
    if (fromSheet) { // a 1555 texel drawn on a 565 back buffer: five bits of green widened
        // Green drops to five bits first, so 200 and 207 both become 25, although a direct cut to
        // six bits would give 50 and 51.
        const std::uint32_t g5 = c.green >> 3;
        return Rgb(Expand5(c.red >> 3), Expand6((Expand5(g5)) >> 2), Expand5(c.blue >> 3));
    }
    // A fill: the palette entry as read back from the 1555 chart (widened v * 255 / 31), then 565.
    const auto widen = [](std::uint32_t v) { return (v >> 3) * 255 / 31; };
    // For a green of 200, widen gives 25 * 255 / 31 = 205, and 205 >> 2 is 51, where cutting 200
    // directly would give 50.
    return Rgb(Expand5(widen(c.red) >> 3), Expand6(widen(c.green) >> 2), Expand5(widen(c.blue) >> 3));
}

} // namespace graphics_test
