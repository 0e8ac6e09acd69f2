// Plays arbitrary bytes as Ogg music through the player's Ogg channel: the file is opened, played
// for a few blocks of the mixer and closed. Whatever the bytes, the load is refused or the music
// plays, never a crash, an overrun, a hang or a huge allocation, and what is heard stays in range.
#include "platform/audio/Mixer.h"
#include "platform/audio/VoxChannel.h"
#include "tests/fuzz/FuzzFolder.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

using namespace platform::audio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static Mixer mixer;
    static VoxChannel* channel = CreateVoxChannel(mixer);
    WriteFuzzFile("bgm/fuzz.ogg", std::string_view(reinterpret_cast<const char*>(data), size));
    if (channel->Load("bgm\\fuzz.ogg") != 0) {
        channel->SetLoop(2);
        channel->Play();
        for (int block = 0; block < 3; ++block) {
            WaitUntilDecodedAhead(channel);
            for (float sample : mixer.Render(2048))
                if (!(sample >= -1.0f && sample <= 1.0f))
                    __builtin_trap(); // the mixer clamps; a NaN would pass the clamp
        }
        channel->Close();
    }
    return 0;
}
