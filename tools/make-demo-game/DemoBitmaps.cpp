// The demo's bitmap sheets: every sheet the surface table names, drawn by code.
#include "tools/make-demo-game/DemoGame.h"

#include "media/graphics/DemoSheets.h"
#include "platform/GamePath.h"

#include <cstdio>

namespace demo {

// Creates the bitmap folders, then encodes each sheet from MakeDemoGameSheets and writes it to its
// own game path; the first failure ends the run and leaves the earlier files on disk.
bool WriteBitmaps()
{
    for (const char* folder : {"bmp", "bmp\\back"})
        if (!platform::CreateGameFolder(folder))
            return false;
    for (const gfx::DemoSheet& sheet : gfx::MakeDemoGameSheets()) {
        const std::vector<std::uint8_t> bytes = gfx::EncodeDemoSheet(sheet);
        std::FILE* file = platform::OpenGameFile(sheet.gamePath, "wb");
        if (file == nullptr)
            return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // fclose stands first in the test so that the file is closed even after a short write.
        if (std::fclose(file) != 0 || !written)
            return false;
    }
    return true;
}

} // namespace demo
