#pragma once
// What start-up and shut-down ask of the device layers: the graphics layer (with the fonts and its
// part of every frame) and the sound layer (sound effects and music). Each is an interface of
// narrow calls, so a layer that leaves one out does not build. The stand-ins succeed and do
// nothing, with a plain frame gate for pacing; the player puts the real layers in
// (GraphicsStartup, SoundStartup), and tests derive from the stand-ins or the real layers to count
// or fail single calls (a Direct3D start that fails).
#include "game/FrameTiming.h"
#include "media/graphics/DisplayReport.h"

#include <cstdint>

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

class GraphicsLayer {
public:
    virtual ~GraphicsLayer() = default;

    // The display, the back buffer and the surface table; false when the renderer cannot start.
    virtual bool Init(const GraphicsSetup& setup) = 0;
    // Also after a failed Init, and repeatable.
    virtual void Release() = 0;
    [[nodiscard]] virtual DisplayReportData DisplayReport(const GraphicsSetup& setup) = 0;
    // The base palette, its working copy and the transparent colour.
    virtual bool LoadPalette(bool windowed) = 0;
    // For the DirectDraw full-screen flip.
    [[nodiscard]] virtual int MonitorRefreshRate() = 0;
    virtual void SetPresentByBlit(bool presentByBlit) = 0;
    // The debugging surface and the second map-character sheet, the latter recoloured.
    virtual bool LoadStartSurfaces() = 0;
    // The three fonts; under DirectDraw the first two keep glyph caches.
    virtual bool CreateFonts(bool direct3D) = 0;
    virtual void ReleaseFonts() = 0;
    // -1: no full-width glyph cache.
    [[nodiscard]] virtual int FullWidthGlyphCount() = 0;
    [[nodiscard]] virtual int DesktopColourDepth() = 0;

    // The layer's part of every frame, set up once for the frame rate and the renderer that
    // started, before the first frame.
    virtual void ConfigureFrame(const FrameTiming& timing, bool direct3D) = 0;
    // Pacing against the frame gate.
    virtual void WaitFrameTime() = 0;
    // Frame stopwatch and surface recovery.
    virtual void BeginFrame() = 0;
    // Frame-rate count and overlay.
    virtual void EndFrame() = 0;
    // False: the device is lost.
    [[nodiscard]] virtual bool Present() = 0;

protected:
    GraphicsLayer() = default;
    GraphicsLayer(const GraphicsLayer&) = default;
    GraphicsLayer& operator=(const GraphicsLayer&) = default;
};

class SoundLayer {
public:
    virtual ~SoundLayer() = default;

    virtual bool InitSoundEffects(int seVolume) = 0;
    virtual void ReleaseSoundEffects() = 0;
    // nullptr: music is not available.
    virtual MusicControl* InitMusic() = 0;
    virtual void ReleaseMusic() = 0;

protected:
    SoundLayer() = default;
    SoundLayer(const SoundLayer&) = default;
    SoundLayer& operator=(const SoundLayer&) = default;
};

// A graphics layer that starts, loads and shows nothing; its frames keep a plain frame gate of
// 1000 / frame-rate ms slots.
class StandInGraphicsLayer : public GraphicsLayer {
public:
    bool Init(const GraphicsSetup&) override { return true; }
    void Release() override {}
    [[nodiscard]] DisplayReportData DisplayReport(const GraphicsSetup& setup) override;
    bool LoadPalette(bool) override { return true; }
    [[nodiscard]] int MonitorRefreshRate() override;
    void SetPresentByBlit(bool) override {}
    bool LoadStartSurfaces() override { return true; }
    bool CreateFonts(bool) override { return true; }
    void ReleaseFonts() override {}
    [[nodiscard]] int FullWidthGlyphCount() override { return -1; }
    [[nodiscard]] int DesktopColourDepth() override;

    void ConfigureFrame(const FrameTiming& timing, bool direct3D) override;
    void WaitFrameTime() override;
    void BeginFrame() override {}
    void EndFrame() override {}
    [[nodiscard]] bool Present() override { return true; }

private:
    int frameRate_ = 60;
    std::uint64_t frame_ = 0;
    std::uint32_t start_ = 0;
};

// A sound layer without a device: effects start, music is not available.
// Silent: the system effects are there (empty), so a scene that plays one goes on as it would.
class StandInSoundLayer : public SoundLayer {
public:
    bool InitSoundEffects(int) override;
    void ReleaseSoundEffects() override {}
    MusicControl* InitMusic() override { return nullptr; }
    void ReleaseMusic() override {}
};

// The layers one start-up uses; they outlive it (UnInitGame releases through them).
struct StartupLayers {
    GraphicsLayer& graphics;
    SoundLayer& sound;
};
