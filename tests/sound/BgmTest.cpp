/*
 * Drives BgmManager through naming, starting, interrupting and resuming music, and through its
 * failures. Tracks play either as Ogg on the channels behind Vox() or as MIDI on the streams
 * behind Midi(). The tests pull blocks from the shared mixer themselves, so positions can be
 * compared frame by frame. Name tables must be reset before Init receives them, and music files
 * must exist before Play looks for them.
 */
#include "media/sound/Bgm.h"
#include "tools/demo-assets/SmfWriter.h"

#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiSynth.h"
#include "platform/audio/OggEncoder.h"
#include "tests/support/RecordingMessageBoxes.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

using namespace platform::audio;
using platform::Sjis;

namespace {

// One second of a tone whose pitch rises, so each moment sounds different.
std::string OggSweep(double seconds, double base)
{
    const auto frames = static_cast<std::size_t>(seconds * kMixRate);
    std::vector<float> samples(frames);
    double phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // The phase is summed step by step, so the wave has no jumps while its pitch climbs by 400
        // Hz: a base of 300 ends near 700.
        phase += 2 * std::numbers::pi * (base + 400.0 * static_cast<double>(i) / static_cast<double>(frames)) / kMixRate;
        samples[i] = static_cast<float>(0.4 * std::sin(phase));
    }
    const auto bytes = EncodeOggVorbis(samples, 1, kMixRate);
    return std::string(bytes.begin(), bytes.end());
}

class Music : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        // SetFile writes into these shared tables, so names set by one test would otherwise reach
        // the next.
        ResetBgmNames();
        // A synth left by an earlier test of the program may still ring (reverb) into the mixer.
        const char* setting = std::getenv("PLAYER_SOUNDFONT");
        platform::audio::SetSoundFontSearch({setting ? setting : ""});
    }
    void TearDown() override { bgm.UnInit(); }

    // The 2 is the channel count, one for the field and one for the battle; Render walks the same
    // two.
    int Init() { return bgm.Init(2, BgmOggNames, BgmMidNames, kBgmTrackCount); }

    // Renders, waiting for the Ogg decoders first, as the device's margin would allow.
    std::vector<float> Render(std::size_t frames)
    {
        std::vector<float> out;
        // Works in whole blocks, so the result may be longer than asked: 88200 frames become 87
        // blocks, or 89088 frames, with two samples per frame.
        for (std::size_t done = 0; done < frames; done += 1024) {
            for (int c = 0; c < 2; ++c)
                if (VoxChannel* channel = bgm.Vox().Channel(c))
                    WaitUntilDecodedAhead(channel);
            const auto block = Output().GetMixer().Render(1024);
            out.insert(out.end(), block.begin(), block.end());
        }
        return out;
    }

    // Members are destroyed in reverse order, so bgm goes before the folder that holds its files.
    test_support::TempGameFolder folder;
    test_support::RecordingMessageBoxes boxes;
    BgmManager bgm;
};

} // namespace

TEST_F(Music, SetFileSortsNamesByTheirExactExtension)
{
    ASSERT_EQ(Init(), 1);
    struct Case {
        const char* name;
        int result;
        int type;
        const char* ogg;
        const char* mid;
    };
    // The rows build on each other, as all set the same track. Row one replaces the MIDI name and
    // keeps the default Ogg name; row two keeps "bgm\\a.mid" from row one. An extension in
    // capitals is not recognised and the name goes into both tables, while a name without an
    // extension empties both.
    const Case cases[] = {
        {"bgm\\a.mid", 1, kBgmMidi, "bgm\\Stage.ogg", "bgm\\a.mid"},
        {"bgm\\b.ogg", 1, kBgmOgg, "bgm\\b.ogg", "bgm\\a.mid"},
        {"bgm\\c.MID", 0, kBgmUndecided, "bgm\\c.MID", "bgm\\c.MID"},
        {"bgm\\noextension", 0, kBgmUndecided, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bgm.SetFile(kBgmStage, c.name), c.result) << c.name;
        EXPECT_EQ(bgm.TrackType(kBgmStage), c.type) << c.name;
        EXPECT_STREQ(BgmOggNames[kBgmStage], c.ogg) << c.name;
        EXPECT_STREQ(BgmMidNames[kBgmStage], c.mid) << c.name;
    }
    // A name longer than an entry is unplayable and leaves the other tracks alone.
    const std::string huge = std::string(300, 'x') + ".ogg";
    EXPECT_EQ(bgm.SetFile(kBgmStage, huge.c_str()), 0);
    EXPECT_STREQ(BgmOggNames[kBgmStage], "");
    EXPECT_STREQ(BgmOggNames[kBgmBattle], "bgm\\Battle.ogg");
    EXPECT_STREQ(BgmMidNames[kBgmBattle], "bgm\\Battle.mid");
}

TEST_F(Music, OggStageMusicContinuesAfterTheBattle)
{
    folder.WriteFile("bgm/Stage.ogg", OggSweep(3.0, 300));
    folder.WriteFile("bgm/Battle.ogg", OggSweep(1.0, 900));
    ASSERT_EQ(Init(), 1);
    // A reference of the stage music from its start.
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmStage, 0, 1), 1);
    // Two seconds are enough: the comparison below needs 20480 frames of playing plus 4096, or
    // 24576.
    const auto reference = Render(2 * 44100);
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmStage, 1, 1), 1); // restarted from the start
    const auto stage = Render(20 * 1024);                   // stopped after 20480 frames
    // ChannelPlayer gives 1 for Ogg, 2 for MIDI and 0 for nothing.
    EXPECT_EQ(bgm.ChannelPlayer(kBgmFieldChannel), 1);

    // The battle has its own channel, which lets the field channel keep its place while it is
    // interrupted.
    ASSERT_EQ(bgm.Play(kBgmBattleChannel, kBgmBattle, 0, 1), 1);
    EXPECT_EQ(bgm.Vox().Current(), kBgmBattleChannel);
    (void)Render(10 * 1024);
    bgm.Resume(kBgmFieldChannel, kBgmStage, 1, 1);
    EXPECT_EQ(bgm.Vox().Current(), kBgmFieldChannel);
    EXPECT_EQ(bgm.CurrentTrack(), kBgmStage);
    const auto after = Render(4096);
    double worst = 0;
    for (std::size_t i = 0; i < 4096 * 2; ++i)
        worst = std::max(worst, std::fabs(double(after[i]) - reference[20 * 1024 * 2 + i]));
    EXPECT_LT(worst, 1e-4);
}

