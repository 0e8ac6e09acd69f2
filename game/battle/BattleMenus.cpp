// The friendly unit's menus: the command window, the attack's target, the skill and quick-skill
// lists and the item list, each with its target confirmation and preview.
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "game/battle/BattleScene.h"
#include "game/stage/MapActions.h"
#include "game/views/ItemSlotViews.h"
#include "media/graphics/DisplayDevice.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

#include <algorithm>

using namespace battle_screen;

namespace {

constexpr int kActingPose = 1;

bool Decided() { return ButtonPressed(0); }
bool Cancelled() { return ButtonPressed(1); }

} // namespace

// The cursor moves before the buttons are read, so a decision acts on the row reached in the same
// pass. A decision returns without drawing the window.
void BattleScene::StateCommandMenu()
{
    if (subState == 0)
        subState = 1;
    InputState& input = InputStates[0];
    const Point at = BattleLayout[kLayoutCommands];
    const int count = static_cast<int>(commands_.size());
    MenuCursorStack.MoveGrid(&input.dirBits, at.x, at.y, 0, kRowStep, 1, count);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Decided()) {
        PlaySystemSe(kSeDecide);
        // With an empty list the upper bound is 0 rather than -1, which keeps the clamp valid; the
        // command then falls back to the automatic one.
        const int row = std::clamp(MenuCursorStack.current->row, 0, std::max(count - 1, 0));
        const int command = commands_.empty() ? kAutomaticCommand : commands_[static_cast<std::size_t>(row)];
        // The quick skill is refused once quickUsed is set. The state does not change, so the
        // player stays in the menu and can pick another row.
        if (command == 2 && battle_.units[battle_.ActorIndex()].quickUsed != 0) {
            PlaySystemSe(kSeError);
            return;
        }
        if (command == 2)
            quickMode_ = 1;
        else if (command >= 0 && command <= 3)
            quickMode_ = 0;
        // The next state's number is computed from the command number, so the order of the
        // AddState calls in the constructor and the command numbering must change together.
        Enter(command + 3);
        // The next state gets a cursor entry of its own. The command row stays beneath it, ready
        // for CancelToCommandMenu.
        MenuCursorStack.Push(0);
        return;
    }
    DrawScreen();
    DrawCommandWindow();
    DrawMenuCursorIcon();
}

// Overwrites the top cursor entry. The target is worked out from battle_.action, so the action
// must be set before this is called.
void BattleScene::PlaceTargetCursor()
{
    CursorEntry& cursor = *MenuCursorStack.current;
    cursor.col = 0;
    cursor.row = 0;
    const Point at = TargetCursorPos(TargetOf(battle_, battle_.ActorIndex(), battle_.action));
    cursor.x = at.x;
    cursor.y = at.y;
}

void BattleScene::CancelToCommandMenu()
{
    PlaySystemSe(kSeCancel);
    // Drops the entry pushed when the command was decided, which brings back the cursor on the
    // chosen command.
    MenuCursorStack.Pop(1);
    Enter(kBattleCommandMenu);
}

void BattleScene::MoveOnList(const Point& at, int total)
{
    InputState& input = InputStates[0];
    // A list shorter than the window shrinks the window: 3 entries give 3 rows, and an empty list
    // gives 0.
    listRows_ = std::min(kListRows, total);
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop_, at.y + kRowStep, kRowStep, at.x, listRows_, total, 1,
                             nullptr);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
}

// The skill or item must already be stored in battle_.action, since both the preview and the
// cursor position are derived from it. The extra cursor entry keeps the list row for a return by
// cancel.
void BattleScene::OpenTargetPreview()
{
    battle_.hitResult = PreviewAction(battle_);
    MenuCursorStack.Push(0);
    PlaceTargetCursor();
    subState = 2;
}

// True only on the pass where the target is confirmed. A cancel also returns false, but by then
// the state or sub state has been changed; the screen is drawn only when neither button was
// pressed.
bool BattleScene::TargetPreviewDecided(bool cancelToCommands)
{
    if (Decided()) {
        PlaySystemSe(kSeDecide);
        return true;
    }
    if (Cancelled()) {
        if (cancelToCommands) {
            CancelToCommandMenu();
        } else {
            PlaySystemSe(kSeCancel);
            MenuCursorStack.Pop(1);
            // Goes back to 1, not 0, because the setup at 0 would reset the list row, the scroll
            // position and the action.
            subState = 1;
        }
        return false;
    }
    DrawScreen();
    DrawPreview();
    DrawTargetCursor();
    return false;
}

