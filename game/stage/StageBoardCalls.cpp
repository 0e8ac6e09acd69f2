// The scene's grid, cursor, range and enemy-plan members. They call the stage board, which holds
// the rules; until it is there they leave everything as it is.
#include "game/stage/StageScene.h"

void StageScene::RemoveUnitFromGrid(Unit*) {}
void StageScene::SetCursor(CursorEntry*, int, int) {}
void StageScene::CenterView(const CursorEntry*) {}
void StageScene::CursorToViewCenter(CursorEntry*) {}
void StageScene::MoveMapCursor(CursorEntry*, InputState*) {}
Unit* StageScene::UnitAtCursor(const CursorEntry*) { return nullptr; }
Unit* StageScene::UnitAtPoint(const MapPoint&) { return nullptr; }
int StageScene::IsOnMap(const Unit* unit) const { return unit != nullptr ? unit->onMap : 0; }
int StageScene::CanAct(const Unit*) const { return 0; }
int StageScene::IsOpponent(const Unit*, const Unit*) const { return 0; }
int StageScene::IsGroupOn(const Unit*) const { return 0; }
int StageScene::FindLeaderCell() const { return -1; }
void StageScene::PlaceUnitAt(Unit*, int, int) {}
int StageScene::MoveUnit(Unit*, int, int, const Vector<int32_t>*) { return 0; }
int StageScene::TakeOffGrid(Unit*) { return 0; }
int StageScene::DeployAt(Unit*, const MapPoint&) { return 0; }
int StageScene::PlaceUnitNear(Unit*, int, int) { return 0; }
void StageScene::AttachEventsToHolders() {}
void StageScene::ComputeMoveRange(Unit*, int, int) {}
void StageScene::ComputeThreatRange(Unit*, int, int) {}
void StageScene::ComputeAttackRange(Unit*, int, int, int) {}
int StageScene::IsInGrid(const Unit*, const Vector<int32_t>&) const { return 0; }
Unit* StageScene::PlanEnemyAction(EnemyUnit*) { return nullptr; }
Unit* StageScene::PlanTowardPlayerUnit(EnemyUnit*, const AIActionEntry&) { return nullptr; }
Unit* StageScene::PlanTowardOwnSide(EnemyUnit*, const AIActionEntry&) { return nullptr; }
Unit* StageScene::PlanTowardDestination(EnemyUnit*, const AIActionEntry&) { return nullptr; }
int StageScene::ExecuteEnemyAction(EnemyUnit*, Unit*) { return 0; }
int StageScene::PathCost(Unit*, int, int, int, int, int*, int*) { return -1; }
void StageScene::ComputeAIDistance(Unit*, int, int, int, int) {}
void StageScene::ChooseMoveCell(Unit*, int, int, int, int) {}
int StageScene::IsUnitActive(const Unit* unit) const { return unit != nullptr && unit->onMap != 0 && unit->defeated == 0; }
int StageScene::CanUseHealSkill(Unit*, SkillSlot*) { return 0; }
int StageScene::IsSkillTargetValid(Unit*, Unit*, SkillSlot*) { return 0; }
int StageScene::UseSkillOnMap(Unit*, Unit*, SkillSlot*) { return 0; }
int StageScene::IsItemTargetValid(Unit*, Unit*, ItemSlot*) { return 0; }
int StageScene::UseItemOnMap(Unit*, Unit*, ItemSlot*) { return 0; }
int StageScene::ApplyRecovery(Unit*, int, int, int, int, int) { return 0; }
