// The battle screen of every state: background, status windows, faces, timeline and land, and the
// windows of the menus, the preview, the messages and the result pages.
#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
#include "game/views/CatalogueViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"

using namespace battle_screen;

namespace {

// Blit flag for pictures laid over what is already drawn, such as the faces and the target cursor;
// the background and the timeline pass 0 instead.
constexpr int kKeyed = 1;
constexpr int kSkillListWidth = 208;
constexpr int kSkillListLineColour = 189;
constexpr int kTimelineHeight = 32;
constexpr int kTickWidth = 4;

// No range check: the number must be a valid index of SurfaceTable. The pointer refers into the
// table, so the caller must not release it.
gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }
gfx::SD* Screen() { return &gfx::BackBuffer; }

// The pointer of the current round blinks; the counter runs on from battle to battle.
TimelineBlink timelineBlink;

// The array order must follow the command numbers that BattleCommandList hands out, 0 to 3 and the
// automatic 4. A number outside the array gives an empty text instead of a read past its end.
const char* CommandName(int command)
{
    static const char* const names[kBattleCommandCount + 1] = {"こうげき", "スキル", "クイック", "もちもの", ""};
    return command >= 0 && command <= kBattleCommandCount ? platform::Sjis(names[command]) : "";
}

} // namespace

// Call this once per drawn frame: DrawFace steps the pose patterns and DrawTimeline steps the
// pointer's blink, so a second call would run both too fast. The background must come first
// because the rest is painted over it.
void BattleScene::DrawScreen()
{
    gfx::DDBlt(Screen(), 0, 0, 640, 320, Sheet(kBattleBackground), 0, 0, 0);
    DrawStatus(kFriendlyUnit, kFriendlyStatus.x, kFriendlyStatus.y);
    DrawStatus(kEnemyUnit, kEnemyStatus.x, kEnemyStatus.y);
    DrawFace(kFriendlyUnit);
    DrawFace(kEnemyUnit);
    DrawTimeline(BattleLayout[kLayoutTimeline].x, BattleLayout[kLayoutTimeline].y);
    DrawLandName();
}

void BattleScene::DrawFace(int unitIndex)
{
    const BattleUnit& unit = battle_.units[unitIndex];
    // Only defeated state 2 hides the face. A unit just defeated (1) stays visible until
    // SettleDefeats turns its 1 into 2. Returning here also leaves the pose pattern where it
    // stands.
    if (unit.classId == 0 || unit.defeated == 2)
        return;
    const int frame = AnimPattern::Next(&poses_[unitIndex]);
    // A class id outside the table falls back to graphic 0 rather than indexing past the end.
    const int graphic = ClassTable.IsValidIndex(unit.classId) ? ClassTable[unit.classId].graphic : 0;
    // The friendly unit looks at the enemy from the mirrored sheet.
    gfx::SD* sheet = Sheet(unitIndex == kFriendlyUnit ? kBattleMirroredFaces : kBattleFaces);
    const Point cell = FaceCellSource(graphic, frame, sheet->nWidth);
    const Rect panel = PanelRect(unitIndex == kFriendlyUnit ? kLayoutFriendlyPanel : kLayoutEnemyPanel);
    gfx::BltStretchArgs args;
    args.dst = Screen();
    args.dx = panel.left;
    args.dy = panel.top;
    args.dw = kPanelSize;
    args.dh = kPanelSize;
    args.src = sheet;
    args.sx = cell.x;
    args.sy = cell.y;
    args.sw = kFaceCell;
    args.sh = kFaceCell;
    args.flags = kKeyed;
    gfx::DDBltStretch(args);
}

