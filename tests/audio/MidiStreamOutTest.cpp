#include "platform/audio/AudioOutput.h"
#include "platform/audio/MidiStreamOut.h"
#include "platform/audio/MidiSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <thread>
#include <vector>

using namespace platform::audio;

namespace {

// Builds a buffer of stream events.
struct EventBuffer {
    std::vector<uint8_t> bytes;
    void Short(uint32_t delta, uint32_t word)
    {
        Put(delta);
        Put(0);
        Put(word);
    }
    void Long(uint32_t delta, std::vector<uint8_t> message, uint32_t flags = 0)
    {
        Put(delta);
        Put(0);
        Put(MEVF_LONG | flags | static_cast<uint32_t>(message.size()));
        message.resize((message.size() + 3) & ~std::size_t{3}, 0);
        bytes.insert(bytes.end(), message.begin(), message.end());
    }
    void Put(uint32_t v)
    {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes.insert(bytes.end(), b, b + 4);
    }
};

// A stream with its callback thread, which records what it was told and at which frame.
class MidiStreamFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!MidiSynth::Shared())
            GTEST_SKIP() << "no soundfont on this machine";
        ASSERT_EQ(MidiStreamOpen(&stream, &queue), MMSYSERR_NOERROR);
        ASSERT_EQ(MidiStreamProperty(stream, 480, MIDIPROP_SET | MIDIPROP_TIMEDIV), MMSYSERR_NOERROR);
        thread = std::thread([this] {
            MidiCallbackMessage message;
            while (queue.Take(message)) {
                if (message.message == MM_MOM_POSITIONCB)
                    positions.push_back({rendered, message.header->dwOffset});
            }
        });
    }
    void TearDown() override
    {
        if (!stream)
            return;
        MidiOutReset(stream);
        queue.Quit();
        thread.join();
        MidiStreamClose(stream);
    }
    void Queue(MidiHeader& header, EventBuffer& events)
    {
        header.lpData = events.bytes.data();
        header.dwBufferLength = static_cast<uint32_t>(events.bytes.size());
        header.dwBytesRecorded = header.dwBufferLength;
        ASSERT_EQ(MidiOutPrepareHeader(stream, &header), MMSYSERR_NOERROR);
        ASSERT_EQ(MidiStreamOut(stream, &header), MMSYSERR_NOERROR);
    }
    // Renders in blocks, letting the callback thread catch up after each.
    std::vector<float> Render(std::size_t frames, std::size_t block = 441)
    {
        std::vector<float> out;
        for (std::size_t done = 0; done < frames; done += block) {
            const auto part = Output().GetMixer().Render(std::min(block, frames - done));
            out.insert(out.end(), part.begin(), part.end());
            queue.WaitUntilIdle();
            rendered += part.size() / 2;
        }
        return out;
    }
    static float Peak(const std::vector<float>& v, std::size_t from, std::size_t to)
    {
        float peak = 0;
        for (std::size_t i = from * 2; i < to * 2 && i < v.size(); ++i)
            peak = std::max(peak, std::fabs(v[i]));
        return peak;
    }

    MidiStreamHandle stream = nullptr;
    MidiCallbackQueue queue;
    std::thread thread;
    std::size_t rendered = 0;
    std::vector<std::pair<std::size_t, uint32_t>> positions; // frame rendered so far, event offset
};

} // namespace

