/*
 * Converts a standard MIDI file held in memory into a single-track image. SmfConvert passes the
 * bytes to SmfParseTracks, which turns each track's deltas into absolute times; SmfMergeTracks
 * sorts the lists on those times, and SmfBuildFormat0 turns them back into deltas. SmfReadVarLen
 * and SmfEventLength do the bounds checks, so a damaged track simply stops early and keeps the
 * events read before the damage.
 */
#include "media/sound/SmfConvert.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t BigEndian32(const uint8_t* p)
{
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 as a plain
    // int would reach the sign bit.
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

bool IsEndOfTrack(const SmfEvent& event)
{
    // After status 0xFF the first stored byte is the meta type, so the list must be non-empty
    // before it is read.
    return event.status == 0xFF && !event.bytes.empty() && event.bytes[0] == 0x2F;
}

// A sysex whose stream event would not fit an empty buffer.
bool TooLargeForABuffer(std::size_t dataLength)
{
    // The message is the status byte plus the data, without the length quantity. The largest data
    // that fits is 23987 bytes: 23988 with the status, already a multiple of 4, plus 12 makes
    // 24000. One byte more pads to 23992 and gives 24004.
    const std::size_t message = 1 + dataLength;
    return 12 + ((message + 3) & ~std::size_t{3}) > kMidiBufferSize;
}

} // namespace

// Moves p past the bytes it consumes, also when it fails, and value then holds only a partial
// result. Example: 0x81 0x48 gives (1 << 7) | 0x48 = 200.
bool SmfReadVarLen(const uint8_t*& p, const uint8_t* end, uint32_t& value)
{
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (p >= end)
            return false;
        const uint8_t byte = *p++;
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80))
            return true;
    }
    return true; // four bytes at most; a fifth continuation is not read
}

void SmfWriteVarLen(std::vector<uint8_t>& out, uint32_t value)
{
    // Without this clamp a larger value would lose its high bits, because the loop below stores
    // only four groups of seven.
    value = std::min(value, kSmfMaxVarLen);
    uint8_t bytes[4];
    int count = 0;
    // Groups are collected lowest first and written in reverse, with the high bit on all but the
    // last. 480 is 3 * 128 + 96, so it is stored as 0x60, 0x03 and written as 0x83 0x60. Zero
    // still yields one byte.
    do {
        bytes[count++] = static_cast<uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0 && count < 4);
    while (count > 0) {
        --count;
        out.push_back(static_cast<uint8_t>(bytes[count] | (count > 0 ? 0x80 : 0)));
    }
}

bool SmfEventLength(uint8_t status, const uint8_t* p, const uint8_t* end, std::size_t& length)
{
    if (status == 0xF0 || status == 0xF7) {
        const uint8_t* at = p;
        uint32_t size = 0;
        if (!SmfReadVarLen(at, end, size))
            return false;
        // The length quantity itself is counted, so a stored event can later be written out byte
        // for byte.
        length = static_cast<std::size_t>(at - p) + size;
    } else if (status == 0xFF) {
        if (p >= end)
            return false;
        const uint8_t* at = p + 1;
        uint32_t size = 0;
        if (!SmfReadVarLen(at, end, size))
            return false;
        length = static_cast<std::size_t>(at - p) + size;
    } else {
        length = (status >= 0xC0 && status <= 0xDF) ? 1 : 2;
    }
    return length <= static_cast<std::size_t>(end - p);
}

