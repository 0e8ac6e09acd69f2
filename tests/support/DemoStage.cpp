/*
 * Prepares the demo's first stage in two steps, leaving room for changes before the scene starts.
 */
#include "tests/support/DemoStage.h"

#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "game/NewGame.h"
#include "game/SceneManager.h"
#include "tools/make-demo-game/DemoStory.h"

namespace golden {

void LoadDemoStage()
{
    CurrentProgress = GameProgress();
    StartNewGame();
    ASSERT_EQ(LoadCurrentStage(demo::kStage1File), 1);
}

void EnterDemoStage(SceneRun& run)
{
    // Both globals are set before the scene is entered, so it starts with them.
    CurrentProgress.clearFlagIndex = 1;
    gSceneManager.previous = kSceneWorldMap;
    run.EnterScene(kSceneStage);
}

} // namespace golden
