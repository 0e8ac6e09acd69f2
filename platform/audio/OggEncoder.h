#pragma once
// Ogg Vorbis files written by code (libvorbisenc), for demo games and tests.
#include <cstdint>
#include <vector>

namespace platform::audio {

// Encodes interleaved float samples (channels 1 or 2) at rate; quality -0.1 .. 1. Empty on failure.
[[nodiscard]] std::vector<uint8_t> EncodeOggVorbis(const std::vector<float>& interleaved, int channels, int rate,
                                                   float quality = 0.4f);

} // namespace platform::audio
