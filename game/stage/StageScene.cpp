#include "game/stage/StageScene.h"

#include "data/GameProgress.h"
#include "game/SceneManager.h"

StageScene::StageScene() : Scene(kSceneStage)
{
    BeginStateTable();
    AddState(&StageScene::StateDeployMenu);     // 1
    AddState(&StageScene::StateDeploy);         // 2
    AddState(&StageScene::StateSwap);           // 3
    AddState(&StageScene::StateRemove);         // 4
    AddState(&StageScene::StateViewMap);        // 5
    AddState(&StageScene::StateObjectives);     // 6
    AddState(&StageScene::StateAttackStart);    // 7
    AddState(&StageScene::StateRetreat);        // 8
    AddState(&StageScene::StateMapCursor);      // 9
    AddState(&StageScene::StateMove);           // 10
    AddState(&StageScene::StateSpecialCommand); // 11
    AddState(&StageScene::StateAttackTarget);   // 12
    AddState(&StageScene::StateActionDone);     // 13
    AddState(&StageScene::StateSkill);          // 14
    AddState(&StageScene::StateItem);           // 15
    AddState(&StageScene::StateMapMenu);        // 16
    AddState(&StageScene::StateSearch);         // 17
    AddState(&StageScene::StateObjectives);     // 18
    AddState(&StageScene::StatePartyItems);     // 19
    AddState(&StageScene::StateTurnEnd);        // 20
    AddState(&StageScene::StateBattle);         // 21
    AddState(&StageScene::StateNextEnemy);      // 22
    AddState(&StageScene::StateEnemyActs);      // 23
    AddState(&StageScene::StateEventThread);    // 24
    AddState(&StageScene::StateUnused);         // 25
    AddState(&StageScene::StateUnused);         // 26
    AddState(&StageScene::StateStageClear);     // 27
    AddState(&StageScene::StateGameOver);       // 28
    EndStateTable();                            // 29

    const CommandHandler handlers[kCommandCount] = {
        &StageScene::CmdNone,         &StageScene::CmdMessage,       &StageScene::CmdWait,
        &StageScene::CmdMoveCursor,   &StageScene::CmdEnemyGroup,    &StageScene::CmdEventVariable,
        &StageScene::CmdVariable,     &StageScene::CmdMapChip,       &StageScene::CmdEventGraphic,
        &StageScene::CmdBgm,          &StageScene::CmdStatus,        &StageScene::CmdMoney,
        &StageScene::CmdItems,        &StageScene::CmdShop,          &StageScene::CmdCompanionShop,
        &StageScene::CmdParty,        &StageScene::CmdStageClear,    &StageScene::CmdGameOver,
    };
    for (int code = 0; code < kCommandCount; ++code)
        commandHandlers[code] = handlers[code];

    enemyGroupFlags.assign(kEnemyGroupCount, 0);
    enemyGroupFlags[0] = 1;
    const int32_t clearIndex = CurrentProgress.clearFlagIndex;
    replayFlag = clearIndex == 0 ? 1 : (CurrentProgress.flags.IsValidIndex(clearIndex) ? CurrentProgress.flags[clearIndex] : 0);
}

StageScene::~StageScene() = default;

void StageScene::Run()
{
    RunFrame(11);
}

void StageScene::Init() {}
void StageScene::Start() {}
void StageScene::Exit() {}
void StageScene::StateAttackStart() {}
void StageScene::StateRetreat() {}
void StageScene::StateMapCursor() {}
void StageScene::StateMove() {}
void StageScene::StateSpecialCommand() {}
void StageScene::StateAttackTarget() {}
void StageScene::StateActionDone() {}
void StageScene::StateMapMenu() {}
void StageScene::StateSearch() {}
void StageScene::StateTurnEnd() {}
void StageScene::StateBattle() {}
void StageScene::StateNextEnemy() {}
void StageScene::StateEnemyActs() {}
void StageScene::StateEventThread() {}
void StageScene::StateUnused() {}
void StageScene::StateStageClear() {}
void StageScene::StateGameOver() {}

StageScene* CurrentStageScene()
{
    return dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
}
