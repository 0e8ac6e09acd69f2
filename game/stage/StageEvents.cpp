// Page matching, the timings and the event thread. Until the pages are matched, nothing fires and
// no stage ends by an event.
#include "game/stage/StageScene.h"

#include "base/LastResort.h"
#include "data/GameProgress.h"

int StageScene::FireTrigger(Unit*, int timing)
{
    currentTiming = timing;
    return 0;
}

int StageScene::FireTurnStart(int) { return 0; }

int StageScene::FireTurnEnd(int turnSide)
{
    if (turnSide == kTurnPlayer) {
        for (int slot = 0; slot < static_cast<int>(PartyList.size()); ++slot)
            if (PartyList[slot].classId != 0)
                PartyList[slot].acted = 0;
        side = kPhaseEnemy;
    } else {
        for (EnemyUnit* enemy : enemies)
            enemy->acted = 0;
        side = kPhasePlayer;
        ++turn;
    }
    return 0;
}

int StageScene::FireActionEnd(Unit* unit)
{
    if (unit != nullptr)
        unit->acted = 1;
    return 0;
}

int StageScene::FindNextPage(Unit*, int) { return 0; }
int StageScene::PageConditionsMet(EventPage*, Event*) { return 0; }
EventPage* StageScene::FirstActivePage(Event*) { return nullptr; }
int StageScene::EvalAreaCondition(Unit*, Event*, EventPage*, Vector<Unit*>*) { return 0; }
int StageScene::EvalCondition(Vector<Unit*>*, Unit*, Event*, int, int, int) { return 0; }
int StageScene::MatchAllies(Vector<Unit*>*, const Vector<FriendUnit*>&, Event*, int, int) { return 0; }
int StageScene::MatchEnemies(Vector<Unit*>*, const Vector<EnemyUnit*>&, Event*, int, int) { return 0; }
int StageScene::MatchUnitInArea(Vector<Unit*>*, Unit*, Event*, int, int) { return 0; }
int StageScene::IsOnEventCell(const Unit*, const Event*) const { return 0; }
int StageScene::IsInPositionGroup(const Unit*, const Vector<MapPoint>&) const { return 0; }

int StageScene::FindSpecialCommand(Unit*, char* nameSlot)
{
    nameSlot[0] = '\0';
    return 0;
}

void StageScene::EventThreadProc() {}

void EventThreadEntry()
{
    if (StageScene* stage = CurrentStageScene())
        RunGuarded("Event thread", [stage] { stage->EventThreadProc(); });
}