TEST_F(MidiStreamFixture, EventsPlayAtTheirDeltaTimesClockedByRenderedSamples)
{
    EventBuffer events;
    events.Short(0, 0x00643C90 | MEVF_CALLBACK);    // note on, middle C
    events.Short(480, 0x00003C80 | MEVF_CALLBACK);  // note off after a quarter: 0.5 s at 120 bpm
    events.Short(0, (MEVT_TEMPO << 24) | 250000);   // twice as fast from here
    events.Short(480, 0x00FF2FFF | MEVF_CALLBACK);  // end of track, 0.25 s later
    MidiHeader header;
    Queue(header, events);
    EXPECT_TRUE(header.dwFlags & MHDR_INQUEUE);

    // A paused stream plays nothing.
    const auto paused = Render(4410);
    EXPECT_TRUE(positions.empty());
    ASSERT_EQ(MidiStreamRestart(stream), MMSYSERR_NOERROR);
    const auto out = Render(44100, 1);
    ASSERT_EQ(positions.size(), 3u);
    // Rendering one frame at a time, each event is sent at the frame boundary where it is due:
    // the first before the block that starts there, the others after the block that ends there.
    EXPECT_EQ(positions[0].first, 4410u);
    EXPECT_EQ(positions[0].second, 0u);
    EXPECT_EQ(positions[1].first + 1, 4410u + 22050u);
    EXPECT_EQ(positions[1].second, 12u);
    EXPECT_EQ(positions[2].first + 1, 4410u + 22050u + 11025u);
    EXPECT_EQ(positions[2].second, 36u);
    EXPECT_GT(Peak(out, 1000, 20000), 0.01f); // the note is heard
    EXPECT_LT(Peak(out, 40000, 44100), 1e-3f); // and released
    EXPECT_TRUE(header.dwFlags & MHDR_DONE);
    EXPECT_FALSE(header.dwFlags & MHDR_INQUEUE);
    EXPECT_EQ(MidiOutUnprepareHeader(stream, &header), MMSYSERR_NOERROR);
}

TEST_F(MidiStreamFixture, PauseHoldsTheClockAndStopReturnsEveryBuffer)
{
    EventBuffer first, second;
    first.Short(0, 0x00643C90);
    first.Short(960, 0x00003C80 | MEVF_CALLBACK); // 1 s
    second.Short(480, 0x00FF2FFF | MEVF_CALLBACK);
    MidiHeader a, b;
    Queue(a, first);
    Queue(b, second);
    MidiStreamRestart(stream);
    Render(22050);
    MidiStreamPause(stream);
    const auto silence = Render(22050);
    EXPECT_LT(Peak(silence, 2000, 22050), 0.01f); // held notes do not hang while paused (reverb may ring)
    EXPECT_TRUE(positions.empty());
    MidiStreamRestart(stream);
    Render(22050);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].first + 441, 22050u * 3); // 1 s of playing time after the start

    EXPECT_EQ(MidiOutUnprepareHeader(stream, &b), MIDIERR_STILLPLAYING);
    MidiStreamStop(stream);
    // Returned at once, so the caller can refill them straight away.
    EXPECT_FALSE(a.dwFlags & MHDR_INQUEUE);
    EXPECT_FALSE(b.dwFlags & MHDR_INQUEUE);
    EXPECT_TRUE(b.dwFlags & MHDR_DONE);
    EXPECT_EQ(MidiOutUnprepareHeader(stream, &b), MMSYSERR_NOERROR);
}

TEST_F(MidiStreamFixture, BuffersAreCheckedAsTheSystemWould)
{
    EventBuffer events;
    events.Short(0, 0x00643C90);
    MidiHeader header;
    header.lpData = events.bytes.data();
    header.dwBufferLength = 12;
    header.dwBytesRecorded = 12;
    EXPECT_EQ(MidiStreamOut(stream, &header), MIDIERR_UNPREPARED);
    MidiOutPrepareHeader(stream, &header);
    header.dwBytesRecorded = 10;
    EXPECT_EQ(MidiStreamOut(stream, &header), MMSYSERR_INVALPARAM);
    header.dwBytesRecorded = 16;
    EXPECT_EQ(MidiStreamOut(stream, &header), MMSYSERR_INVALPARAM);
    EXPECT_EQ(MidiStreamProperty(stream, 96, MIDIPROP_TIMEDIV), MMSYSERR_INVALPARAM);
}