std::vector<std::vector<SmfEvent>> SmfParseTracks(std::span<const uint8_t> smf, SmfConversion& result)
{
    std::vector<std::vector<SmfEvent>> tracks;
    if (smf.size() < 14)
        return tracks;
    const unsigned trackCount = (static_cast<unsigned>(smf[10]) << 8) | smf[11];
    const uint8_t* const fileEnd = smf.data() + smf.size();
    const uint8_t* chunk = smf.data() + 14;
    uint64_t latestEnd = 0;

    // Only track chunks add to tracks, so skipped chunks do not use up the header's track count.
    while (tracks.size() < trackCount && fileEnd - chunk >= 8) {
        const uint32_t chunkLength = BigEndian32(chunk + 4);
        const uint8_t* p = chunk + 8;
        // The length is compared with what remains instead of being added to p first, so a huge
        // value cannot push the pointer out of range; it is cut to the file's end.
        const uint8_t* trackEnd = chunkLength <= static_cast<std::size_t>(fileEnd - p) ? p + chunkLength : fileEnd;
        const bool isTrack = std::memcmp(chunk, "MTrk", 4) == 0;
        chunk = trackEnd;
        if (!isTrack)
            continue; // chunks of other kinds are skipped by their length

        std::vector<SmfEvent>& events = tracks.emplace_back();
        uint64_t time = 0;
        uint8_t running = 0;
        while (p < trackEnd) {
            uint32_t delta = 0;
            if (!SmfReadVarLen(p, trackEnd, delta))
                break;
            if (p >= trackEnd)
                break;
            uint8_t status = running;
            // A byte without the high bit is already event data under the running status, so it is
            // left in place for the length count.
            if (*p & 0x80)
                status = *p++;
            std::size_t length = 0;
            if (!SmfEventLength(status, p, trackEnd, length))
                break; // cut by the chunk's end
            // Time advances only once the event is known to be whole, so a cut event does not
            // lengthen the track, while a dropped sysex or an end-of-track still counts its delta.
            time += delta;
            running = status;
            SmfEvent event{time, status, std::vector<uint8_t>(p, p + length)};
            p += length;
            if (IsEndOfTrack(event))
                break;
            if (status == 0xF0 || status == 0xF7) {
                const uint8_t* at = event.bytes.data();
                uint32_t size = 0;
                SmfReadVarLen(at, event.bytes.data() + event.bytes.size(), size);
                if (TooLargeForABuffer(size)) {
                    ++result.droppedSysex; // it would stall the stream; the times of the rest stay
                    continue;
                }
            }
            events.push_back(std::move(event));
        }
        // A track without an end-of-track ends where its chunk ends.
        latestEnd = std::max(latestEnd, time);
    }
    // The last track's list is the right place: with the latest time, the highest track index and
    // the last position, this event sorts after everything else.
    if (!tracks.empty())
        tracks.back().push_back(SmfEvent{latestEnd, 0xFF, {0x2F, 0x00}});
    result.lengthTicks = latestEnd;
    return tracks;
}

std::vector<SmfEvent> SmfMergeTracks(std::vector<std::vector<SmfEvent>>& tracks)
{
    struct Tagged {
        uint64_t time;
        std::size_t track;
        std::size_t index;
    };
    // Small tags are sorted instead of the events, which are then moved out once, leaving the
    // caller's lists with emptied events.
    std::vector<Tagged> order;
    for (std::size_t t = 0; t < tracks.size(); ++t)
        for (std::size_t i = 0; i < tracks[t].size(); ++i)
            order.push_back({tracks[t][i].time, t, i});
    std::stable_sort(order.begin(), order.end(), [](const Tagged& a, const Tagged& b) {
        return a.time != b.time ? a.time < b.time : a.track < b.track;
    });
    std::vector<SmfEvent> merged;
    merged.reserve(order.size());
    for (const Tagged& tag : order)
        merged.push_back(std::move(tracks[tag.track][tag.index]));
    return merged;
}

// Needs events in ascending time, since the unsigned subtraction below would wrap otherwise. The
// status byte is written for each event, so running status is gone from the image.
std::vector<uint8_t> SmfBuildFormat0(const std::vector<SmfEvent>& events, uint16_t division)
{
    std::vector<uint8_t> image = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1,
                                  static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division & 0xFF),
                                  'M', 'T', 'r', 'k', 0, 0, 0, 0};
    uint64_t previous = 0;
    for (const SmfEvent& event : events) {
        uint64_t delta = event.time - previous;
        previous = event.time;
        while (delta > kSmfMaxVarLen) {
            // An empty text event carries the part of the wait the format cannot hold.
            SmfWriteVarLen(image, kSmfMaxVarLen);
            image.insert(image.end(), {0xFF, 0x01, 0x00});
            delta -= kSmfMaxVarLen;
        }
        SmfWriteVarLen(image, static_cast<uint32_t>(delta));
        image.push_back(event.status);
        image.insert(image.end(), event.bytes.begin(), event.bytes.end());
    }
    // The track length is known only now, so it is patched into bytes 18 to 21, the last four of
    // the 22-byte header.
    const auto length = static_cast<uint32_t>(image.size() - kSmfImageHeaderSize);
    image[18] = static_cast<uint8_t>(length >> 24);
    image[19] = static_cast<uint8_t>(length >> 16);
    image[20] = static_cast<uint8_t>(length >> 8);
    image[21] = static_cast<uint8_t>(length);
    return image;
}

SmfConversion SmfConvert(std::span<const uint8_t> smf)
{
    SmfConversion result;
    if (smf.size() < 14)
        return result;
    auto tracks = SmfParseTracks(smf, result);
    if (tracks.empty())
        return result; // no tracks: no image
    const auto division = static_cast<uint16_t>((smf[12] << 8) | smf[13]);
    result.image = SmfBuildFormat0(SmfMergeTracks(tracks), division);
    return result;
}
