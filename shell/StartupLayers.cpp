/*
 * Lets start-up and the frame loop run without real graphics or sound devices: the desktop is
 * still queried for its values, and ConfigureFrame must set the rate before WaitFrameTime paces by
 * it.
 */
#include "shell/StartupLayers.h"

#include "media/sound/SoundEffects.h"
#include "platform/Clock.h"
#include "platform/window/DesktopMode.h"

DisplayReportData StandInGraphicsLayer::DisplayReport(const GraphicsSetup& setup)
{
    DisplayReportData data;
    data.windowed = setup.windowed;
    data.bitsPerPixel = setup.bitsPerPixel;
    data.hasDirectDraw = !setup.direct3D;
    data.direct3D = setup.direct3D;
    data.refreshRate = static_cast<unsigned>(platform::DesktopRefreshRate());
    return data;
}

int StandInGraphicsLayer::MonitorRefreshRate()
{
    return platform::DesktopRefreshRate();
}

int StandInGraphicsLayer::DesktopColourDepth()
{
    return platform::DesktopColourDepth();
}

void StandInGraphicsLayer::ConfigureFrame(const FrameTiming& timing, bool)
{
    // A rate below 1 becomes 60, which also keeps the division in WaitFrameTime from dividing by
    // zero.
    frameRate_ = timing.frameRate < 1 ? 60 : timing.frameRate;
    frame_ = 0;
}

// The next frame starts at the next 1000 / frame-rate ms slot, counted from the first frame.
void StandInGraphicsLayer::WaitFrameTime()
{
    if (frame_ == 0)
        start_ = platform::NowMs();
    ++frame_;
    // Counting from the start keeps rounding from adding up: at 60 frames, the slots fall at 16,
    // 33 and 50 ms.
    const std::uint32_t due = start_ + static_cast<std::uint32_t>(frame_ * 1000ull / static_cast<unsigned>(frameRate_));
    // The signed difference stays right when the millisecond counter wraps; a late frame does not
    // wait.
    while (static_cast<std::int32_t>(due - platform::NowMs()) > 0)
        platform::SleepMs(1);
}

bool StandInSoundLayer::InitSoundEffects(int)
{
    ResetSystemSeTables();
    return true;
}
