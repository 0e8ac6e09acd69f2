/*
 * Checks the arithmetic, comparison, naming and clamping of game values against fixed results. Two
 * parameterised fixtures turn each table row into a test of its own: the row goes through
 * ApplyOperation or CompareInt and the outcome is compared with the number stored beside it. The
 * remaining tests call CompareReal, the name tables and the clamp functions directly. No state
 * passes from one test to the next, so rows can be added or reordered freely.
 */
#include "data/ValueOperations.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

// Rows are filled by position, so the field order here is part of the tables below: reordering the
// int fields would still compile and silently change what each row means.
struct OperationCase {
    int start;
    int operand;
    int op;
    int min;
    int max;
    int expected;
};

class ApplyOperationTable : public ::testing::TestWithParam<OperationCase> {};

TEST_P(ApplyOperationTable, GivesTheClampedResult)
{
    const OperationCase c = GetParam();
    int value = c.start;
    // The operation works in place through the pointer, so the clamp shows up in value itself.
    // With start 5, operand 12 and subtract, value ends as -7; with start 999990 plus 20 the sum
    // 1000010 is cut to 999999.
    ApplyOperation(&value, c.operand, c.op, c.min, c.max);
    EXPECT_EQ(value, c.expected) << "start " << c.start << " op " << c.op << " operand " << c.operand;
}

constexpr int kLo = kVariableMin;
constexpr int kHi = kVariableMax;

// The percent rows fix the rounding: 50 * 33 / 100 is 16.5 and gives 17, while 49 * 1 / 100 is
// 0.49 and gives 0. The last three rows show that a code without an operation still clamps, so 5
// becomes 3 under a maximum of 3 and -2 becomes 0 under a minimum of 0.
INSTANTIATE_TEST_SUITE_P(
    Codes, ApplyOperationTable,
    ::testing::Values(
        OperationCase{5, 12, kOpAssign, kLo, kHi, 12},
        OperationCase{5, 12, kOpAdd, kLo, kHi, 17},
        OperationCase{5, 12, kOpSubtract, kLo, kHi, -7},
        OperationCase{-4, 6, kOpMultiply, kLo, kHi, -24},
        OperationCase{-7, 2, kOpDivide, kLo, kHi, -3},          // truncates toward zero
        OperationCase{7, 0, kOpDivide, kLo, kHi, 7},            // by zero: unchanged
        OperationCase{7, 0, kOpDivide, 0, 3, 3},                // ... but still clamped
        OperationCase{50, 33, kOpPercent, kLo, kHi, 17},        // 16.5 rounds up
        OperationCase{-50, 33, kOpPercent, kLo, kHi, -17},      // -16.5 rounds away from zero
        OperationCase{49, 1, kOpPercent, kLo, kHi, 0},          // 0.49
        OperationCase{999990, 20, kOpAdd, kLo, kHi, kHi},
        OperationCase{-999990, 20, kOpSubtract, kLo, kHi, kLo},
        OperationCase{5, 1, 9, 0, 3, 3},                        // unknown op: only the clamp
        OperationCase{5, 1, -1, 0, 10, 5},
        OperationCase{-2, 1, 6, 0, 10, 0}));

// Values that would overflow a 32-bit intermediate land on the bound they head for.
INSTANTIATE_TEST_SUITE_P(
    WideArithmetic, ApplyOperationTable,
    ::testing::Values(
        OperationCase{INT_MAX, 1, kOpAdd, INT_MIN, INT_MAX, INT_MAX},
        OperationCase{INT_MIN, 1, kOpSubtract, INT_MIN, INT_MAX, INT_MIN},
        OperationCase{999999, 999999, kOpMultiply, kLo, kHi, kHi},
        OperationCase{999999, -999999, kOpMultiply, kLo, kHi, kLo},
        OperationCase{INT_MIN, -1, kOpDivide, INT_MIN, INT_MAX, INT_MAX},
        OperationCase{999999, 999999, kOpPercent, kLo, kHi, kHi},
        OperationCase{100000, 100000, kOpPercent, INT_MIN, INT_MAX, 100000000}));

