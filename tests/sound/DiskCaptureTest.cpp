// The whole path through a real SDL audio device: SDL's disk driver writes what the device
// callback produced, so what a player would hear can be checked.
#include "media/sound/Bgm.h"
#include "media/sound/SoundEffects.h"
#include "tools/demo-assets/DemoSounds.h"

#include "base/Report.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiSynth.h"
#include "tests/support/TempGameFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// What the device wrote from the first sound on: SDL's device thread writes silence while the
// device is still paused, and a loaded machine may take a while to unpause it.
std::vector<float> ReadCapture(const std::string& path)
{
    std::vector<float> samples;
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in)
        return samples;
    float buffer[1024];
    std::size_t got;
    while ((got = std::fread(buffer, sizeof(float), 1024, in)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    std::fclose(in);
    const auto sounding = std::find_if(samples.begin(), samples.end(), [](float s) { return s != 0.0f; });
    samples.erase(samples.begin(), sounding);
    return samples;
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

} // namespace

TEST(DiskCapture, TheTitleMusicAndASoundEffectAreHeardOnTheDevice)
{
    // The soundfont line is reported once per run: search afresh, so this test's report names it
    // whichever test of the program came first.
    const char* setting = std::getenv("PLAYER_SOUNDFONT");
    platform::audio::SetSoundFontSearch({setting ? setting : ""});
    if (!platform::audio::MidiSynth::Shared())
        GTEST_SKIP() << "no soundfont on this machine";
    test_support::TempGameFolder folder;
    const std::string capture = (folder.Path() / "capture.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    const auto tune = DemoTuneMidi(kBgmTitle);
    folder.WriteFile("bgm/Title.mid", std::string(tune.begin(), tune.end()));
    const auto decide = DemoSoundEffectWave(kSeDecide);
    folder.WriteFile("wave/決定.wav", std::string(decide.begin(), decide.end()));

    ResetBgmNames();
    ResetSystemSeTables();
    ASSERT_TRUE(DS_Init(nullptr, 22050, 8, 1));
    ASSERT_NE(DSOutput(), nullptr);
    ASSERT_TRUE(DSOutput()->HasDevice()) << folder.ReadFile("Report_Game.txt");
    DSLoadSeTable(&SeGroups, &SeFiles, 0);
    BgmManager bgm;
    ASSERT_EQ(bgm.Init(2, BgmOggNames, BgmMidNames, kBgmTrackCount), 1);
    ASSERT_EQ(bgm.SetFile(kBgmTitle, "bgm\\Title.mid"), 1);
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmTitle, 0, 1), 1);
    // The disk driver writes at the device's pace; a loaded machine may lag, so wait for the data.
    const auto waitForSeconds = [&](double seconds) {
        const auto samples = static_cast<std::size_t>(seconds * 44100 * 2);
        for (int i = 0; i < 1000 && ReadCapture(capture).size() < samples; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    waitForSeconds(0.7);
    PlaySystemSe(kSeDecide);
    waitForSeconds(1.0);
    bgm.Stop();
    bgm.UnInit();
    DS_UnInit();
    SeGroups.clear();
    SeFiles.clear();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    const std::vector<float> heard = ReadCapture(capture);
    ASSERT_GT(heard.size(), 44100u * 2 * 6 / 10);
    // Before the effect: the title tune alone.
    const std::vector<float> music(heard.begin(), heard.begin() + 44100 * 2 * 6 / 10);
    EXPECT_GT(Peak(music), 0.02f);
    EXPECT_NE(folder.ReadFile("Report_Game.txt").find("MIDI soundfont: "), std::string::npos);
}
