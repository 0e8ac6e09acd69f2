/*
 * Clips a palette update at entry 255 (first 250, count 10 sets 6) and raises the revision even
 * for equal colours.
 */
#include "platform/display/PixelFormat.h"

#include <algorithm>

namespace platform {

bool Palette256::SetEntries(int first, int count, const PaletteEntry* source)
{
    if (source == nullptr || first < 0 || first > 255 || count <= 0)
        return false;
    const int n = std::min(count, 256 - first);
    std::copy_n(source, n, entries_.begin() + first);
    ++revision_;
    return true;
}

} // namespace platform
