#include "tests/support/EffectsGame.h"

#include "media/graphics/Font.h"
#include "media/graphics/LayerReset.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"

namespace effects_test {

using namespace gfx;

namespace {

DemoSheet Find(const std::vector<DemoSheet>& sheets, const std::string& path)
{
    for (const DemoSheet& s : sheets)
        if (s.gamePath == path)
            return s;
    return {};
}

} // namespace

EffectsGame::EffectsGame(const Mode& m) : mode(m)
{
    const std::vector<DemoSheet> demo = MakeDemoGameSheets();
    Write(MakePaletteSheet());
    Write(Find(demo, "bmp\\Window.bmp"));
    Write(Find(demo, "bmp\\Symbol.bmp"));
    Write(title);
    ResetDrawingLayer();
    DDSetFrameSink(&capture);
}

EffectsGame::~EffectsGame()
{
    ResetDrawingLayer();
}

void EffectsGame::Write(const DemoSheet& sheet)
{
    std::string path = sheet.gamePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const std::vector<std::uint8_t> bytes = EncodeDemoSheet(sheet);
    folder.WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

bool EffectsGame::Start(bool withIcons)
{
    if (!DDInit(mode.useD3D, nullptr, 640, 480, mode.bpp, 0, mode.windowMode, 1, 60, 0, SurfaceTable.data(),
                SurfaceDescTable.data(), kSurfaceCount))
        return false;
    if (!DDLoadPaletteFromFile(BasePalette, SurfaceDescTable[0].file, 0))
        return false;
    WorkPalette = BasePalette;
    if (!DDSetTransmit(SurfaceDescTable[0].file))
        return false;
    const int withSymbols[] = {2, 3, 5, 18};
    const int withoutSymbols[] = {2, 3, 18};
    return withIcons ? DDLoadSurfaces(SurfaceTable.data(), withSymbols, 4)
                     : DDLoadSurfaces(SurfaceTable.data(), withoutSymbols, 3);
}

void EffectsGame::CreateFonts()
{
    std::array<FontDef, kFontCount> defs = FontDefTable;
    defs[0].fastMode = defs[1].fastMode = mode.useD3D ? 0 : 1;
    FontCreateAll(Fonts.data(), defs.data(), kFontCount);
    fonts_ = true;
}

platform::XrgbFrame EffectsGame::Present()
{
    PresentSucceeded();
    return *capture.LastKept();
}

bool EffectsGame::PresentSucceeded()
{
    if (lpDTCon)
        return D3DPresent(0, 0, nullptr) != 0;
    return DDPresent(false) != 0;
}

std::uint32_t FilledColour(const Mode& mode, int index)
{
    static const auto palette = DemoPalette();
    const platform::PaletteEntry c = palette[static_cast<std::size_t>(index)];
    using platform::Expand5;
    using platform::Expand6;
    const auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return (r << 16) | (g << 8) | b; };
    if (mode.bpp != 16)
        return rgb(c.red, c.green, c.blue);
    if (!mode.useD3D)
        return rgb(Expand5(c.red >> 3), Expand6(c.green >> 2), Expand5(c.blue >> 3));
    const auto widen = [](std::uint32_t v) { return (v >> 3) * 255 / 31; };
    if (mode.windowMode)
        return rgb(Expand5(widen(c.red) >> 3), Expand5(widen(c.green) >> 3), Expand5(widen(c.blue) >> 3));
    return rgb(Expand5(widen(c.red) >> 3), Expand6(widen(c.green) >> 2), Expand5(widen(c.blue) >> 3));
}

} // namespace effects_test
