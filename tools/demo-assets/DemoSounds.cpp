/*
 * Builds each sound from small tables or formulas and returns it as the bytes of an encoded file.
 * Effects become 16-bit mono waves, melodies go through MakeTuneSmf, and the Ogg tune is computed
 * sample by sample.
 */
#include "tools/demo-assets/DemoSounds.h"

#include "platform/audio/OggEncoder.h"
#include "platform/audio/WaveFile.h"
#include "tools/demo-assets/SmfWriter.h"

#include <cmath>
#include <numbers>

std::vector<uint8_t> DemoSoundEffectWave(int id)
{
    // Cursor and decide short and high; clear and critical longer.
    static const double kPitch[11] = {1320, 880, 440, 220, 660, 990, 740, 523, 330, 1046, 587};
    static const double kLength[11] = {0.05, 0.12, 0.12, 0.25, 0.15, 0.06, 0.15, 0.6, 0.2, 0.3, 0.4};
    // An id outside 0..10 takes row 0, keeping both lookups in range.
    const int row = (id >= 0 && id < 11) ? id : 0;
    const auto samples = platform::audio::SynthesiseTone(22050, kPitch[row], kLength[row], 0.5);
    return platform::audio::MakeWaveFile(platform::audio::MakePcmFormat(1, 16, 22050), samples);
}

std::vector<uint8_t> DemoTuneMidi(int track)
{
    // A 0 key is a rest; 600000 microseconds a quarter is 100 beats a minute.
    switch (track) {
    case 0:
        return MakeTuneSmf({60, 64, 67, 72, 67, 64, 60, 0}, 0);              // piano
    case 1:
        return MakeTuneSmf({62, 66, 69, 66, 64, 67, 71, 0}, 73, 600000);    // flute
    case 2:
        return MakeTuneSmf({57, 60, 64, 60, 55, 59, 62, 59}, 48, 550000);   // strings
    default:
        return MakeTuneSmf({64, 64, 71, 64, 62, 62, 69, 0}, 30, 400000);    // guitar
    }
}

std::vector<uint8_t> DemoTuneOgg(double seconds)
{
    constexpr int kRate = 44100;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto second = static_cast<double>(i / kRate);
        // Up a semitone each second, wrapping after twelve: second 3 gives 220 * 2^(3/12), about
        // 261.6 Hz.
        const double hz = 220.0 * std::pow(2.0, std::fmod(second, 12.0) / 12.0);
        const double within = static_cast<double>(i % kRate) / kRate;
        // Each tone fades in and out over 20 ms, so the pitch changes at silence without a click.
        const double envelope = std::min(1.0, within * 50) * std::min(1.0, (1.0 - within) * 50);
        const auto value = static_cast<float>(0.3 * envelope * std::sin(2 * std::numbers::pi * hz * i / kRate));
        samples[i * 2] = value;
        samples[i * 2 + 1] = value;
    }
    return platform::audio::EncodeOggVorbis(samples, 2, kRate);
}
