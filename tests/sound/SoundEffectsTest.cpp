/*
 * Tests loading, playing and volume of sound effects by pulling samples from the mixer. The
 * fixture starts the sound layer without a device in a temporary game folder and fills the global
 * effect tables; each test then writes the waves it needs. Those waves hold one constant value, so
 * the rendered level shows both the gain and how many buffers sound at once. The last test does
 * without the fixture because it needs the layer not to be started.
 */
#include "media/sound/SoundEffects.h"

#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/WaveFile.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace platform::audio;
using platform::Sjis;

namespace {

std::string Bytes(const std::vector<uint8_t>& v)
{
    return std::string(v.begin(), v.end());
}

// A 16-bit mono wave at 44100 Hz whose every sample is value.
std::string ConstantWave(int16_t value, uint32_t frames)
{
    std::vector<uint8_t> samples(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // Samples are stored low byte first. A value of 16384 comes out of the mixer as 16384 /
        // 32768 = 0.5, and 8192 as 0.25.
        samples[i * 2] = static_cast<uint8_t>(value & 0xFF);
        samples[i * 2 + 1] = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    // The wave has the mixer's own rate, so one input frame gives one output frame and tests can
    // point at exact positions.
    return Bytes(MakeWaveFile(MakePcmFormat(1, 16, kMixRate), samples));
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// A game folder with the sound layer started on the silent output (the tests pull the mixer).
class SoundEffects : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The report has to be open before DS_Init, whose message about the missing device is read
        // back by a test.
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        // A synth left by an earlier test of the program may still ring (reverb) into the mixer.
        const char* setting = std::getenv("PLAYER_SOUNDFONT");
        SetSoundFontSearch({setting ? setting : ""});
        // Must come before DS_Init, so that start-up already finds no device.
        SimulateNoAudioDevice(true);
        ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
        ResetSystemSeTables();
    }
    void TearDown() override
    {
        DS_UnInit();
        SimulateNoAudioDevice(false);
        // The tables and the hook are global; whatever stayed in them would reach the next test.
        SeGroups.clear();
        SeFiles.clear();
        SetSoundRequestHook(nullptr);
    }
    // Valid only between DS_Init and DS_UnInit, since DSOutput() is null while the layer is not
    // running.
    Mixer& GetMixer() { return DSOutput()->GetMixer(); }
    std::string Report() const { return folder.ReadFile("Report_Game.txt"); }

    test_support::TempGameFolder folder;
};

} // namespace

TEST_F(SoundEffects, TheSystemTableNamesElevenWaveFiles)
{
    ASSERT_EQ(SeFiles.size(), 11u);
    ASSERT_EQ(SeGroups.size(), 11u);
    // The table holds CP932 bytes, so names are converted to UTF-8 before comparing; the check of
    // row 1 converts the expected text instead.
    EXPECT_EQ(platform::cp932::ToUtf8(SeFiles[0].file), "wave\\カーソル移動.wav");
    EXPECT_EQ(platform::cp932::ToUtf8(SeFiles[10].file), "wave\\回復.wav");
    EXPECT_EQ(std::string(SeFiles[1].file), std::string(Sjis("wave\\決定.wav")));
    for (const SeFile& row : SeFiles) {
        EXPECT_EQ(row.count, 1);
        EXPECT_EQ(row.volume, 0);
        EXPECT_EQ(row.flag, 1);
    }
}

TEST_F(SoundEffects, WithoutADeviceStartUpGoesOnSilentAndSaysSo)
{
    EXPECT_NE(Report().find(Sjis("音なしで続けます")), std::string::npos);
    EXPECT_NE(DSOutput(), nullptr);
}

TEST_F(SoundEffects, AnEffectSoundsAtTheGainOfTheSeVolume)
{
    folder.WriteFile("wave/決定.wav", ConstantWave(16384, 4410));
    folder.WriteFile("wave/カーソル移動.wav", ConstantWave(16384, 4410));
    // Volumes are hundredths of a decibel: -1000 is -10 dB, a factor of 10^(-1000/2000) = 0.3162.
    // A missing wave does not make the load fail.
    ASSERT_EQ(DSLoadSeTable(&SeGroups, &SeFiles, -1000), 1); // SeVolume 9000
    ASSERT_EQ(SeGroups[kSeDecide].count, 1);
    ASSERT_EQ(SeGroups[kSeCursor].count, 1);
    EXPECT_TRUE(SeGroups[kSeCancel].buffers.empty()); // its file is missing: stays silent
    EXPECT_EQ(DSGetVolume(&SeGroups[kSeDecide], 0), -1000);

    DSPlayBufferGrope(&SeGroups[kSeDecide], 0);
    EXPECT_NEAR(Peak(GetMixer().Render(2048)), 0.5f * 0.3162f, 1e-3);
    DSPlayBufferGrope(&SeGroups[kSeCancel], 0); // empty: nothing, no fault
}

