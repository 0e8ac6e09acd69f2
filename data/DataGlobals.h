#pragma once
// The long-lived data objects of a run (the party, the stage, the world map, the start event, the
// game progress, the save-slot summaries) are each declared with their record; this resets them
// all to how a fresh process finds them, for test fixtures that run many games in one process.
void ResetGameData();
