// Writes the demo game folder: the game of our own that the player is shown and tested with.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : "demo-game";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "make-demo-game: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    return 0;
}
