/*
 * Builds MIDI bytes in memory: a track writer appends delta-timed events to its data, and MakeSmf
 * wraps the finished tracks in chunks. Each delta counts from the previous event, so call order is
 * playing order, and End must come last.
 */
#include "tools/demo-assets/SmfWriter.h"

#include "media/sound/SmfConvert.h"

#include <cstring>

void SmfTrackWriter::Event(uint32_t delta, std::initializer_list<uint8_t> bytes)
{
    SmfWriteVarLen(data, delta);
    data.insert(data.end(), bytes.begin(), bytes.end());
}

void SmfTrackWriter::Note(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t length)
{
    // The channel must be 0..15, as higher bits would alter the status.
    Event(delta, {static_cast<uint8_t>(0x90 | channel), key, velocity});
    // The length is the note-off's delta, so the next event's delta counts from the release, not
    // the start.
    Event(length, {static_cast<uint8_t>(0x80 | channel), key, 0});
}

void SmfTrackWriter::Program(uint32_t delta, uint8_t channel, uint8_t program)
{
    Event(delta, {static_cast<uint8_t>(0xC0 | channel), program});
}

void SmfTrackWriter::Tempo(uint32_t delta, uint32_t microseconds)
{
    // Three bytes, high first: 500000 becomes 07 A1 20.
    Event(delta, {0xFF, 0x51, 0x03, static_cast<uint8_t>(microseconds >> 16), static_cast<uint8_t>(microseconds >> 8),
                  static_cast<uint8_t>(microseconds)});
}

void SmfTrackWriter::Text(uint32_t delta, const char* text)
{
    const std::size_t length = std::strlen(text);
    SmfWriteVarLen(data, delta);
    data.push_back(0xFF);
    data.push_back(0x01);
    SmfWriteVarLen(data, static_cast<uint32_t>(length));
    data.insert(data.end(), text, text + length);
}

void SmfTrackWriter::End(uint32_t delta)
{
    Event(delta, {0xFF, 0x2F, 0x00});
}

std::vector<uint8_t> MakeSmf(uint16_t format, uint16_t division, const std::vector<SmfTrackWriter>& tracks)
{
    std::vector<uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    auto put16 = [&out](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v >> 8));
        out.push_back(static_cast<uint8_t>(v));
    };
    put16(format);
    put16(static_cast<uint16_t>(tracks.size()));
    put16(division);
    for (const SmfTrackWriter& track : tracks) {
        const auto length = static_cast<uint32_t>(track.data.size());
        out.insert(out.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(length >> 24), static_cast<uint8_t>(length >> 16),
                               static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
        out.insert(out.end(), track.data.begin(), track.data.end());
    }
    return out;
}

std::vector<uint8_t> MakeTuneSmf(const std::vector<uint8_t>& keys, uint8_t program, uint32_t tempoMicroseconds)
{
    constexpr uint32_t kQuarter = 480;
    SmfTrackWriter track;
    track.Tempo(0, tempoMicroseconds);
    track.Program(0, 0, program);
    uint32_t rest = 0;
    for (uint8_t key : keys) {
        if (key == 0) {
            rest += kQuarter;
            continue;
        }
        // Sounding for 420 of 480 ticks leaves 60 for the next delta. With keys 60, 0, 62 that
        // delta grows to 540, so the last note starts at 420 + 540 = 960, exactly on the third
        // quarter.
        track.Note(rest, 0, key, 100, kQuarter * 7 / 8);
        rest = kQuarter / 8;
    }
    // The leftover rest fills the last quarter, so a closing 0 still counts in the track's length.
    track.End(rest);
    return MakeSmf(0, kQuarter, {track});
}
