#pragma once
// Conversions of floating values to int32 that never have undefined behaviour: values from files
// can make them NaN, infinite or far outside the int range.
#include <cmath>
#include <cstdint>
#include <limits>

// Truncation toward zero; NaN gives 0, values beyond the int32 range the nearest end of it.
[[nodiscard]] inline int32_t CheckedFtol(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// Rounded half away from zero, written as the original does it: truncation of x +/- 0.5.
[[nodiscard]] inline int32_t RoundHalfAway(double value)
{
    return CheckedFtol(value >= 0 ? value + 0.5 : value - 0.5);
}
