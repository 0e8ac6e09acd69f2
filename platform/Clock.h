#pragma once
// The millisecond clock and sleep. Tests replace the clock by a virtual one so that pacing and
// timeouts run without waiting.
#include <cstdint>

namespace platform {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    [[nodiscard]] virtual std::uint32_t NowMs() = 0; // wraps like a 32-bit millisecond timer
    virtual void SleepMs(std::uint32_t milliseconds) = 0;
};

// A clock that advances only when slept on or told to.
class VirtualClock final : public ClockSource {
public:
    explicit VirtualClock(std::uint32_t startMs = 0) : nowMs_(startMs) {}
    std::uint32_t NowMs() override { return nowMs_; }
    void SleepMs(std::uint32_t milliseconds) override { nowMs_ += milliseconds; }
    void Advance(std::uint32_t milliseconds) { nowMs_ += milliseconds; }

private:
    std::uint32_t nowMs_;
};

// Milliseconds since an arbitrary start, from CLOCK_MONOTONIC (or the installed test clock).
[[nodiscard]] std::uint32_t NowMs();
void SleepMs(std::uint32_t milliseconds);

// Installs a test clock for the whole process; nullptr restores the real one.
void SetClockForTesting(ClockSource* clock);

} // namespace platform
