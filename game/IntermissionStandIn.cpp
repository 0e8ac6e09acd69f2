/*
 * Start refills the back buffer and steps the fade-in on each call until it reports completion;
 * StateIdle, the one registered state, repaints the same fill.
 */
#include "game/IntermissionStandIn.h"

#include "game/SceneManager.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ScreenEffects.h"

IntermissionStandIn::IntermissionStandIn() : Scene(kSceneIntermission)
{
    BeginStateTable();
    AddState(&IntermissionStandIn::StateIdle);
    EndStateTable();
}

void IntermissionStandIn::Start()
{
    gfx::DDBoxFillAll(&gfx::BackBuffer, 16);
    // state stays as it is until DDFadeIn returns nonzero.
    if (gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        state = 1;
}

void IntermissionStandIn::StateIdle()
{
    gfx::DDBoxFillAll(&gfx::BackBuffer, 16);
}
