#pragma once
// Background music: four tracks (title, world map, stage, battle), each an Ogg Vorbis or a
// standard MIDI file, on two channels (field and battle). Ogg channels keep their position when
// stopped, so the stage music continues after a battle; MIDI always starts from the beginning.
// Every call runs on the window thread (the music message WM_USER+2 is sent, not posted).
#include "base/Vector.h"
#include "media/sound/MidiStream.h"
#include "platform/audio/VoxChannel.h"

enum BgmTrack { kBgmTitle = 0, kBgmWorldMap = 1, kBgmStage = 2, kBgmBattle = 3, kBgmTrackCount = 4 };
enum BgmChannel { kBgmFieldChannel = 0, kBgmBattleChannel = 1 };
enum BgmTrackType { kBgmUndecided = 0, kBgmOgg = 1, kBgmMidi = 2 };

inline constexpr int kBgmEndlessLoops = 2147483647;

// The Ogg players, one per channel; only one plays at a time.
class VoxPlayer {
public:
    VoxPlayer() = default;
    ~VoxPlayer();
    VoxPlayer(const VoxPlayer&) = delete;
    VoxPlayer& operator=(const VoxPlayer&) = delete;

    int Init();
    int CreateChannels(int count);
    int Play(int channel, const char* file, int loops);
    void Resume(int channel, int mode, int loops);
    void Stop();
    void UnInit();

    [[nodiscard]] int Current() const { return current; }
    [[nodiscard]] platform::audio::VoxChannel* Channel(int channel) const;

private:
    Vector<platform::audio::VoxChannel*> players;
    int count = 0;
    int current = -1;
    bool module = false;
    platform::audio::CreateVoxFunction entry = nullptr;
};

class BgmManager {
public:
    BgmManager() = default;
    ~BgmManager();
    BgmManager(const BgmManager&) = delete;
    BgmManager& operator=(const BgmManager&) = delete;

    int Init(int channels, char (*oggNames)[260], char (*midNames)[264], int tracks);
    void SetChannels(int count);
    int SetFile(int track, const char* name);
    int Play(int channel, int track, int midiPause, int force);
    void Resume(int channel, int track, int mode, int midiPause);
    void Stop();
    void UnInit();

    [[nodiscard]] bool Initialised() const { return initialised != 0; }
    [[nodiscard]] int CurrentTrack() const { return currentTrack; }
    [[nodiscard]] int TrackType(int track) const;
    [[nodiscard]] int ChannelPlayer(int channel) const;
    VoxPlayer& Vox() { return m_Vox; }
    MidiPlayer& Midi() { return midi; }

private:
    bool PlayOgg(int channel, int track, int midiPause);
    bool PlayMidi(int channel, int track);

    int initialised = 0;
    VoxPlayer m_Vox;
    char (*oggNames)[260] = nullptr;
    MidiPlayer midi;
    char (*midNames)[264] = nullptr;
    int currentTrack = -1;
    Vector<int> trackTypes;
    Vector<int> channelPlayer;
    int trackCount = 0;
};

// The music object and the built-in name tables it starts with ("bgm\Title.ogg" ... and
// "bgm\Title.mid" ...), which SetFile overwrites.
extern BgmManager Bgm;
extern char BgmOggNames[kBgmTrackCount][260];
extern char BgmMidNames[kBgmTrackCount][264];
// Puts the built-in names back (start-up, tests).
void ResetBgmNames();
