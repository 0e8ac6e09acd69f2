/*
 * Writes the sheets a test draws from, starts the layer with or without the icon sheet, and
 * predicts the colour a filled palette entry shows in each display mode. The constructor writes
 * the files first, because Start loads sheets from them.
 */
#include "tests/support/EffectsGame.h"

#include "media/graphics/Font.h"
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
    // An unknown path gives an empty sheet, not an error.
    return {};
}

} // namespace

EffectsGame::EffectsGame(const Mode& m) : LayerGame(m)
{
    const std::vector<DemoSheet> demo = MakeDemoGameSheets();
    WriteSheet(MakePaletteSheet());
    WriteSheet(Find(demo, "bmp\\Window.bmp"));
    WriteSheet(Find(demo, "bmp\\Symbol.bmp"));
    WriteSheet(title);
}

bool EffectsGame::Start(bool withIcons)
{
    return withIcons ? StartLayer({2, 3, 5, 18}) : StartLayer({2, 3, 18});
}

void EffectsGame::WriteDemoGameSheets()
{
    for (const DemoSheet& sheet : MakeDemoGameSheets())
        if (sheet.gamePath != "bmp\\Palette.bmp")
            WriteSheet(sheet);
}

void EffectsGame::CreateFonts()
{
    // Works on a copy, so the shared table keeps its own fastMode values for later tests.
    std::array<FontDef, kFontCount> defs = FontDefTable;
    defs[0].fastMode = defs[1].fastMode = mode.useD3D ? 0 : 1;
    FontCreateAll(Fonts.data(), defs.data(), kFontCount);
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
    // Direct3D cuts each channel to 5 bits and scales it back to 0..255 before the frame's own
    // reduction: 200 gives 25, then 205. Green can therefore differ from DirectDraw, since 205 >>
    // 2 is 51 but 200 >> 2 is 50.
    const auto widen = [](std::uint32_t v) { return (v >> 3) * 255 / 31; };
    // In a window green keeps 5 bits like the other channels; full screen it keeps 6.
    if (mode.windowMode)
        return rgb(Expand5(widen(c.red) >> 3), Expand5(widen(c.green) >> 3), Expand5(widen(c.blue) >> 3));
    return rgb(Expand5(widen(c.red) >> 3), Expand6(widen(c.green) >> 2), Expand5(widen(c.blue) >> 3));
}

} // namespace effects_test