void BattleScene::DrawStatus(int unitIndex, int x, int y)
{
    const BattleUnit& unit = battle_.units[unitIndex];
    if (unit.classId == 0 || unit.unit == nullptr)
        return;
    const Unit& record = *unit.unit;
    gfx::Font& font = gfx::Fonts[0];
    font.DrawFrame(Screen(), x, y, 318, 176);
    gfx::Font::Printf(&font, Screen(), x + 34, y, platform::Sjis("%s  LV%2d"), unit.name.c_str(), record.level);
    // stat reads the battle's working copy, which carries the land's modifiers, and own reads the
    // unit's record, shown in brackets. With 20 attack in the record and a land that adds 3, the
    // line reads 23 (20).
    const auto stat = [&](int k) { return unit.stats[k].current; };
    const auto own = [&](int k) { return record.stats[k].current; };
    // One format string prints all nine lines, so the arguments must keep the order of its lines:
    // HP and SP as current / maximum, then stats 2 to 8 as battle value and record value.
    gfx::Font::Printf(&font, Screen(), x + 34, y + 16,
                      platform::Sjis("HP   %3d / %3d\nSP   %3d / %3d\nこうげき %3d  (%3d)\nまもり  %3d  (%3d)\n"
                                     "まりょく %3d  (%3d)\nていこう %3d  (%3d)\nわざ   %3d  (%3d)\n"
                                     "はんのう %3d  (%3d)\nはやさ  %3d  (%3d)\n"),
                      stat(kStatHp), unit.stats[kStatHp].max, stat(kStatSp), unit.stats[kStatSp].max, stat(2), own(2),
                      stat(3), own(3), stat(4), own(4), stat(5), own(5), stat(6), own(6), stat(7), own(7), stat(8),
                      own(8));
}

void BattleScene::DrawSkillList(int x, int y)
{
    const BattleUnit& unit = battle_.units[battle_.ActorIndex()];
    // One row more than listRows_, because the SP heading takes the first; skills start one
    // kRowStep below y.
    gfx::Fonts[0].DrawFrame(Screen(), x, y, kSkillListWidth, (listRows_ + 1) * kRowStep);
    gfx::DDBoxFill(Screen(), x, y + 15, kSkillListWidth, 1, kSkillListLineColour);
    if (unit.classId != 0)
        gfx::Font::Printf(&gfx::Fonts[0], Screen(), x, y, "SP %d / %d", unit.stats[kStatSp].current,
                          unit.stats[kStatSp].max);
    // The list is a window onto the skills that starts at listTop_: with listTop_ 3, row 2 shows
    // skills[5].
    for (int i = 0; i < listRows_; ++i) {
        const int index = listTop_ + i;
        if (index < 0 || index >= static_cast<int>(unit.skills.size()))
            continue;
        const int skillId = unit.skills[index].skillId;
        // An empty or unknown slot leaves its row blank instead of closing the gap, so a row's
        // position still gives the slot index.
        if (skillId == 0 || !SkillTable.IsValidIndex(skillId))
            continue;
        const SkillRecord& skill = SkillTable[skillId];
        // Grey marks a skill that is not quick while quick ones are asked for, or one that costs
        // more than the current SP. A cost of 10 is normal at 10 SP and grey at 9. The row is
        // drawn either way.
        const bool grey = (quickMode_ != 0 && skill.quick == 0) || unit.stats[kStatSp].current < skill.spCost;
        DrawRow(skill, Screen(), x + 16, y + kRowStep * (i + 1), &gfx::Fonts[grey ? 1 : 0], 1);
    }
}

void BattleScene::DrawTimeline(int x, int y)
{
    gfx::SD* sheet = Sheet(kBattleTimelineSheet);
    gfx::DDBlt(Screen(), x, y, kTimelineWidth, kTimelineHeight, sheet, 0, 0, 0);
    const int pointerFrame = timelineBlink.Step(gSceneManager.FrameScale);
    // The marks carry absolute screen x positions, as the bar's x is passed in. The pointer comes
    // last in the list and so lies over the ticks. A round limit of 0 gives no marks, leaving the
    // bare bar.
    for (const TimelineMark& mark : TimelineMarks(battle_, x, pointerFrame))
        gfx::DDBlt(Screen(), mark.x, y, kTickWidth, kTimelineHeight, sheet, mark.sheetX, 0, 0);
}

void BattleScene::DrawLandName()
{
    if (LandTable.IsValidIndex(battle_.land))
        DrawInfo(LandTable[battle_.land], Screen(), BattleLayout[kLayoutLandName].x, BattleLayout[kLayoutLandName].y,
                 0);
}

void BattleScene::DrawCommandWindow()
{
    const Point at = BattleLayout[kLayoutCommands];
    const int count = static_cast<int>(commands_.size());
    gfx::DDDrawWindow(Screen(), at.x, at.y, kCommandWindowWidth, count * kRowStep, Sheet(menu::kWindowSheet),
                      menu::kFrameThickness, menu::kFrameColour);
    // Rows follow the position in commands_, not the command number: with only commands 0 and 2
    // enabled, command 2 stands in the second row.
    for (int i = 0; i < count; ++i)
        gfx::Fonts[0].TextOut(Screen(), at.x + 16, at.y + kRowStep * i,
                              CommandName(commands_[static_cast<std::size_t>(i)]));
}

