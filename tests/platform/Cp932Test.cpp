#include "platform/Cp932.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Cp932, RoundTripsJapaneseWithBackslashTrailBytes)
{
    // ソ and 表 both end in 0x5C, the byte of '\'.
    const std::string sjis = cp932::FromUtf8("カーソル表示");
    EXPECT_EQ(sjis, "\x83\x4A\x81\x5B\x83\x5C\x83\x8B\x95\x5C\x8E\xA6");
    EXPECT_EQ(cp932::ToUtf8(sjis), "カーソル表示");
}

TEST(Cp932, KeepsBackslashAndTildeAsAscii)
{
    EXPECT_EQ(cp932::ToUtf8("a\\b~c"), "a\\b~c");
    EXPECT_EQ(cp932::FromUtf8("a\\b~c"), "a\\b~c");
}

TEST(Cp932, ConvertsVendorRows)
{
    // ① (NEC row 13) and 髙 (IBM extension) are refused by plain Shift_JIS.
    EXPECT_EQ(cp932::FromUtf8("①髙"), "\x87\x40\xFB\xFC");
}

TEST(Cp932, MarksUnconvertibleBytesInsteadOfFailing)
{
    EXPECT_EQ(cp932::ToUtf8("A\x83"), "A?"); // a lead byte at the end
    std::string out;
    EXPECT_FALSE(cp932::TryToUtf8("A\x83", out));
    EXPECT_TRUE(cp932::TryToUtf8("A", out));
}

TEST(Cp932, CutsNeverLeaveALeadByteAlone)
{
    const std::string text = cp932::FromUtf8("あいA"); // 82 A0 82 A2 41
    struct Case {
        std::size_t maxBytes;
        std::size_t expected;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 2}, Case{3, 2}, Case{4, 4}, Case{5, 5}, Case{9, 5}}) {
        EXPECT_EQ(cp932::CutLength(text, c.maxBytes), c.expected) << "max " << c.maxBytes;
        const std::string cut = cp932::Cut(text, c.maxBytes);
        std::string utf8;
        EXPECT_TRUE(cp932::TryToUtf8(cut, utf8)) << "max " << c.maxBytes;
    }
    EXPECT_EQ(cp932::CutLength("A\x83", 9), 1u) << "a lead byte at the end is alone even when the text fits";
    // A single-byte kana (0xA1-0xDF) is one byte wide, not a lead byte.
    EXPECT_EQ(cp932::CutLength("\xB1\xB2\xB3", 2), 2u);
}

TEST(Cp932, SjisConvertsALiteralOnceAndKeepsIt)
{
    const char* literal = "エラー";
    const char* first = Sjis(literal);
    EXPECT_STREQ(first, "\x83\x47\x83\x89\x81\x5B");
    EXPECT_EQ(Sjis(literal), first);
}
