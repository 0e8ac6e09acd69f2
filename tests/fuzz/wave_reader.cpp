// Any bytes given to the wave reader, and what it accepts converted for the mixer.
#include "platform/audio/WaveFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace platform::audio;
    WaveData wave;
    if (ReadWave(std::span(data, size), wave) != WaveReadResult::Ok)
        return 0;
    const auto bytes = static_cast<uint32_t>(wave.samples.size());
    // Keep the resampled output small: a tiny rate would make a huge buffer from a few bytes.
    if (IsPlayableFormat(wave.format, bytes) && wave.format.samplesPerSec >= 8000)
        (void)ConvertPcm(wave.format, wave.samples);
    return 0;
}
