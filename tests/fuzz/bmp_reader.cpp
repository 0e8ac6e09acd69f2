// Feeds arbitrary bytes to the bitmap reader; a pass reads the pixels of what it accepted: every
// one of a small image, an even spread and the last one of a large image (a few run-length bytes
// can describe millions of pixels, and reading them all would only make a run slow).
#include "platform/display/BmpReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const platform::BmpReadResult r = platform::ReadBmp({data, size});
    if (r.ok) {
        constexpr std::int64_t kPixelsRead = 1 << 20;
        const std::int64_t width = r.image.width;
        const std::int64_t total = width * r.image.height;
        const std::int64_t step = std::max<std::int64_t>(1, total / kPixelsRead);
        std::uint32_t sum = 0;
        for (std::int64_t at = 0; at < total; at += step)
            sum += r.image.Rgb(static_cast<int>(at % width), static_cast<int>(at / width));
        if (total > 0)
            sum += r.image.Rgb(static_cast<int>(width - 1), r.image.height - 1);
        volatile std::uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}
