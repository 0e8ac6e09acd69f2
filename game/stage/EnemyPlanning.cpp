// The enemy's plan for its turn: whom it goes for, where it moves and what it does there.
#include "game/stage/BoardScratch.h"

EnemyPlan StageBoard::PlanEnemyAction(EnemyUnit* enemy)
{
    EnemyPlan plan;
    if (enemy != nullptr) {
        enemy->aiDestinationX = enemy->x;
        enemy->aiDestinationY = enemy->y;
    }
    return plan;
}

int StageBoard::ExecuteEnemyAction(EnemyUnit* /*enemy*/, const EnemyPlan& /*plan*/, PlannedBattle& /*battle*/)
{
    return 0;
}
