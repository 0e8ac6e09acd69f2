#include "shell/SoundStartup.h"

#include "game/EventPageRunner.h"
#include "media/sound/Bgm.h"
#include "media/sound/SoundEffects.h"
#include "shell/MusicRule.h"

namespace {

constexpr int kMusicChannels = 2;

// The music manager as the window procedure's music rule sees it.
class BgmMusic final : public MusicControl {
public:
    void Play(int channel, int track, int midiPause, int force) override
    {
        // The guard, repeated in each call, drops requests that arrive before the music is
        // initialised or after its release.
        if (Bgm.Initialised())
            Bgm.Play(channel, track, midiPause, force);
    }
    void Resume(int channel, int track, int mode, int midiPause) override
    {
        if (Bgm.Initialised())
            Bgm.Resume(channel, track, mode, midiPause);
    }
    void Stop() override
    {
        if (Bgm.Initialised())
            Bgm.Stop();
    }
};

BgmMusic& Music()
{
    static BgmMusic music;
    return music;
}

} // namespace

bool DeviceSoundLayer::InitSoundEffects(int seVolume)
{
    ResetSystemSeTables();
    if (!DS_Init(nullptr, 22050, 8, 1))
        return false;
    DSLoadSeTable(&SeGroups, &SeFiles, seVolume);
    // An effect asked for on the event thread is started by the game thread from the request list;
    // the game thread's own effects play at once, even while a page runs.
    SetSoundRequestHook(QueueSoundOfPage);
    SetCursorSoundRequestHook(QueueSoundOfPage);
    return true;
}

void DeviceSoundLayer::ReleaseSoundEffects()
{
    SetSoundRequestHook(nullptr);
    SetCursorSoundRequestHook(nullptr);
    DS_UnInit();
}

MusicControl* DeviceSoundLayer::InitMusic()
{
    ResetBgmNames();
    Bgm.Init(kMusicChannels, BgmOggNames, BgmMidNames, kBgmTrackCount);
    return &Music();
}

void DeviceSoundLayer::ReleaseMusic()
{
    Bgm.UnInit();
}
