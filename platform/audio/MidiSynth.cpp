/*
 * Runs one shared FluidSynth synthesiser as a source of the mixer and plays the attached MIDI
 * streams through it. The first call of Shared looks for a soundfont, builds the synth and keeps
 * the outcome, success or not, until SetSoundFontSearch discards it. Mix then renders in pieces
 * that end where a stream has its next event, and the streams send their messages between the
 * pieces. The list of streams is guarded by the mixer's source lock, the shared instance and its
 * search state by g_sharedLock.
 */
#include "platform/audio/MidiSynth.h"

#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiOutStream.h"
#include "platform/GamePath.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

namespace platform::audio {

namespace {

// Guards g_shared, g_searched, g_reportLine and g_search. Shared holds it through the whole
// search, so Candidates may read g_search without locking.
std::mutex g_sharedLock;
// Never destroyed at exit, for the same reason as the output: streams of global music objects
// close into it.
MidiSynth* g_shared = nullptr;
// Set even when the search fails, so a machine without a soundfont is not searched again at each
// call.
bool g_searched = false;
std::string g_reportLine;
// The environment variable is read once, at program start; later changes of the search go through
// SetSoundFontSearch.
SoundFontSearch g_search = [] {
    SoundFontSearch search;
    if (const char* env = std::getenv("PLAYER_SOUNDFONT"))
        search.setting = env;
    return search;
}();
std::function<void(const char*)> g_logHook;

// Installed for every FluidSynth log level; without a hook the messages are dropped.
void LogToHook(int /*level*/, const char* message, void* /*data*/)
{
    if (g_logHook && message)
        g_logHook(message);
}

// The error_code form makes a missing or unreadable path false instead of an exception.
bool IsRegularFile(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Looks only at the top level of the current folder. A folder that cannot be opened gives an empty
// string, as does one with no match.
std::string FirstSoundFontInGameFolder()
{
    std::error_code error;
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".", error)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // A link to a soundfont outside the game is not the game's own.
        if (extension == ".sf2" && IsRegularFile(entry.path()) && GameFolder().StaysInside(entry.path()))
            found.push_back(entry.path().lexically_normal().string());
    }
    // Directory order is unspecified; sorting makes the choice the same on each run. The order is
    // by bytes, so "B.sf2" comes before "a.sf2".
    std::sort(found.begin(), found.end());
    return found.empty() ? std::string() : found.front();
}

// The order is the priority, since Make takes the first candidate that loads: the explicit
// setting, the game's own font, then FluidSynth's default and the usual system paths.
std::vector<std::string> Candidates(fluid_settings_t* settings)
{
    std::vector<std::string> out;
    if (!g_search.setting.empty())
        out.push_back(g_search.setting);
    if (g_search.gameFolder) {
        const std::string local = FirstSoundFontInGameFolder();
        if (!local.empty())
            out.push_back(local);
    }
    if (g_search.systemDefaults) {
        char* fluidDefault = nullptr;
        if (fluid_settings_dupstr(settings, "synth.default-soundfont", &fluidDefault) == FLUID_OK && fluidDefault) {
            out.emplace_back(fluidDefault);
            // fluid_settings_dupstr hands over a copy, which must go back through fluid_free.
            fluid_free(fluidDefault);
        }
        out.emplace_back("/usr/share/sounds/sf2/default-GM.sf2");
        out.emplace_back("/usr/share/sounds/sf2/TimGM6mb.sf2");
        out.emplace_back("/usr/share/sounds/sf2/FluidR3_GM.sf2");
    }
    return out;
}

} // namespace

