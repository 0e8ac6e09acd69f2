/*
 * Connects start-up and the frame loop to the gfx functions, for both Direct3D and DirectDraw.
 * Init sets up the display and installs the hooks that lead to the window; Release takes the hooks
 * away before the display goes. Palette, surfaces and fonts are loaded after Init, and
 * ConfigureFrame gives the rate and renderer that the frame steps then follow. Much of the state
 * lives in gfx globals such as SurfaceTable and DDConfig, not in the layer object.
 */
#include "shell/GraphicsStartup.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TraceLog.h"
#include "data/SystemIni.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DeviceRecovery.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/FramePacing.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "platform/Clock.h"
#include "platform/Cp932.h"
#include "platform/display/RefreshGrid.h"
#include "platform/window/DesktopMode.h"
#include "platform/window/WindowThread.h"
#include "shell/MainWindow.h"

#include <algorithm>

namespace {

// Rows of gfx::SurfaceTable.
constexpr int kDebugSurface = 1;
constexpr int kSecondMapCharacterSurface = 14;
constexpr int kMirroredCharacterSurface = 8;
constexpr int kCharacterSurface = 7;

struct GraphicsState {
    bool presentByBlit = true;
};

// Init hands this object's address to DDInit; being static, it stays in place for the rest of the
// run.
GraphicsState& State()
{
    static GraphicsState state;
    return state;
}

} // namespace

DeviceGraphicsLayer::DeviceGraphicsLayer(platform::WindowThread* window) : window_(window)
{
    // WM_USER+100: the lost Direct3D device is reset on the window thread, then surface 14 is
    // recoloured again.
    TheMainWindow.SetDeviceRestore([] { return gfx::DDRestoreSurface() == 1; },
                                   [] { gfx::RecolourImage(&gfx::SurfaceTable[kSecondMapCharacterSurface]); });
}

bool DeviceGraphicsLayer::Init(const GraphicsSetup& setup)
{
    // The window mode setting counts only for a windowed start; full screen passes 0, whatever the
    // setting holds.
    const bool ok = gfx::DDInit(setup.direct3D ? 1 : 0, &State(), setup.width, setup.height, setup.bitsPerPixel,
                                setup.vsync ? 1 : 0, setup.windowed ? IniValues[kIniWindowMode] : 0,
                                setup.backBufferMode, setup.refreshRate, setup.useRefreshRate ? 1 : 0,
                                gfx::SurfaceTable.data(), gfx::SurfaceDescTable.data(), gfx::kSurfaceCount);
    if (!ok)
        return false;
    gfx::DDSetFrameSink(window_ != nullptr ? &window_->Presenter() : nullptr);
    // Boxes over the full-screen picture switch it for the box and show the cursor meanwhile.
    if (!setup.windowed)
        SetFullScreenMessageBox([](const char* text, const char* caption, unsigned type) {
            return gfx::DDMesBox(text, caption, type);
        });
    if (window_ != nullptr) {
        // The local copy lets the callback hold the window thread's pointer instead of this
        // layer's.
        platform::WindowThread* window = window_;
        gfx::DDSetShowWindow([window](int command) { window->PostShowWindow(command); });
    }
    if (gfx::DTCon* context = setup.direct3D ? gfx::Direct3DContext() : nullptr) {
        context->strError = platform::Sjis(
            "テクスチャの作成に失敗しました！\nビデオカードの性能が十分ではないかもしれません。\nSystem.iniファイルで「Direct3D=0」に変更してDirect3Dを無効にすれば改善される可能性があります。");
        gfx::SurfaceTable[kMirroredCharacterSurface].lpMirrorOrg = &gfx::SurfaceTable[kCharacterSurface];
    }
    return true;
}

// InitGame also calls this after a failed Direct3D Init, before it tries DirectDraw, so the hooks
// may never have been set.
void DeviceGraphicsLayer::Release()
{
    SetFullScreenMessageBox(nullptr);
    gfx::DDSetFrameSink(nullptr);
    gfx::DDSetShowWindow(nullptr);
    gfx::DDUnInit();
}

DisplayReportData DeviceGraphicsLayer::DisplayReport(const GraphicsSetup&)
{
    return gfx::DDDisplayReportData();
}

bool DeviceGraphicsLayer::LoadPalette(bool windowed)
{
    if (!gfx::UsingDirect3D() && !gfx::lpDDPalette)
        return true; // DirectDraw without a palette object: nothing to load
    const char* file = gfx::SurfaceDescTable[0].file;
    // A palette sheet that is missing, unreadable or too small for its colour chart ends the
    // start: said in the report and the box, never silently.
    if (!gfx::DDLoadPaletteFromFile(gfx::BasePalette, file, windowed ? 1 : 0)) {
        DebugLog(platform::Sjis("DDLoadPaletteFromFile失敗"));
        ReportPrintf("%s : no palette could be taken from this sheet", file);
        ErrorBoxF(platform::Sjis("%s の読み込みに失敗！"), file);
        return false;
    }
    // The working palette is copied only once the base palette has loaded; a failed load leaves it
    // as it was.
    gfx::WorkPalette = gfx::BasePalette;
    if (!gfx::DDSetTransmit(file)) {
        DebugLog(platform::Sjis("DDSetTransmit失敗"));
        ReportPrintf("%s : no transparent colour could be taken from this sheet", file);
        ErrorBoxF(platform::Sjis("%s の読み込みに失敗！"), file);
        return false;
    }
    return true;
}

