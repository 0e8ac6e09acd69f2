/*
 * Checks the audio path from PCM bytes to rendered stereo floats: format limits, conversion,
 * voices, added sources and the device callback. Most tests call Render themselves on a local
 * mixer, so sound advances by exactly the frames asked for and single frames can be checked. A
 * rendered frame is two floats, so frame n starts at index n * 2, and a 16-bit sample is scaled by
 * 32768, which makes 8192 read as 0.25. The capture test and the held-source test bring in a
 * second thread and so need waiting and an orderly shutdown.
 */
#include "platform/audio/AudioOutput.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SoundBuffer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

PcmFormat Format(uint16_t channels, uint16_t bits, uint32_t rate)
{
    PcmFormat f;
    f.formatTag = kWaveFormatPcm;
    f.channels = channels;
    f.bitsPerSample = bits;
    f.samplesPerSec = rate;
    // One frame over all channels: 2 channels of 16 bits give 4 bytes. Both derived fields follow
    // from the arguments, so a test that wants an inconsistent format changes a field afterwards.
    f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
}

// A 16-bit mono buffer of frames samples all at value.
std::unique_ptr<SoundBuffer> ConstantBuffer(Mixer& mixer, int16_t value, uint32_t frames, uint32_t rate = kMixRate)
{
    // Mono 16-bit takes 2 bytes a frame. At the default rate nothing is resampled, so one source
    // frame is one rendered frame.
    auto buffer = SoundBuffer::Create(mixer, Format(1, 16, rate), frames * 2);
    auto bytes = buffer->Lock();
    for (uint32_t i = 0; i < frames; ++i) {
        // Low byte first. The masks keep the two's complement bits of negative values: -30000 is
        // 0x8AD0 and is stored as D0, 8A.
        bytes[i * 2] = static_cast<uint8_t>(value & 0xFF);
        bytes[i * 2 + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    buffer->Unlock();
    return buffer;
}

// The largest magnitude over both sides, 0 for an empty block; a peak of exactly 0 therefore means
// that no sample sounded.
float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

TEST(VolumeLaw, HundredthsOfDecibelGiveTheDirectSoundGain)
{
    struct Case {
        int volume;
        float gain;
    };
    // The gain is 10 to the power volume / 2000, so -1000 gives 0.31623. Values above 0 count as 0
    // and -10000 or less is silence. The tolerance lies just under the gain at -9999, so a result
    // of zero there would still fail.
    for (const Case c : {Case{0, 1.0f}, Case{-1000, 0.31623f}, Case{-600, 0.50119f}, Case{-2000, 0.1f},
                         Case{-9999, 1.0012e-5f}, Case{-10000, 0.0f}, Case{-20000, 0.0f}, Case{500, 1.0f}}) {
        EXPECT_NEAR(GainOfVolume(c.volume), c.gain, 1e-5) << c.volume;
    }
}

TEST(PcmConversion, EightBitIsUnsignedAroundTheMiddleAndMonoFeedsBothSides)
{
    const uint8_t bytes[] = {128, 255, 0, 64};
    const MixFrames out = ConvertPcm(Format(1, 8, kMixRate), bytes);
    // Four mono frames become eight floats. A byte b maps to (b - 128) / 128, so 255 stops just
    // short of 1 while 0 reaches -1 exactly.
    ASSERT_EQ(out.size(), 8u);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 127.0f / 128);
    EXPECT_FLOAT_EQ(out[3], 127.0f / 128);
    EXPECT_FLOAT_EQ(out[4], -1.0f);
    EXPECT_FLOAT_EQ(out[6], -0.5f);
}

TEST(PcmConversion, SixteenBitStereoKeepsItsSides)
{
    const uint8_t bytes[] = {0x00, 0x40, 0x00, 0xC0}; // +16384, -16384
    const MixFrames out = ConvertPcm(Format(2, 16, kMixRate), bytes);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
    EXPECT_FLOAT_EQ(out[1], -0.5f);
}

TEST(PcmConversion, OtherRatesAreResampledOnceByInterpolation)
{
    // 22050 Hz: every source frame becomes two, the second halfway to the next.
    const uint8_t bytes[] = {128, 192, 128};
    // The source frames are 0, 0.5 and 0, so the output runs 0, 0.25, 0.5, 0.25. The last output
    // frame has no following source frame to lean on, and its value is left unchecked.
    const MixFrames out = ConvertPcm(Format(1, 8, 22050), bytes);
    ASSERT_EQ(out.size(), 6u * 2);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.25f);
    // A one-second sound at 11025 Hz lasts one second at the mixer's rate.
    std::vector<uint8_t> second(11025, 128);
    EXPECT_EQ(ConvertPcm(Format(1, 8, 11025), second).size(), 44100u * 2);
}

