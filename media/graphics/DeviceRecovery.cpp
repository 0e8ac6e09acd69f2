#include "media/graphics/DeviceRecovery.h"

#include "base/TraceLog.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"

namespace gfx {

using platform::Sjis;

namespace {

ddraw::Surface* SurfaceOf(SD& sd) { return sd.lpDDData ? sd.lpDDData->Get() : nullptr; }

bool IsLost(SD& sd)
{
    ddraw::Surface* s = SurfaceOf(sd);
    return s != nullptr && s->IsLost();
}

bool HasFile(const SD& sd) { return !sd.szFileName.empty() && sd.szFileName != "E"; }

void ReleaseDefaultPool()
{
    for (SD* sd : LiveSurfaces) {
        if (!sd->lpDT || sd->lpDT->nMemType == DTMEMORYTYPE_SYSTEM)
            continue;
        sd->lpDT->lpTexture.reset();
        sd->lpDT->lpSurface = nullptr;
        sd->lpDT->lpSystemSurface = nullptr;
    }
}

void RecreateLiveSurfaces()
{
    for (std::size_t i = 0; i < LiveSurfaces.size(); ++i) {
        SD* sd = LiveSurfaces[i];
        if (!sd->lpDT)
            continue;
        DT& dt = *sd->lpDT;
        DebugLogF("i = %d lpSD->szSurfaceType = %s lpSD->szFileName = %s Size = (%d,%d)", static_cast<int>(i),
                  sd->szSurfaceType.c_str(), sd->szFileName.c_str(), sd->nWidth, sd->nHeight);
        if (HasFile(*sd)) {
            const std::string file = sd->szFileName; // the call may rewrite the record's name
            const int code = DDCreateSurfaceFromFile(sd, file.c_str(), dt.bColorKey, DDConfig.bpp, sd->bSysMem, dt.nMemType,
                                                     sd->lpMirrorOrg, dt.lpIndexMap.empty() ? 0 : 1, sd->nMirrorW,
                                                     sd->nMirrorH, 1);
            if (code != 0)
                DebugLog("Err");
        } else {
            const std::string kind = sd->szSurfaceType;
            if (!DDCreateSurface({sd, sd->nWidth, sd->nHeight, dt.bColorKey, sd->bSysMem, dt.nMemType, sd->lpMirrorOrg, 1}))
                DebugLog("Err");
            sd->szSurfaceType = kind;
            sd->bRecreated = 1;
        }
    }
}

} // namespace

bool DDReloadBitmap(SD* sd, int bpp)
{
    if (lpDTCon || sd == nullptr)
        return true;
    const std::string file = sd->szFileName;
    const bool indexMap = sd->lpDDData && !sd->lpDDData->lpIndexMap.empty();
    return CopyBitmap(sd, file.c_str(), bpp, indexMap ? 1 : 0, sd->nMirrorW, sd->nMirrorH);
}

bool DDRestore()
{
    if (lpDTCon) {
        DebugLog(Sjis("D3DではDDRestoreは未対応"));
        return true;
    }
    if (!IsLost(Primary))
        return true;
    SurfaceOf(Primary)->Restore();
    if (IsLost(BackBuffer))
        SurfaceOf(BackBuffer)->Restore();
    for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i) {
        SD& sd = DDConfig.surfaceTable[i];
        if (!IsLost(sd))
            continue;
        SurfaceOf(sd)->Restore();
        if (SurfaceOf(sd)->SystemMemory())
            continue;
        if (HasFile(sd))
            DDReloadBitmap(&sd, DDConfig.bpp);
        else
            sd.bRecreated = 1;
    }
    if (DDConfig.bpp == 8 && lpDDPalette)
        lpDDPalette->SetEntries(0, 256, WorkPalette.data());
    for (Font* font : FontList)
        font->Restore();
    return true;
}

int DDRestoreSurface()
{
    if (!lpDTCon) {
        DebugLog(Sjis("DDではDDRestoreSurfaceは未対応"));
        return 1;
    }
    if (!lpDevice)
        return 0;
    DebugLog("Restore In");
    DebugLog("a-");
    // Tested before anything is released: an attempt that cannot reset yet leaves every texture and
    // the back buffer in place, so the frames drawn until the next attempt find them.
    if (lpDevice->TestCooperativeLevel() != D3DERR_DEVICENOTRESET) {
        DebugLog(Sjis("復旧失敗…リセット可能な状態ではありません…"));
        return 0;
    }
    ReleaseDefaultPool();
    for (std::size_t i = 0; i < FontList.size(); ++i)
        DebugLogF("Font i = %d", static_cast<int>(i)); // the fonts' objects hold nothing of the device here
    if (BackBuffer.lpDT)
        BackBuffer.lpDT->lpSurface = nullptr;
    DebugLog("a");
    if (FAILED(lpDevice->Reset())) {
        // The device is still lost (nothing is drawn); the back buffer itself is still there.
        if (BackBuffer.lpDT)
            BackBuffer.lpDT->lpSurface = &lpDevice->BackBuffer();
        return 0;
    }
    D3DSetDefaultStates();
    if (BackBuffer.lpDT)
        BackBuffer.lpDT->lpSurface = &lpDevice->BackBuffer();
    RecreateLiveSurfaces();
    for (Font* font : FontList)
        font->Restore();
    if (!lpDTCon->windowed)
        DDShowWindow(platform::SW_SHOWNORMAL); // undoes the minimising when Present failed
    DebugLog("Restore Out");
    return 1;
}

void DDLoseSurfacesForTesting()
{
    const auto lose = [](SD& sd) {
        // System memory is never lost.
        if (ddraw::Surface* s = SurfaceOf(sd); s != nullptr && !s->SystemMemory())
            s->MarkLostForTesting();
    };
    lose(Primary);
    lose(BackBuffer);
    for (int i = 0; DDConfig.surfaceTable != nullptr && i < DDConfig.count; ++i)
        lose(DDConfig.surfaceTable[i]);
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
