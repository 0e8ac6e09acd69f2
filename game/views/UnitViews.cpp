/*
 * Draws a unit in its several forms: map figure, face, status window and skill list. The class
 * record looked up through classId supplies the graphic number that selects the cell on the figure
 * and face sheets, so class 0 stands for no unit and is tested before each lookup. The status
 * window builds on DrawFace and on the item rows of the catalogue views, and the skill list on
 * their skill rows. Nothing in the unit is changed.
 */
#include "game/views/UnitViews.h"

#include "data/ClassRecord.h"
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "game/views/CatalogueViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

constexpr int kAccessorySheet = 6;
constexpr int kCharacterSheet = 7;
constexpr int kMapCharaSheet = 13; // 14, the next one, shows units on the map or done for the turn
constexpr int kKeyed = 1;          // blits leave out the transparent colour
constexpr int kCell = 16;
constexpr int kFaceSize = 48;
// A character sheet this wide holds columns of 15 faces; a narrower one a single column.
constexpr int kWideCharacterSheet = 288;
constexpr int kFaceColumnWidth = 144;
constexpr int kSpriteSize = 32;
constexpr int kSpriteColumnWidth = 64; // a friend's cell, then an enemy's
constexpr int kCellsPerColumn = 15;
constexpr int kStatusWidth = 608;
constexpr int kStatusHeight = 160;
constexpr int kSkillListWidth = 208;
constexpr std::uint32_t kTitleLineColour = 189;
// Cells of the accessory sheet: the leader symbol, and the marks of an empty weapon and an empty
// other slot side by side.
constexpr int kLeaderSymbolX = 64, kLeaderSymbolY = 16;
constexpr int kEmptyEquipmentX = 64, kEmptyEquipmentY = 96;

gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }
gfx::Font* NormalFont() { return &gfx::Fonts[0]; }
gfx::Font* GreyFont() { return &gfx::Fonts[1]; }

// Indexes the table without a check of its own; callers rule out class 0 first.
const ClassRecord& ClassOf(const Unit& unit) { return ClassTable[unit.classId]; }

// The map figure of a class: column g div 15, row g mod 15; half picks the friend's or the
// enemy's half of the column. Only 0 or 1 of a stored flag picks the sheet, so a damaged save
// value never reaches past the two map-character sheets.
void DrawMapCell(const Unit& unit, gfx::SD* canvas, int x, int y, int32_t secondSheetFlag, int half)
{
    // For an enemy with graphic 17 the column is 17 / 15 = 1 and the row 17 % 15 = 2, so the cell
    // is cut from x 64 * 1 + 32 = 96, y 32 * 2 = 64.
    const int g = ClassOf(unit).graphic;
    gfx::SD* sheet = Sheet(kMapCharaSheet + (secondSheetFlag != 0 ? 1 : 0));
    gfx::DDBlt(canvas, x, y, kSpriteSize, kSpriteSize, sheet, kSpriteColumnWidth * (g / kCellsPerColumn) + kSpriteSize * half,
               kSpriteSize * (g % kCellsPerColumn), kKeyed);
    // Drawn after the figure so that the symbol lies on top of it, in the upper right quarter of
    // the 32 pixel cell.
    if (unit.leader != 0)
        gfx::DDBlt(canvas, x + 16, y, kCell, kCell, Sheet(kAccessorySheet), kLeaderSymbolX, kLeaderSymbolY, kKeyed);
}

