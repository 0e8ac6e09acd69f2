#pragma once
// The small arithmetic and comparison codes that game data states: an event command's operation on
// a variable, an event page's or a world-map entry's test of a variable, an enemy's battle-command
// condition. Also the value ranges the game keeps its numbers in.
#include <cstdint>

enum ValueOperation : int {
    kOpAssign = 0,   // "＝"
    kOpAdd = 1,      // "＋"
    kOpSubtract = 2, // "－"
    kOpMultiply = 3, // "×"
    kOpDivide = 4,   // "÷"  (by 0: unchanged)
    kOpPercent = 5,  // "％"  v * n %, rounded half away from zero
};

enum Comparison : int {
    kCmpEqual = 0,        // "である"
    kCmpNotEqual = 1,     // "でない"
    kCmpAtLeast = 2,      // "以上"
    kCmpAtMost = 3,       // "以下"
    kCmpAbove = 4,        // "より上"
    kCmpBelow = 5,        // "より下"
};

// The six names of each code (CP932) and an empty seventh entry; the player shows none of them.
extern const char* const OperationNames[7];
extern const char* const ComparisonNames[7];

// Applies op with operand n to *v, then clamps *v into min..max (also for an unknown op, which
// changes nothing else). The arithmetic is done wide, so no operand overflows before the clamp.
void ApplyOperation(int* v, int n, int op, int min, int max);
// a <cmp> b; 0 for an unknown cmp.
[[nodiscard]] int CompareInt(int a, int b, int cmp);
// x <cmp> a, with a taken as a double; 0 for an unknown cmp.
[[nodiscard]] int CompareReal(double x, int a, int cmp);

// The ranges the game keeps its numbers in.
inline constexpr int kStatMin = 0;
inline constexpr int kStatMax = 999;
inline constexpr int kMoneyMin = 0;
inline constexpr int kMoneyMax = 999999;
inline constexpr int kVariableMin = -999999;
inline constexpr int kVariableMax = 999999;

// Clamps a value computed in wide arithmetic into a range.
[[nodiscard]] constexpr int ClampTo(int64_t value, int min, int max)
{
    return value < min ? min : (value > max ? max : static_cast<int>(value));
}
[[nodiscard]] constexpr int ClampStat(int64_t value) { return ClampTo(value, kStatMin, kStatMax); }
[[nodiscard]] constexpr int ClampMoney(int64_t value) { return ClampTo(value, kMoneyMin, kMoneyMax); }
[[nodiscard]] constexpr int ClampVariable(int64_t value) { return ClampTo(value, kVariableMin, kVariableMax); }
// *value + delta in wide arithmetic, clamped as ClampTo does (min first); the new value.
constexpr int AddClamped(int* value, int64_t delta, int min, int max)
{
    *value = ClampTo(static_cast<int64_t>(*value) + delta, min, max);
    return *value;
}
