#pragma once
// The draws of the unit rules. They come from the process generator of the original C library
// (platform::Random); the number and order of draws is part of the rules, so tests put a script
// in its place to pin them.
#include <functional>

// One draw, 0 to 32767.
[[nodiscard]] int UnitRand();
// rand() % (high - low + 1) + low; an empty range (high = low - 1) still takes its draw and gives
// low.
[[nodiscard]] int UnitRandRange(int low, int high);
// Succeeds when percent >= rand() % 100 + 1; always draws.
[[nodiscard]] bool UnitRandPercent(long long percent);

// While it lives, every draw comes from source instead of the process generator.
class ScopedUnitRandomSource {
public:
    explicit ScopedUnitRandomSource(std::function<int()> source);
    ~ScopedUnitRandomSource();
    ScopedUnitRandomSource(const ScopedUnitRandomSource&) = delete;
    ScopedUnitRandomSource& operator=(const ScopedUnitRandomSource&) = delete;

private:
    std::function<int()> previous_;
};
