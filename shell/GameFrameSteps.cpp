/*
 * Forwards each step of the frame to the graphics layer, the input poller or the scenes' input
 * function, adding no state or order of its own.
 */
#include "shell/GameFrameSteps.h"

#include "game/SceneFactory.h"
#include "shell/StartupLayers.h"

void GameFrameSteps::WaitFrameTime()
{
    graphics_.WaitFrameTime();
}

void GameFrameSteps::BeginFrame()
{
    graphics_.BeginFrame();
}

void GameFrameSteps::PollInput()
{
    input_.Poll();
}

void GameFrameSteps::SceneInput(int buttonMask)
{
    SceneInputStep(buttonMask);
}

void GameFrameSteps::EndFrame()
{
    graphics_.EndFrame();
}

bool GameFrameSteps::Present()
{
    return graphics_.Present();
}
