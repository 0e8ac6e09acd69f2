#pragma once
// A static sound buffer in the manner the sound-effect code expects of DirectSound: created for
// one PCM format and byte size, filled through Lock/Unlock, played once from a position, with a
// volume in hundredths of a decibel. Unlock converts the bytes once to the mixer's format;
// duplicates share those samples and keep their own position, state and volume.
#include "platform/audio/Mixer.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::audio {

// The 18 bytes of a WAVEFORMATEX, as read from a wave file's 'fmt ' chunk.
struct PcmFormat {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t cbSize = 0;
};
inline constexpr uint16_t kWaveFormatPcm = 1;

// What DirectSound accepts for a static buffer: PCM, 1 or 2 channels, 8 or 16 bits, 100 to
// 200000 Hz, block align matching, 4 bytes to 0x0FFFFFFF.
[[nodiscard]] bool IsPlayableFormat(const PcmFormat& format, uint32_t bytes);

// PCM bytes (8-bit unsigned or 16-bit signed little-endian, mono or stereo, any rate) as
// 44100 Hz stereo float; mono goes to both sides at unity, other rates by linear interpolation.
[[nodiscard]] MixFrames ConvertPcm(const PcmFormat& format, std::span<const uint8_t> bytes);

class SoundBuffer {
public:
    // nullptr when the format or size is not playable.
    static std::unique_ptr<SoundBuffer> Create(Mixer& mixer, const PcmFormat& format, uint32_t bytes);
    ~SoundBuffer();
    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // The raw byte storage; Unlock converts it for mixing and frees it.
    [[nodiscard]] std::span<uint8_t> Lock();
    void Unlock();

    // Shares the converted samples; starts stopped at position 0 with this buffer's volume.
    [[nodiscard]] std::unique_ptr<SoundBuffer> Duplicate();

    void Play(); // once, from the current position
    void Stop();
    void SetCurrentPosition(uint32_t bytePosition);
    void SetVolume(int hundredthsOfDb);
    [[nodiscard]] int GetVolume() const { return volume_; }
    [[nodiscard]] bool IsPlaying();

private:
    SoundBuffer(Mixer& mixer, const PcmFormat& format);

    Mixer& mixer_;
    PcmFormat format_;
    std::vector<uint8_t> bytes_;
    std::shared_ptr<Mixer::Voice> voice_;
    int volume_ = 0;
};

} // namespace platform::audio
