/*
 * Derives all timing values from one limited frame rate.
 */
#include "game/FrameTiming.h"

#include <algorithm>

int LimitFrameRate(int frameRate)
{
    if (frameRate < 1)
        return 60;
    return std::min(frameRate, kMaxFrameRate);
}

FrameTiming ComputeFrameTiming(int frameRate)
{
    FrameTiming timing;
    timing.frameRate = LimitFrameRate(frameRate);
    timing.frameScale = timing.frameRate * 0.016666666666666666;
    timing.frameStep = 60.0 / timing.frameRate;
    // At 600 frames a second frameStep is 0.1 and this is exactly 1.
    timing.fadeSpeed = static_cast<int>(timing.frameStep * 10);
    timing.keyRepeatDelay = static_cast<int>(timing.frameScale * 18);
    // At 5 frames a second the product is 0.5, which truncates to 0.
    timing.keyRepeatInterval = std::max(1, static_cast<int>(timing.frameScale * 6));
    return timing;
}
