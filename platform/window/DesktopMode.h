#pragma once
// The desktop's display mode as start-up needs it: the colour depth is the format's bytes per
// pixel x 8 (SDL calls XRGB8888 24 bits; as a desktop depth it is 32), and the refresh rate.
namespace platform {

// 32 when no display can be asked (video not started).
[[nodiscard]] int DesktopColourDepth();

// Hz; 0 when unknown (the dummy driver reports none).
[[nodiscard]] int DesktopRefreshRate();

} // namespace platform
