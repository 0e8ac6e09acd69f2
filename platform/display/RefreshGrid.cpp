#include "platform/display/RefreshGrid.h"

#include "platform/Clock.h"

#include <atomic>
#include <cstdint>

namespace platform {

namespace {

constexpr unsigned kDefaultRefreshRate = 60;
std::atomic<unsigned> monitorRate{kDefaultRefreshRate};

} // namespace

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

void SetMonitorRefreshRate(int hz)
{
    // Displays report 0 when they do not know; absurd values are not trusted either.
    monitorRate = hz > 0 && hz <= 1000 ? static_cast<unsigned>(hz) : kDefaultRefreshRate;
}

unsigned MonitorRefreshRate() { return monitorRate.load(); }

} // namespace platform
