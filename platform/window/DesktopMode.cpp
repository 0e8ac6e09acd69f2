/*
 * Both queries ask SDL for the mode of display 0 and fall back to a fixed value when video is down
 * or the call fails.
 */
#include "platform/window/DesktopMode.h"

#include <SDL.h>

namespace platform {

namespace {

bool DesktopMode(SDL_DisplayMode& mode)
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GetDesktopDisplayMode(0, &mode) == 0;
}

} // namespace

int DesktopColourDepth()
{
    SDL_DisplayMode mode{};
    if (!DesktopMode(mode))
        return 32;
    // A 16-bit format such as RGB565 has 2 bytes per pixel and gives 16.
    return SDL_BYTESPERPIXEL(mode.format) * 8;
}

int DesktopRefreshRate()
{
    SDL_DisplayMode mode{};
    return DesktopMode(mode) ? mode.refresh_rate : 0;
}

} // namespace platform
