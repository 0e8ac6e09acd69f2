#pragma once
// Standard MIDI files written by code: for the demo game's tunes and for tests.
#include <cstdint>
#include <initializer_list>
#include <vector>

class SmfTrackWriter {
public:
    // One event: delta, then its bytes as they stand (status included, or left out for running
    // status).
    void Event(uint32_t delta, std::initializer_list<uint8_t> bytes);
    void Raw(const std::vector<uint8_t>& bytes) { data.insert(data.end(), bytes.begin(), bytes.end()); }
    void Note(uint32_t delta, uint8_t channel, uint8_t key, uint8_t velocity, uint32_t length);
    void Program(uint32_t delta, uint8_t channel, uint8_t program);
    void Tempo(uint32_t delta, uint32_t microsecondsPerQuarter);
    void Text(uint32_t delta, const char* text);
    void End(uint32_t delta);

    std::vector<uint8_t> data;
};

// "MThd" with format, track count and division, then each track in its "MTrk" chunk.
[[nodiscard]] std::vector<uint8_t> MakeSmf(uint16_t format, uint16_t division,
                                           const std::vector<SmfTrackWriter>& tracks);

// A short looping tune for demo games: the keys as quarter notes (0 = rest) on one instrument.
[[nodiscard]] std::vector<uint8_t> MakeTuneSmf(const std::vector<uint8_t>& keys, uint8_t program,
                                               uint32_t tempoMicroseconds = 500000);
