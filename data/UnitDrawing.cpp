// The small windows and figures that show a unit: its face, its figure on the stage map, the
// status window and the skill list.
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "data/Unit.h"

#include "data/Database.h"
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

const ClassRecord& ClassOf(const Unit& unit) { return ClassTable[unit.classId]; }

// The map figure of a class: column g div 15, row g mod 15; half picks the friend's or the
// enemy's half of the column. Only 0 or 1 of a stored flag picks the sheet, so a damaged save
// value never reaches past the two map-character sheets.
void DrawMapCell(const Unit& unit, gfx::SD* canvas, int x, int y, int32_t secondSheetFlag, int half)
{
    const int g = ClassOf(unit).graphic;
    gfx::SD* sheet = Sheet(kMapCharaSheet + (secondSheetFlag != 0 ? 1 : 0));
    gfx::DDBlt(canvas, x, y, kSpriteSize, kSpriteSize, sheet, kSpriteColumnWidth * (g / kCellsPerColumn) + kSpriteSize * half,
               kSpriteSize * (g % kCellsPerColumn), kKeyed);
    if (unit.leader != 0)
        gfx::DDBlt(canvas, x + 16, y, kCell, kCell, Sheet(kAccessorySheet), kLeaderSymbolX, kLeaderSymbolY, kKeyed);
}

int CountLines(const std::string& text) { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

void Unit::DrawMapSprite(gfx::SD*, int, int, int) const {}

void FriendUnit::DrawMapSprite(gfx::SD* canvas, int left, int top, int flag) const
{
    if (classId == 0 || defeated != 0)
        return;
    DrawMapCell(*this, canvas, left, top, flag != 0 ? onMap : acted, 0);
}

void EnemyUnit::DrawMapSprite(gfx::SD* canvas, int left, int top, int) const
{
    if (classId == 0 || defeated != 0)
        return;
    DrawMapCell(*this, canvas, left, top, acted, 1);
}

void Unit::DrawFace(gfx::SD* canvas, int left, int top) const
{
    if (classId == 0)
        return;
    const int g = ClassOf(*this).graphic;
    gfx::SD* sheet = Sheet(kCharacterSheet);
    int sx = 0, sy = kFaceSize * g;
    if (sheet->nWidth >= kWideCharacterSheet) {
        sx = kFaceColumnWidth * (g / kCellsPerColumn);
        sy = kFaceSize * (g % kCellsPerColumn);
    }
    gfx::DDBlt(canvas, left, top, kFaceSize, kFaceSize, sheet, sx, sy, kKeyed);
}

void Unit::DrawStatusWindow(gfx::SD* canvas, int left, int top, int showBase) const
{
    if (classId == 0)
        return;
    const ClassRecord& unitClass = ClassOf(*this);
    NormalFont()->DrawFrame(canvas, left, top, kStatusWidth, kStatusHeight);
    DrawFace(canvas, left, top - 4);
    gfx::Font::Printf(NormalFont(), canvas, left + 2, top + 48, platform::Sjis("%s\n%s\nLV %3d\nEX %3d\nいどうりょく %2d"), name.c_str(),
                      unitClass.name.c_str(), level, ex, unitClass.move);
    if (unitClass.moveIgnoresTerrain != 0)
        NormalFont()->TextOut(canvas, left + 146, top + 112, "F");
    gfx::Font::Printf(NormalFont(), canvas, left + 200, top,
                      platform::Sjis("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d\nまもり  %3d\nまりょく %3d\nていこう %3d\n"
                                     "わざ   %3d\nはんのう %3d\nはやさ  %3d\n"),
                      stats[kStatHp].current, stats[kStatHp].base, stats[kStatSp].current, stats[kStatSp].base,
                      stats[kStatAttack].current, stats[kStatDefence].current, stats[kStatMagic].current,
                      stats[kStatResistance].current, stats[kStatSkill].current, stats[kStatReaction].current,
                      stats[kStatSpeed].current);
    if (showBase != 0)
        gfx::Font::Printf(NormalFont(), canvas, left + 360, top + 32, "(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n(%3d)\n",
                          stats[kStatAttack].base, stats[kStatDefence].base, stats[kStatMagic].base,
                          stats[kStatResistance].base, stats[kStatSkill].base, stats[kStatReaction].base,
                          stats[kStatSpeed].base);
    if (!description.empty())
        NormalFont()->TextOutFrame(canvas, left - 2, top + 168, 610, kCell * CountLines(description), description.c_str(), 0);
    for (int slot = 0; slot < 2; ++slot) {
        const int rowY = top + 128 + kCell * slot;
        const int32_t itemId = equipment[slot].itemId;
        if (itemId != 0) {
            ItemTable[itemId].DrawRow(canvas, left + 16, rowY, 0);
            continue;
        }
        gfx::DDBlt(canvas, left + 16, rowY, kCell, kCell, Sheet(kAccessorySheet), kEmptyEquipmentX + kCell * slot, kEmptyEquipmentY,
                   kKeyed);
        NormalFont()->TextOut(canvas, left + 32, rowY, "--------");
    }
}

void Unit::DrawSkillList(gfx::SD* canvas, int left, int top, int first, int count) const
{
    NormalFont()->DrawFrame(canvas, left, top, kSkillListWidth, kCell * (count + 1));
    gfx::DDBoxFill(canvas, left, top + 15, kSkillListWidth, 1, kTitleLineColour);
    if (classId == 0)
        return;
    const UnitStat& sp = stats[kStatSp];
    gfx::Font::Printf(NormalFont(), canvas, left, top, "SP %d / %d", sp.current, sp.base);
    for (int i = 0; i < count; ++i) {
        const int slot = first + i;
        if (slot < 0 || slot >= static_cast<int>(skillSlots.size()))
            break;
        const int32_t skillId = skillSlots[slot].skillId;
        if (skillId == 0)
            continue;
        const SkillRecord& skill = SkillTable[skillId];
        skill.DrawRow(canvas, left + 16, top + kCell + kCell * i, skill.spCost > sp.current ? GreyFont() : NormalFont(), 1);
    }
}