void BattleScene::DrawPreview()
{
    const Point at = BattleLayout[kLayoutPreview];
    gfx::DDDrawWindow(Screen(), at.x, at.y, kPreviewWidth, kPreviewHeight, Sheet(menu::kWindowSheet),
                      menu::kFrameThickness, menu::kFrameColour);
    gfx::Font& font = gfx::Fonts[0];
    const BattleAction& action = battle_.action;
    // The attack's name is the default, and it also remains when a skill or item id is not in its
    // table.
    const char* name = CommandName(0);
    if ((action.type == kActionSkill || action.type == kActionQuickSkill) && SkillTable.IsValidIndex(action.skillId))
        name = SkillTable[action.skillId].name.c_str();
    else if (action.type == kActionItem && ItemTable.IsValidIndex(action.itemId))
        name = ItemTable[action.itemId].name.c_str();
    gfx::Font::Printf(&font, Screen(), at.x, at.y, "%s", name);
    // Nothing is calculated here: hitResult must already hold the preview of the current action.
    const HitResult& r = battle_.hitResult;
    gfx::Font::Printf(&font, Screen(), at.x, at.y + 16, "HIT %d%%", r.hit);
    // A time or terrain action has no target unit, and kNoUnit (-1) must not index units, so the
    // HP line is left out.
    if (r.target != kNoUnit) {
        const int hp = battle_.units[r.target].stats[kStatHp].current;
        // The sign selects the form: at 40 HP, an amount of 12 prints "HP -12 (40-12)" and -15
        // prints "HP +15 (40+15)". Zero counts as damage.
        if (r.amount >= 0)
            gfx::Font::Printf(&font, Screen(), at.x, at.y + 32, "HP -%d (%d-%d)", r.amount, hp, r.amount);
        else
            gfx::Font::Printf(&font, Screen(), at.x, at.y + 32, "HP +%d (%d+%d)", -r.amount, hp, -r.amount);
    }
}

void BattleScene::DrawMessageLine()
{
    // BeginUnitTurn and EndOfAction empty the message list, so the index may point past its end;
    // then nothing is drawn.
    if (messageIndex_ < 0 || messageIndex_ >= static_cast<int>(battle_.messages.size()))
        return;
    const Point at = BattleLayout[kLayoutMessage];
    gfx::Fonts[0].TextOutFrame(Screen(), at.x, at.y, 0, 0,
                               battle_.messages[static_cast<std::size_t>(messageIndex_)].c_str(), 0);
}

void BattleScene::DrawResultPage()
{
    if (pageIndex_ < 0 || pageIndex_ >= static_cast<int>(pages_.size()))
        return;
    const Point at = BattleLayout[kLayoutResult];
    gfx::Fonts[0].TextOutFrame(Screen(), at.x, at.y, kResultWidth, kResultHeight,
                               pages_[static_cast<std::size_t>(pageIndex_)].c_str(), 0);
}

// Unlike the preview, a plain attack gets no name window, and neither does an id missing from its
// table.
void BattleScene::DrawActionName()
{
    const Point at = BattleLayout[kLayoutActionName];
    const BattleAction& action = battle_.action;
    if ((action.type == kActionSkill || action.type == kActionQuickSkill) && SkillTable.IsValidIndex(action.skillId))
        DrawNameWindow(SkillTable[action.skillId], Screen(), at.x, at.y);
    else if (action.type == kActionItem && ItemTable.IsValidIndex(action.itemId))
        DrawNameWindow(ItemTable[action.itemId], Screen(), at.x, at.y);
}

void BattleScene::DrawMenuCursorIcon() { menu::DrawMenuCursor(Screen(), *MenuCursorStack.current); }

// Takes its position from the current entry of the cursor stack, which must exist because the
// pointer is used unchecked.
void BattleScene::DrawTargetCursor()
{
    const CursorEntry& at = *MenuCursorStack.current;
    gfx::DDBlt(Screen(), at.x, at.y, 32, 32, Sheet(menu::kAccessorySheet), 0, 96, kKeyed);
}

// The blink counter outlives each battle, so a test that compares frames has to put it back to its
// start first.
void ResetBattleTimelineBlinkForTesting() { timelineBlink = TimelineBlink{}; }
