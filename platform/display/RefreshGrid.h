#pragma once
// The display refresh that a vsync request waits for. Linux gives no refresh signal to a
// software display (and none at all under the dummy video driver), so presentation keeps to a
// grid of refresh ticks on the millisecond clock, at the rate of the display the window is on.

namespace platform {

// Sleeps until the next tick of a hz grid counted from the clock's zero (tick k at
// ceil(k * 1000 / hz) ms).
void WaitForNextRefresh(unsigned hz);

// The refresh rate of the window's display, told by the window layer whenever it may have changed;
// 60 while none is known (no window yet, the dummy driver). Any thread.
void SetMonitorRefreshRate(int hz);
[[nodiscard]] unsigned MonitorRefreshRate();

} // namespace platform
