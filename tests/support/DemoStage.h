#pragma once
// The demo game's first stage for the scene runs: a new game with the stage loaded, then the stage
// entered as from the world map. Tests change the stage (its events, placements) between the two.
#include "tests/support/SceneRun.h"

namespace golden {

// A new game and the demo's first stage in CurrentStage (a fatal failure when it does not load).
void LoadDemoStage();
// The stage scene runs from the next frame, entered from the world map, with clear flag 1.
void EnterDemoStage(SceneRun& run);

} // namespace golden
