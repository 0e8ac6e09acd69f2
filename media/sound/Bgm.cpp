/*
 * Plays background music through two players, m_Vox for Ogg files and midi for MIDI files, and
 * silences one when the other takes over. SetFile stores a track's name and type, and Play uses
 * the type to choose the player. channelPlayer remembers which player last served a channel, so
 * that Resume can return to it. Init comes first: until it has set initialised, SetFile, Play,
 * Resume and Stop return without doing anything.
 */
#include "media/sound/Bgm.h"

#include "base/MessageBoxes.h"
#include "base/Report.h"
#include "base/TextFormat.h"
#include "base/TraceLog.h"
#include "platform/Cp932.h"
#include "platform/audio/MidiSynth.h"

#include <cstring>
#include <string>

using platform::Sjis;
using platform::audio::VoxChannel;

BgmManager Bgm;
char BgmOggNames[kBgmTrackCount][260];
char BgmMidNames[kBgmTrackCount][264];

namespace {

const char* const kOggDefaults[kBgmTrackCount] = {"bgm\\Title.ogg", "bgm\\WorldMap.ogg", "bgm\\Stage.ogg",
                                                  "bgm\\Battle.ogg"};
const char* const kMidDefaults[kBgmTrackCount] = {"bgm\\Title.mid", "bgm\\WorldMap.mid", "bgm\\Stage.mid",
                                                  "bgm\\Battle.mid"};

// Its initialiser runs ResetBgmNames during static initialisation, so the name tables hold the
// defaults without an explicit call.
const bool g_namesReady = [] {
    ResetBgmNames();
    return true;
}();

// Cuts a long name to N - 1 characters and always terminates it: a 260-byte entry takes at most
// 259. The source must not be null.
template <std::size_t N>
void CopyName(char (&to)[N], const char* from)
{
    const std::size_t length = std::min(std::strlen(from), N - 1);
    std::memcpy(to, from, length);
    to[length] = '\0';
}

} // namespace

void ResetBgmNames()
{
    for (int track = 0; track < kBgmTrackCount; ++track) {
        CopyName(BgmOggNames[track], kOggDefaults[track]);
        CopyName(BgmMidNames[track], kMidDefaults[track]);
    }
}

// VoxPlayer ---------------------------------------------------------------------------------

VoxPlayer::~VoxPlayer()
{
    UnInit();
}

int VoxPlayer::Init()
{
    // The returned entry is the function that makes each channel's player, so this has to succeed
    // before CreateChannels can fill any channel.
    entry = platform::audio::LoadVoxLibrary();
    module = entry != nullptr;
    if (!entry) {
        ErrorBoxF("%s", Sjis("oggの初期化に失敗！"));
        return 0;
    }
    return 1;
}

// Replaces all channels, so whatever was loaded in the old ones is gone. Zero or a negative number
// just leaves none and succeeds.
int VoxPlayer::CreateChannels(int channels)
{
    for (VoxChannel* player : players)
        if (player)
            player->Release();
    players.clear();
    count = 0;
    current = -1;
    if (channels <= 0)
        return 1;
    // Starting from nulls lets a creation that fails halfway be cleaned up later, since the
    // release loops skip empty slots.
    players.assign(static_cast<std::size_t>(channels), nullptr);
    for (int i = 0; i < channels; ++i) {
        players[i] = entry ? entry() : nullptr;
        if (!players[i]) {
            OutOfMemory();
            return 0;
        }
    }
    count = channels;
    return 1;
}

VoxChannel* VoxPlayer::Channel(int channel) const
{
    return players.IsValidIndex(channel) ? players[channel] : nullptr;
}

// Stops the current channel before loading, so a file that fails to load leaves silence and
// current at -1, not the old song.
int VoxPlayer::Play(int channel, const char* file, int loops)
{
    Stop();
    VoxChannel* player = players[channel];
    if (!player) {
        current = -1;
        return 0;
    }
    player->Close();
    if (file && file[0] != '\0' && player->Load(file) != 0) {
        player->SetLoop(loops);
        player->Play();
        current = channel;
        return 1;
    }
    current = -1;
    return 0;
}

void VoxPlayer::Resume(int channel, int mode, int loops)
{
    // A channel that is already current plays on untouched, even with mode 0, which would
    // otherwise rewind it.
    if (channel == current)
        return;
    Stop();
    VoxChannel* player = players[channel];
    if (!player)
        return;
    player->SetLoop(loops);
    if (mode == 0)
        player->Seek(0);
    player->Play();
    current = channel;
}

void VoxPlayer::Stop()
{
    if (current != -1) {
        if (VoxChannel* player = Channel(current))
            player->Stop();
        // Without this, Resume on the same channel would take it for still playing and return at
        // once.
        current = -1;
    }
}

// The players are released before the library that made them is freed. Clearing module keeps a
// second call from freeing the library again.
void VoxPlayer::UnInit()
{
    for (VoxChannel* player : players)
        if (player)
            player->Release();
    players.clear();
    count = 0;
    current = -1;
    if (module)
        platform::audio::FreeVoxLibrary();
    module = false;
    entry = nullptr;
}

// BgmManager --------------------------------------------------------------------------------

BgmManager::~BgmManager()
{
    UnInit();
}

