// The unit's commands on the map: the action menu it is offered, the heal skill and the medicine
// with the choice of their target, and the party's item list of the map menu.
#include "game/stage/StageScene.h"

#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "game/stage/MapActions.h"
#include "game/views/ItemSlotViews.h"
#include "media/graphics/DisplayDevice.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

#include <algorithm>

namespace {

constexpr int kHealSkillKind = 2;
constexpr int kMedicineKind = 0;
constexpr int kItemListRows = 10;
constexpr int kPartyItemRows = 20;
constexpr int kDescriptionAbove = 24;

// Button 0 is the confirm button and button 1 the cancel button throughout these states; button n
// is tested by bit n, so button 1 is mask 2.
bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

// Fetch the entry again after a push or pop instead of keeping the reference, because the current
// entry is then a different one.
CursorEntry& Top() { return *MenuCursorStack.current; }

} // namespace

void StageScene::BuildActionMenu(Unit* unit)
{
    // The list is filled anew from the enabled ids on each call, so an id erased for one unit is
    // back for the next. Id 0 then stays only with a special command, id 1 only with an opponent
    // on a neighbouring cell.
    actionMenu.assign(actionMenuEnabledIds, actionMenuEnabledIds + actionMenuEnabledCount);
    if (FindSpecialCommand(unit, specialCommandName) == 0)
        std::erase(actionMenu, 0u);
    bool enemyNext = false;
    // std::clamp needs a low bound no greater than the high one, and a width of 0 would give the
    // range 0 to -1. Without a unit or a map the search is skipped and id 1 is erased.
    if (unit != nullptr && CurrentStage.width > 0 && CurrentStage.height > 0) {
        // Neighbours past the border are looked up on the border cell, the unit's own side.
        constexpr int kSteps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : kSteps) {
            const int x = std::clamp(unit->x + step[0], 0, CurrentStage.width - 1);
            const int y = std::clamp(unit->y + step[1], 0, CurrentStage.height - 1);
            if (IsOpponent(board.UnitAt(x, y), unit) != 0)
                enemyNext = true;
        }
    }
    if (!enemyNext)
        std::erase(actionMenu, 1u);
}

// One pass of the target step shared by StateSkill and StateItem, which call it while subState is
// 3. It relies on actingUnit and on the slot number stored before BeginTargetChoice.
void StageScene::RunTargetChoice(bool useSkill)
{
    InputState& input = InputStates[0];
    MoveMapCursor(&input);
    // The target is read after the cursor has moved, so a confirm in the same pass acts on the
    // cell now under the cursor.
    targetUnit = UnitAtCursor(MenuCursorStack.current);
    if (Triggered(0)) {
        const bool inReach = targetUnit != nullptr && attackGrid.At(Top().col, Top().row) != 0;
        int used = 0;
        // The stored slot is checked before its address is taken. An empty cell, a cell out of
        // reach or an invalid slot leaves used at 0 and ends in the error sound.
        if (inReach && useSkill && actingUnit->skillSlots.IsValidIndex(skillSlot))
            used = UseSkillOnMap(targetUnit, actingUnit, &actingUnit->skillSlots[skillSlot]);
        else if (inReach && !useSkill && CurrentProgress.inventory.IsValidIndex(itemSlot))
            used = UseItemOnMap(targetUnit, actingUnit, &CurrentProgress.inventory[itemSlot]);
        if (used != 0) {
            PlaySystemSe(kSeRecovery);
            state = kStageActionDone;
            subState = 0;
            return;
        }
        // A refused target changes no state: the map is still drawn below and the player can
        // choose again.
        PlaySystemSe(kSeError);
    } else if (Triggered(1)) {
        // 1 is the list step of both callers; step 0 would set the row and listTop afresh.
        CancelTo(state, 1);
        return;
    }
    DrawCursorMap(&input, &attackGrid, nullptr);
}

// Pushes a map cursor on the unit's own cell above the list's entry. From here Top() holds map
// coordinates, so callers must save the chosen row first.
void StageScene::BeginTargetChoice()
{
    ComputeAttackRange(actingUnit->x, actingUnit->y, 1);
    MenuCursorStack.PushAt(actingUnit->x, actingUnit->y);
    SetCursor(MenuCursorStack.current, actingUnit->x, actingUnit->y);
    subState = 3;
}

// Drops the list's own cursor entry before the state changes, so that the entry beneath it is
// current again.
void StageScene::BackToActionMenu()
{
    MenuCursorStack.Pop(1);
    state = kStageMove;
    subState = 2;
}

