#pragma once
// RIFF wave files in memory. The reader follows what the sound-effect code expects of the
// Windows multimedia file calls: the RIFF chunk of form 'WAVE' among the top-level chunks, its
// 'fmt ' chunk searched from the start of the form, 'data' searched only after 'fmt '. Every
// chunk is bounded by its parent and by the end of the bytes; nothing is read outside them.
#include "platform/audio/SoundBuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::audio {

enum class WaveReadResult {
    Ok,
    NotRiffWave,    // no RIFF chunk of form 'WAVE'
    NoFormatChunk,  // no 'fmt ' chunk
    FormatTooLarge, // 'fmt ' larger than 18 bytes, or cut short by the end of the file
    NotPcm,         // format tag other than PCM
    NoDataChunk,    // no 'data' chunk after 'fmt '
};

struct WaveData {
    PcmFormat format;
    std::span<const uint8_t> samples; // inside the bytes given to ReadWave
    bool truncated = false;           // the 'data' chunk said more than the file holds
};

// A 'data' chunk longer than the file is cut to the bytes present, so a truncated file never
// plays memory that was not read.
[[nodiscard]] WaveReadResult ReadWave(std::span<const uint8_t> file, WaveData& out);

// A whole file read into memory, at most maxBytes (larger files are refused); false when it
// does not open or read.
bool ReadWholeFile(std::FILE* file, std::vector<uint8_t>& bytes, std::size_t maxBytes);

// Writes a PCM wave file image (16-byte 'fmt ' chunk). Used to make sounds for demo games and
// tests.
[[nodiscard]] std::vector<uint8_t> MakeWaveFile(const PcmFormat& format, std::span<const uint8_t> samples);

// 16-bit mono samples of a tone: a sine of frequency hz for seconds, at amplitude (0..1), with
// short fades at both ends so it does not click.
[[nodiscard]] std::vector<uint8_t> SynthesiseTone(uint32_t rate, double hz, double seconds, double amplitude);

[[nodiscard]] PcmFormat MakePcmFormat(uint16_t channels, uint16_t bits, uint32_t rate);

} // namespace platform::audio
