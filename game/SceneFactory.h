#pragma once
// The scenes of this build by type; nullptr for a type that has none yet (the world map and the
// battle).
#include "game/Scene.h"

#include <memory>

[[nodiscard]] std::unique_ptr<Scene> MakeScene(SceneType type);

// The input step every scene runs first: key repeat, then the one-shot trigger of the buttons.
void SceneInputStep(int buttonMask);
