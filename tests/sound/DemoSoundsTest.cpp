/*
 * Feeds the generated demo waves, tunes and Ogg music to the same readers and converters that
 * playback code uses, so an asset in a format they refuse fails here.
 */
#include "tools/demo-assets/DemoSounds.h"
#include "media/sound/SmfConvert.h"

#include "platform/audio/Mixer.h"
#include "platform/audio/VoxChannel.h"
#include "platform/audio/WaveFile.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

using namespace platform::audio;

TEST(DemoSounds, EveryGeneratedFileIsOneThePlayerPlays)
{
    for (int id = 0; id < 11; ++id) {
        const auto file = DemoSoundEffectWave(id);
        WaveData wave;
        ASSERT_EQ(ReadWave(file, wave), WaveReadResult::Ok) << id;
        EXPECT_TRUE(IsPlayableFormat(wave.format, static_cast<uint32_t>(wave.samples.size()))) << id;
    }
    for (int track = 0; track < 4; ++track) {
        const SmfConversion tune = SmfConvert(DemoTuneMidi(track));
        EXPECT_FALSE(tune.image.empty()) << track;
        // At least 3360 ticks, so a tune that converts but is nearly empty fails too.
        EXPECT_GE(tune.lengthTicks, 480u * 7) << track;
    }
    test_support::TempGameFolder folder;
    const auto ogg = DemoTuneOgg(2.0);
    folder.WriteFile("bgm/Stage.ogg", std::string(ogg.begin(), ogg.end()));
    Mixer mixer;
    VoxChannel* channel = CreateVoxChannel(mixer);
    EXPECT_NE(channel->Load("bgm\\Stage.ogg"), 0);
    // Released while the mixer it was created on still exists; mixer is destroyed at the end of
    // the test.
    channel->Release();
}