TEST_F(Music, TheSameTrackIsNotRestartedUnlessForced)
{
    folder.WriteFile("bgm/WorldMap.ogg", OggSweep(1.0, 300));
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmWorldMap, 0, 0), 1);
    (void)Render(8192);
    VoxChannel* field = bgm.Vox().Channel(kBgmFieldChannel);
    ASSERT_NE(field, nullptr);
    // The last argument is the force flag. With 0, asking for the track already playing succeeds
    // and leaves the field channel current.
    EXPECT_EQ(bgm.Play(kBgmFieldChannel, kBgmWorldMap, 0, 0), 1); // intermission, then world map
    EXPECT_EQ(bgm.CurrentTrack(), kBgmWorldMap);
    EXPECT_EQ(bgm.Vox().Current(), kBgmFieldChannel);
}

TEST_F(Music, ATrackNoPlayerCanPlayStopsAllMusic)
{
    folder.WriteFile("bgm/Title.ogg", OggSweep(1.0, 300));
    ASSERT_EQ(Init(), 1);
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmTitle, 0, 1), 1);
    // The refused name empties both table entries, so the Play below has neither an Ogg nor a MIDI
    // file to try.
    EXPECT_EQ(bgm.SetFile(kBgmStage, "bgm\\nothing"), 0);
    EXPECT_EQ(bgm.Play(kBgmFieldChannel, kBgmStage, 0, 1), 0);
    // The failed start also ends the title music that was playing; -1 stands for no track and,
    // below, for no channel.
    EXPECT_EQ(bgm.CurrentTrack(), -1);
    EXPECT_EQ(bgm.ChannelPlayer(kBgmFieldChannel), 0);
    EXPECT_EQ(bgm.Vox().Current(), -1);
    const auto out = Render(4096);
    EXPECT_LT(*std::max_element(out.begin(), out.end()), 1e-4f); // the synth's idle output is not exactly 0
}

TEST_F(Music, MidiTracksAlwaysStartAgainAndStopTheOggChannel)
{
    if (!MidiSynth::Shared())
        GTEST_SKIP() << "no soundfont on this machine";
    // The battle exists only as Ogg and the stage only as MIDI, so the switch crosses from one
    // player to the other and back.
    folder.WriteFile("bgm/Battle.ogg", OggSweep(1.0, 300));
    SmfTrackWriter track;
    track.Note(0, 0, 72, 100, 240);
    track.End(240);
    const auto smf = MakeSmf(0, 480, {track});
    folder.WriteFile("bgm/Stage.mid", std::string(smf.begin(), smf.end()));
    ASSERT_EQ(Init(), 1);
    // No SetFile came before, which is why the type is still undecided.
    ASSERT_EQ(bgm.Play(kBgmFieldChannel, kBgmStage, 0, 1), 1); // undecided: Ogg missing, MIDI plays
    EXPECT_EQ(bgm.ChannelPlayer(kBgmFieldChannel), 2);
    MidiStream* first = bgm.Midi().StreamOf(kBgmFieldChannel);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(bgm.Play(kBgmBattleChannel, kBgmBattle, 0, 1), 1);
    EXPECT_EQ(first->State(), 0); // the battle stops it (midiPause 0)
    bgm.Resume(kBgmFieldChannel, kBgmStage, 1, 1);
    EXPECT_EQ(bgm.Vox().Current(), -1);
    // The stream is asked for again because Resume starts the song afresh, and the pointer in
    // first may no longer be the one in the slot.
    ASSERT_NE(bgm.Midi().StreamOf(kBgmFieldChannel), nullptr);
    EXPECT_EQ(bgm.Midi().StreamOf(kBgmFieldChannel)->State(), 1);
}

TEST_F(Music, WithoutTheOggLibraryThereIsNoMusicAtAll)
{
    SimulateVoxLibraryMissing(true);
    EXPECT_EQ(Init(), 0);
    // Switched back before the assertions: a failing ASSERT leaves the test at once, and the
    // setting would then spoil later tests.
    SimulateVoxLibraryMissing(false);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "oggの初期化に失敗！");
    EXPECT_FALSE(bgm.Initialised());
    SmfTrackWriter track;
    track.End(0);
    const auto smf = MakeSmf(0, 480, {track});
    // A real file is in place, so the null stream below cannot be blamed on a missing one.
    folder.WriteFile("bgm/Title.mid", std::string(smf.begin(), smf.end()));
    EXPECT_EQ(bgm.SetFile(kBgmTitle, "bgm\\Title.mid"), 1); // a no-op reporting success
    EXPECT_EQ(bgm.Play(kBgmFieldChannel, kBgmTitle, 0, 1), 1);
    EXPECT_EQ(bgm.Midi().StreamOf(kBgmFieldChannel), nullptr); // no MIDI either
    EXPECT_STREQ(BgmMidNames[kBgmTitle], "bgm\\Title.mid");
}