TEST(SoundBufferFormat, OnlyWhatDirectSoundAcceptsIsCreated)
{
    Mixer mixer;
    struct Case {
        PcmFormat format;
        uint32_t bytes;
        bool ok;
    };
    PcmFormat badAlign = Format(2, 16, 44100);
    // Two 16-bit channels need 4 bytes a frame, so this contradicts the other fields.
    badAlign.blockAlign = 2;
    PcmFormat notPcm = Format(1, 16, 44100);
    notPcm.formatTag = 6;
    // Each refused row breaks one rule, so a failure points at that rule. The sizes 3 and
    // 0x10000000 and the rates 99 and 200001 sit just outside the accepted ranges.
    const Case cases[] = {
        {Format(1, 8, 22050), 4, true},       {Format(2, 16, 44100), 0x0FFFFFFC, true},
        {Format(1, 8, 22050), 3, false},      {Format(3, 16, 44100), 12, false},
        {Format(1, 24, 44100), 12, false},    {Format(1, 16, 99), 12, false},
        {Format(1, 16, 200001), 12, false},   {badAlign, 16, false},
        {notPcm, 16, false},                  {Format(1, 8, 22050), 0x10000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsPlayableFormat(c.format, c.bytes), c.ok) << c.format.channels << "/" << c.format.bitsPerSample;
}

TEST(MixerVoices, AVoiceSoundsAtTheGainOfItsVolume)
{
    Mixer mixer;
    auto buffer = ConstantBuffer(mixer, 16384, 1000);
    buffer->SetVolume(-1000); // SeVolume 9000
    buffer->Play();
    const auto out = mixer.Render(256);
    EXPECT_NEAR(out[0], 0.5f * 0.3162f, 1e-4);
    EXPECT_NEAR(out[1], 0.5f * 0.3162f, 1e-4);
    EXPECT_EQ(buffer->GetVolume(), -1000);
    buffer->SetVolume(-20000);
    EXPECT_EQ(buffer->GetVolume(), -10000);
    // Only 512 of the 1000 frames are used by now, so the silence comes from the volume and not
    // from the end of the sound.
    EXPECT_EQ(Peak(mixer.Render(256)), 0.0f);
}

TEST(MixerVoices, AVoicePlaysOnceAndStopsAtItsEnd)
{
    Mixer mixer;
    auto buffer = ConstantBuffer(mixer, 8192, 300);
    buffer->Play();
    const auto first = mixer.Render(256);
    EXPECT_FLOAT_EQ(first[255 * 2], 0.25f);
    const auto second = mixer.Render(256);
    // The first block took 256 of the 300 frames, which leaves 44: frame 43 is the last to sound
    // and frame 44 is already silent.
    EXPECT_FLOAT_EQ(second[43 * 2], 0.25f);
    EXPECT_FLOAT_EQ(second[44 * 2], 0.0f);
    EXPECT_FALSE(buffer->IsPlaying());
    EXPECT_EQ(Peak(mixer.Render(256)), 0.0f);
    // Rewound, it plays again from the start.
    buffer->SetCurrentPosition(0);
    buffer->Play();
    EXPECT_FLOAT_EQ(mixer.Render(1)[0], 0.25f);
}

TEST(MixerVoices, DuplicatesShareSamplesButOverlapWithTheirOwnPositionAndVolume)
{
    Mixer mixer;
    auto original = ConstantBuffer(mixer, 8192, 1000);
    original->SetVolume(-600);
    auto duplicate = original->Duplicate();
    ASSERT_TRUE(duplicate);
    // A duplicate starts with the volume its original has at that moment; the change below must
    // not reach back to the original.
    EXPECT_EQ(duplicate->GetVolume(), -600);
    duplicate->SetVolume(0);

    original->Play();
    (void)mixer.Render(900); // original has 100 frames left
    duplicate->Play();
    auto out = mixer.Render(200);
    // The original plays from frame 900 at -600 while the duplicate starts at its own frame 0 at
    // full gain. By frame 150 the original's last 100 frames are over and only the duplicate is
    // left.
    EXPECT_NEAR(out[0], 0.25f * 0.5012f + 0.25f, 1e-4);
    EXPECT_NEAR(out[150 * 2], 0.25f, 1e-6);
    EXPECT_FALSE(original->IsPlaying());
    EXPECT_TRUE(duplicate->IsPlaying());

    // Releasing the original keeps the duplicate's samples alive.
    original.reset();
    out = mixer.Render(100);
    EXPECT_NEAR(out[0], 0.25f, 1e-6);
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST(MixerVoices, TheSumIsClamped)
{
    Mixer mixer;
    auto a = ConstantBuffer(mixer, 30000, 100);
    auto b = a->Duplicate();
    auto c = ConstantBuffer(mixer, -30000, 100);
    auto d = c->Duplicate();
    a->Play();
    b->Play();
    // 30000 is about 0.92, so two voices add up to 1.83 and are cut to 1.
    EXPECT_FLOAT_EQ(mixer.Render(10)[0], 1.0f);
    // The positive pair has to stop first, or it would cancel the negative pair and the lower
    // limit would never be reached.
    a->Stop();
    b->Stop();
    c->Play();
    d->Play();
    EXPECT_FLOAT_EQ(mixer.Render(10)[0], -1.0f);
}

namespace {
// Adds a constant to the block instead of overwriting it, as a source must when it shares the
// block with voices. The frame count shows whether the mixer called it at all.
struct CountingSource : AudioSource {
    std::size_t frames = 0;
    void Mix(float* stereo, std::size_t count) override
    {
        for (std::size_t i = 0; i < count * 2; ++i)
            stereo[i] += 0.125f;
        frames += count;
    }
};
} // namespace

TEST(MixerSources, MusicSourcesAreAddedToTheVoices)
{
    Mixer mixer;
    CountingSource source;
    mixer.AddSource(&source);
    auto voice = ConstantBuffer(mixer, 8192, 100);
    voice->Play();
    EXPECT_FLOAT_EQ(mixer.Render(10)[0], 0.375f);
    EXPECT_EQ(source.frames, 10u);
    mixer.RemoveSource(&source);
    (void)mixer.Render(10);
    // The count stays at 10 because a removed source is no longer asked for samples.
    EXPECT_EQ(source.frames, 10u);
}

TEST(AudioDevice, WithoutADeviceOpeningFailsWithAReasonAndTheMixerStillWorks)
{
    AudioOutput output;
    // The switch is not tied to this output object, so it is turned off again below. The checks
    // between are EXPECTs, which do not leave the test before that happens.
    SimulateNoAudioDevice(true);
    std::string failure;
    EXPECT_FALSE(output.OpenDevice(failure));
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(output.HasDevice());
    SimulateNoAudioDevice(false);
    auto voice = ConstantBuffer(output.GetMixer(), 8192, 10);
    voice->Play();
    EXPECT_FLOAT_EQ(output.GetMixer().Render(1)[0], 0.25f);
}

namespace {
// The first stereo frame in a raw float capture that is not silence; empty when there is none yet.
std::vector<float> FirstSoundingFrame(const std::string& file)
{
    std::FILE* in = std::fopen(file.c_str(), "rb");
    if (!in)
        return {};
    float frame[2] = {};
    std::vector<float> found;
    // Takes whole frames only. A frame still half written ends the loop and is found by a later
    // call, since each call reads from the beginning.
    while (std::fread(frame, sizeof(float), 2, in) == 2) {
        if (frame[0] != 0.0f || frame[1] != 0.0f) {
            found.assign(frame, frame + 2);
            break;
        }
    }
    std::fclose(in);
    return found;
}
} // namespace

TEST(AudioDevice, TheDeviceCallbackPullsFromTheMixer)
{
    // SDL's disk driver writes what the callback produced to a file, at the device's pace.
    // Named after the process: builds running their tests side by side must not share it.
    const std::string file = ::testing::TempDir() + "audio-device-capture-" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // Copied because the setenv below may invalidate the text that getenv returned.
    const std::string saved = previous ? previous : "";
    // Both variables must be set before OpenDevice, which is when SDL picks its driver.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        AudioOutput output;
        auto voice = ConstantBuffer(output.GetMixer(), 8192, 44100);
        voice->Play();
        std::string failure;
        ASSERT_TRUE(output.OpenDevice(failure)) << failure;
        EXPECT_TRUE(output.HasDevice());
        // SDL's device thread writes silence while the device is still paused, so what the
        // callback made may follow a stretch of zeros.
        for (int i = 0; i < 500 && FirstSoundingFrame(file).empty(); ++i) // the device's pace
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        output.CloseDevice();
        EXPECT_FALSE(output.HasDevice());
    }
    // A variable that was absent is removed again instead of being left empty, so later tests in
    // this process see the environment as it was.
    if (previous)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    const std::vector<float> first = FirstSoundingFrame(file);
    std::remove(file.c_str());
    // If the wait above ran out after its 500 rounds of 10 ms, the frame is empty and the test
    // stops here before indexing it.
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FLOAT_EQ(first[0], 0.25f);
    EXPECT_FLOAT_EQ(first[1], 0.25f);
}

TEST(SoundBufferFormat, ABufferWhoseResampledSamplesWouldNotFitIsRefused)
{
    Mixer mixer;
    // 200 MB at 100 Hz would be 88 GB at the mixer's rate.
    EXPECT_EQ(SoundBuffer::Create(mixer, Format(1, 8, 100), 200u << 20), nullptr);
    // The same low rate is fine for a short sound: 4410 frames grow 441 times to about 1.9
    // million, some 16 MB of stereo float.
    EXPECT_NE(SoundBuffer::Create(mixer, Format(1, 8, 100), 4410), nullptr);
    // 200 MB of 8-bit mono at 200 kHz is 1.6 GB of stereo float before it is brought down to
    // the mixer's rate.
    EXPECT_EQ(SoundBuffer::Create(mixer, Format(1, 8, 200000), 200u << 20), nullptr);
    EXPECT_NE(SoundBuffer::Create(mixer, Format(1, 8, 200000), 200000), nullptr);
}

namespace {

// A source whose mix waits until the test lets it go, like a synthesizer rendering a long block.
class HeldSource final : public AudioSource {
public:
    void Mix(float*, std::size_t) override
    {
        // Waiting on the condition gives up the lock, so the test thread can get in to see mixing_
        // and set released_. The flag is never reset, so any later mix returns at once.
        std::unique_lock guard(lock_);
        mixing_ = true;
        changed_.notify_all();
        changed_.wait(guard, [this] { return released_; });
    }
    void WaitUntilMixing()
    {
        std::unique_lock guard(lock_);
        // The flag is checked before sleeping, so this also returns when the mix began before the
        // call.
        changed_.wait(guard, [this] { return mixing_; });
    }
    void Release()
    {
        std::lock_guard guard(lock_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool mixing_ = false;
    bool released_ = false;
};

// Render must not hold a lock that Stop, SetCurrentPosition or Play needs while a source mixes. If
// it did, the test would hang instead of failing, because the source is released only after those
// calls.
TEST(Mixer, ASoundStartedWhileMusicRendersDoesNotWaitForIt)
{
    Mixer mixer;
    HeldSource music;
    mixer.AddSource(&music);
    auto effect = ConstantBuffer(mixer, 1000, 100);
    std::thread audio([&] { (void)mixer.Render(64); });
    music.WaitUntilMixing();
    // The audio thread is inside the music's mix: starting the effect must not need it to end.
    effect->Stop();
    effect->SetCurrentPosition(0);
    effect->Play();
    EXPECT_TRUE(effect->IsPlaying());
    music.Release();
    // The thread uses the mixer and the source, so it has to finish before the source is removed
    // and the locals go away.
    audio.join();
    mixer.RemoveSource(&music);
}

} // namespace
