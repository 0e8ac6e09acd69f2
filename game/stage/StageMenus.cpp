#include "game/stage/StageScene.h"

void StageScene::StateDeployMenu() {}
void StageScene::StateDeploy() {}
void StageScene::StateSwap() {}
void StageScene::StateRemove() {}
void StageScene::StateViewMap() {}
void StageScene::StateObjectives() {}
void StageScene::StateSkill() {}
void StageScene::StateItem() {}
void StageScene::StatePartyItems() {}
bool StageScene::RunStatusView(Unit*, const Vector<MapPoint>*) { return false; }
void StageScene::BuildActionMenu(Unit*) {}