TEST_F(SoundEffects, BuffersArePlayedInTurnSoPlaysOverlap)
{
    // One second of sound, so no buffer runs out while the others are started.
    folder.WriteFile("wave/a.wav", ConstantWave(8192, 44100));
    DSBufferGrope effect;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(&effect, "wave\\a.wav", 3, 0));
    ASSERT_EQ(effect.buffers.size(), 3u);
    std::vector<int> used;
    for (int i = 0; i < 4; ++i) {
        // Holds the index of the buffer the coming play will use. The fourth play wraps to buffer
        // 0 and restarts it, so the level stays at 3 * 0.25.
        used.push_back(effect.next);
        DSPlayBufferGrope(&effect, 0);
    }
    EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0}));
    // Three buffers play at once: three times the level.
    EXPECT_NEAR(GetMixer().Render(16)[0], 0.75f, 1e-5);
    DSReleaseBufferGrope(&effect);
    EXPECT_TRUE(effect.buffers.empty());
    // Releasing the group also takes its sounding voices out of the mixer.
    EXPECT_EQ(GetMixer().VoiceCount(), 0u);
}

TEST_F(SoundEffects, ASingleBufferEffectRestartsInsteadOfOverlapping)
{
    folder.WriteFile("wave/カーソル移動.wav", ConstantWave(8192, 44100));
    DSLoadSeTable(&SeGroups, &SeFiles, 0);
    const uint16_t diagonal = 1 | 8; // left and down
    // Mode 3 accepts both axes and would sound twice, but the effect has one buffer, so the level
    // is 0.25 and not 0.5.
    DSPlayCursorSe(&diagonal, 3, kSeCursor);
    EXPECT_NEAR(GetMixer().Render(16)[0], 0.25f, 1e-5);

    // Along a vertical list only up and down sound.
    const uint16_t left = 1;
    DSBufferGrope& cursor = SeGroups[kSeCursor];
    // Stopped first, so that IsPlaying below tells only what the next call did.
    cursor.buffers[0]->Stop();
    DSPlayCursorSe(&left, 2, kSeCursor);
    EXPECT_FALSE(cursor.buffers[0]->IsPlaying());
    DSPlayCursorSe(&left, 1, kSeCursor);
    EXPECT_TRUE(cursor.buffers[0]->IsPlaying());
}

TEST_F(SoundEffects, DiagonalOnAGridPlaysTwice)
{
    folder.WriteFile("wave/カーソル移動.wav", ConstantWave(8192, 100));
    // Set before loading, because the load creates as many buffers as the row asks for. With
    // three, two plays move next from 0 to 2 without wrapping.
    SeFiles[kSeCursor].count = 3;
    DSLoadSeTable(&SeGroups, &SeFiles, 0);
    const uint16_t diagonal = 2 | 4;
    DSPlayCursorSe(&diagonal, 3, kSeCursor);
    EXPECT_EQ(SeGroups[kSeCursor].next, 2);
    const uint16_t none = 0;
    DSPlayCursorSe(&none, 3, kSeCursor);
    EXPECT_EQ(SeGroups[kSeCursor].next, 2);
}

TEST_F(SoundEffects, VolumesAreClampedAndRelativeChangesAddToTheCurrentValue)
{
    folder.WriteFile("wave/a.wav", ConstantWave(8192, 100));
    DSBufferGrope effect;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(&effect, "wave\\a.wav", 2, -9800));
    EXPECT_EQ(DSGetVolume(&effect, 1), -9800);
    // The change is relative: -9800 - 500 = -10300, which is held at the floor of -10000.
    EXPECT_EQ(DSSetVolume(&effect, 0, -500, true), -10000);
    // An absolute value above the ceiling ends at 0, full volume.
    EXPECT_EQ(DSSetVolume(&effect, 0, 300, false), 0);
    EXPECT_EQ(DSSetVolume(&effect, 5, -100, false), 0); // no such buffer
    EXPECT_EQ(DSGetVolume(&effect, -1), 0);
    DSReleaseBufferGrope(&effect);
}

