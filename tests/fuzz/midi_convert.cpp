// Any bytes as a standard MIDI file: the conversion must stay inside them, and what it makes
// must be a well-formed format-0 image ending with its one end-of-track.
#include "media/sound/SmfConvert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const SmfConversion result = SmfConvert(std::span(data, size));
    if (result.image.empty())
        return 0;
    const std::vector<uint8_t>& image = result.image;
    if (image.size() < kSmfImageHeaderSize)
        std::abort();
    const uint8_t* p = image.data() + kSmfImageHeaderSize;
    const uint8_t* end = image.data() + image.size();
    bool endOfTrack = false;
    while (p < end) {
        if (endOfTrack)
            std::abort(); // something after the end-of-track
        uint32_t delta = 0;
        if (!SmfReadVarLen(p, end, delta) || p >= end)
            std::abort();
        const uint8_t status = *p++;
        if ((status & 0x80) == 0 && status != 0)
            std::abort(); // every status is written out explicitly (0 stands for "none yet")
        std::size_t length = 0;
        if (!SmfEventLength(status, p, end, length))
            std::abort();
        endOfTrack = status == 0xFF && p[0] == 0x2F;
        p += length;
    }
    if (!endOfTrack)
        std::abort();
    return 0;
}
