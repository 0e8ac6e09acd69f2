/*
 * Sums playing voices and attached sources into one stereo float buffer. Render clears the buffer,
 * adds the voices under one lock and the sources under another, and clamps only at the end, so
 * sums may pass full scale on the way. The two locks are never held together here. Sources are
 * kept as plain pointers, so each must be removed before it is destroyed.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace platform::audio {

float GainOfVolume(int hundredthsOfDb)
{
    if (hundredthsOfDb <= -10000)
        return 0.0f;
    if (hundredthsOfDb >= 0)
        return 1.0f;
    // Amplitude takes 20 dB per factor of ten, hence 2000 hundredths: -2000 gives 0.1 and -600
    // about 0.5.
    return static_cast<float>(std::pow(10.0, hundredthsOfDb / 2000.0));
}

void Mixer::Render(float* stereo, std::size_t frames)
{
    std::fill(stereo, stereo + frames * kMixChannels, 0.0f);
    MixVoices(stereo, frames);
    {
        std::lock_guard guard(sourcesLock_);
        for (AudioSource* source : sources_)
            source->Mix(stereo, frames);
    }
    for (std::size_t i = 0; i < frames * kMixChannels; ++i)
        stereo[i] = std::clamp(stereo[i], -1.0f, 1.0f);
}

void Mixer::MixVoices(float* stereo, std::size_t frames)
{
    std::lock_guard guard(lock_);
    for (auto& voice : voices_) {
        if (!voice->playing)
            continue;
        const MixFrames& samples = *voice->samples;
        const std::size_t total = samples.size() / kMixChannels;
        // The inner min stops the unsigned subtraction from wrapping when the position lies past
        // the end. With 100 frames in total, position 90 and 64 asked for, 10 are mixed; position
        // 120 gives 0.
        const std::size_t count = std::min(frames, total - std::min(total, voice->position));
        const float* from = samples.data() + voice->position * kMixChannels;
        for (std::size_t i = 0; i < count * kMixChannels; ++i)
            stereo[i] += from[i] * voice->gain;
        voice->position += count;
        if (voice->position >= total)
            voice->playing = false; // one-shot: a voice past its end stops
    }
}

std::vector<float> Mixer::Render(std::size_t frames)
{
    std::vector<float> out(frames * kMixChannels);
    Render(out.data(), frames);
    return out;
}

void Mixer::AddSource(AudioSource* source)
{
    std::lock_guard guard(sourcesLock_);
    // Adding the same source twice has no effect; a second entry would mix it twice per render.
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end())
        sources_.push_back(source);
}

void Mixer::RemoveSource(AudioSource* source)
{
    std::lock_guard guard(sourcesLock_); // waits for a render that mixes it
    sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

std::shared_ptr<Mixer::Voice> Mixer::AddVoice(std::shared_ptr<const MixFrames> samples, float gain)
{
    auto voice = std::make_shared<Voice>();
    voice->samples = std::move(samples);
    voice->gain = gain;
    std::lock_guard guard(lock_);
    voices_.push_back(voice);
    return voice;
}

void Mixer::RemoveVoice(const std::shared_ptr<Voice>& voice)
{
    std::lock_guard guard(lock_);
    voices_.erase(std::remove(voices_.begin(), voices_.end(), voice), voices_.end());
}

std::size_t Mixer::VoiceCount()
{
    std::lock_guard guard(lock_);
    return voices_.size();
}

} // namespace platform::audio
