// The enemy phase: the next enemy that can act, its four paced steps (range, move, target, action)
// and the hand-over of every fight to the battle scene.
#include "game/stage/StageScene.h"

#include "game/SceneManager.h"
#include "media/input/MenuCursor.h"

#include <algorithm>

void StageScene::StateBattle()
{
    // A clear or game over from the first trigger skips the second; FireTrigger has then already
    // set the state, so nothing here may overwrite it.
    if (FireTrigger(actingUnit, kTimingBeforeBattle) != 0 || FireTrigger(actingUnit, kTimingHolderBeforeBattle) != 0)
        return;
    // A before-battle page may have taken one of the two off the map: no fight then, the action
    // simply ends.
    if (IsUnitActive(battleRequest.ally) == 0 || IsUnitActive(battleRequest.enemy) == 0) {
        subState = 0;
        if (side == kPhasePlayer) {
            state = kStageActionDone;
            return;
        }
        // The fight is dropped but the enemy's action still counts: FireActionEnd sets acted,
        // without which StateNextEnemy would pick the same enemy again.
        if (FireActionEnd(currentEnemy) != 0)
            return;
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    LeaveTo(kSceneBattle);
}

// Picks one enemy per call and searches from the start each time; the acted flag is what moves it
// along the list. With no enemy left, it closes the enemy turn and opens the player's.
void StageScene::StateNextEnemy()
{
    subState = 0;
    for (EnemyUnit* enemy : enemies) {
        if (enemy == nullptr || IsUnitActive(enemy) == 0 || enemy->acted != 0 || side != kPhaseEnemy)
            continue;
        actingUnit = enemy;
        currentEnemy = enemy;
        SetCursor(MenuCursorStack.current, enemy->x, enemy->y);
        state = kStageEnemyActs;
        return;
    }
    // The turn end comes before the turn start because it clears the acted flags and hands side
    // back to the player. A result other than 0 from either stops the hand-over.
    if (FireTurnEnd(kTurnEnemy) != 0)
        return;
    MenuCursorStack.Reset();
    if (IsUnitActive(leader) != 0)
        SetCursor(MenuCursorStack.current, leader->x, leader->y);
    if (FireTurnStart(kTurnPlayer) != 0)
        return;
    state = kStageMapCursor;
}

void StageScene::StateEnemyActs()
{
    auto* enemy = static_cast<EnemyUnit*>(currentEnemy);
    if (subState == 0) {
        targetUnit = nullptr;
        enemyStepCounter = 0;
        CursorToViewCenter(MenuCursorStack.current);
        // The grids are computed from the starting cell; step 1 shows the movement grid and then
        // passes it to MoveUnit.
        ComputeMoveRange(enemy, enemy->x, enemy->y);
        ComputeThreatRange(enemy, enemy->x, enemy->y);
        ComputeAttackRange(enemy->x, enemy->y, 1);
        subState = 1;
    }
    // Each step is shown for a while before it is done.
    switch (subState) {
    case 1: DrawStage(&movementGrid); break;
    // An enemy without a target passes through this step with no range shown.
    case 3: DrawStage(targetUnit != nullptr ? &attackGrid : nullptr); break;
    default: DrawStage(); break;
    }
    DrawMapCursor();
    if (++enemyStepCounter < EnemyStepWait(gSceneManager.frameRate))
        return;
    enemyStepCounter = 0;

    switch (subState) {
    case 1:
        // Planning comes first, since the move reads the enemy's destination fields.
        targetUnit = PlanEnemyAction(enemy);
        MoveUnit(enemy, enemy->aiDestinationX, enemy->aiDestinationY, &movementGrid);
        SetCursor(MenuCursorStack.current, enemy->x, enemy->y);
        subState = 2;
        return;
    case 2:
        if (targetUnit != nullptr) {
            SetCursor(MenuCursorStack.current, targetUnit->x, targetUnit->y);
            // The range is centred on the target, not on the enemy.
            if (aiChoice == kAiAttack)
                ComputeAttackRange(targetUnit->x, targetUnit->y, 1);
            else if (aiChoice == kAiSkill)
                ComputeAttackRange(targetUnit->x, targetUnit->y, 0);
        }
        subState = 3;
        return;
    case 3:
        subState = 4;
        return;
    default:
        break;
    }
    // When a fight follows, the action end is not fired here; StateBattle takes over.
    if (ExecuteEnemyAction(enemy, targetUnit) != 0) {
        state = kStageBattle;
        subState = 0;
        return;
    }
    if (FireActionEnd(enemy) != 0)
        return;
    MenuCursorStack.Reset();
    state = kStageNextEnemy;
    subState = 0;
}

int32_t StageScene::EnemyStepWait(int frameRate)
{
    // The wait is scaled to the frame rate, and at least 1 so that a very low rate still gives a
    // valid count.
    return std::max(kEnemyStepFrames * frameRate / 60, 1);
}
