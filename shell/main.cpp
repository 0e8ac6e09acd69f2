// The player's process entry: the game folder comes from the optional argument.
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc > 1) {
        std::error_code error;
        std::filesystem::current_path(argv[1], error);
        if (error) {
            std::fprintf(stderr, "player: cannot enter the game folder %s: %s\n", argv[1], error.message().c_str());
            return 1;
        }
    }
    std::printf("player: this build cannot show a game yet; nothing to play.\n");
    return 0;
}