// Builds the synth in steps and undoes them on failure, the synth before its settings. On success
// the MidiSynth owns both. Each outcome leaves a report line.
struct MidiSynthFactory {
    static std::unique_ptr<MidiSynth> Make(std::string& reportLine)
    {
        for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level)
            fluid_set_log_function(level, LogToHook, nullptr);
        fluid_settings_t* settings = new_fluid_settings();
        if (!settings) {
            reportLine = "MIDI: the synthesiser could not be set up; MIDI music is silent";
            return nullptr;
        }
        // Must equal the mixer's rate, because streams count rendered frames as time. The settings
        // are made before new_fluid_synth, which reads them.
        fluid_settings_setnum(settings, "synth.sample-rate", kMixRate);
        fluid_settings_setnum(settings, "synth.gain", 0.6);
        // FluidSynth then locks inside its own calls; the message methods below take no lock
        // themselves.
        fluid_settings_setint(settings, "synth.threadsafe-api", 1);
        const std::vector<std::string> candidates = Candidates(settings);
        fluid_synth_t* synth = new_fluid_synth(settings);
        if (!synth) {
            delete_fluid_settings(settings);
            reportLine = "MIDI: the synthesiser could not be set up; MIDI music is silent";
            return nullptr;
        }
        for (const std::string& candidate : candidates) {
            if (!IsRegularFile(candidate))
                continue;
            // The 1 makes the channels pick their presets again from the loaded font. A file that
            // fails to load just passes the turn to the next candidate.
            if (fluid_synth_sfload(synth, candidate.c_str(), 1) != FLUID_FAILED) {
                reportLine = "MIDI soundfont: " + candidate;
                return std::unique_ptr<MidiSynth>(
                    new MidiSynth(Output().GetMixer(), settings, synth, candidate));
            }
        }
        delete_fluid_synth(synth);
        delete_fluid_settings(settings);
        reportLine = "MIDI: no soundfont found (set PLAYER_SOUNDFONT, put a .sf2 file in the game folder, or "
                     "install timgm6mb-soundfont); MIDI music is silent";
        return nullptr;
    }
};

// Pointers that Shared returned earlier are dead after this call, so streams on the old synth must
// be closed first. The next call of Shared searches again.
void SetSoundFontSearch(const SoundFontSearch& search)
{
    MidiSynth* old = nullptr;
    {
        std::lock_guard guard(g_sharedLock);
        g_search = search;
        old = std::exchange(g_shared, nullptr);
        g_searched = false;
        g_reportLine.clear();
    }
    // Deleted after the lock is released, so the destructor's call into the mixer does not run
    // under g_sharedLock.
    delete old;
}

void SetMidiLogHook(std::function<void(const char*)> hook)
{
    g_logHook = std::move(hook);
}

// Returns nullptr when no synth could be built. The instance stays owned here; callers must not
// delete it.
MidiSynth* MidiSynth::Shared()
{
    std::lock_guard guard(g_sharedLock);
    if (!g_searched) {
        g_searched = true;
        g_shared = MidiSynthFactory::Make(g_reportLine).release();
    }
    return g_shared;
}

// Hands the line over once; further calls get an empty string until another search writes a new
// one.
std::string MidiSynth::TakeReportLine()
{
    std::lock_guard guard(g_sharedLock);
    return std::exchange(g_reportLine, std::string());
}

MidiSynth::MidiSynth(Mixer& mixer, void* settings, void* synth, std::string soundFont)
    : mixer_(mixer), settings_(settings), synth_(synth), soundFont_(std::move(soundFont))
{
    // Comes last, with all members set up, because the mixer may call Mix from here on.
    mixer_.AddSource(this);
}

MidiSynth::~MidiSynth()
{
    // Must come first, so that the mixer no longer calls Mix when the synth is deleted. The
    // settings go last because the synth uses them.
    mixer_.RemoveSource(this);
    delete_fluid_synth(static_cast<fluid_synth_t*>(synth_));
    delete_fluid_settings(static_cast<fluid_settings_t*>(settings_));
}

