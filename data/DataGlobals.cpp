// The long-lived data objects of stages, events, progress and saves, built in a fixed order before
// the entry point: the party, the stage, the world map, the start event (whose default page looks
// at the stage), the game progress and the save-slot summaries.
#include "data/Event.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"

Vector<FriendUnit> PartyList(kPartySlotCount);
StageMap CurrentStage;
WorldMap GameWorldMap;
Event StartEvent;
GameProgress CurrentProgress;
Vector<SaveSlotInfo> SaveSlotList;
