// The 18 event commands. Until they are written every command finishes at once; 16 and 17 end
// the stage.
#include "game/stage/StageScene.h"

int StageScene::CmdNone() { return 1; }
int StageScene::CmdMessage() { return 1; }
int StageScene::CmdWait() { return 1; }
int StageScene::CmdMoveCursor() { return 1; }
int StageScene::CmdEnemyGroup() { return 1; }
int StageScene::CmdEventVariable() { return 1; }
int StageScene::CmdVariable() { return 1; }
int StageScene::CmdMapChip() { return 1; }
int StageScene::CmdEventGraphic() { return 1; }
int StageScene::CmdBgm() { return 1; }
int StageScene::CmdStatus() { return 1; }
int StageScene::CmdMoney() { return 1; }
int StageScene::CmdItems() { return 1; }
int StageScene::CmdShop() { return 1; }
int StageScene::CmdCompanionShop() { return 1; }
int StageScene::CmdParty() { return 1; }
int StageScene::CmdStageClear()
{
    eventResult = kEventResultClear;
    return 1;
}

int StageScene::CmdGameOver()
{
    eventResult = kEventResultGameOver;
    return 1;
}