// The answer expected for "a cmp b", with a on the left. Codes 6 and -1 lie outside the six
// comparisons and answer 0, even for the equal pair 3 and 3.
struct ComparisonCase {
    int a;
    int b;
    int cmp;
    int expected;
};

class CompareIntTable : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(CompareIntTable, AnswersOneOrZero)
{
    const ComparisonCase c = GetParam();
    EXPECT_EQ(CompareInt(c.a, c.b, c.cmp), c.expected) << c.a << " " << c.cmp << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CompareIntTable,
    ::testing::Values(ComparisonCase{3, 3, kCmpEqual, 1}, ComparisonCase{3, 4, kCmpEqual, 0},
                      ComparisonCase{3, 4, kCmpNotEqual, 1}, ComparisonCase{3, 3, kCmpNotEqual, 0},
                      ComparisonCase{3, 3, kCmpAtLeast, 1}, ComparisonCase{2, 3, kCmpAtLeast, 0},
                      ComparisonCase{3, 3, kCmpAtMost, 1}, ComparisonCase{4, 3, kCmpAtMost, 0},
                      ComparisonCase{3, 3, kCmpAbove, 0}, ComparisonCase{4, 3, kCmpAbove, 1},
                      ComparisonCase{3, 3, kCmpBelow, 0}, ComparisonCase{2, 3, kCmpBelow, 1},
                      ComparisonCase{3, 4, 6, 0}, ComparisonCase{3, 3, -1, 0},
                      ComparisonCase{INT_MIN, INT_MAX, kCmpBelow, 1}));

// The real must not be cut to an integer before comparing: 30.5 would become 30, and the above and
// not-equal checks would then answer 0.
TEST(CompareReal, PutsTheRealOnTheLeft)
{
    EXPECT_EQ(CompareReal(29.5, 30, kCmpBelow), 1);
    EXPECT_EQ(CompareReal(29.5, 30, kCmpAtLeast), 0);
    EXPECT_EQ(CompareReal(30.0, 30, kCmpEqual), 1);
    EXPECT_EQ(CompareReal(30.5, 30, kCmpAbove), 1);
    EXPECT_EQ(CompareReal(30.5, 30, kCmpAtMost), 0);
    EXPECT_EQ(CompareReal(30.5, 30, kCmpNotEqual), 1);
    EXPECT_EQ(CompareReal(30.0, 30, 7), 0);
}

// Index 6 must be readable and hold an empty string, which marks the end of the six names.
// EXPECT_STREQ compares the characters, so the expected names first go through Sjis to match the
// encoding of the tables.
TEST(ValueNames, HoldSixNamesAndAnEmptyEnd)
{
    EXPECT_STREQ(OperationNames[kOpPercent], platform::Sjis("％"));
    EXPECT_STREQ(ComparisonNames[kCmpBelow], platform::Sjis("より下"));
    EXPECT_STREQ(OperationNames[6], "");
    EXPECT_STREQ(ComparisonNames[6], "");
}

TEST(Clamps, KeepTheGameRanges)
{
    EXPECT_EQ(ClampStat(-5), 0);
    EXPECT_EQ(ClampStat(1000), 999);
    // The low 32 bits of 1 << 40 are all zero, so narrowing the argument to int before the clamp
    // would give 0 here instead of 999.
    EXPECT_EQ(ClampStat(int64_t{1} << 40), 999);
    EXPECT_EQ(ClampMoney(-1), 0);
    EXPECT_EQ(ClampMoney(1000000), 999999);
    // Variables have a range symmetric about zero, unlike stats and money, which stop at 0.
    EXPECT_EQ(ClampVariable(-1000000), -999999);
    EXPECT_EQ(ClampVariable(12), 12);
}

} // namespace
