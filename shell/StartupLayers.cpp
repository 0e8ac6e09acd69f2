#include "shell/StartupLayers.h"

#include "game/SceneManager.h"
#include "game/battle/BattleSequences.h"
#include "platform/Clock.h"
#include "platform/window/DesktopMode.h"

#include <cstdint>
#include <memory>

namespace {

// A plain frame gate until the graphics layer paces: the next frame starts at the next
// 1000 / frame-rate ms slot.
class FrameSlots {
public:
    explicit FrameSlots(int frameRate) : frameRate_(frameRate < 1 ? 60 : frameRate) {}
    void Wait()
    {
        if (frame_ == 0)
            start_ = platform::NowMs();
        ++frame_;
        const std::uint32_t due = start_ + static_cast<std::uint32_t>(frame_ * 1000ull / frameRate_);
        while (static_cast<std::int32_t>(due - platform::NowMs()) > 0)
            platform::SleepMs(1);
    }

private:
    int frameRate_;
    std::uint64_t frame_ = 0;
    std::uint32_t start_ = 0;
};

} // namespace

StartupLayers StandInStartupLayers()
{
    StartupLayers layers;
    layers.initGraphics = [](const GraphicsSetup&) { return true; };
    layers.releaseGraphics = [] {};
    layers.displayReport = [](const GraphicsSetup& setup) {
        DisplayReportData data;
        data.windowed = setup.windowed;
        data.bitsPerPixel = setup.bitsPerPixel;
        data.hasDirectDraw = !setup.direct3D;
        data.direct3D = setup.direct3D;
        data.refreshRate = static_cast<unsigned>(platform::DesktopRefreshRate());
        return data;
    };
    layers.loadPalette = [](bool) { return true; };
    layers.monitorRefreshRate = [] { return platform::DesktopRefreshRate(); };
    layers.setPresentByBlit = [](bool) {};
    layers.loadStartSurfaces = [] { return true; };
    layers.fillFrameHooks = [](FrameHooks& hooks, const FrameTiming& timing, bool) {
        auto slots = std::make_shared<FrameSlots>(timing.frameRate);
        hooks.waitFrameTime = [slots] { slots->Wait(); };
    };
    layers.createFonts = [](bool) { return true; };
    layers.releaseFonts = [] {};
    layers.fullWidthGlyphCount = [] { return -1; };
    layers.initSoundEffects = [](int) { return true; };
    layers.releaseSoundEffects = [] {};
    layers.initMusic = []() -> MusicControl* { return nullptr; };
    layers.releaseMusic = [] {};
    layers.scaleBattleSequences = ScaleBattleSequences;
    layers.desktopColourDepth = [] { return platform::DesktopColourDepth(); };
    return layers;
}
