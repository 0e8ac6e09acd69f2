// The demo's "System.ini": DirectDraw in a window at 60 frames per second, music on, the frame-rate
// overlay on.
#include "tools/make-demo-game/DemoGame.h"

#include "platform/GamePath.h"

#include <cstdio>
#include <cstring>

namespace demo {

bool WriteSettings()
{
    static const char kSettings[] = "Direct3D=0\n"
                                    "Bgm=1\n"
                                    "SeVolume=0\n"
                                    "WindowMode=1\n"
                                    "Bpp=0\n"
                                    "FrameRate=60\n"
                                    "VSync=2\n"
                                    "TestMode=1\n"
                                    "Exit\n";
    std::FILE* file = platform::OpenGameFile("System.ini", "wb");
    if (file == nullptr)
        return false;
    const bool written = std::fwrite(kSettings, 1, std::strlen(kSettings), file) == std::strlen(kSettings);
    return std::fclose(file) == 0 && written;
}

} // namespace demo
