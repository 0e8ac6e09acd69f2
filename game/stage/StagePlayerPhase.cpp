// The player phase: the map cursor, the move and the action menu, the special command, the
// attack target, the end of an action (with the automatic turn end), the map menu, the search and
// the turn end.
#include "game/stage/StageScene.h"

#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "media/graphics/DisplayDevice.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

constexpr int kChoiceX = 256;
constexpr std::uint32_t kAutoTurnEndPauseMs = 1000;

bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

CursorEntry& Top() { return *MenuCursorStack.current; }

} // namespace

// Sub-state 0 sets up, 1 moves the cursor, 2 shows the status view and 3 an enemy's range. The
// setup falls through into 1, so the first frame already takes input and draws.
void StageScene::StateMapCursor()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        MenuCursorStack.Clear();
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    if (subState == 1) {
        MoveMapCursor(&input);
        // Looked up each frame before the buttons are read. StateMove and the states after it work
        // on the unit left here; sub-states 2 and 3 do not repeat the lookup.
        actingUnit = UnitAtCursor(MenuCursorStack.current);
        const bool active = IsUnitActive(actingUnit) != 0;
        if (Triggered(0)) {
            // Has to come first: actingUnit may be null here, and the branches below dereference
            // it.
            if (!active) {
                PlaySystemSe(kSeDecide);
                MenuCursorStack.Push(0);
                state = kStageMapMenu;
                subState = 0;
                return;
            }
            if (actingUnit->enemySide != kUnitPlayerSide) {
                PlaySystemSe(kSeDecide);
                ComputeMoveRange(actingUnit, actingUnit->x, actingUnit->y);
                MenuCursorStack.Push(1);
                subState = 3;
                return;
            }
            if (CanAct(actingUnit) == 0) {
                PlaySystemSe(kSeError);
            } else {
                PlaySystemSe(kSeDecide);
                ComputeMoveRange(actingUnit, actingUnit->x, actingUnit->y);
                MenuCursorStack.Push(1);
                state = kStageMove;
                subState = 0;
                return;
            }
        } else if (Triggered(1)) {
            PlaySystemSe(kSeDecide);
            if (active) {
                OpenStatusView();
                return;
            }
        }
        DrawCursorMap(&input, nullptr, nullptr);
        return;
    }
    if (subState == 2) {
        if (RunStatusView(actingUnit, nullptr) == kStatusViewCancel) {
            MenuCursorStack.Pop(1);
            subState = 1;
        }
        return;
    }
    // An enemy's movement range.
    if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(2);
        subState = 1;
        return;
    }
    DrawStage(&movementGrid);
    DrawTerrainInfo(&input);
    DrawMapCursor();
}

// Expects movementGrid to hold the range of actingUnit, computed by StateMapCursor. Sub-state 1
// picks the cell and 2 runs the action menu. A cancel in StateAttackTarget comes back straight
// into 2, which skips the recentring of the cursor.
void StageScene::StateMove()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    if (subState == 1) {
        MoveMapCursor(&input);
        if (Triggered(0)) {
            PlaySystemSe(kSeDecide);
            // The unit moves at once, before an action is chosen, so a later cancel has to move it
            // back. Zero means the cell was refused and the choice goes on.
            if (MoveUnit(actingUnit, Top().col, Top().row, &movementGrid) == 0) {
                PlaySystemSe(kSeError);
            } else {
                MenuCursorStack.Push(0);
                BuildActionMenu(actingUnit);
                subState = 2;
                return;
            }
        } else if (Triggered(1)) {
            CancelTo(kStageMapCursor);
            return;
        }
        DrawStage(&movementGrid);
        DrawTerrainInfo(&input);
        DrawMapCursor();
        return;
    }
    // The action menu of the unit where it now stands.
    const int count = static_cast<int>(actionMenu.size());
    MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kActionMenu.x, StageLayout::kActionMenu.y, 0,
                             menu::kRowHeight, 1, count);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(0)) {
        const int row = Top().row;
        // An empty menu (nothing enabled is offered here) refuses the choice.
        if (row < 0 || row >= count) {
            PlaySystemSe(kSeError);
        } else {
            PlaySystemSe(kSeDecide);
            // The row counts only the offered entries, while the entry itself is the offset from
            // kStageSpecialCommand: with {1, 2} offered, row 0 holds 1 and gives 11 + 1 = 12, the
            // attack target. The order of StageState has to match the entry numbers.
            state = static_cast<int>(actionMenu[static_cast<std::size_t>(row)]) + kStageSpecialCommand;
            subState = 0;
            MenuCursorStack.Push(0);
            return;
        }
    } else if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(1);
        // After the pop the current level is the cell choice and the previous one the map cursor,
        // still on the cell where the unit was picked. A unit picked at (4, 7) and moved to (6, 7)
        // goes back to (4, 7) over the same movementGrid, and the cell choice resumes there.
        if (MenuCursorStack.previous != nullptr) {
            const CursorEntry before = *MenuCursorStack.previous;
            MoveUnit(actingUnit, before.col, before.row, &movementGrid);
            Top() = before;
            CenterView(MenuCursorStack.current);
        }
        subState = 1;
        return;
    }
    DrawStage();
    DrawUnitStatus(actingUnit);
    DrawActionMenu();
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

