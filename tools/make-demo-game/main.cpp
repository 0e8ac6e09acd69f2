// Writes the demo game folder: the game of our own that the player is shown and tested with.
//   make-demo-game <folder>
#include "tools/make-demo-game/DemoGame.h"
#include "tools/make-demo-game/DemoStory.h"
#include "tools/make-demo-game/DemoUnits.h"

#include "platform/GamePath.h"

#include <cstdio>
#include <filesystem>

namespace {

// One step of the run: write returns false on failure, and what is then used to end the message
// "cannot write the ...".
struct ContentWriter {
    const char* what;
    bool (*write)();
};

// In this order: the catalogues check their indices against the system data.
constexpr ContentWriter kWriters[] = {
    {"system data", demo::WriteSystemData}, {"terrains", demo::WriteTerrains}, {"skills", demo::WriteSkills},
    {"items", demo::WriteItems},            {"classes", demo::WriteClasses},
    {"units", demo::WriteUnits},
    {"world map", demo::WriteWorldMap}, {"start event", demo::WriteStartEvent}, {"stages", demo::WriteStages},
    {"bitmap sheets", demo::WriteSheets},   {"sounds and music", demo::WriteSounds},
};

// Parent before child: "data" has to come ahead of the two folders inside it.
constexpr const char* kFolders[] = {"data", "data\\database", "data\\stg"};

} // namespace

int main(int argc, char** argv)
{
    // Without an argument the game goes to "demo-game" under the directory the tool was started
    // from.
    const std::filesystem::path folder = argc > 1 ? argv[1] : "demo-game";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Runs only if the folder could be created, so the first error is kept for the message below.
    // From here on, relative paths resolve inside the demo folder.
    if (!error)
        std::filesystem::current_path(folder, error);
    if (error) {
        std::fprintf(stderr, "make-demo-game: cannot use %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    // Belongs after the change of directory, so that file access starts afresh from the new
    // folder.
    platform::GameFolder().Invalidate();
    for (const char* sub : kFolders)
        if (!platform::CreateGameFolder(sub)) {
            std::fprintf(stderr, "make-demo-game: cannot create %s\n", sub);
            return 1;
        }
    // Stops at the first failure with exit code 1; files written by earlier steps are left in
    // place.
    for (const ContentWriter& writer : kWriters)
        if (!writer.write()) {
            std::fprintf(stderr, "make-demo-game: cannot write the %s\n", writer.what);
            return 1;
        }
    return 0;
}
