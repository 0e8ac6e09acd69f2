// The scene's grid, cursor, range, enemy-plan and map-action members: thin calls of the stage board
// and of the map actions, which hold the rules.
#include "game/stage/StageScene.h"

#include "game/stage/MapActions.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

// Passes the scene's map calls on to the board and to the free map-action functions, turning the
// board's bool results into 1 or 0. The cursor calls take a plain CursorEntry, so they check it
// for null and write its cell and pixel position themselves. An enemy's turn takes two calls:
// PlanEnemyAction returns the target and leaves the rest of the plan in aiChoice and skillSlot,
// and ExecuteEnemyAction rebuilds the plan from them. The second must therefore follow the first
// for the same enemy, before another plan overwrites those members.
void StageScene::RemoveUnitFromGrid(Unit* unit)
{
    board.RemoveUnitFromGrid(unit);
}

void StageScene::SetCursor(CursorEntry* cursor, int x, int y)
{
    if (cursor == nullptr || !board.IsInside(x, y))
        return;
    cursor->col = x;
    cursor->row = y;
    // The pixel position is the same for every cell, because the view scrolls under a fixed
    // cursor: column 9 * 32 = 288, row 7 * 32 = 224.
    cursor->x = kMapCursorPixelX;
    cursor->y = kMapCursorPixelY;
    board.CenterView(*cursor);
}

void StageScene::CenterView(const CursorEntry* cursor)
{
    if (cursor != nullptr)
        board.CenterView(*cursor);
}

void StageScene::CursorToViewCenter(CursorEntry* cursor)
{
    if (cursor == nullptr)
        return;
    // The reverse of centring: the view stays and the cursor takes its centre cell. A view corner
    // at (3, 2) gives cell (12, 9).
    cursor->col = viewX + kViewCursorColumn;
    cursor->row = viewY + kViewCursorRow;
    cursor->x = kMapCursorPixelX;
    cursor->y = kMapCursorPixelY;
}

void StageScene::MoveMapCursor(InputState* input)
{
    board.MoveMapCursor(MenuCursorStack, *input);
    // The sound call gets the direction bits, not whether the cursor moved, since the board's call
    // returns nothing.
    DSPlayCursorSe(&input->dirBits, 3, kSeCursor);
}

Unit* StageScene::UnitAtCursor(const CursorEntry* cursor) const
{
    return cursor != nullptr ? board.UnitAt(cursor->col, cursor->row) : nullptr;
}

Unit* StageScene::UnitAtPoint(const MapPoint& point) const
{
    return board.UnitAtPoint(point);
}

int StageScene::IsOnMap(const Unit* unit) const { return board.IsOnMap(unit) ? 1 : 0; }
// The scene supplies its current side, so the answer for the same unit changes with the phase.
int StageScene::CanAct(const Unit* unit) const { return board.CanAct(unit, side) ? 1 : 0; }
int StageScene::IsOpponent(const Unit* a, const Unit* b) const { return board.IsOpponent(a, b) ? 1 : 0; }
int StageScene::IsGroupOn(const Unit* unit) const { return board.IsGroupOn(unit) ? 1 : 0; }
int StageScene::IsUnitActive(const Unit* unit) const { return board.IsUnitActive(unit) ? 1 : 0; }

void StageScene::PlaceUnitAt(Unit* unit, int x, int y)
{
    // The board's refusal of a cell outside the map is not passed on; a caller that must know
    // checks the cell first.
    board.PlaceUnitAt(unit, x, y);
}

int StageScene::MoveUnit(Unit* unit, int x, int y, const BoardGrid* grid)
{
    return board.MoveUnit(unit, x, y, grid) ? 1 : 0;
}

int StageScene::TakeOffGrid(Unit* unit) { return board.TakeOffGrid(unit) ? 1 : 0; }
int StageScene::DeployAt(Unit* unit, const MapPoint& point) { return board.DeployAt(unit, point) ? 1 : 0; }
int StageScene::PlaceUnitNear(Unit* unit, int x, int y) { return board.PlaceUnitNear(unit, x, y) ? 1 : 0; }
void StageScene::AttachEventsToHolders() { board.AttachEventsToHolders(); }
void StageScene::ComputeMoveRange(Unit* unit, int x, int y) { board.ComputeMoveRange(unit, x, y); }
void StageScene::ComputeThreatRange(Unit* unit, int x, int y) { board.ComputeThreatRange(unit, x, y); }
void StageScene::ComputeAttackRange(int x, int y, int keepCentre) { board.ComputeAttackRange(x, y, keepCentre != 0); }

int StageScene::IsInGrid(const Unit* unit, const BoardGrid& grid) const
{
    return board.IsInGrid(unit, grid) ? 1 : 0;
}

Unit* StageScene::PlanEnemyAction(EnemyUnit* enemy)
{
    const EnemyPlan plan = board.PlanEnemyAction(enemy);
    aiChoice = plan.aiChoice;
    skillSlot = plan.skillSlot;
    return plan.target;
}

int StageScene::ExecuteEnemyAction(EnemyUnit* enemy, Unit* target)
{
    EnemyPlan plan;
    plan.aiChoice = aiChoice;
    plan.target = target;
    plan.skillSlot = skillSlot;
    PlannedBattle battle;
    // On 0 the turn is complete, a heal included, and battleRequest keeps its old value.
    if (board.ExecuteEnemyAction(enemy, plan, battle) == 0)
        return 0;
    battleRequest = BattleRequest{battle.ally, battle.enemy, battle.land};
    return 1;
}

// The leading :: is essential: the member has the same name and parameters, so without it the call
// would recurse forever. The same holds for ApplyRecovery below.
int StageScene::CanUseHealSkill(Unit* user, SkillSlot* slot) { return ::CanUseHealSkill(user, slot); }

int StageScene::IsSkillTargetValid(Unit* target, Unit* user, SkillSlot* slot)
{
    return ::IsSkillTargetValid(board, target, user, slot);
}

int StageScene::UseSkillOnMap(Unit* target, Unit* user, SkillSlot* slot)
{
    return ::UseSkillOnMap(board, target, user, slot);
}

int StageScene::IsItemTargetValid(Unit* target, Unit* user, ItemSlot* slot)
{
    return ::IsItemTargetValid(board, target, user, slot);
}

int StageScene::UseItemOnMap(Unit* target, Unit* user, ItemSlot* slot)
{
    return ::UseItemOnMap(board, target, user, slot);
}

int StageScene::ApplyRecovery(Unit* target, int hp, int sp, int chance, int doubleChance, int attribute)
{
    return ::ApplyRecovery(target, hp, sp, chance, doubleChance, attribute);
}
