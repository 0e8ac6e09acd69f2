/*
 * Checks the conversion of standard MIDI files into a single format-0 image. Inputs are built in
 * memory with SmfTrackWriter and MakeSmf, converted, and then decoded again by EventsOf, so most
 * expectations compare absolute times and event bytes instead of raw deltas. That decoder uses
 * SmfReadVarLen itself, which is why the number encoding is also tested alone against fixed bytes.
 * The last test feeds in cut files and false track counts.
 */
#include "media/sound/SmfConvert.h"
#include "tools/demo-assets/SmfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ImageEvent {
    // Ticks from the start of the image, in 64 bits because a sum of deltas can pass 32 bits.
    uint64_t time;
    std::vector<uint8_t> bytes; // status and bytes
    bool operator==(const ImageEvent&) const = default;
};

// Reads the events of a format-0 image back, with absolute times.
std::vector<ImageEvent> EventsOf(const std::vector<uint8_t>& image)
{
    std::vector<ImageEvent> out;
    const uint8_t* p = image.data() + kSmfImageHeaderSize;
    const uint8_t* end = image.data() + image.size();
    uint64_t time = 0;
    while (p < end) {
        uint32_t delta = 0;
        EXPECT_TRUE(SmfReadVarLen(p, end, delta));
        time += delta;
        // A status byte is expected on every event: the image must not use running status, or a
        // data byte would be taken for a status here.
        const uint8_t status = *p++;
        std::size_t length = 0;
        // The length counts what follows the status, so for an end-of-track it covers 2F 00 and
        // for a sysex its length byte too.
        EXPECT_TRUE(SmfEventLength(status, p, end, length));
        ImageEvent event{time, {status}};
        event.bytes.insert(event.bytes.end(), p, p + length);
        p += length;
        out.push_back(event);
    }
    return out;
}

SmfConversion Convert(const std::vector<uint8_t>& smf)
{
    return SmfConvert(smf);
}

} // namespace

TEST(SmfVarLen, RoundTripsTheStandardEncodings)
{
    struct Case {
        uint32_t value;
        std::vector<uint8_t> bytes;
    };
    // The values sit where the encoding grows. Each byte carries seven bits and a set top bit
    // means another follows, so 0x80 = 1 * 128 + 0 becomes 81 00.
    const Case cases[] = {{0, {0x00}},
                          {0x7F, {0x7F}},
                          {0x80, {0x81, 0x00}},
                          {0x3FFF, {0xFF, 0x7F}},
                          {0x4000, {0x81, 0x80, 0x00}},
                          {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}}};
    for (const Case& c : cases) {
        std::vector<uint8_t> written;
        SmfWriteVarLen(written, c.value);
        EXPECT_EQ(written, c.bytes) << c.value;
        const uint8_t* p = c.bytes.data();
        uint32_t value = 0;
        EXPECT_TRUE(SmfReadVarLen(p, c.bytes.data() + c.bytes.size(), value));
        EXPECT_EQ(value, c.value);
        // The reader must leave the pointer just behind the number, where EventsOf picks up the
        // status byte.
        EXPECT_EQ(p, c.bytes.data() + c.bytes.size());
    }
    // Both bytes announce a successor, so the number is unfinished when the data ends and reading
    // must fail.
    const uint8_t cut[] = {0x81, 0x80};
    const uint8_t* p = cut;
    uint32_t value = 0;
    EXPECT_FALSE(SmfReadVarLen(p, cut + 2, value));
}

TEST(SmfConvert, MergesTwoTracksIntoOneImageEndingAtTheLatestTrackEnd)
{
    SmfTrackWriter first, second;
    // Note on at tick 0 and off at 240; the end-of-track delta of 720 counts from there.
    first.Note(0, 0, 60, 100, 240);
    first.End(720); // ends at 960
    second.Event(0, {0xC1, 5});
    second.End(1920);
    const SmfConversion result = Convert(MakeSmf(1, 480, {first, second}));
    ASSERT_FALSE(result.image.empty());
    // Format 0, one track, and the division 480 (0x01E0) taken over from the input.
    const std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    EXPECT_EQ(std::vector<uint8_t>(result.image.begin(), result.image.begin() + 18), header);
    const uint32_t length = (uint32_t{result.image[18]} << 24) | (uint32_t{result.image[19]} << 16) |
                            (uint32_t{result.image[20]} << 8) | result.image[21];
    // The track length counts only the bytes behind the 14-byte file header and the 8-byte track
    // header.
    EXPECT_EQ(length, result.image.size() - 22);
    EXPECT_EQ(result.lengthTicks, 1920u);
    const std::vector<ImageEvent> expected = {
        {0, {0x90, 60, 100}},   // track 0 first at equal times
        {0, {0xC1, 5}},
        {240, {0x80, 60, 0}},
        {1920, {0xFF, 0x2F, 0x00}}, // exactly one end-of-track, last
    };
    EXPECT_EQ(EventsOf(result.image), expected);
}

