#pragma once
// What start-up and shut-down ask of the device layers: the graphics layer, the fonts, sound effects
// and music, and the battle's sequences. Each entry is one narrow call. StandInStartupLayers gives
// stand-ins that succeed and do nothing, with a plain frame gate for pacing; the player puts the
// real layers in (GraphicsStartup, SoundStartup) and keeps the stand-in where a layer is still to
// come (the battle's sequences). Tests put in failing ones (a Direct3D start that fails).
#include "base/Report.h"
#include "game/SceneManager.h"
#include "media/graphics/DisplayReport.h"
#include "shell/StartupSettings.h"

#include <functional>

class MusicControl;

// What the graphics layer is started with.
struct GraphicsSetup {
    bool direct3D = false;
    int width = 640;
    int height = 480;
    int bitsPerPixel = 32;
    bool vsync = false;
    bool windowed = true;
    int backBufferMode = 1;
    int refreshRate = 60;
    bool useRefreshRate = false;
};

struct StartupLayers {
    // Graphics layer (steps 15, 16, 19 to 22; release at the end).
    std::function<bool(const GraphicsSetup&)> initGraphics;
    std::function<void()> releaseGraphics;
    std::function<DisplayReportData(const GraphicsSetup&)> displayReport;
    std::function<bool(bool windowed)> loadPalette;       // base palette, working copy, transparent colour
    std::function<int()> monitorRefreshRate;              // for the DirectDraw full-screen flip
    std::function<void(bool presentByBlit)> setPresentByBlit;
    std::function<bool()> loadStartSurfaces;              // surfaces 1 and 14, then 14 recoloured
    // Fills the graphics layer's parts of a frame: pacing, stopwatch and recovery, presentation.
    std::function<void(FrameHooks&, const FrameTiming&, bool direct3D)> fillFrameHooks;
    // Fonts (step 23): the three fonts; fast mode of the first two under DirectDraw.
    std::function<bool(bool direct3D)> createFonts;
    std::function<void()> releaseFonts;
    std::function<int()> fullWidthGlyphCount;             // -1: no full-width cache
    // Sound effects (step 24) and music (step 25).
    std::function<bool(int seVolume)> initSoundEffects;
    std::function<void()> releaseSoundEffects;
    std::function<MusicControl*()> initMusic;             // nullptr: not initialised
    std::function<void()> releaseMusic;
    // The battle's built-in sequences scaled to the frame rate (step 11).
    std::function<void(double frameScale)> scaleBattleSequences;
    // The desktop's colour depth (step 12).
    std::function<int()> desktopColourDepth;
};

[[nodiscard]] StartupLayers StandInStartupLayers();