int BgmManager::Init(int channels, char (*ogg)[260], char (*mid)[264], int tracks)
{
    initialised = 1;
    midi.Clear();
    if (!m_Vox.Init()) {
        DebugLog(Sjis("m_Vox.Init失敗！"));
        initialised = 0;
        return 0;
    }
    // The soundfont is loaded once, here, so no song change waits for it; the report names it.
    platform::audio::SetMidiLogHook([](const char* message) { DebugLog(message); });
    (void)platform::audio::MidiSynth::Shared();
    const std::string soundFont = platform::audio::MidiSynth::TakeReportLine();
    if (!soundFont.empty())
        ReportLine(soundFont);
    SetChannels(channels);
    // Only the pointers are kept: both arrays must outlive the manager's use of them and hold at
    // least tracks entries.
    oggNames = ogg;
    midNames = mid;
    trackCount = std::max(0, tracks);
    trackTypes.assign(static_cast<std::size_t>(trackCount), kBgmUndecided);
    return 1;
}

// Both players get the same number of channels, so one channel number is valid in either. Every
// channel starts at 0, meaning that no player has served it.
void BgmManager::SetChannels(int count)
{
    midi.SetChannels(count);
    m_Vox.CreateChannels(count);
    channelPlayer.assign(static_cast<std::size_t>(std::max(0, count)), 0);
}

int BgmManager::TrackType(int track) const
{
    return trackTypes.IsValidIndex(track) ? trackTypes[track] : kBgmUndecided;
}

int BgmManager::ChannelPlayer(int channel) const
{
    return channelPlayer.IsValidIndex(channel) ? channelPlayer[channel] : 0;
}

// The result is 1 for a recognised extension and also before Init, when nothing is stored.
int BgmManager::SetFile(int track, const char* name)
{
    if (!initialised)
        return 1;
    if (!trackTypes.IsValidIndex(track)) {
        (void)trackTypes[track]; // reported as a bad index
        return 0;
    }
    const char* text = name ? name : "";
    // A name that does not fit an entry cannot be played; it must not spill into the next one.
    if (std::strlen(text) >= 260) {
        oggNames[track][0] = '\0';
        midNames[track][0] = '\0';
        trackTypes[track] = kBgmUndecided;
        return 0;
    }
    std::string extension;
    if (!GetExtension(extension, text)) {
        oggNames[track][0] = '\0';
        midNames[track][0] = '\0';
        trackTypes[track] = kBgmUndecided;
        return 0;
    }
    // The Ogg name of the track stays as it was, but the type kBgmMidi keeps Play from using it.
    if (extension == "mid") {
        CopyName(midNames[track], text);
        trackTypes[track] = kBgmMidi;
        return 1;
    }
    if (extension == "ogg") {
        CopyName(oggNames[track], text);
        trackTypes[track] = kBgmOgg;
        return 1;
    }
    // With any other extension both players get the name and the track stays undecided, so Play
    // tries it as Ogg and then as MIDI, although 0 is returned.
    CopyName(oggNames[track], text);
    CopyName(midNames[track], text);
    trackTypes[track] = kBgmUndecided;
    return 0;
}

bool BgmManager::PlayOgg(int channel, int track, int midiPause)
{
    if (!m_Vox.Play(channel, oggNames[track], kBgmEndlessLoops))
        return false;
    // Reached only when the Ogg file has started, so MIDI music is not stopped for a file that
    // fails to load.
    channelPlayer[channel] = 1;
    midi.StopAll(midiPause);
    return true;
}

bool BgmManager::PlayMidi(int channel, int track)
{
    if (!midi.Play(channel, midNames[track]))
        return false;
    channelPlayer[channel] = 2;
    m_Vox.Stop();
    return true;
}

int BgmManager::Play(int channel, int track, int midiPause, int force)
{
    // Asking again for the current track does not restart it unless force is set.
    if (!initialised || (track == currentTrack && force == 0))
        return 1;
    currentTrack = track;
    const int type = trackTypes[track];
    if (trackTypes.IsValidIndex(track)) {
        // The order matters for an undecided track: if its Ogg file does not load, PlayOgg returns
        // false and PlayMidi tries the MIDI name. A decided track has no such fallback.
        const bool played = (type == kBgmUndecided && (PlayOgg(channel, track, midiPause) || PlayMidi(channel, track))) ||
                            (type == kBgmOgg && PlayOgg(channel, track, midiPause)) ||
                            (type == kBgmMidi && PlayMidi(channel, track));
        if (played)
            return 1;
    }
    channelPlayer[channel] = 0;
    // Forgetting the track lets the next Play of the same number try again instead of returning
    // early as already playing.
    currentTrack = -1;
    m_Vox.Stop();
    midi.StopAll(0);
    return 0;
}

void BgmManager::Resume(int channel, int track, int mode, int midiPause)
{
    if (!initialised)
        return;
    // The player recorded at the last successful Play decides, not the track's present type.
    switch (channelPlayer[channel]) {
    case 1:
        currentTrack = track;
        m_Vox.Resume(channel, mode, kBgmEndlessLoops);
        midi.StopAll(0);
        break;
    case 2:
        currentTrack = track;
        if (trackTypes.IsValidIndex(track))
            midi.Play(channel, midNames[track]);
        m_Vox.Stop();
        break;
    default:
        currentTrack = -1;
        m_Vox.Stop();
        midi.StopAll(midiPause);
        break;
    }
}

// channelPlayer keeps its values, so a later Resume still knows which player to start.
void BgmManager::Stop()
{
    if (!initialised)
        return;
    midi.StopAll(0);
    m_Vox.Stop();
}

void BgmManager::UnInit()
{
    m_Vox.UnInit();
    midi.Clear();
}
