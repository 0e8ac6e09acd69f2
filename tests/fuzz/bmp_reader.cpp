// Feeds arbitrary bytes to the bitmap reader; a pass reads every pixel of what it accepted.
#include "platform/display/BmpReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::BmpReadResult r = platform::ReadBmp({data, size});
    if (r.ok) {
        std::uint32_t sum = 0;
        for (int y = 0; y < r.image.height; ++y)
            for (int x = 0; x < r.image.width; ++x)
                sum += r.image.Rgb(x, y);
        volatile std::uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}