// The status is in the lowest byte, the data bytes above it. 0x643C90 is status 0x90, key 0x3C
// (60), velocity 0x64 (100): a note-on on channel 0.
void MidiSynth::ShortMessage(uint32_t message)
{
    auto* synth = static_cast<fluid_synth_t*>(synth_);
    const int status = message & 0xFF;
    const int data1 = (message >> 8) & 0x7F;
    const int data2 = (message >> 16) & 0x7F;
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0x80:
        fluid_synth_noteoff(synth, channel, data1);
        break;
    case 0x90:
        // In MIDI a note-on with velocity 0 means note-off.
        if (data2 == 0)
            fluid_synth_noteoff(synth, channel, data1);
        else
            fluid_synth_noteon(synth, channel, data1, data2);
        break;
    case 0xA0:
        fluid_synth_key_pressure(synth, channel, data1, data2);
        break;
    case 0xB0:
        fluid_synth_cc(synth, channel, data1, data2);
        break;
    case 0xC0:
        fluid_synth_program_change(synth, channel, data1);
        break;
    case 0xD0:
        fluid_synth_channel_pressure(synth, channel, data1);
        break;
    case 0xE0:
        // Joins two 7-bit halves, the low one first: data1 0 and data2 64 give 8192, the centre
        // position.
        fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
        break;
    default:
        break; // system messages and stray data bytes
    }
}

void MidiSynth::SystemExclusive(std::span<const uint8_t> message)
{
    if (message.empty() || message[0] != 0xF0)
        return; // F7 continuations are not played
    // FluidSynth wants the message without its F0 and F7 frame. F0 7E 7F 09 01 F7 has 6 bytes;
    // length goes from 5 to 4, and 7E 7F 09 01 is passed on. A missing F7 is accepted.
    std::size_t length = message.size() - 1;
    if (length > 0 && message[message.size() - 1] == 0xF7)
        --length;
    if (length == 0)
        return;
    fluid_synth_sysex(static_cast<fluid_synth_t*>(synth_), reinterpret_cast<const char*>(message.data() + 1),
                      static_cast<int>(length), nullptr, nullptr, nullptr, 0);
}

// Channel -1 means all channels. The notes go into their release phase and fade out, while
// AllSoundOff cuts them at once.
void MidiSynth::AllNotesOff()
{
    fluid_synth_all_notes_off(static_cast<fluid_synth_t*>(synth_), -1);
}

void MidiSynth::AllSoundOff()
{
    fluid_synth_all_sounds_off(static_cast<fluid_synth_t*>(synth_), -1);
}

void MidiSynth::SystemReset()
{
    fluid_synth_system_reset(static_cast<fluid_synth_t*>(synth_));
}

void MidiSynth::Attach(MidiOutStream* stream)
{
    auto lock = mixer_.LockSources(); // the streams Mix advances
    // Attaching twice must not list a stream twice, or Mix would advance its clock at double
    // speed.
    if (std::find(streams_.begin(), streams_.end(), stream) == streams_.end())
        streams_.push_back(stream);
}

// Waits for the source lock, so once it returns Mix no longer uses the stream. A stream that is
// not attached is ignored.
void MidiSynth::Detach(MidiOutStream* stream)
{
    auto lock = mixer_.LockSources(); // the streams Mix advances
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
}

// Adds to the buffer, which may already hold other sources. With 512 frames and an event due after
// 100, it renders 100, lets the stream send the event, then renders the other 412 if nothing else
// is due.
void MidiSynth::Mix(float* stereo, std::size_t frames)
{
    auto* synth = static_cast<fluid_synth_t*>(synth_);
    std::size_t done = 0;
    // Before the first block: events due at once.
    for (MidiOutStream* stream : streams_)
        stream->Advance(0);
    while (done < frames) {
        std::size_t step = frames - done;
        // A stream without events answers kNoEvent, the largest size, and so never shortens the
        // step.
        for (MidiOutStream* stream : streams_)
            step = std::min(step, stream->FramesUntilNextEvent());
        if (step > 0) {
            scratch_.assign(step * 2, 0.0f);
            // Both channels go into one interleaved buffer: left from index 0, right from index 1,
            // each in steps of 2.
            fluid_synth_write_float(synth, static_cast<int>(step), scratch_.data(), 0, 2, scratch_.data(), 1, 2);
            for (std::size_t i = 0; i < step * 2; ++i)
                stereo[done * 2 + i] += scratch_[i];
        }
        // Every stream moves by the same step, whichever one limited it, so their clocks stay
        // together.
        for (MidiOutStream* stream : streams_)
            stream->Advance(step);
        done += step;
    }
}

} // namespace platform::audio