// The holder's timing fires only if the first did not end the stage. On an early return the state
// is already the clear or the game over and must not be overwritten.
void StageScene::StateSpecialCommand()
{
    if (FireTrigger(actingUnit, kTimingPlayerSpecialCommand) != 0 ||
        FireTrigger(actingUnit, kTimingHolderSpecialCommand) != 0)
        return;
    state = kStageActionDone;
    subState = 0;
}

void StageScene::StateAttackTarget()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        Top() = CursorEntry{};
        ComputeAttackRange(actingUnit->x, actingUnit->y, 1);
        SetCursor(MenuCursorStack.current, actingUnit->x, actingUnit->y);
        subState = 3;
    }
    MoveMapCursor(&input);
    targetUnit = UnitAtCursor(MenuCursorStack.current);
    if (Triggered(0)) {
        // The null test guards the dereferences after it. Comparing sides also rejects the acting
        // unit itself, on whose cell the cursor starts.
        if (targetUnit != nullptr && attackGrid.At(Top().col, Top().row) != 0 && IsUnitActive(targetUnit) != 0 &&
            targetUnit->enemySide != actingUnit->enemySide) {
            PlaySystemSe(kSeDecide);
            battleRequest = BattleRequest{actingUnit, targetUnit, TerrainAt(targetUnit->x, targetUnit->y)};
            state = kStageBattle;
            subState = 0;
            return;
        }
        PlaySystemSe(kSeError);
    } else if (Triggered(1)) {
        // Back to the action menu, not the cell choice: the unit keeps the cell it moved to.
        CancelTo(kStageMove, 2);
        return;
    }
    DrawCursorMap(&input, &attackGrid, nullptr);
}

void StageScene::StateActionDone()
{
    if (FireActionEnd(actingUnit) != 0)
        return;
    // Set in Start when an enemy fell and the system allows another action. Clearing acted has to
    // precede the test below, or the turn could end although this unit may act again.
    if (actAgainPending != 0) {
        actAgainPending = 0;
        if (actingUnit != nullptr)
            actingUnit->acted = 0;
    }
    subState = 0;
    if (GameSystem.autoTurnEnd != 0 && side == kPhasePlayer &&
        std::none_of(allies.begin(), allies.end(), [this](const FriendUnit* unit) { return CanAct(unit) != 0; })) {
        if (FireTurnEnd(kTurnPlayer) != 0 || FireTurnStart(kTurnEnemy) != 0)
            return;
        // A pause with the map shown, so that the player sees the phase change.
        DrawStage();
        gSceneManager.Present();
        // Blocks the game loop for the whole second, so the map must be presented before it.
        platform::SleepMs(kAutoTurnEndPauseMs);
        DrawStage();
        gSceneManager.Present();
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    MenuCursorStack.Reset();
    state = kStageMapCursor;
}

void StageScene::StateMapMenu()
{
    InputState& input = InputStates[0];
    if (subState == 0)
        subState = 1;
    MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kMapMenu.x, StageLayout::kMapMenu.y, 0, menu::kRowHeight, 1,
                             mapMenuCount);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(0)) {
        PlaySystemSe(kSeDecide);
        // Entry ids count from kStageSearch: id 3 leads to 17 + 3 = 20, the turn end.
        EnterMenuEntry(mapMenuIds, mapMenuCount, kStageSearch);
        return;
    }
    if (Triggered(1)) {
        CancelTo(kStageMapCursor);
        return;
    }
    DrawStage();
    DrawMapMenu();
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

// Takes a single frame and draws nothing. It finds the first active ally in list order with acted
// at 0, so repeated searches give the same unit until it has acted.
void StageScene::StateSearch()
{
    const auto ready = std::find_if(allies.begin(), allies.end(), [this](const FriendUnit* unit) {
        return IsUnitActive(unit) != 0 && unit->acted == 0;
    });
    if (ready != allies.end())
        SetCursor(MenuCursorStack.current, (*ready)->x, (*ready)->y);
    else
        CursorToViewCenter(MenuCursorStack.current);
    // StateMapCursor starts by placing the cursor at the view's centre, so what carries over from
    // here is the view.
    MenuCursorStack.Reset();
    state = kStageMapCursor;
    subState = 0;
}

void StageScene::StateTurnEnd()
{
    if (subState == 0) {
        // Starts on the second row, which declines, so an immediate decide leaves the turn
        // running.
        Top().col = 0;
        Top().row = 1;
        subState = 1;
    }
    const int choice = RunChoice(platform::Sjis("ターンエンド\nやっぱりやめる"), kChoiceX);
    if (choice < 0)
        return;
    if (choice == 1) {
        ReturnTo(kStageMapMenu);
        return;
    }
    if (FireTurnEnd(kTurnPlayer) != 0 || FireTurnStart(kTurnEnemy) != 0)
        return;
    MenuCursorStack.Reset();
    state = kStageNextEnemy;
    subState = 0;
}
