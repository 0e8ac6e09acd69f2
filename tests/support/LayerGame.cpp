/*
 * Starts the drawing layer on a temporary folder of generated sheets and hands back what it
 * presents. The sheets have to be in the folder before StartLayer, which takes the base palette
 * and the transparent colour from the file of surface row 0. Presented frames reach capture
 * through the sink set in the constructor.
 */
#include "tests/support/LayerGame.h"

#include "media/graphics/LayerReset.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"

#include <string>
#include <vector>

namespace test_support {

using namespace gfx;

LayerGame::LayerGame(const LayerMode& m) : mode(m)
{
    ResetDrawingLayer();
    DDSetFrameSink(&capture);
}

LayerGame::~LayerGame() { ResetDrawingLayer(); }

void LayerGame::WriteSheet(const DemoSheet& sheet, bool topDown)
{
    std::string path = sheet.gamePath;
    // Game paths may separate folders with backslashes, while the folder takes '/': a\b.bmp is
    // written as a/b.bmp.
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::vector<std::uint8_t> bytes = EncodeDemoSheet(sheet, topDown);
    folder.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool LayerGame::StartLayer(std::initializer_list<int> rows, bool directDrawFallback)
{
    const auto init = [this](int useD3D) {
        return DDInit(useD3D, nullptr, 640, 480, mode.bpp, 0, mode.windowMode, 1, 60, 0, SurfaceTable.data(),
                      SurfaceDescTable.data(), kSurfaceCount);
    };
    if (!init(mode.useD3D)) {
        // With useD3D 0 the attempt that failed was already DirectDraw, so there is nothing left
        // to fall back to.
        if (!directDrawFallback || mode.useD3D == 0)
            return false;
        DDUnInit();
        if (!init(0))
            return false;
    }
    if (!DDLoadPaletteFromFile(BasePalette, SurfaceDescTable[0].file, 0))
        return false;
    WorkPalette = BasePalette;
    if (!DDSetTransmit(SurfaceDescTable[0].file))
        return false;
    const std::vector<int> list(rows);
    return DDLoadSurfaces(SurfaceTable.data(), list.data(), static_cast<int>(list.size()));
}

bool LayerGame::PresentSucceeded()
{
    if (UsingDirect3D())
        return D3DPresent(0, 0, nullptr) != 0;
    return DDPresent(false) != 0;
}

platform::XrgbFrame LayerGame::Present()
{
    PresentSucceeded();
    // Needs at least one frame in capture, from this call or an earlier one.
    return *capture.LastKept();
}

} // namespace test_support