TEST(SmfConvert, RunningStatusAndMetaEventsAreWrittenOut)
{
    SmfTrackWriter track;
    track.Event(0, {0x90, 60, 100});
    track.Event(10, {62, 100});     // running status
    track.Text(5, "hello");
    track.Event(5, {64, 0});         // running status applies after the meta event too: FF
    track.End(0);
    const auto events = EventsOf(Convert(MakeSmf(0, 96, {track})).image);
    // Stops here if events are missing, since the indexes below would run past the vector.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events[1], (ImageEvent{10, {0x90, 62, 100}}));
    EXPECT_EQ(events[2].bytes[0], 0xFF);
    EXPECT_EQ(events[2].time, 15u);
    // After FF as running status, "64 00" is read as an empty meta event of type 64.
    EXPECT_EQ(events[3].bytes[0], 0xFF);
    EXPECT_EQ(events[3].bytes[1], 64);
}

TEST(SmfConvert, TracksAreFoundByTheirChunkLengths)
{
    SmfTrackWriter first, second;
    first.Note(0, 0, 60, 100, 100);
    first.End(0);
    first.Raw({0x90, 0x40, 0x40, 0x00}); // padding after the end-of-track: not events
    second.Note(50, 1, 70, 100, 100);
    // The second track has no end-of-track: it ends at its chunk's end, at tick 150.
    std::vector<uint8_t> file = MakeSmf(1, 480, {first});
    // A chunk of another type, with three bytes of content, that has to be stepped over by its
    // length to reach the second track.
    const std::vector<uint8_t> unknown = {'X', 'F', 'I', 'H', 0, 0, 0, 3, 1, 2, 3};
    file.insert(file.end(), unknown.begin(), unknown.end());
    const std::vector<uint8_t> rest = MakeSmf(1, 480, {second});
    // Drops the second file's 14-byte header so that only its track chunk is appended.
    file.insert(file.end(), rest.begin() + 14, rest.end());
    // Low byte of the track count: MakeSmf wrote 1 for the first track alone. The unknown chunk is
    // not counted.
    file[11] = 2;
    const SmfConversion result = Convert(file);
    const std::vector<ImageEvent> expected = {
        {0, {0x90, 60, 100}}, {50, {0x91, 70, 100}}, {100, {0x80, 60, 0}},
        {150, {0x81, 70, 0}}, {150, {0xFF, 0x2F, 0x00}},
    };
    EXPECT_EQ(EventsOf(result.image), expected);
}

TEST(SmfConvert, HugeDeltasKeepTheirTimesAndTooLargeSysexIsLeftOut)
{
    SmfTrackWriter track;
    for (int i = 0; i < 20; ++i)
        track.Event(kSmfMaxVarLen, {0xB0, 7, 100}); // 20 * (2^28 - 1): past 32 bits
    std::vector<uint8_t> sysex(30000, 0x11);
    // The large sysex is written by hand as delta, status, length and content. It must vanish from
    // the image and be counted, without disturbing its neighbours.
    SmfWriteVarLen(track.data, 0);
    track.data.push_back(0xF0);
    SmfWriteVarLen(track.data, static_cast<uint32_t>(sysex.size()));
    track.data.insert(track.data.end(), sysex.begin(), sysex.end());
    track.Event(0, {0xF0, 0x03, 0x7E, 0x7F, 0xF7}); // small sysex stays
    track.End(1);
    const SmfConversion result = Convert(MakeSmf(0, 480, {track}));
    EXPECT_EQ(result.droppedSysex, 1);
    const uint64_t last = uint64_t{kSmfMaxVarLen} * 20;
    EXPECT_EQ(result.lengthTicks, last + 1);
    std::vector<ImageEvent> controls;
    for (const ImageEvent& e : EventsOf(result.image))
        if (e.bytes[0] == 0xB0)
            controls.push_back(e);
    ASSERT_EQ(controls.size(), 20u);
    EXPECT_EQ(controls.back().time, last);
    const auto events = EventsOf(result.image);
    // The last event is the end-of-track, so the small sysex is the one before it.
    EXPECT_EQ(events[events.size() - 2].bytes, (std::vector<uint8_t>{0xF0, 0x03, 0x7E, 0x7F, 0xF7}));
    EXPECT_EQ(events.back().time, last + 1);
}

TEST(SmfConvert, DamagedFilesNeverReadPastTheirEnd)
{
    SmfTrackWriter track;
    track.Note(0, 0, 60, 100, 100);
    track.End(0);
    const std::vector<uint8_t> whole = MakeSmf(0, 480, {track});
    // Tries each length from empty to one byte short. Every prefix gets its own vector, so an
    // overrun cannot land unnoticed in the rest of the whole file.
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
        (void)SmfConvert(cut); // the sanitizer build catches a read past the end
    }
    // The header now claims 65535 tracks while the file holds one; that one must still be
    // converted.
    std::vector<uint8_t> manyTracks = whole;
    manyTracks[10] = 0xFF;
    manyTracks[11] = 0xFF;
    EXPECT_FALSE(SmfConvert(manyTracks).image.empty());
    // With a count of zero the track chunk is ignored, although it is still there, and the image
    // stays empty.
    std::vector<uint8_t> noTracks = whole;
    noTracks[11] = 0;
    EXPECT_TRUE(SmfConvert(noTracks).image.empty());
}
