/*
 * Takes the layer down in order: fonts are released while the back end is still up, DDUnInit
 * follows, and then the surface records, frame sink, timers, fades, configuration and palettes
 * return to their empty state.
 */
#include "media/graphics/LayerReset.h"

#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/FramePacing.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "platform/display/FaultPoints.h"

namespace gfx {

void ResetDrawingLayer()
{
    for (Font& font : Fonts)
        font.Release();
    FontList.clear();
    DDUnInit();
    for (SD& sd : SurfaceTable)
        sd = SD{};
    DDSetFrameSink(nullptr);
    DDSetShowWindow(nullptr);
    platform::DisarmDisplayFaultsForTesting();
    ResetFramePacingForTesting();
    DDResetFadesForTesting();
    DDConfig = {};
    BasePalette = {};
    WorkPalette = {};
}

} // namespace gfx
