/*
 * Draws item, skill and land records onto a canvas directly from their fields, taking the kind
 * icons from the GameSystem tables and one icon sheet. The name windows put a frame down first and
 * then reuse the row drawing with its number column switched off. Descriptions share one framed
 * line of fixed width, while the terrain box collects its text first and draws once.
 */
#include "game/views/CatalogueViews.h"

#include "base/TextFormat.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Cp932.h"

#include <string>

namespace {

constexpr int kIconSheet = 5;
constexpr int kCell = 16;
constexpr int kNumberColumn = 160; // price, sell price and SP cost, from the row's x
constexpr int kDescriptionWidth = 608;

// The icons lie side by side in the top row of the sheet, so iconColumn 3 is cut from source x 48,
// y 0.
void DrawKindIcon(gfx::SD* canvas, int x, int y, const KindEntry& kind)
{
    gfx::DDBlt(canvas, x, y, kCell, kCell, &gfx::SurfaceTable[kIconSheet], kCell * kind.iconColumn, 0, 1);
}

// One cell per Shift-JIS character and one more.
int NameWindowWidth(const std::string& name) { return kCell * (CountMbChars(name.c_str()) + 1); }

void DrawDescriptionLine(gfx::SD* canvas, int x, int y, const std::string& description)
{
    gfx::Fonts[0].DrawFrame(canvas, x, y, kDescriptionWidth, kCell);
    gfx::Font::Printf(&gfx::Fonts[0], canvas, x, y, "%s", description.c_str());
}

} // namespace

void DrawRow(const ItemRecord& item, gfx::SD* canvas, int x, int y, int priceMode)
{
    if (item.id == 0)
        return;
    DrawKindIcon(canvas, x, y, GameSystem.itemKinds[item.kindIndex]);
    gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kCell, y, "%s", item.name.c_str());
    // Any priceMode other than 1 or 2 leaves the number column blank, which DrawNameWindow uses by
    // passing 0.
    if (priceMode == 1)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kNumberColumn, y, "%6dS", item.price);
    else if (priceMode == 2)
        gfx::Font::Printf(&gfx::Fonts[0], canvas, x + kNumberColumn, y, "%6dS", item.SellPrice());
}

// The font applies to the name and the cost but not to the icon, so a caller can grey out the text
// of a skill.
void DrawRow(const SkillRecord& skill, gfx::SD* canvas, int x, int y, gfx::Font* font, int showCost)
{
    if (skill.id == 0)
        return;
    DrawKindIcon(canvas, x, y, GameSystem.skillKinds[skill.kindIndex]);
    gfx::Font::Printf(font, canvas, x + kCell, y, "%s", skill.name.c_str());
    if (showCost != 0)
        gfx::Font::Printf(font, canvas, x + kNumberColumn, y, "%2d", skill.spCost);
}

void DrawNameWindow(const ItemRecord& item, gfx::SD* canvas, int x, int y)
{
    if (item.id == 0)
        return;
    // The frame must come before the row, or it would cover it. A name of 5 characters gives 16 *
    // 6 = 96 pixels: 16 for the icon and 80 for the name.
    gfx::Fonts[0].DrawFrame(canvas, x, y, NameWindowWidth(item.name), kCell);
    DrawRow(item, canvas, x, y, 0);
}

void DrawNameWindow(const SkillRecord& skill, gfx::SD* canvas, int x, int y)
{
    if (skill.id == 0)
        return;
    gfx::Fonts[0].DrawFrame(canvas, x, y, NameWindowWidth(skill.name), kCell);
    DrawRow(skill, canvas, x, y, &gfx::Fonts[0], 0);
}

void DrawDescription(const ItemRecord& item, gfx::SD* canvas, int x, int y)
{
    if (item.id != 0)
        DrawDescriptionLine(canvas, x, y, item.description);
}

void DrawDescription(const SkillRecord& skill, gfx::SD* canvas, int x, int y)
{
    if (skill.id != 0)
        DrawDescriptionLine(canvas, x, y, skill.description);
}

void DrawInfo(const LandRecord& land, gfx::SD* canvas, int x, int y, int withMoveLine)
{
    std::string text;
    // An impassable land shows that notice in place of its move cost, whatever moveCost holds.
    if (withMoveLine != 0 && land.impassable != 0)
        StrPrintf(text, platform::Sjis("%s   いどうふかのう\n"), land.name.c_str());
    else if (withMoveLine != 0)
        StrPrintf(text, platform::Sjis("%s   いどうりょく-%d\n"), land.name.c_str(), land.moveCost);
    // Both first lines end in a line break, so the description starts on its own line; without
    // them it is the whole text.
    text += land.description;
    if (!text.empty())
        gfx::Fonts[0].TextOutFrame(canvas, x, y, 0, 0, text.c_str(), 0);
}
