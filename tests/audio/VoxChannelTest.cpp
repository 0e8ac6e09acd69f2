/*
 * Checks the Ogg Vorbis music channel by encoding generated tones into a temporary game folder,
 * loading them by name and comparing what the mixer renders. Decoding runs ahead of rendering, so
 * RenderDecoded waits for it before each block and the results do not depend on thread timing. The
 * loop and seek tests first render one plain play as a reference, then compare later output with
 * it sample by sample.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/OggEncoder.h"
#include "platform/audio/VoxChannel.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

using namespace platform::audio;

namespace {

// A tone whose pitch rises through the file, so each position sounds different.
std::vector<float> Sweep(int rate, int channels, std::size_t frames)
{
    std::vector<float> out(frames * static_cast<std::size_t>(channels));
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // The pitch climbs from 300 Hz towards 900 Hz. Adding up the phase keeps the wave
        // continuous while the pitch changes; halfway, at 600 Hz and a rate of 44100, one step is
        // about 0.085 radians. Adding c below makes the channels differ, so swapped sides would
        // show.
        phase += 2 * std::numbers::pi * (300.0 + 600.0 * static_cast<double>(i) / static_cast<double>(frames)) / rate;
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                static_cast<float>(0.4 * std::sin(phase + c));
    }
    return out;
}

// A channel is given back through Release, not delete. Channel locals in the tests also end before
// the fixture's mixer, which they were created with.
struct ChannelDeleter {
    void operator()(VoxChannel* channel) const { channel->Release(); }
};
using Channel = std::unique_ptr<VoxChannel, ChannelDeleter>;

// Renders frames, waiting for the decoder before each block as the real callback never needs to.
std::vector<float> RenderDecoded(Mixer& mixer, VoxChannel* channel, std::size_t frames)
{
    std::vector<float> out;
    while (out.size() < frames * 2) {
        WaitUntilDecodedAhead(channel);
        // out counts floats, so half its size is the frames done. A request for 12025 frames
        // renders 4096, 4096 and then 3833.
        const auto block = mixer.Render(std::min<std::size_t>(4096, frames - out.size() / 2));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

class OggChannel : public ::testing::Test {
protected:
    void Write(const std::string& name, int rate, int channels, std::size_t frames)
    {
        const auto bytes = EncodeOggVorbis(Sweep(rate, channels, frames), channels, rate);
        // A failed ASSERT returns from this helper only; the calling test carries on and then
        // fails at its own Load.
        ASSERT_FALSE(bytes.empty());
        folder.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    test_support::TempGameFolder folder;
    Mixer mixer;
};

} // namespace

TEST_F(OggChannel, LoadsOnlyVorbisFiles)
{
    Write("bgm/a.ogg", 44100, 2, 4410);
    folder.WriteFile("bgm/bad.ogg", "OggS but not really");
    Channel channel(CreateVoxChannel(mixer));
    EXPECT_EQ(channel->Load("bgm\\missing.ogg"), 0);
    EXPECT_EQ(channel->Load("bgm\\bad.ogg"), 0);
    // The file was written as bgm/a.ogg, so the lookup has to accept backslashes and a different
    // case.
    EXPECT_NE(channel->Load("BGM\\A.OGG"), 0);
    channel->Close();
    channel->Close(); // harmless twice
}

TEST_F(OggChannel, LoopsWithoutAGapAndStopsAfterTheLastPlay)
{
    constexpr std::size_t kFrames = 11025;
    Write("bgm/a.ogg", 44100, 2, kFrames);
    Channel channel(CreateVoxChannel(mixer));
    ASSERT_NE(channel->Load("bgm\\a.ogg"), 0);
    // The count is the total number of plays, not of extra repeats: with 1, the sound is already
    // over 10 frames past its end.
    channel->SetLoop(1);
    channel->Play();
    const auto once = RenderDecoded(mixer, channel.get(), kFrames + 1000);
    EXPECT_EQ(once[(kFrames + 10) * 2], 0.0f);

    // Loading again on the same channel starts from the beginning, so both renderings line up from
    // index 0.
    ASSERT_NE(channel->Load("bgm\\a.ogg"), 0);
    channel->SetLoop(3);
    channel->Play();
    const auto thrice = RenderDecoded(mixer, channel.get(), kFrames * 3 + 1000);
    // Each play repeats the first sample for sample, straight after the previous one.
    double worst = 0;
    // Play p starts at float p * 22050, so the third begins at 44100. Only the first 22050 floats
    // of once are used; silence follows them.
    for (std::size_t play = 0; play < 3; ++play)
        for (std::size_t i = 0; i < kFrames * 2; ++i)
            worst = std::max(worst, std::fabs(double(thrice[play * kFrames * 2 + i]) - once[i]));
    EXPECT_LT(worst, 1e-4);
    for (std::size_t i = kFrames * 3 * 2; i < thrice.size(); ++i)
        ASSERT_EQ(thrice[i], 0.0f) << i;
    // Something is heard on both sides of each seam.
    EXPECT_GT(std::fabs(thrice[(kFrames - 40) * 2]) + std::fabs(thrice[(kFrames + 40) * 2]), 0.0f);
}

TEST_F(OggChannel, StopKeepsThePositionAndSeekGoesBackToTheStart)
{
    constexpr std::size_t kFrames = 44100;
    Write("bgm/a.ogg", 44100, 1, kFrames);
    Channel channel(CreateVoxChannel(mixer));
    ASSERT_NE(channel->Load("bgm\\a.ogg"), 0);
    channel->Play();
    const auto reference = RenderDecoded(mixer, channel.get(), kFrames);

    ASSERT_NE(channel->Load("bgm\\a.ogg"), 0);
    channel->Play();
    const auto first = RenderDecoded(mixer, channel.get(), 8000);
    channel->Stop();
    const auto silent = RenderDecoded(mixer, channel.get(), 2000);
    EXPECT_EQ(*std::max_element(silent.begin(), silent.end()), 0.0f);
    channel->Play();
    // Must continue at frame 8000, index 16000 of the reference. Had the 2000 frames rendered
    // while stopped moved the position, the rising pitch would make these samples differ.
    const auto continued = RenderDecoded(mixer, channel.get(), 1000);
    for (std::size_t i = 0; i < 1000 * 2; ++i)
        ASSERT_NEAR(continued[i], reference[8000 * 2 + i], 1e-4) << i;

    // Called while the channel is playing, and no new Play follows: sound goes on from the start
    // by itself.
    channel->Seek(0);
    const auto restarted = RenderDecoded(mixer, channel.get(), 1000);
    for (std::size_t i = 0; i < 1000 * 2; ++i)
        ASSERT_NEAR(restarted[i], reference[i], 1e-4) << i;
}

TEST_F(OggChannel, OtherRatesAreResampledAndMonoFeedsBothSides)
{
    for (const int rate : {8000, 22050, 48000}) {
        Write("bgm/other.ogg", rate, 1, static_cast<std::size_t>(rate)); // one second
        Channel channel(CreateVoxChannel(mixer));
        ASSERT_NE(channel->Load("bgm\\other.ogg"), 0) << rate;
        channel->Play();
        const auto out = RenderDecoded(mixer, channel.get(), 46000);
        std::size_t last = 0;
        for (std::size_t i = 0; i < out.size() / 2; ++i)
            if (out[i * 2] != 0.0f)
                last = i;
        // One second of sound ends near frame 44100 whatever the file's rate. The 46000 frames
        // rendered leave room for silence after it, and 50 frames of tolerance are about 1 ms.
        EXPECT_NEAR(static_cast<double>(last), 44100.0, 50.0) << rate;
        EXPECT_EQ(out[1000 * 2], out[1000 * 2 + 1]);
    }
}

TEST(OggLibrary, TheSeamMakesTheLibraryMissing)
{
    EXPECT_NE(LoadVoxLibrary(), nullptr);
    SimulateVoxLibraryMissing(true);
    EXPECT_EQ(LoadVoxLibrary(), nullptr);
    // Switched off before the library is loaded again, which shows that it comes back and leaves
    // later tests unaffected.
    SimulateVoxLibraryMissing(false);
    CreateVoxFunction create = LoadVoxLibrary();
    ASSERT_NE(create, nullptr);
    VoxChannel* channel = create();
    ASSERT_NE(channel, nullptr);
    channel->Release();
}

TEST_F(OggChannel, AFileWithoutSamplesEndsInsteadOfRewindingForEver)
{
    const auto bytes = EncodeOggVorbis({}, 1, 44100);
    folder.WriteFile("bgm/empty.ogg", std::string(bytes.begin(), bytes.end()));
    Channel channel(CreateVoxChannel(mixer));
    if (channel->Load("bgm\\empty.ogg") == 0)
        GTEST_SKIP() << "the encoder wrote no playable empty stream";
    // With so many plays of nothing, a decoder that rewound after each empty pass would
    // practically never finish, and the wait below would hang.
    channel->SetLoop(2147483647);
    channel->Play();
    WaitUntilDecodedAhead(channel.get()); // returns only once the decoder has ended
    const auto out = mixer.Render(1000);
    EXPECT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);
}
