// The player's process entry: Linux turned into what the entry point expects. The game folder is the
// optional argument (else the current folder); the show command comes from the environment.
#include "platform/testplay/ToolNotifier.h"
#include "platform/window/TerminationSignals.h"
#include "shell/WinMain.h"

#include <cstdio>
#include <filesystem>

namespace {
constexpr int kShowNormal = 1;
}

int main(int argc, char** argv)
{
    // Before anything else: a SIGTERM during start-up is a close, not a sudden death.
    platform::InstallTerminationSignals();
    if (argc > 1) {
        std::error_code error;
        std::filesystem::current_path(argv[1], error);
        if (error) {
            std::fprintf(stderr, "player: cannot enter the game folder %s: %s\n", argv[1], error.message().c_str());
            return kFailedStartExitCode;
        }
    }
    const int showCommand = platform::ShowCommandFromEnvironment(kShowNormal);
    return WinMain(nullptr, nullptr, "", showCommand);
}