// Runs by subState: 0 sets the cursor up and falls through to 1, the list, in the same pass; 3 is
// the target choice.
void StageScene::StateSkill()
{
    if (subState == 0) {
        Top() = CursorEntry{};
        Top().row = actingUnit->FindSkillSlotByKind(kHealSkillKind);
        // Row and listTop start equal, so the found slot opens as the first visible one: for slot
        // 4 both are 4.
        listTop = Top().row;
        subState = 1;
    }
    if (subState == 3) {
        RunTargetChoice(true);
        return;
    }
    const int result = RunStatusView(actingUnit, nullptr);
    if (result == kStatusViewCancel) {
        BackToActionMenu();
    } else if (result == kStatusViewDecide) {
        const int row = Top().row;
        if (actingUnit->skillSlots.IsValidIndex(row) && CanUseHealSkill(actingUnit, &actingUnit->skillSlots[row]) != 0) {
            PlaySystemSe(kSeDecide);
            skillSlot = row;
            BeginTargetChoice();
        } else {
            PlaySystemSe(kSeError);
        }
    }
}

// Has the same steps as StateSkill, but moves the cursor and draws the list itself, over the
// shared inventory instead of the unit's slots.
void StageScene::StateItem()
{
    InputState& input = InputStates[0];
    ItemSlotList& stock = CurrentProgress.inventory;
    if (subState == 0) {
        Top() = CursorEntry{};
        Top().row = CurrentProgress.FindItemIndexByType(kMedicineKind);
        listTop = Top().row;
        subState = 1;
    }
    if (subState == 3) {
        RunTargetChoice(false);
        return;
    }
    // The size is read on each pass, as the stock can change between uses. With 4 slots listRows
    // is 4, with 25 it is 10 and the rest is reached by scrolling.
    const int total = static_cast<int>(stock.size());
    listRows = std::min(total, kItemListRows);
    // The first selectable row lies one row height below the window's top, under the title.
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop, StageLayout::kItemList.y + menu::kRowHeight,
                             menu::kRowHeight, StageLayout::kItemList.x, listRows, total, 1, nullptr);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    const int row = Top().row;
    if (Triggered(0)) {
        if (stock.IsValidIndex(row) && IsItemUsable(actingUnit, &stock[row]) != 0) {
            PlaySystemSe(kSeDecide);
            // Saved before BeginTargetChoice pushes its entry, after which Top().row is a map row.
            itemSlot = row;
            BeginTargetChoice();
            return;
        }
        PlaySystemSe(kSeError);
    } else if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        BackToActionMenu();
        return;
    }
    DrawStage();
    DrawUnitStatus(actingUnit);
    DrawItemSlotList(&gfx::BackBuffer, StageLayout::kItemList.x, StageLayout::kItemList.y, stock, listTop, listRows, 1,
                     0, nullptr, nullptr);
    // With an empty inventory no row is valid, so the description is left out while the list
    // window is still drawn.
    if (stock.IsValidIndex(row))
        DrawDescription(stock[row], &gfx::BackBuffer, 16, StageLayout::kItemList.y - kDescriptionAbove);
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

// The party list is for viewing: confirm is not read here, and cancel leaves for the map menu.
void StageScene::StatePartyItems()
{
    InputState& input = InputStates[0];
    ItemSlotList& stock = CurrentProgress.inventory;
    if (subState == 0) {
        listTop = 0;
        Top() = CursorEntry{};
        subState = 1;
    }
    const int total = static_cast<int>(stock.size());
    listRows = std::min(total, kPartyItemRows);
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop, StageLayout::kPartyItems.y + menu::kRowHeight,
                             menu::kRowHeight, StageLayout::kPartyItems.x, listRows, total, 1, nullptr);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(1)) {
        CancelTo(kStageMapMenu);
        return;
    }
    DrawStage();
    DrawMoneyWindow(&gfx::BackBuffer, StageLayout::kMoneyWindow.x, StageLayout::kMoneyWindow.y);
    DrawItemSlotList(&gfx::BackBuffer, StageLayout::kPartyItems.x, StageLayout::kPartyItems.y, stock, listTop, listRows,
                     1, 0, nullptr, nullptr);
    if (stock.IsValidIndex(Top().row))
        DrawDescription(stock[Top().row], &gfx::BackBuffer, 16, StageLayout::kPartyItems.y - kDescriptionAbove);
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}
