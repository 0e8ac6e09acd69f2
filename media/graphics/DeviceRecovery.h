#pragma once
// Recovery after the display lost its video memory. DirectDraw restores and refills lost surfaces
// at the start of every frame; a lost Direct3D device is reset by the window thread, which
// re-creates every resource of the default pool. On Linux nothing is ever lost by itself: the
// test hooks below lose surfaces or the device so both paths run.
#include "media/graphics/Surface.h"

namespace gfx {

// DirectDraw, before input each frame: always true.
bool DDRestore();
// Direct3D, on the window thread while the game thread waits: 1 when the device was reset and
// everything re-created, 0 when it cannot be reset yet (then nothing has been released).
int DDRestoreSurface();
bool DDReloadBitmap(SD* sd, int bpp);

// DirectDraw: the primary, the back buffer, every table surface and the fonts' surfaces in video
// memory are lost (their pixels scribbled).
void DDLoseSurfacesForTesting();
// Direct3D: the device is lost; the first attemptsBeforeResettable recovery attempts find it not
// yet resettable.
void DDLoseDeviceForTesting(int attemptsBeforeResettable);

} // namespace gfx
