/*
 * Holds a sound effect first as raw PCM bytes and then as mixer samples behind a voice in the
 * mixer. The caller creates a buffer, writes through Lock and calls Unlock, which converts the
 * bytes and hands the result to the voice; until then Play has nothing to start. Play, Stop,
 * position and volume only change the voice, under the mixer's lock, and Render does the playing.
 * The voice's samples pointer is never null, only empty, because Render and Play dereference it.
 */
#include "platform/audio/SoundBuffer.h"

#include <algorithm>
#include <new>

namespace platform::audio {

bool IsPlayableFormat(const PcmFormat& format, uint32_t bytes)
{
    // Later divisions by blockAlign and samplesPerSec rely on this check. For 16-bit stereo the
    // block align must be 2 * 2 = 4.
    return format.formatTag == kWaveFormatPcm && (format.channels == 1 || format.channels == 2) &&
           (format.bitsPerSample == 8 || format.bitsPerSample == 16) && format.samplesPerSec >= 100 &&
           format.samplesPerSec <= 200000 &&
           format.blockAlign == format.channels * (format.bitsPerSample / 8) && bytes >= 4 &&
           bytes <= 0x0FFFFFFF;
}

namespace {

constexpr uint64_t kMaxMixBytes = uint64_t{1} << 30;

float SampleAt(const uint8_t* frame, int channel, int bits)
{
    // Eight-bit samples are unsigned with silence at 128, so 0 becomes -1.0 and 255 about 0.99.
    if (bits == 8)
        return (static_cast<int>(frame[channel]) - 128) / 128.0f;
    const uint8_t* p = frame + channel * 2;
    // Built from bytes, so neither alignment nor the machine's byte order matters: 00 80 gives
    // 0x8000, which is -32768 and so -1.0.
    const auto value = static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
    return value / 32768.0f;
}

} // namespace

MixFrames ConvertPcm(const PcmFormat& format, std::span<const uint8_t> bytes)
{
    const int channels = format.channels;
    const int bits = format.bitsPerSample;
    const std::size_t blockAlign = static_cast<std::size_t>(channels) * (bits / 8);
    if (blockAlign == 0 || format.samplesPerSec == 0)
        return {};
    // Bytes of an incomplete last frame are dropped.
    const std::size_t sourceFrames = bytes.size() / blockAlign;
    if (sourceFrames == 0)
        return {};
    std::vector<float> source(sourceFrames * 2);
    for (std::size_t i = 0; i < sourceFrames; ++i) {
        const uint8_t* frame = bytes.data() + i * blockAlign;
        const float left = SampleAt(frame, 0, bits);
        source[i * 2] = left;
        source[i * 2 + 1] = channels == 2 ? SampleAt(frame, 1, bits) : left;
    }
    if (format.samplesPerSec == static_cast<uint32_t>(kMixRate))
        return source;

    const double step = static_cast<double>(format.samplesPerSec) / kMixRate;
    // Rounded up, so the tail is kept: 3 frames at 48000 Hz make 2.76, so 3 output frames.
    const auto outFrames = static_cast<std::size_t>(
        (static_cast<uint64_t>(sourceFrames) * kMixRate + format.samplesPerSec - 1) / format.samplesPerSec);
    MixFrames out(outFrames * 2);
    for (std::size_t i = 0; i < outFrames; ++i) {
        const double at = i * step;
        // Both indexes stop at the last source frame. Three frames at 22050 Hz give six output
        // frames; the sixth lies at 2.5, with no frame 3 to blend towards, so frame 2 is held.
        const auto index = std::min(static_cast<std::size_t>(at), sourceFrames - 1);
        const std::size_t following = std::min(index + 1, sourceFrames - 1);
        const auto t = static_cast<float>(at - static_cast<double>(index));
        for (int c = 0; c < 2; ++c)
            out[i * 2 + c] = source[index * 2 + c] * (1.0f - t) + source[following * 2 + c] * t;
    }
    return out;
}

SoundBuffer::SoundBuffer(Mixer& mixer, const PcmFormat& format) : mixer_(mixer), format_(format) {}

std::unique_ptr<SoundBuffer> SoundBuffer::Create(Mixer& mixer, const PcmFormat& format, uint32_t bytes)
{
    if (!IsPlayableFormat(format, bytes))
        return nullptr;
    // The samples as stereo float must fit in memory too: at the source's rate while converting,
    // then at the mixer's rate (a low rate multiplies them, a high one only the first step).
    const uint64_t sourceFrames = bytes / format.blockAlign;
    // The extra frame covers the rounding up in ConvertPcm.
    const uint64_t mixFrames = sourceFrames * kMixRate / format.samplesPerSec + 1;
    if (std::max(sourceFrames, mixFrames) * kMixChannels * sizeof(float) > kMaxMixBytes)
        return nullptr;
    std::unique_ptr<SoundBuffer> buffer(new (std::nothrow) SoundBuffer(mixer, format));
    if (!buffer)
        return nullptr;
    try {
        buffer->bytes_.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // An empty sample list stands in until Unlock.
    buffer->voice_ = mixer.AddVoice(std::make_shared<const MixFrames>(), 1.0f);
    return buffer;
}

SoundBuffer::~SoundBuffer()
{
    mixer_.RemoveVoice(voice_);
}

std::span<uint8_t> SoundBuffer::Lock()
{
    return bytes_;
}

void SoundBuffer::Unlock()
{
    std::shared_ptr<const MixFrames> samples;
    try {
        // Converted before the lock is taken, so a long sound does not hold up the audio callback.
        samples = std::make_shared<const MixFrames>(ConvertPcm(format_, bytes_));
    } catch (const std::bad_alloc&) {
        samples = std::make_shared<const MixFrames>(); // silent rather than a crash
    }
    // Swapping with an empty vector really frees the memory, which clear would not. Lock then
    // returns an empty span, and a second Unlock would replace the sound with silence.
    std::vector<uint8_t>().swap(bytes_);
    auto lock = mixer_.Lock();
    voice_->samples = std::move(samples);
    voice_->position = 0;
}

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate()
{
    std::unique_ptr<SoundBuffer> copy(new (std::nothrow) SoundBuffer(mixer_, format_));
    if (!copy)
        return nullptr;
    std::shared_ptr<const MixFrames> samples;
    {
        // This lock must be released before AddVoice, which takes the same non-recursive mutex.
        auto lock = mixer_.Lock();
        samples = voice_->samples;
    }
    copy->volume_ = volume_;
    copy->voice_ = mixer_.AddVoice(std::move(samples), GainOfVolume(volume_));
    return copy;
}

void SoundBuffer::Play()
{
    auto lock = mixer_.Lock();
    // A sound that has played to its end stays there, so it needs SetCurrentPosition before it can
    // play again.
    voice_->playing = !voice_->samples->empty() &&
                      voice_->position < voice_->samples->size() / kMixChannels;
}

void SoundBuffer::Stop()
{
    auto lock = mixer_.Lock();
    voice_->playing = false;
}

void SoundBuffer::SetCurrentPosition(uint32_t bytePosition)
{
    // From bytes to source frames to mixer frames: byte 44100 of a 16-bit mono sound at 22050 Hz
    // is source frame 22050 and mixer frame 44100, one second in.
    const uint32_t sourceFrame = format_.blockAlign ? bytePosition / format_.blockAlign : 0;
    const auto frame = static_cast<std::size_t>(static_cast<uint64_t>(sourceFrame) * kMixRate /
                                                std::max<uint32_t>(1, format_.samplesPerSec));
    auto lock = mixer_.Lock();
    voice_->position = frame;
}

void SoundBuffer::SetVolume(int hundredthsOfDb)
{
    volume_ = std::clamp(hundredthsOfDb, -10000, 0);
    const float gain = GainOfVolume(volume_);
    auto lock = mixer_.Lock();
    voice_->gain = gain;
}

bool SoundBuffer::IsPlaying()
{
    auto lock = mixer_.Lock();
    return voice_->playing;
}

} // namespace platform::audio