TEST_F(MidiStreamFixture, SystemExclusiveAndUnknownEventsAreSkippedByTheirSize)
{
    EventBuffer events;
    events.Long(0, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}); // General MIDI on
    events.Long(0, {0xF7, 0x01});
    events.Short(0, (0x05u << 24) | 1234); // an event type the stream does not know
    events.Short(10, 0x00FF2FFF | MEVF_CALLBACK);
    MidiHeader header;
    Queue(header, events);
    MidiStreamRestart(stream);
    Render(4410);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].second, (12u + 8u) + (12u + 4u) + 12u);
}

TEST(MidiSynthSearch, WithoutASoundfontOpeningFailsAndTheReportSaysSo)
{
    SetSoundFontSearch({"", false, false});
    MidiStreamHandle stream = nullptr;
    MidiCallbackQueue queue;
    EXPECT_EQ(MidiStreamOpen(&stream, &queue), MMSYSERR_NODRIVER);
    EXPECT_EQ(stream, nullptr);
    EXPECT_NE(MidiSynth::TakeReportLine().find("no soundfont"), std::string::npos);
    EXPECT_EQ(MidiSynth::TakeReportLine(), ""); // said once
    EXPECT_FALSE(MidiErrorText(MMSYSERR_NODRIVER).empty());

    // A soundfont named by the setting is the one used, and the report names it.
    SetSoundFontSearch({"/usr/share/sounds/sf2/TimGM6mb.sf2", false, false});
    if (MidiSynth::Shared()) {
        EXPECT_EQ(MidiSynth::Shared()->SoundFont(), "/usr/share/sounds/sf2/TimGM6mb.sf2");
        EXPECT_NE(MidiSynth::TakeReportLine().find("TimGM6mb.sf2"), std::string::npos);
    }
    SetSoundFontSearch({});
}

TEST(MidiStreamRefill, ABufferRefilledAsSoonAsItIsReturnedKeepsWhatTheRefillWrote)
{
    if (!MidiSynth::Shared())
        GTEST_SKIP() << "no soundfont on this machine";
    MidiStreamHandle stream = nullptr;
    MidiCallbackQueue queue;
    ASSERT_EQ(MidiStreamOpen(&stream, &queue), MMSYSERR_NOERROR);
    EventBuffer events;
    events.Short(0, 0x00643C90);
    events.Short(10, 0x00003C80 | MEVF_CALLBACK); // the buffer's last event reports itself
    MidiHeader header;
    header.lpData = events.bytes.data();
    header.dwBufferLength = static_cast<uint32_t>(events.bytes.size());
    header.dwBytesRecorded = header.dwBufferLength;
    ASSERT_EQ(MidiOutPrepareHeader(stream, &header), MMSYSERR_NOERROR);
    ASSERT_EQ(MidiStreamOut(stream, &header), MMSYSERR_NOERROR);
    // The callback thread refills a returned buffer at once, clearing its offset as a fill does.
    constexpr uint32_t kRefilled = 0x5A5A;
    uint32_t offsetSeenByPositionCallback = 0;
    std::thread thread([&] {
        MidiCallbackMessage message;
        while (queue.Take(message)) {
            if (message.message == MM_MOM_DONE)
                message.header->dwOffset = kRefilled;
            else if (message.message == MM_MOM_POSITIONCB)
                offsetSeenByPositionCallback = message.header->dwOffset;
        }
    });
    MidiStreamRestart(stream);
    (void)Output().GetMixer().Render(4410); // 10 ticks at 96 per quarter and 120 bpm: 2297 frames
    queue.WaitUntilIdle();
    // The stream wrote the event's offset before it gave the buffer back, never after the refill.
    EXPECT_EQ(header.dwOffset, kRefilled);
    EXPECT_EQ(offsetSeenByPositionCallback, kRefilled);
    MidiOutReset(stream);
    queue.Quit();
    thread.join();
    MidiStreamClose(stream);
}