// The common way out of the target previews, also taken by StateEnemyAction. battle_.action has to
// be complete by now, because the animation state executes it without further choice.
void BattleScene::BeginAction()
{
    AnimPattern::Set(&poses_[battle_.ActorIndex()], kActingPose);
    PrepareActionEffect();
    Enter(kBattleActionAnimation);
}

void BattleScene::StateAttackTarget()
{
    if (subState == 0) {
        battle_.action = BattleAction{};
        PlaceTargetCursor();
        battle_.hitResult = PreviewAction(battle_);
        // There is no list to choose from here, so sub state 1 is skipped and a cancel goes
        // straight back to the commands.
        subState = 2;
    }
    if (TargetPreviewDecided(true))
        BeginAction();
}

// Sub state 0 sets up, 1 runs the list and 2 confirms the target. quickMode_, set by the command
// menu, decides which kind of action is built and which skills are accepted.
void BattleScene::StateSkillList()
{
    BattleUnit& actor = battle_.units[battle_.ActorIndex()];
    const Point at = BattleLayout[kLayoutSkills];
    if (subState == 0) {
        MenuCursorStack.current->col = 0;
        MenuCursorStack.current->row = 0;
        listTop_ = 0;
        battle_.action = BattleAction{quickMode_ != 0 ? kActionQuickSkill : kActionSkill, 0, 0};
        subState = 1;
    }
    if (subState == 1) {
        const int total = static_cast<int>(actor.skills.size());
        MoveOnList(at, total);
        const int row = MenuCursorStack.current->row;
        if (Decided()) {
            const bool exists = row >= 0 && row < total;
            // The row is checked before the list is indexed, so deciding on an empty list just
            // plays the error sound.
            if (exists && CanUseSkill(actor, actor.skills[row].skillId, quickMode_)) {
                PlaySystemSe(kSeDecide);
                battle_.action.skillId = actor.skills[row].skillId;
                OpenTargetPreview();
            } else {
                PlaySystemSe(kSeError);
            }
            return;
        }
        if (Cancelled()) {
            CancelToCommandMenu();
            return;
        }
        DrawScreen();
        DrawSkillList(at.x, at.y);
        // The description comes from the unit record's slot of the same row.
        if (actor.unit != nullptr && actor.unit->skillSlots.IsValidIndex(row))
            DrawDescription(actor.unit->skillSlots[row], &gfx::BackBuffer, 16, at.y - 24);
        DrawMenuCursorIcon();
        return;
    }
    if (TargetPreviewDecided(false)) {
        // Marked only on confirmation, so backing out of the list or the preview does not use up
        // the quick skill.
        if (quickMode_ != 0)
            actor.quickUsed = 1;
        BeginAction();
    }
}

void BattleScene::StateItemList()
{
    ItemSlotList& inventory = CurrentProgress.inventory;
    const Point at = BattleLayout[kLayoutItems];
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        // Opens on the first medicine, or on slot 0 when the search gives a negative index. The
        // scroll position is set to the same slot: if it is 5, the window starts at slot 5.
        const int first = std::max(CurrentProgress.FindItemIndexByType(kItemMedicine), 0);
        MenuCursorStack.current->row = first;
        listTop_ = first;
        battle_.action = BattleAction{kActionItem, 0, 0};
        subState = 1;
    }
    if (subState == 1) {
        const int total = static_cast<int>(inventory.size());
        MoveOnList(at, total);
        const int row = MenuCursorStack.current->row;
        // Worked out once because both the decision and the description below index the inventory
        // with this row.
        const bool exists = row >= 0 && row < total;
        if (Decided()) {
            const Unit* user = battle_.units[battle_.ActorIndex()].unit;
            // A slot that names the item but holds none of it cannot be used.
            if (exists && inventory[row].HasItem() && IsItemUsable(user, &inventory[row]) != 0) {
                PlaySystemSe(kSeDecide);
                // The action keeps the item's id, not its slot.
                battle_.action.itemId = inventory[row].itemId;
                OpenTargetPreview();
            } else {
                PlaySystemSe(kSeError);
            }
            return;
        }
        if (Cancelled()) {
            CancelToCommandMenu();
            return;
        }
        DrawScreen();
        DrawItemSlotList(&gfx::BackBuffer, at.x, at.y, inventory, listTop_, listRows_, 1, 0, nullptr, nullptr);
        if (exists)
            DrawDescription(inventory[row], &gfx::BackBuffer, 16, at.y - 24);
        DrawMenuCursorIcon();
        return;
    }
    if (TargetPreviewDecided(false))
        BeginAction();
}