int DeviceGraphicsLayer::MonitorRefreshRate()
{
    // Without a DirectDraw object the answer is 0, which InitGame's comparison with the frame rate
    // takes as too slow for flipping.
    return gfx::lpDD ? static_cast<int>(gfx::lpDD->MonitorFrequency()) : 0;
}

void DeviceGraphicsLayer::SetPresentByBlit(bool presentByBlit)
{
    // Present reads this only under DirectDraw. InitGame sets it after the renderer is settled;
    // until then it is true.
    State().presentByBlit = presentByBlit;
}

bool DeviceGraphicsLayer::LoadStartSurfaces()
{
    // The count passed below must match the entries here. Row 14 is recoloured after loading
    // because the recolouring works on the loaded image.
    const int rows[] = {kDebugSurface, kSecondMapCharacterSurface};
    if (!gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), rows, 2))
        return false;
    gfx::RecolourImage(&gfx::SurfaceTable[kSecondMapCharacterSurface]);
    return true;
}

bool DeviceGraphicsLayer::CreateFonts(bool direct3D)
{
    // The two small fonts keep glyph caches under DirectDraw.
    gfx::FontDefTable[0].fastMode = direct3D ? 0 : 1;
    gfx::FontDefTable[1].fastMode = direct3D ? 0 : 1;
    return gfx::FontCreateAll(gfx::Fonts.data(), gfx::FontDefTable.data(), gfx::kFontCount) == 1;
}

void DeviceGraphicsLayer::ReleaseFonts()
{
    for (gfx::Font& font : gfx::Fonts)
        font.Release();
}

int DeviceGraphicsLayer::FullWidthGlyphCount()
{
    return gfx::FontFullWidthGlyphCount();
}

int DeviceGraphicsLayer::DesktopColourDepth()
{
    return platform::DesktopColourDepth();
}

void DeviceGraphicsLayer::ConfigureFrame(const FrameTiming& timing, bool direct3D)
{
    // InitGame calls this after any fallback, so the stored renderer is the one that really
    // started.
    frameRate_ = static_cast<unsigned>(timing.frameRate);
    direct3D_ = direct3D;
}

void DeviceGraphicsLayer::WaitFrameTime()
{
    if (direct3D_)
        return; // the renderer paces in its present
    // The gate is tested again after each sleep. A suggested delay of 0 still sleeps 1 ms, so the
    // wait does not become a busy loop.
    while (!gfx::FrameGate(frameRate_))
        platform::SleepMs(std::max<std::uint32_t>(1, gfx::FrameGateDelayMs(frameRate_)));
}

void DeviceGraphicsLayer::BeginFrame()
{
    gfx::StopwatchStart();
    // DirectDraw surfaces are seen to every frame; a lost Direct3D device goes through the restore
    // given to the main window in the constructor.
    if (!direct3D_)
        gfx::DDRestore();
}

void DeviceGraphicsLayer::EndFrame()
{
    // Counted on every frame, whether or not the overlay is drawn.
    const int fps = gfx::FpsCounter(1);
    if (IniValues[kIniTestMode] == 1)
        gfx::DDPrintfBmpFont(&gfx::BackBuffer, 576, 460, 8, 16, &gfx::SurfaceTable[kDebugSurface], "FPS %2d", fps);
}

bool DeviceGraphicsLayer::Present()
{
    const bool windowed = gfx::DDConfig.windowMode != 0;
    // Direct3D follows its vsync setting. DirectDraw waits at up to 60 frames per second in a
    // window or when flipping: 60 in full screen waits if it flips but not if it blits, and 75
    // does not wait in either case.
    const bool waitVblank =
        direct3D_ ? gfx::DDConfig.vsync != 0 : frameRate_ <= 60 && (windowed || !State().presentByBlit);
    // Frames that come at the display's own rate are shown on its refresh (no tearing); other
    // rates keep their own pace.
    if (window_ != nullptr)
        window_->Presenter().SetVsync(waitVblank && frameRate_ == platform::MonitorRefreshRate());
    // Only the Direct3D path can return false; the DirectDraw path reports success whatever
    // happens in DDPresent.
    if (direct3D_)
        return gfx::D3DPresent(frameRate_, 0, nullptr) != 0;
    gfx::DDPresent(waitVblank);
    return true;
}
