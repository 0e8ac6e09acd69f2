// Reads arbitrary bytes as each settings file of "user_data": the window placement (then fitted to
// a few screens), the start dialog's renderer choice and the key configuration. Whatever the
// bytes, a read ends loaded or refused with the defaults, never a crash or an overrun, and the
// fitted window lies on the screen.
#include "media/input/KeyConfig.h"
#include "shell/BootSettings.h"
#include "shell/WindowPlacement.h"
#include "tests/fuzz/FuzzFolder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void CheckPlacement()
{
    WindowPlacement placement;
    if (LoadWindowPlacement(placement) == 0 &&
        (placement.x != 0 || placement.y != 0 || placement.width != 0 || placement.height != 0 || placement.maximised != 0))
        __builtin_trap(); // a refused file leaves the defaults
    const int screens[][2] = {{1024, 768}, {640, 480}, {100, 100}, {1, 1}};
    for (const auto& screen : screens)
        for (bool takeStoredSize : {false, true}) {
            const FittedPlacement fitted = FitToScreen(placement, screen[0], screen[1], 640, 480, 16, 39, takeStoredSize);
            if (fitted.x < 0 || fitted.y < 0)
                __builtin_trap();
            const bool fits = fitted.width + 16 <= screen[0] && fitted.height + 39 <= screen[1];
            if (fits && (fitted.x + fitted.width + 16 > screen[0] || fitted.y + fitted.height + 39 > screen[1]))
                __builtin_trap();
        }
}

void CheckBoot()
{
    BootSettings settings;
    if (LoadBootSettings(settings) == 0 && (settings.renderer != 1 || settings.skipDialog != 0))
        __builtin_trap(); // a refused file leaves the defaults
}

void CheckKeys()
{
    KeyConfig config;
    DefaultKeyConfig(&config);
    if (LoadKeyConfig("user_data\\CustomKey.dat", &config) != 1)
        __builtin_trap(); // the file is there
    if (config.joystickCount > kMaxConfigJoysticks)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    WriteFuzzFile("user_data/Window.dat", bytes);
    WriteFuzzFile("user_data/Boot.dat", bytes);
    WriteFuzzFile("user_data/CustomKey.dat", bytes);
    CheckPlacement();
    CheckBoot();
    CheckKeys();
    return 0;
}
