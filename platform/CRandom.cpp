#include "platform/CRandom.h"

#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

CRandom& Generator()
{
    static CRandom generator;
    return generator;
}

std::mutex& GeneratorLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void SeedRandom(std::uint32_t seed)
{
    if (const char* fixed = std::getenv("PLAYER_RANDOM_SEED"); fixed != nullptr && *fixed != '\0')
        seed = static_cast<std::uint32_t>(std::strtoul(fixed, nullptr, 10));
    std::lock_guard guard(GeneratorLock());
    Generator().Seed(seed);
}

int Random()
{
    // Only one thread owns the game state at a time, but the lock keeps the state whole regardless.
    std::lock_guard guard(GeneratorLock());
    return Generator().Next();
}

} // namespace platform
