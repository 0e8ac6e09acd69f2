#pragma once
// The timers that pace frames, on the millisecond clock (a test may install a virtual one).
#include <cstdint>

namespace gfx {

struct SD;

std::uint32_t StopwatchStart();
int StopwatchLap(int measure);
// count != 0 counts one frame; returns the last complete one-second count (0 in the first second;
// the frame that closes a second is not counted).
int FpsCounter(int count);
// The DirectDraw gate: true when the next frame may start; a late frame starts a fresh interval.
bool FrameGate(unsigned fps);
// The Direct3D pacer: frame k of each second is due at the second's start + k * 1000 / fps.
bool DDWaitFrame(unsigned fps, int showFps, SD* sheet);

// Milliseconds until the gate or the pacer would open (0: now, or not started yet), so a waiting
// caller sleeps once to the deadline instead of waking every millisecond.
[[nodiscard]] std::uint32_t FrameGateDelayMs(unsigned fps);
[[nodiscard]] std::uint32_t DDWaitFrameDelayMs(unsigned fps);

// Forgets all timer state (each timer starts again at its next call), for tests.
void ResetFramePacingForTesting();

} // namespace gfx
