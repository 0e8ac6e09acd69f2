/*
 * Casts the stage slot's scene to its battle-host interface.
 */
#include "game/stage/BattleHost.h"

#include "game/Scene.h"
#include "game/SceneManager.h"

BattleHost* FindBattleHost()
{
    // The cast passes null through, so no separate test.
    return dynamic_cast<BattleHost*>(gSceneManager.SceneOf(kSceneStage));
}
