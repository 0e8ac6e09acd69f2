#include "game/stage/StageScene.h"

void StageScene::DrawBackground() {}
void StageScene::DrawMapChips() {}
void StageScene::DrawUnits() {}
void StageScene::DrawEventGraphics() {}
void StageScene::DrawTerrainInfo(InputState*) {}
void StageScene::DrawRangeOverlay(const Vector<int32_t>&) {}
void StageScene::DrawAreaOverlay(const Vector<MapPoint>&) {}
void StageScene::DrawDeployMenu() {}
void StageScene::DrawActionMenu() {}
void StageScene::DrawMapMenu() {}
void StageScene::DrawObjectives() {}
void StageScene::DrawMapCursor() {}
void StageScene::DrawMenuCursor(int) {}
