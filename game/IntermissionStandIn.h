#pragma once
// The intermission's place until the intermission itself exists: a new game or a loaded one ends
// here, on a screen filled with palette colour 16 that fades in and then stands still.
#include "game/Scene.h"

class IntermissionStandIn final : public Scene {
public:
    IntermissionStandIn();
    void Run() override { RunFrame(3); }
    void Start() override;

private:
    void StateIdle();
};
