// Rows, name windows, description lines and the terrain box of the catalogue records, as the
// menus, the shop, the stage and the battle show them.
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"

#include "base/TextFormat.h"
#include "data/SystemData.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Cp932.h"

#include <string>

namespace {

// Index into gfx::SurfaceTable of the surface that holds the kind icons of both items and skills.
constexpr int kIconSheet = 5;
constexpr int kCell = 16;
constexpr int kNumberColumn = 160; // price, sell price and SP cost, from the row's x
constexpr int kDescriptionWidth = 608;

// The icons lie side by side along the top edge of the sheet: column 3 is copied from source x 48,
// y 0.
void DrawKindIcon(gfx::SD* canvas, int x, int y, const KindEntry& kind)
{
    gfx::DDBlt(canvas, x, y, kCell, kCell, &gfx::SurfaceTable[kIconSheet], kCell * kind.iconColumn, 0, 1);
}

// One cell per Shift-JIS character and one more.
int NameWindowWidth(const std::string& name) { return kCell * (CountMbChars(name.c_str()) + 1); }

// The frame goes down first, because the text is drawn at the same position and has to end up on
// top of it.
void DrawDescriptionLine(gfx::SD* canvas, int x, int y, const std::string& description)
{
    gfx::Fonts[0].DrawFrame(canvas, x, y, kDescriptionWidth, kCell);
    // The text is passed as an argument of "%s", so a percent sign in a description is printed and
    // not taken as a format.
    gfx::Font::Printf(&gfx::Fonts[0], canvas, x, y, "%s", description.c_str());
}

} // namespace

// Mode 1 adds the price and mode 2 the result of SellPrice(); any other value, such as the 0 that
// DrawNameWindow passes, leaves the number column empty.
void ItemRecord::DrawRow(gfx::SD* canvas, int x, int y, int priceMode) const
{
    // Id 0 marks an empty entry, which draws nothing at all.
    if (id == 0)
        return;
    DrawKindIcon(canvas, x, y, GameSystem.itemKinds[kindIndex]);
    gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kCell, y, "%s", name.c_str());
    if (priceMode == 1)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kNumberColumn, y, "%6dS", price);
    else if (priceMode == 2)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kNumberColumn, y, "%6dS", SellPrice());
}

void SkillRecord::DrawRow(gfx::SD* canvas, int x, int y, gfx::Font* font, int showCost) const
{
    if (id == 0)
        return;
    DrawKindIcon(canvas, x, y, GameSystem.skillKinds[kindIndex]);
    gfx::Font::Printf(font, canvas, x + kCell, y, "%s", name.c_str());
    if (showCost != 0)
        gfx::Font::Printf(font, canvas, x + kNumberColumn, y, "%2d", spCost);
}

// The extra cell in the window width is the icon's: a name of four characters gets 16 * (4 + 1) =
// 80 pixels, and DrawRow starts the name 16 pixels in.
void ItemRecord::DrawNameWindow(gfx::SD* canvas, int x, int y) const
{
    if (id == 0)
        return;
    gfx::Fonts[0].DrawFrame(canvas, x, y, NameWindowWidth(name), kCell);
    DrawRow(canvas, x, y, 0);
}

void SkillRecord::DrawNameWindow(gfx::SD* canvas, int x, int y) const
{
    if (id == 0)
        return;
    gfx::Fonts[0].DrawFrame(canvas, x, y, NameWindowWidth(name), kCell);
    DrawRow(canvas, x, y, &gfx::Fonts[0], 0);
}

void ItemRecord::DrawDescription(gfx::SD* canvas, int x, int y) const
{
    if (id != 0)
        DrawDescriptionLine(canvas, x, y, description);
}

void SkillRecord::DrawDescription(gfx::SD* canvas, int x, int y) const
{
    if (id != 0)
        DrawDescriptionLine(canvas, x, y, description);
}

void LandRecord::DrawInfo(gfx::SD* canvas, int x, int y, int withMoveLine) const
{
    std::string text;
    // Impassable terrain shows a fixed phrase in place of its move cost, so moveCost matters here
    // just for passable terrain.
    if (withMoveLine != 0 && impassable != 0)
        StrPrintf(text, platform::Sjis("%s   いどうふかのう\n"), name.c_str());
    else if (withMoveLine != 0)
        StrPrintf(text, platform::Sjis("%s   いどうりょく-%d\n"), name.c_str(), moveCost);
    // The name line ends in a newline, so the description starts below it; without the name line
    // the description stands alone.
    text += description;
    if (!text.empty())
        gfx::Fonts[0].TextOutFrame(canvas, x, y, 0, 0, text.c_str(), 0);
}
