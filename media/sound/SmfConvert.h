#pragma once
// Standard MIDI files of format 0 or 1 merged into one format-0 image in memory, the form the
// MIDI stream is fed from. Events at the same time keep track order, then file order; the image
// ends with exactly one end-of-track, at the latest time any track ended. The reader is given
// the file's size and never reads past it or past a track chunk.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr uint32_t kSmfMaxVarLen = (1u << 28) - 1;
inline constexpr std::size_t kSmfImageHeaderSize = 22;
// One sysex must fit a stream buffer of 24000 bytes: a 12-byte event plus its padded message.
inline constexpr std::size_t kMidiBufferSize = 24000;

struct SmfEvent {
    uint64_t time = 0; // absolute, in ticks
    uint8_t status = 0;
    std::vector<uint8_t> bytes; // after the status byte
};

struct SmfConversion {
    std::vector<uint8_t> image;      // empty: no image
    uint64_t lengthTicks = 0;        // time of the end-of-track
    int droppedSysex = 0;            // system-exclusive events too large for a stream buffer
};

// Reads a variable-length quantity at p (at most 4 bytes); false when it runs past end.
bool SmfReadVarLen(const uint8_t*& p, const uint8_t* end, uint32_t& value);
// Appends value (at most 2^28 - 1) as a variable-length quantity.
void SmfWriteVarLen(std::vector<uint8_t>& out, uint32_t value);

// The bytes an event takes after its status byte, starting at p; false when they run past end.
bool SmfEventLength(uint8_t status, const uint8_t* p, const uint8_t* end, std::size_t& length);

// Tracks from offset 14 on, found by their chunk lengths (other chunks skipped); one
// end-of-track is appended to the last track's list.
std::vector<std::vector<SmfEvent>> SmfParseTracks(std::span<const uint8_t> smf, SmfConversion& result);
std::vector<SmfEvent> SmfMergeTracks(std::vector<std::vector<SmfEvent>>& tracks);
// Deltas above the format's limit are split with empty text events, keeping every time exact.
std::vector<uint8_t> SmfBuildFormat0(const std::vector<SmfEvent>& events, uint16_t division);

// The whole conversion; the caller has checked the header.
SmfConversion SmfConvert(std::span<const uint8_t> smf);
