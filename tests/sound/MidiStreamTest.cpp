/*
 * Checks MidiPlayer and its streams using small MIDI files built in the tests. SmfTrackWriter and
 * MakeSmf produce the bytes, the player loads them from a temporary folder, and the mixer is
 * rendered by hand. Levels turns the sound into 10 ms peaks and Onsets turns those into start
 * times, so loops can be timed without a device. Tests that need audible notes skip when there is
 * no soundfont.
 */
#include "media/sound/MidiStream.h"
#include "tools/demo-assets/SmfWriter.h"

#include "base/Report.h"
#include "platform/Cp932.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiSynth.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using platform::Sjis;
using namespace platform::audio;

namespace {

std::string Text(const std::vector<uint8_t>& bytes)
{
    // Built from the iterator range, so zero bytes, common in MIDI files, do not cut the string
    // short.
    return std::string(bytes.begin(), bytes.end());
}

class MidiMusic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        // Provides slots 0 and 1 before a test plays into them.
        player.SetChannels(2);
    }
    void TearDown() override { player.Clear(); }

    std::string Report() const { return folder.ReadFile("Report_Game.txt"); }

    // Renders seconds of the mixer in blocks of 512 frames, letting the stream's thread answer
    // after each block, and returns the level of every 10 ms.
    std::vector<float> Levels(double seconds, int channel = 0)
    {
        std::vector<float> levels;
        const auto frames = static_cast<std::size_t>(seconds * kMixRate);
        float window = 0;
        std::size_t inWindow = 0;
        for (std::size_t done = 0; done < frames; done += 512) {
            const auto block = Output().GetMixer().Render(512);
            if (MidiStream* stream = player.StreamOf(channel))
                stream->WaitForCallbacks();
            for (std::size_t i = 0; i < 512; ++i) {
                // Samples are interleaved in pairs; the first of each pair is enough to find a
                // level.
                window = std::max(window, std::fabs(block[i * 2]));
                // 441 frames are 10 ms at 44100 Hz. The window carries over from block to block
                // because 512 is not a multiple of 441.
                if (++inWindow == 441) {
                    levels.push_back(window);
                    window = 0;
                    inWindow = 0;
                }
            }
        }
        return levels;
    }
    // Times (s) where the level rises from near silence.
    static std::vector<double> Onsets(const std::vector<float>& levels)
    {
        // levels must not be empty, as the result of max_element is dereferenced.
        const float peak = *std::max_element(levels.begin(), levels.end());
        std::vector<double> onsets;
        bool quiet = true;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Two thresholds keep a wavering note from counting twice: after an onset above 20% of
            // the peak, the level must fall below 2% before another can count.
            if (quiet && levels[i] > peak * 0.2f) {
                onsets.push_back(static_cast<double>(i) * 0.01);
                quiet = false;
            } else if (levels[i] < peak * 0.02f) {
                quiet = true;
            }
        }
        return onsets;
    }

    test_support::TempGameFolder folder;
    MidiPlayer player;
};

bool HaveSynth()
{
    return MidiSynth::Shared() != nullptr;
}

} // namespace

TEST_F(MidiMusic, FilesThatAreNotFormat0Or1AreRefusedWithTheirReason)
{
    SmfTrackWriter track;
    track.End(0);
    const std::vector<uint8_t> good = MakeSmf(1, 480, {track});
    // Changes a single byte of a good file, so each refusal has one cause. Byte 0 is in the MThd
    // mark, 7 ends the header length (normally 6), 9 is the low byte of the format and 15 lies in
    // the first MTrk mark.
    auto with = [&](std::size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"MThd", "Midi bgm\\a.mid Init 標準MIDIでない(4)"},
        {Text(with(0, 'X')), "Midi bgm\\a.mid Init 標準MIDIでない(4)"},
        {Text(with(7, 7)), "Midi bgm\\a.mid Init 標準MIDIでない(6)"},
        {Text(with(9, 2)), "Midi bgm\\a.mid Init 対応フォーマットが2でない"},
        {Text(with(9, 3)), "Midi bgm\\a.mid Init 対応フォーマットが0または1でない"},
        {Text(with(15, 'X')), "Midi bgm\\a.mid Init 標準MIDIでない(4)"},
    };
    for (const Case& c : cases) {
        folder.WriteFile("bgm/a.mid", c.bytes);
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        EXPECT_EQ(player.Play(0, "bgm\\a.mid"), 0);
        EXPECT_NE(Report().find(Sjis(c.text)), std::string::npos) << c.text;
        ASSERT_NE(player.StreamOf(0), nullptr); // the slot keeps the silent stream
        EXPECT_FALSE(player.StreamOf(0)->HasImage());
    }
    ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
    // A missing file is reported by the Create step, whereas bad contents are reported by Init.
    EXPECT_EQ(player.Play(0, "bgm\\none.mid"), 0);
    EXPECT_NE(Report().find(Sjis("Midi bgm\\none.mid Create ファイルが開けません")), std::string::npos);
}

TEST_F(MidiMusic, OnlyTheLowerCaseExtensionIsPlayed)
{
    SmfTrackWriter track;
    track.End(0);
    // The contents are valid, so the refusal comes from the name alone. It happens before a stream
    // is made: the slot stays null and nothing is reported.
    folder.WriteFile("bgm/STAGE.MID", Text(MakeSmf(0, 480, {track})));
    EXPECT_EQ(player.Play(0, "bgm\\STAGE.MID"), 0);
    EXPECT_EQ(player.StreamOf(0), nullptr);
    EXPECT_EQ(Report().find("Midi"), std::string::npos);
}

