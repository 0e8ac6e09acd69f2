/*
 * Paces frames with independent timers that share one static state record and read the platform's
 * millisecond clock. A caller polls FrameGate or DDWaitFrame until it answers true, and may sleep
 * for the matching delay function's result between polls. The stopwatch and the frame counter feed
 * the averages that DDWaitFrame can print over the back buffer.
 */
#include "media/graphics/FramePacing.h"

#include "media/graphics/Blit.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/Clock.h"

#include <cmath>

namespace gfx {

namespace {

// The average changes once per 16 samples and reads 0 until the first 16 are in; the sum is
// divided by 16 with a shift.
struct Ring {
    std::uint32_t samples[16] = {};
    int at = 0;
    std::uint32_t average = 0;
    void Put(std::uint32_t v)
    {
        samples[at++] = v;
        if (at == 16) {
            std::uint32_t sum = 0;
            for (std::uint32_t s : samples)
                sum += s;
            average = sum >> 4;
            at = 0;
        }
    }
};

struct PacingState {
    std::uint32_t stopwatchStart = 0;
    int lastLap = 1;
    bool counterStarted = false;
    std::uint32_t counterSecond = 0;
    int counterFrames = 0;
    int counterLast = 0;
    bool gateStarted = false;
    std::uint32_t gateNext = 0;
    bool pacerStarted = false;
    std::uint32_t pacerSecond = 0;
    unsigned pacerK = 0;
    Ring laps;
    Ring counts;
    bool printed = true;
};

PacingState state;

} // namespace

void ResetFramePacingForTesting() { state = PacingState{}; }

std::uint32_t StopwatchStart()
{
    state.stopwatchStart = platform::NowMs();
    return state.stopwatchStart;
}

int StopwatchLap(int measure)
{
    if (measure)
        state.lastLap = static_cast<int>(platform::NowMs() - state.stopwatchStart);
    return state.lastLap;
}

int FpsCounter(int count)
{
    const std::uint32_t now = platform::NowMs();
    if (!state.counterStarted) {
        state.counterStarted = true;
        state.counterSecond = now;
    }
    if (count == 0)
        return state.counterLast;
    // Unsigned subtraction keeps the elapsed time right when the 32-bit clock wraps.
    if (now - state.counterSecond >= 1000) {
        state.counterSecond = now;
        state.counterLast = state.counterFrames;
        state.counterFrames = 0;
        return state.counterLast;
    }
    ++state.counterFrames;
    return state.counterLast;
}

bool FrameGate(unsigned fps)
{
    const std::uint32_t now = platform::NowMs();
    if (!state.gateStarted) {
        state.gateStarted = true;
        state.gateNext = now;
    }
    if (fps == 0)
        return true;
    // The signed difference orders the two times correctly across a clock wrap.
    if (static_cast<std::int32_t>(now - state.gateNext) < 0)
        return false;
    // Whole milliseconds: 60 fps gives 1000 / 60 = 16. Counting from now rather than from the old
    // deadline means lost time is not caught up.
    state.gateNext = now + 1000 / fps;
    return true;
}

std::uint32_t FrameGateDelayMs(unsigned fps)
{
    if (fps == 0 || !state.gateStarted)
        return 0;
    const auto left = static_cast<std::int32_t>(state.gateNext - platform::NowMs());
    return left > 0 ? static_cast<std::uint32_t>(left) : 0;
}

std::uint32_t DDWaitFrameDelayMs(unsigned fps)
{
    if (fps == 0 || !state.pacerStarted)
        return 0;
    const double due = state.pacerSecond + state.pacerK * (1000.0 / fps);
    const double left = due - platform::NowMs();
    // Rounded up so that a sleep does not end before the deadline: 16.67 ms left gives 17.
    return left > 0 ? static_cast<std::uint32_t>(std::ceil(left)) : 0;
}

bool DDWaitFrame(unsigned fps, int showFps, SD* sheet)
{
    if (!UsingDirect3D() || fps == 0)
        return true;
    const std::uint32_t now = platform::NowMs();
    if (!state.pacerStarted) {
        state.pacerStarted = true;
        state.pacerSecond = now;
    }
    // The function is polled many times per frame, so printed lets one sample through for each
    // frame shown, not one per poll.
    if (showFps && sheet && state.printed) {
        state.printed = false;
        state.laps.Put(static_cast<std::uint32_t>(StopwatchLap(0)));
        state.counts.Put(static_cast<std::uint32_t>(FpsCounter(0)));
    }
    // At 60 fps the frame with pacerK 3 is due 50 ms after pacerSecond; the fraction is kept, so
    // rounding does not add up.
    const double due = state.pacerSecond + state.pacerK * (1000.0 / fps);
    if (due > now)
        return false;
    if (++state.pacerK >= fps) {
        state.pacerK = 0;
        state.pacerSecond = now;
    }
    if (showFps && sheet) {
        DDPrintfBmpFont(&BackBuffer, 0, 16, 8, 16, sheet, "FPS-Ave %u(%u)\ndwTime_OneSec %u\nnFrameCt_OneSec %u",
                        state.counts.average, state.laps.average, state.pacerSecond, state.pacerK);
        state.printed = true;
    }
    return true;
}

} // namespace gfx
