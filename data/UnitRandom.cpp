#include "data/UnitRandom.h"

#include "platform/CRandom.h"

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
    if (range <= 0)
        return low;
    return static_cast<int>(draw % range + low);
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