TEST_F(SoundEffects, RejectedWavesAreReportedAndStaySilent)
{
    // The explicit length keeps the zero bytes; without it the string would end at the first one.
    // Format tag 6 is A-law, which is not PCM.
    const std::string fmt18Alaw = std::string("\x06\x00\x01\x00\x22\x56\x00\x00\x22\x56\x00\x00\x01\x00\x08\x00\x00\x00", 18);
    // The tag says PCM, but a 40-byte format chunk is refused all the same, with a message of its
    // own.
    std::string fmt40(40, '\0');
    fmt40[0] = 1;
    auto riff = [](const std::string& fmt) {
        auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
        // The RIFF size counts everything behind the size field, including the word WAVE.
        const std::string body = "WAVE" + std::string("fmt ") + u32(uint32_t(fmt.size())) + fmt + "data" + u32(4) + "abcd";
        return "RIFF" + u32(uint32_t(body.size())) + body;
    };
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {riff(fmt40), "wave\\決定.wav の読み込みに失敗しました…\n対応していない形式か、不正なwavファイルです。\n"
                      "本ソフトではPCM形式のみ再生できます。"},
        {riff(fmt18Alaw), "wave\\決定.wav の読み込みに失敗しました…\nPCM形式以外の形式です。\n本ソフトではPCM形式のみ再生できます。"},
        {"not a wave file at all", "wave\\決定.wav の読み込みに失敗しました…\n不正なファイルです。"},
    };
    for (const Case& c : cases) {
        folder.WriteFile("wave/決定.wav", c.bytes);
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        DSBufferGrope effect;
        EXPECT_FALSE(DSCreateBufferGropeFromFile(&effect, Sjis("wave\\決定.wav"), 1, 0));
        EXPECT_TRUE(effect.buffers.empty());
        EXPECT_NE(Report().find(Sjis(c.text)), std::string::npos) << c.text;
        // Playing the group left empty by the failed load must do nothing.
        DSPlayBufferGrope(&effect, 0);
    }
}

TEST_F(SoundEffects, ATruncatedWavePlaysOnlyTheSamplesItHolds)
{
    std::string file = ConstantWave(8192, 1000);
    file.resize(file.size() - 1000); // 500 frames gone, the header still says 1000
    folder.WriteFile("wave/a.wav", file);
    ::WaveData wave;
    ASSERT_TRUE(DSLoadWave("wave\\a.wav", &wave));
    // The size is in bytes and reflects what the file really holds: 2000 announced less 1000 cut
    // off.
    EXPECT_EQ(wave.size, 1000u);
    DSBufferGrope effect;
    ASSERT_TRUE(DSCreateBufferGropeFromFile(&effect, "wave\\a.wav", 1, 0));
    DSPlayBufferGrope(&effect, 0);
    const auto out = GetMixer().Render(600);
    // Output is interleaved stereo, so frame n starts at index n * 2. Frame 499 is the last one
    // held, and frame 500 must already be silence.
    EXPECT_NEAR(out[499 * 2], 0.25f, 1e-5);
    EXPECT_NEAR(out[500 * 2], 0.0f, 1e-6);
}

TEST_F(SoundEffects, ActionSoundsAreLoadedAnewForEachPlay)
{
    folder.WriteFile("wave/hit.wav", ConstantWave(8192, 100));
    DSBufferGrope action;
    EXPECT_EQ(DSPlayFile(&action, "wave\\hit.wav", -600), 1);
    // -600 is -6 dB, a factor of 0.5012, giving about 0.125.
    EXPECT_NEAR(GetMixer().Render(4)[0], 0.25f * 0.5012f, 1e-4);
    EXPECT_EQ(DSPlayFile(&action, "wave\\none.wav", 0), 0);
    EXPECT_TRUE(action.buffers.empty());
    // Only 4 of the 100 frames of the first sound were rendered, so it was still playing: a failed
    // load also ends the previous sound.
    EXPECT_EQ(GetMixer().VoiceCount(), 0u);
}

TEST_F(SoundEffects, EventThreadRequestsGoThroughTheHook)
{
    folder.WriteFile("wave/決定.wav", ConstantWave(8192, 100));
    DSLoadSeTable(&SeGroups, &SeFiles, 0);
    std::vector<int> queued;
    // Returning true means the hook has taken the request, and nothing is played on the spot. With
    // false, PlaySystemSe plays the effect itself.
    SetSoundRequestHook([&](int id) {
        queued.push_back(id);
        return true;
    });
    PlaySystemSe(kSeDecide);
    EXPECT_EQ(queued, std::vector<int>{kSeDecide});
    EXPECT_FALSE(SeGroups[kSeDecide].buffers[0]->IsPlaying());
    SetSoundRequestHook([](int) { return false; });
    PlaySystemSe(kSeDecide);
    EXPECT_TRUE(SeGroups[kSeDecide].buffers[0]->IsPlaying());
}

TEST(SoundEffectsUninitialised, EveryCallIsANoOpThatReportsSuccess)
{
    DSBufferGrope effect;
    // No such file exists here: without a running layer the call reports success before a missing
    // wave could matter.
    EXPECT_TRUE(DSCreateBufferGropeFromFile(&effect, "wave\\a.wav", 1, 0));
    EXPECT_EQ(DSPlayFile(&effect, "wave\\a.wav", 0), 1);
    EXPECT_EQ(DSSetVolume(&effect, 0, -100, false), 0);
    DSPlayBufferGrope(&effect, 0);
    EXPECT_EQ(DSOutput(), nullptr);
}
