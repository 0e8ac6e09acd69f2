#pragma once
// The player's one audio output: the mixer and, when there is one, the SDL audio device that
// pulls from it. Without a device (common on Linux servers) the game runs on silent: the mixer
// still exists, voices and music still advance when something pulls, and nothing is heard.
#include "platform/audio/Mixer.h"

#include <string>

namespace platform::audio {

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    [[nodiscard]] Mixer& GetMixer() { return mixer_; }

    // Opens the default device at 44100 Hz stereo float (SDL converts to what the hardware
    // wants). false with a reason when there is no device; opening twice is harmless.
    bool OpenDevice(std::string& failure);
    void CloseDevice();
    [[nodiscard]] bool HasDevice() const { return device_ != 0; }

private:
    Mixer mixer_;
    unsigned device_ = 0;
    bool subsystemStarted_ = false;
};

// The output of this run.
AudioOutput& Output();

// Fault injection for tests: OpenDevice fails as on a machine without audio. Also switched on by
// the environment variable PLAYER_NO_AUDIO_DEVICE=1.
void SimulateNoAudioDevice(bool on);

} // namespace platform::audio
