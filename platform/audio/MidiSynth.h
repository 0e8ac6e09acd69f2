#pragma once
// The one General MIDI synthesiser of the player: FluidSynth, rendering inside the mixer. The
// soundfont is loaded once for the whole run (a song change must not reload a large soundfont):
// the setting first, then a .sf2 file in the game folder, then FluidSynth's default, then the
// Debian soundfonts. Without a soundfont there is no synth and MIDI music is silent.
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

class MidiOutStream;

struct SoundFontSearch {
    std::string setting;           // a soundfont named by the player's settings; "" = none
    bool gameFolder = true;        // a .sf2 file in the game folder
    bool systemDefaults = true;    // FluidSynth's default and /usr/share/sounds/sf2
};

// Replaces the search and drops the synth, so the next use searches again (no stream may be open).
// Tests use it for the "no soundfont" case; PLAYER_SOUNDFONT in the environment is the setting.
void SetSoundFontSearch(const SoundFontSearch& search);

// Where FluidSynth's messages go (the trace log); none by default.
void SetMidiLogHook(std::function<void(const char*)> hook);

class MidiSynth final : public AudioSource {
public:
    ~MidiSynth() override;
    MidiSynth(const MidiSynth&) = delete;
    MidiSynth& operator=(const MidiSynth&) = delete;

    // The synth of this run on the output's mixer, made at first use; null without a soundfont.
    static MidiSynth* Shared();
    // The report line about the soundfont, once: the file in use, or that there is none.
    static std::string TakeReportLine();

    [[nodiscard]] const std::string& SoundFont() const { return soundFont_; }

    void ShortMessage(uint32_t message);
    void SystemExclusive(std::span<const uint8_t> message); // from F0, with or without F7
    void AllNotesOff();
    void AllSoundOff();
    void SystemReset();

    // Streams are clocked by the samples this synth renders.
    void Attach(MidiOutStream* stream);
    void Detach(MidiOutStream* stream);

    void Mix(float* stereo, std::size_t frames) override;

private:
    MidiSynth(Mixer& mixer, void* settings, void* synth, std::string soundFont);
    friend struct MidiSynthFactory;

    Mixer& mixer_;
    void* settings_;
    void* synth_;
    std::string soundFont_;
    std::vector<MidiOutStream*> streams_; // changed under the mixer's sources lock
    std::vector<float> scratch_;
};

} // namespace platform::audio
