/*
 * Runs the numeric operations and comparisons that game data names by code. ApplyOperation changes
 * a number in place and clamps it, while CompareInt and CompareReal answer 1 or 0 and leave their
 * arguments alone. Nothing is kept between calls, and an unknown code is tolerated rather than
 * reported.
 */
#include "data/ValueOperations.h"

#include "platform/Cp932.h"

#include <cmath>

const char* const OperationNames[7] = {
    platform::Sjis("＝"), platform::Sjis("＋"), platform::Sjis("－"), platform::Sjis("×"),
    platform::Sjis("÷"), platform::Sjis("％"), "",
};

const char* const ComparisonNames[7] = {
    platform::Sjis("である"), platform::Sjis("でない"), platform::Sjis("以上"), platform::Sjis("以下"),
    platform::Sjis("より上"), platform::Sjis("より下"), "",
};

namespace {

// Half away from zero as truncation of x +/- 0.5. x comes from a product of two ints, far inside
// the range of the 64-bit result.
int64_t NearestWide(double x)
{
    return static_cast<int64_t>(x >= 0 ? x + 0.5 : x - 0.5);
}

} // namespace

void ApplyOperation(int* v, int n, int op, int min, int max)
{
    if (v == nullptr)
        return;
    // Widened to 64 bits before any arithmetic: 999999 * 999999 is 999998000001, far beyond an
    // int.
    const int64_t value = *v;
    int64_t result = value;
    switch (op) {
    case kOpAssign: result = n; break;
    case kOpAdd: result = value + n; break;
    case kOpSubtract: result = value - n; break;
    case kOpMultiply: result = value * n; break;
    case kOpDivide:
        // A zero divisor keeps the old value, which still goes through the clamp below. Otherwise
        // the quotient is cut toward zero, so -7 / 2 gives -3.
        if (n != 0)
            result = value / n;
        break;
    // 15 at 50 percent: 750 * 0.01 is 7.5, rounded to 8; -15 gives -8.
    case kOpPercent: result = NearestWide(static_cast<double>(value * n) * 0.01); break;
    default: break;
    }
    if (result < min)
        result = min;
    else if (result > max)
        result = max;
    *v = static_cast<int>(result);
}

int CompareInt(int a, int b, int cmp)
{
    switch (cmp) {
    case kCmpEqual: return a == b ? 1 : 0;
    case kCmpNotEqual: return a != b ? 1 : 0;
    case kCmpAtLeast: return a >= b ? 1 : 0;
    case kCmpAtMost: return a <= b ? 1 : 0;
    case kCmpAbove: return a > b ? 1 : 0;
    case kCmpBelow: return a < b ? 1 : 0;
    default: return 0;
    }
}

int CompareReal(double x, int a, int cmp)
{
    // A double holds an int exactly, so kCmpEqual needs x to be precisely that whole number: 2.5
    // equals neither 2 nor 3.
    const double b = a;
    switch (cmp) {
    case kCmpEqual: return x == b ? 1 : 0;
    case kCmpNotEqual: return x != b ? 1 : 0;
    case kCmpAtLeast: return x >= b ? 1 : 0;
    case kCmpAtMost: return x <= b ? 1 : 0;
    case kCmpAbove: return x > b ? 1 : 0;
    case kCmpBelow: return x < b ? 1 : 0;
    default: return 0;
    }
}
