#pragma once
// The one mixer of the player: 44100 Hz stereo float. Sound-effect voices and music sources are
// summed and clamped to [-1, 1]. The SDL device pulls from Render in its callback; tests call
// Render directly, so everything heard can be checked without a device.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// Gain of a volume in hundredths of a decibel: 0 is full, -10000 and below silent.
[[nodiscard]] float GainOfVolume(int hundredthsOfDb);

// Samples converted once to the mixer's format: interleaved stereo frames at 44100 Hz.
using MixFrames = std::vector<float>;

// Music (Ogg channels, the MIDI synth) plugs in here. Mix adds frames into out and runs on the
// audio thread with the sources' lock held (LockSources), not the voices' lock: a sound effect
// started while the synthesizer renders does not wait for it. It must not add or remove sources.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void Mix(float* stereo, std::size_t frames) = 0;
};

class Mixer {
public:
    Mixer() = default;
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Writes frames of mixed stereo into out (2 * frames floats).
    void Render(float* stereo, std::size_t frames);
    [[nodiscard]] std::vector<float> Render(std::size_t frames);

    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

    // One playing position over shared samples; owned by a SoundBuffer.
    struct Voice {
        std::shared_ptr<const MixFrames> samples;
        std::size_t position = 0; // in frames
        bool playing = false;
        float gain = 1.0f;
    };
    std::shared_ptr<Voice> AddVoice(std::shared_ptr<const MixFrames> samples, float gain);
    void RemoveVoice(const std::shared_ptr<Voice>& voice);

    // Every change of a voice's state goes through this lock, which Render holds only while it
    // mixes the voices.
    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(lock_); }
    // Held while the sources mix: what a source's Mix reads and another thread changes (the MIDI
    // streams attached to the synth) goes through it.
    [[nodiscard]] std::unique_lock<std::mutex> LockSources() { return std::unique_lock<std::mutex>(sourcesLock_); }

    [[nodiscard]] std::size_t VoiceCount();

private:
    void MixVoices(float* stereo, std::size_t frames);

    std::mutex lock_;
    std::vector<std::shared_ptr<Voice>> voices_;
    std::mutex sourcesLock_;
    std::vector<AudioSource*> sources_;
};

} // namespace platform::audio
