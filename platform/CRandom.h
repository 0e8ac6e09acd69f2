#pragma once
// The pseudo-random generator of the original platform's C library. The game's rules depend on the
// order and the range of its draws (rand() % n with RAND_MAX 32767), so glibc's rand() will not do.
#include <cstdint>

namespace platform {

inline constexpr int kRandMax = 32767;

class CRandom {
public:
    explicit constexpr CRandom(std::uint32_t seed = 1) : state_(seed) {}
    constexpr void Seed(std::uint32_t seed) { state_ = seed; }
    constexpr int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

// The one generator of the process, seeded once at start-up. A run is made repeatable by the
// environment variable PLAYER_RANDOM_SEED, which then wins over every SeedRandom call.
void SeedRandom(std::uint32_t seed);
[[nodiscard]] int Random();

} // namespace platform
