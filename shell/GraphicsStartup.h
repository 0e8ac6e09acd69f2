#pragma once
// Start-up's calls into the graphics layer: its set-up with the window's presenter as the place
// frames go, the palette and transparent colour, the first surfaces, the three fonts, the frame's
// pacing, stopwatch, surface recovery, frame-rate overlay and presentation, and the window's
// device restore.
#include "shell/StartupLayers.h"

namespace platform {
class WindowThread;
}

class DeviceGraphicsLayer : public GraphicsLayer {
public:
    // window is the window thread whose window shows the frames (nullptr: frames go nowhere, as in
    // tests without a window). Gives the main window its device restore.
    explicit DeviceGraphicsLayer(platform::WindowThread* window);

    bool Init(const GraphicsSetup& setup) override;
    void Release() override;
    [[nodiscard]] DisplayReportData DisplayReport(const GraphicsSetup& setup) override;
    bool LoadPalette(bool windowed) override;
    [[nodiscard]] int MonitorRefreshRate() override;
    void SetPresentByBlit(bool presentByBlit) override;
    bool LoadStartSurfaces() override;
    bool CreateFonts(bool direct3D) override;
    void ReleaseFonts() override;
    [[nodiscard]] int FullWidthGlyphCount() override;
    [[nodiscard]] int DesktopColourDepth() override;

    void ConfigureFrame(const FrameTiming& timing, bool direct3D) override;
    void WaitFrameTime() override;
    void BeginFrame() override;
    void EndFrame() override;
    [[nodiscard]] bool Present() override;

protected:
    // As ConfigureFrame set them.
    [[nodiscard]] unsigned FrameRate() const { return frameRate_; }
    [[nodiscard]] bool Direct3D() const { return direct3D_; }

private:
    platform::WindowThread* window_;
    unsigned frameRate_ = 60;
    bool direct3D_ = false;
};
