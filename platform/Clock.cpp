/*
 * Time and sleep come from the installed test clock if there is one, otherwise from the system.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

namespace platform {

namespace {

std::atomic<ClockSource*> testClock{nullptr};

} // namespace

std::uint32_t NowMs()
{
    if (ClockSource* clock = testClock.load())
        return clock->NowMs();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the value wraps after about 49.7 days; unsigned subtraction still
    // gives correct shorter intervals.
    return static_cast<std::uint32_t>(milliseconds);
}

void SleepMs(std::uint32_t milliseconds)
{
    if (ClockSource* clock = testClock.load()) {
        clock->SleepMs(milliseconds);
        return;
    }
    timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // nanosleep stores the unslept remainder in wait, so a signal does not shorten the sleep.
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

void SetClockForTesting(ClockSource* clock)
{
    testClock.store(clock);
}

} // namespace platform