TEST_F(MidiMusic, ASongLoopsAtTheEndOfItsLongestTrack)
{
    if (!HaveSynth())
        GTEST_SKIP() << "no soundfont on this machine";
    SmfTrackWriter first, second;
    first.Note(0, 0, 72, 120, 60);
    first.Text(180, "a text between notes moves nothing"); // its wait goes to the next note
    first.Note(240, 0, 72, 120, 60);                       // at 480: 0.5 s
    first.End(420);                                        // 960
    // This silent track is the longest and sets the loop: 1920 ticks at 480 per quarter and 0.5 s
    // per quarter are 2 s. The notes at 0 and 0.5 s therefore return at 2.0, 2.5, 4.0 and 4.5.
    second.End(1920);
    folder.WriteFile("bgm/loop.mid", Text(MakeSmf(1, 480, {first, second})));
    ASSERT_EQ(player.Play(0, "bgm\\loop.mid"), 1);
    EXPECT_EQ(player.StreamOf(0)->State(), 1);
    const auto onsets = Onsets(Levels(5.0));
    ASSERT_EQ(onsets.size(), 6u);
    // One block of 512 frames (12 ms) of lateness per loop at most: the restart is answered
    // by the stream's thread between blocks.
    const double expected[] = {0.0, 0.5, 2.0, 2.5, 4.0, 4.5};
    // i / 2 is a whole-number division giving the loop, so onsets 4 and 5 are allowed 0.015 + 2 *
    // 0.012 = 0.039 s.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(onsets[i], expected[i], 0.015 + 0.012 * static_cast<double>(i / 2)) << i;
}

TEST_F(MidiMusic, ASongLongerThanTwoBuffersPlaysThroughAndLoops)
{
    if (!HaveSynth())
        GTEST_SKIP() << "no soundfont on this machine";
    SmfTrackWriter track;
    track.Note(0, 0, 72, 120, 120);
    // Controller events make no sound, so they fill the buffers without adding an onset. With one
    // tick each after the 120-tick note, the song reaches tick 5120.
    for (int i = 0; i < 5000; ++i)
        track.Event(1, {0xB0, 7, 100}); // 60000 bytes of stream events
    track.End(0);                       // tick 5120: 5.333 s
    folder.WriteFile("bgm/long.mid", Text(MakeSmf(0, 480, {track})));
    ASSERT_EQ(player.Play(0, "bgm\\long.mid"), 1);
    // Six seconds take in the restart at 5.333 s but not the next one at 10.667 s.
    const auto onsets = Onsets(Levels(6.0));
    ASSERT_EQ(onsets.size(), 2u);
    EXPECT_NEAR(onsets[1], 5120 * 0.5 / 480, 0.03);
}

TEST_F(MidiMusic, ASongOfNoLengthPlaysOnceInsteadOfSpinning)
{
    if (!HaveSynth())
        GTEST_SKIP() << "no soundfont on this machine";
    SmfTrackWriter track;
    // A note of length 0 followed by an immediate end gives 0 ticks. Looping it would restart
    // without time moving on, so the stream must end in state 0.
    track.Note(0, 0, 72, 120, 0);
    track.End(0);
    folder.WriteFile("bgm/zero.mid", Text(MakeSmf(0, 480, {track})));
    ASSERT_EQ(player.Play(0, "bgm\\zero.mid"), 1);
    Levels(0.5);
    EXPECT_EQ(player.StreamOf(0)->State(), 0);
}

TEST_F(MidiMusic, PlayingReplacesEveryStreamAndPauseKeepsTheSlot)
{
    if (!HaveSynth())
        GTEST_SKIP() << "no soundfont on this machine";
    SmfTrackWriter track;
    track.Note(0, 0, 72, 120, 480);
    track.End(480);
    folder.WriteFile("bgm/a.mid", Text(MakeSmf(0, 480, {track})));
    ASSERT_EQ(player.Play(1, "bgm\\a.mid"), 1);
    // With 1 the stream is paused: it stays in its slot in state 2. With 0, as at the end of this
    // test, it goes to state 0.
    player.StopAll(1);
    EXPECT_EQ(player.StreamOf(1)->State(), 2);
    ASSERT_EQ(player.Play(0, "bgm\\a.mid"), 1);
    // Starting channel 0 also emptied slot 1, though its stream was merely paused.
    EXPECT_EQ(player.StreamOf(1), nullptr);
    EXPECT_EQ(player.StreamOf(0)->State(), 1);
    player.StopAll(0);
    EXPECT_EQ(player.StreamOf(0)->State(), 0);
}

TEST_F(MidiMusic, WithoutASoundfontTheSongIsSilentAndTheReportSaysWhy)
{
    // Makes the soundfont search find nothing. The setting is shared by the whole program, so the
    // default search is put back at the end.
    SetSoundFontSearch({"", false, false});
    SmfTrackWriter track;
    track.Note(0, 0, 72, 120, 120);
    track.End(100);
    folder.WriteFile("bgm/a.mid", Text(MakeSmf(0, 480, {track})));
    EXPECT_EQ(player.Play(0, "bgm\\a.mid"), 1); // as on a machine without a MIDI device
    const std::string report = Report();
    EXPECT_NE(report.find("no soundfont"), std::string::npos);
    EXPECT_NE(report.find("Midi bgm\\a.mid Open "), std::string::npos);
    player.Clear();
    SetSoundFontSearch({});
}
