/*
 * Sleeps until the next refresh tick, computed from the clock alone without stored state.
 */
#include "platform/display/RefreshGrid.h"

#include "platform/Clock.h"

#include <cstdint>

namespace platform {

void WaitForNextRefresh(unsigned hz)
{
    if (hz == 0)
        return;
    const std::uint32_t now = NowMs();
    const std::uint64_t tick = static_cast<std::uint64_t>(now) * hz / 1000 + 1;
    // At 60 Hz and 20 ms, tick 2 falls at 34.
    const auto due = static_cast<std::uint32_t>((tick * 1000 + hz - 1) / hz);
    if (due > now)
        SleepMs(due - now);
}

} // namespace platform
