/*
 * Passes recovery on to the back end in use, reloads a single sheet from its file, and provides
 * the hooks that mark surfaces or the device as lost.
 */
#include "media/graphics/DeviceRecovery.h"

#include "media/graphics/DisplayDevice.h"
#include "media/graphics/DrawingBackEnd.h"
#include "media/graphics/Font.h"

namespace gfx {

namespace {

ddraw::Surface* SurfaceOf(SD& sd) { return sd.lpDDData ? sd.lpDDData->Get() : nullptr; }

} // namespace

// A null sheet counts as done. The file name is copied first, so the pointer passed on stays valid
// even if the sheet's own name is rewritten.
bool DDReloadBitmap(SD* sd, int bpp)
{
    if (sd == nullptr)
        return true;
    // Direct3D textures keep their pixels: CopyBitmap has nothing to do there.
    const std::string file = sd->szFileName;
    // A sheet that had an index map asks for one again.
    const bool indexMap = sd->lpDDData && !sd->lpDDData->lpIndexMap.empty();
    return CopyBitmap(sd, file.c_str(), bpp, indexMap ? 1 : 0, sd->nMirrorW, sd->nMirrorH);
}

bool DDRestore() { return BackEnd().RestoreLostSurfaces(); }

int DDRestoreSurface() { return BackEnd().ResetLostDevice(); }

void DDLoseSurfacesForTesting()
{
    // A surface without DirectDraw data is skipped.
    const auto lose = [](SD& sd) {
        // System memory is never lost.
        if (ddraw::Surface* s = SurfaceOf(sd); s != nullptr && !s->SystemMemory())
            s->MarkLostForTesting();
    };
    lose(Primary);
    lose(BackBuffer);
    for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i)
        lose(DDConfig.surfaceTable[i]);
    // Each font has a work surface, but either of its fast fonts may be missing.
    for (Font* font : FontList) {
        lose(font->work);
        if (font->m_lpFastFont_Half)
            lose(font->m_lpFastFont_Half->surface);
        if (font->m_lpFastFont_FullAdd)
            lose(font->m_lpFastFont_FullAdd->surface);
    }
}

void DDLoseDeviceForTesting(int attemptsBeforeResettable)
{
    if (lpDevice)
        lpDevice->LoseForTesting(attemptsBeforeResettable);
}

} // namespace gfx
