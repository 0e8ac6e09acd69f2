/*
 * Builds the scene object for a type and performs the input step on device 0.
 */
#include "game/SceneFactory.h"

#include "game/IntermissionScene.h"
#include "game/TitleScene.h"
#include "game/WorldMapScene.h"
#include "game/battle/BattleScene.h"
#include "game/stage/StageScene.h"
#include "media/input/InputState.h"

std::unique_ptr<Scene> MakeScene(SceneType type)
{
    switch (type) {
    case kSceneTitle:
        return std::make_unique<TitleScene>();
    case kSceneIntermission:
        return std::make_unique<IntermissionScene>();
    case kSceneWorldMap:
        return std::make_unique<WorldMapScene>();
    case kSceneStage:
        return std::make_unique<StageScene>();
    case kSceneBattle:
        return std::make_unique<BattleScene>();
    // A value outside the five types gives nullptr; the manager then leaves the slot empty and the
    // frame runs without a scene.
    default:
        return nullptr;
    }
}

void SceneInputStep(int buttonMask)
{
    InputState& input = InputStates[0];
    input.UpdateRepeat();
    input.UpdateTrigger(buttonMask);
}
