#include "data/UnitRandom.h"

#include "platform/CRandom.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

std::function<int()>& Source()
{
    static std::function<int()> source;
    return source;
}

} // namespace

int UnitRand()
{
    const std::function<int()>& source = Source();
    return source ? source() : platform::Random();
}

int UnitRandRange(int low, int high)
{
    const long long range = static_cast<long long>(high) - low + 1;
    const int draw = UnitRand();
    // Only an empty range has no remainder; a negative one still has the C library's (the
    // remainder keeps the sign of the draw), so low..high reversed gives values from low upwards.
    if (range == 0)
        return low;
    return static_cast<int>(std::clamp<long long>(draw % range + low, INT32_MIN, INT32_MAX));
}

bool UnitRandPercent(long long percent)
{
    return percent >= UnitRand() % 100 + 1;
}

ScopedUnitRandomSource::ScopedUnitRandomSource(std::function<int()> source) : previous_(std::move(Source()))
{
    Source() = std::move(source);
}

ScopedUnitRandomSource::~ScopedUnitRandomSource()
{
    Source() = std::move(previous_);
}
