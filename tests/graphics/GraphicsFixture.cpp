#include "tests/graphics/GraphicsFixture.h"

#include "media/graphics/LayerReset.h"
#include "media/graphics/Palette.h"

#include <fstream>

namespace graphics_test {

using namespace gfx;

GraphicsGame::GraphicsGame(const DisplayMode& m, bool topDownSheets) : mode(m)
{
    for (const DemoSheet* s : {&sheets.palette, &sheets.debug, &sheets.title, &sheets.titleWord, &sheets.character})
        Write(*s, topDownSheets);
    DDSetFrameSink(&capture);
}

GraphicsGame::~GraphicsGame()
{
    ResetDrawingLayer();
}

void GraphicsGame::Write(const DemoSheet& sheet, bool topDown)
{
    std::string path = sheet.gamePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::vector<std::uint8_t> bytes = EncodeDemoSheet(sheet, topDown);
    folder.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool GraphicsGame::Start()
{
    if (!DDInit(mode.useD3D, nullptr, 640, 480, mode.bpp, 0, mode.windowMode, 1, 60, 0, SurfaceTable.data(),
                SurfaceDescTable.data(), kSurfaceCount)) {
        DDUnInit();
        if (!DDInit(0, nullptr, 640, 480, mode.bpp, 0, mode.windowMode, 1, 60, 0, SurfaceTable.data(),
                    SurfaceDescTable.data(), kSurfaceCount))
            return false;
    }
    if (!DDLoadPaletteFromFile(BasePalette, SurfaceDescTable[0].file, 0))
        return false;
    WorkPalette = BasePalette;
    if (!DDSetTransmit(SurfaceDescTable[0].file))
        return false;
    const int rows[] = {1, 3, 4, 7, 8};
    if (!DDLoadSurfaces(SurfaceTable.data(), rows, 5))
        return false;
    if (lpDTCon)
        SurfaceTable[8].lpMirrorOrg = &SurfaceTable[7];
    return true;
}

platform::XrgbFrame GraphicsGame::Present()
{
    if (lpDTCon)
        D3DPresent(0, 0, nullptr);
    else
        DDPresent(false);
    return *capture.LastKept();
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
        const std::uint32_t g5 = c.green >> 3;
        return Rgb(Expand5(c.red >> 3), Expand6((Expand5(g5)) >> 2), Expand5(c.blue >> 3));
    }
    // A fill: the palette entry as read back from the 1555 chart (widened v * 255 / 31), then 565.
    const auto widen = [](std::uint32_t v) { return (v >> 3) * 255 / 31; };
    return Rgb(Expand5(widen(c.red) >> 3), Expand6(widen(c.green) >> 2), Expand5(widen(c.blue) >> 3));
}

} // namespace graphics_test