// Counts breaks plus one, so "a\nb" gives 2 and a trailing line break adds an empty line.
int CountLines(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

// The unit's dynamic type decides the half of the sheet column and the flag that picks the sheet.
// For a friend a nonzero flag selects onMap and zero selects acted; for an enemy flag has no
// effect. Defeated units, units of class 0 and other unit types draw nothing.
void DrawMapSprite(const Unit& unit, gfx::SD* canvas, int left, int top, int flag)
{
    if (const auto* friendUnit = dynamic_cast<const FriendUnit*>(&unit)) {
        if (friendUnit->classId != 0 && friendUnit->defeated == 0)
            DrawMapCell(unit, canvas, left, top, flag != 0 ? friendUnit->onMap : friendUnit->acted, 0);
    } else if (const auto* enemy = dynamic_cast<const EnemyUnit*>(&unit)) {
        if (enemy->classId != 0 && enemy->defeated == 0)
            DrawMapCell(unit, canvas, left, top, enemy->acted, 1);
    }
}

void DrawFace(const Unit& unit, gfx::SD* canvas, int left, int top)
{
    if (unit.classId == 0)
        return;
    const int g = ClassOf(unit).graphic;
    gfx::SD* sheet = Sheet(kCharacterSheet);
    // Starts with the single column layout. Graphic 17 is then at y 48 * 17 = 816; on a wide sheet
    // it is at x 144 * 1 = 144, y 48 * 2 = 96.
    int sx = 0, sy = kFaceSize * g;
    if (sheet->nWidth >= kWideCharacterSheet) {
        sx = kFaceColumnWidth * (g / kCellsPerColumn);
        sy = kFaceSize * (g % kCellsPerColumn);
    }
    gfx::DDBlt(canvas, left, top, kFaceSize, kFaceSize, sheet, sx, sy, kKeyed);
}

// The window's parts sit at fixed offsets from left and top, so moving one means checking its
// neighbours. The frame goes first because everything else is drawn over it.
void DrawStatusWindow(const Unit& unit, gfx::SD* canvas, int left, int top, int showBase)
{
    if (unit.classId == 0)
        return;
    const ClassRecord& unitClass = ClassOf(unit);
    const auto& stats = unit.stats;
    NormalFont()->DrawFrame(canvas, left, top, kStatusWidth, kStatusHeight);
    // The face starts 4 pixels above the frame's top edge and ends at top + 44, just clear of the
    // name at top + 48.
    DrawFace(unit, canvas, left, top - 4);
    gfx::Font::Printf(NormalFont(), canvas, left + 2, top + 48, platform::Sjis("%s\n%s\nLV %3d\nEX %3d\nいどうりょく %2d"), unit.name.c_str(),
                      unitClass.name.c_str(), unit.level, unit.ex, unitClass.move);
    if (unitClass.moveIgnoresTerrain != 0)
        NormalFont()->TextOut(canvas, left + 146, top + 112, "F");
    gfx::Font::Printf(NormalFont(), canvas, left + 200, top,
                      platform::Sjis("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d\nまもり  %3d\nまりょく %3d\nていこう %3d\n"
                                     "わざ   %3d\nはんのう %3d\nはやさ  %3d\n"),
                      stats[kStatHp].current, stats[kStatHp].base, stats[kStatSp].current, stats[kStatSp].base,
                      stats[kStatAttack].current, stats[kStatDefence].current, stats[kStatMagic].current,
                      stats[kStatResistance].current, stats[kStatSkill].current, stats[kStatReaction].current,
                      stats[kStatSpeed].current);
    // The base values start two rows of 16 pixels down, beside the attack line, because the HP and
    // SP lines already show their own base. Their order must match the seven stats printed in the
    // column to the left.
    if (showBase != 0)
        gfx::Font::Printf(NormalFont(), canvas, left + 360, top + 32, "(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n",
                          stats[kStatAttack].base, stats[kStatDefence].base, stats[kStatMagic].base,
                          stats[kStatResistance].base, stats[kStatSkill].base, stats[kStatReaction].base,
                          stats[kStatSpeed].base);
    // The description has its own frame 8 pixels below the 160 pixel status window, with 16 pixels
    // of height per line: three lines give 48.
    if (!unit.description.empty())
        NormalFont()->TextOutFrame(canvas, left - 2, top + 168, 610, kCell * CountLines(unit.description),
                                   unit.description.c_str(), 0);
    // The two equipment rows lie at top + 128 and top + 144 and so end exactly at the window's
    // bottom edge.
    for (int slot = 0; slot < 2; ++slot) {
        const int rowY = top + 128 + kCell * slot;
        const int32_t itemId = unit.equipment[slot].itemId;
        if (itemId != 0) {
            DrawRow(ItemTable[itemId], canvas, left + 16, rowY, 0);
            continue;
        }
        // The empty marks are adjacent cells, so slot 0 takes source x 64 and slot 1 takes x 80.
        gfx::DDBlt(canvas, left + 16, rowY, kCell, kCell, Sheet(kAccessorySheet), kEmptyEquipmentX + kCell * slot, kEmptyEquipmentY,
                   kKeyed);
        NormalFont()->TextOut(canvas, left + 32, rowY, "--------");
    }
}

// The frame and title line are drawn before the class check, so a unit of class 0 still gets an
// empty window.
void DrawSkillList(const Unit& unit, gfx::SD* canvas, int left, int top, int first, int count)
{
    NormalFont()->DrawFrame(canvas, left, top, kSkillListWidth, kCell * (count + 1));
    gfx::DDBoxFill(canvas, left, top + 15, kSkillListWidth, 1, kTitleLineColour);
    if (unit.classId == 0)
        return;
    const UnitStat& sp = unit.stats[kStatSp];
    gfx::Font::Printf(NormalFont(), canvas, left, top, "SP %d / %d", sp.current, sp.base);
    for (int i = 0; i < count; ++i) {
        const int slot = first + i;
        // Covers a negative first as well as the end of the slots; either one ends the list.
        if (slot < 0 || slot >= static_cast<int>(unit.skillSlots.size()))
            break;
        const int32_t skillId = unit.skillSlots[slot].skillId;
        // An empty slot keeps its row blank instead of closing the gap, so row i stays matched to
        // slot first + i.
        if (skillId == 0)
            continue;
        const SkillRecord& skill = SkillTable[skillId];
        // Grey marks a skill the unit cannot pay for at present: with 5 SP left, a cost of 5 is
        // still normal and 6 is grey.
        DrawRow(skill, canvas, left + 16, top + kCell + kCell * i, skill.spCost > sp.current ? GreyFont() : NormalFont(), 1);
    }
}
