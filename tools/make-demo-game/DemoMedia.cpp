// The demo game's bitmap sheets, sound effects and music, all made by code.
#include "tools/make-demo-game/DemoGame.h"

#include "media/graphics/DemoSheets.h"
#include "media/sound/DemoSounds.h"
#include "media/sound/SoundEffects.h"
#include "platform/AtomicFile.h"
#include "platform/GamePath.h"

#include <cstdint>
#include <vector>

namespace demo {

namespace {

bool WriteGameFile(const char* gamePath, const std::vector<std::uint8_t>& bytes)
{
    const auto path = platform::GameFolder().ResolveForWriting(gamePath);
    return path && platform::WriteFileAtomically(*path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool MakeFolders(std::initializer_list<const char*> folders)
{
    for (const char* folder : folders)
        if (!platform::CreateGameFolder(folder))
            return false;
    return true;
}

} // namespace

bool WriteSheets()
{
    if (!MakeFolders({"bmp", "bmp\\back"}))
        return false;
    for (const gfx::DemoSheet& sheet : gfx::MakeDemoGameSheets())
        if (!WriteGameFile(sheet.gamePath.c_str(), gfx::EncodeDemoSheet(sheet)))
            return false;
    return true;
}

bool WriteSounds()
{
    if (!MakeFolders({"wave", "bgm"}))
        return false;
    for (int id = 0; id < kSystemSoundEffectCount; ++id)
        if (!WriteGameFile(SystemSeFileName(id), DemoSoundEffectWave(id)))
            return false;
    // MIDI for three tracks and Ogg Vorbis for the world map, so both music paths are heard.
    return WriteGameFile("bgm\\Title.mid", DemoTuneMidi(0)) && WriteGameFile("bgm\\WorldMap.ogg", DemoTuneOgg(8.0)) &&
           WriteGameFile("bgm\\Stage.mid", DemoTuneMidi(2)) && WriteGameFile("bgm\\Battle.mid", DemoTuneMidi(3));
}

} // namespace demo
