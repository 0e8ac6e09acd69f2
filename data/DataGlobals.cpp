// The long-lived data objects of stages, events, progress and saves, built in a fixed order before
// the entry point: the party, the stage, the world map, the start event (whose default page looks
// at the stage), the game progress and the save-slot summaries.
#include "data/DataGlobals.h"

#include "data/Event.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/StageMap.h"
#include "data/UnitProgress.h"
#include "data/WorldMap.h"

Vector<FriendUnit> PartyList(kPartySlotCount);
StageMap CurrentStage;
WorldMap GameWorldMap;
Event StartEvent;
GameProgress CurrentProgress;
Vector<SaveSlotInfo> SaveSlotList;

namespace {

// The unit rules reach the game progress through this (item stock for equipping, scout points
// for growth, difficulty for the enemies).
class ProgressForUnits final : public UnitProgress {
public:
    [[nodiscard]] int32_t GetItemCount(int32_t itemId) const override { return CurrentProgress.GetItemCount(itemId); }
    void AddItem(int32_t itemId, int32_t delta) override { CurrentProgress.AddItem(itemId, delta); }
    [[nodiscard]] int32_t ScoutPoints() const override { return CurrentProgress.scoutPoints; }
    [[nodiscard]] int32_t Difficulty() const override { return CurrentProgress.difficulty; }
};

ProgressForUnits progressForUnits;
const bool progressForUnitsSet = (SetUnitProgress(&progressForUnits), true);

} // namespace

void ResetGameData()
{
    PartyList = Vector<FriendUnit>(kPartySlotCount);
    CurrentStage = StageMap();
    GameWorldMap = WorldMap();
    StartEvent = Event();
    CurrentProgress = GameProgress();
    SaveSlotList.clear();
}
