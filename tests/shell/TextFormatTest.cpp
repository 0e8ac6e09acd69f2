/*
 * Checks the bounded formatting, character counting and file extension helpers on CP932 byte
 * strings. FromUtf8 makes the Japanese inputs, because a CP932 trail byte can equal 0x5C, the
 * backslash, and must not be taken for a path separator.
 */
#include "base/TextFormat.h"

#include "platform/Cp932.h"

#include <gtest/gtest.h>

using platform::cp932::FromUtf8;

TEST(TextFormat, StrPrintfIsBoundedAndCutsAtACharacterBoundary)
{
    std::string out;
    StrPrintf(out, "%s=%d", "FrameRate", 30);
    EXPECT_EQ(out, "FrameRate=30");

    // 5119 bytes fit: double-byte characters put a lead byte at the last place.
    const std::string wide = [] {
        std::string text;
        // 3000 characters of two bytes make 6000 bytes. 2559 whole characters fill 5118, so the
        // limit of 5119 falls inside the next one.
        for (int i = 0; i < 3000; ++i)
            text += FromUtf8("あ");
        return text;
    }();
    StrPrintf(out, "%s", wide.c_str());
    EXPECT_EQ(out.size(), 5118u) << "the lead byte at 5119 is dropped, not left alone";
    std::string utf8;
    EXPECT_TRUE(platform::cp932::TryToUtf8(out, utf8));
}

TEST(TextFormat, MessageListPrintfAppendsBoundedLines)
{
    std::vector<std::string> lines{"first"};
    MessageListPrintf(lines, "%s took %d damage", "Alm", 12);
    MessageListPrintf(lines, "%s", std::string(400, 'x').c_str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "Alm took 12 damage");
    EXPECT_EQ(lines[2].size(), 255u);
}

TEST(TextFormat, CountMbCharsCountsCharactersNotBytes)
{
    struct Case {
        std::string text;
        int expected;
    };
    // The first row counts two kana and the A, skipping the line feed. In the last row the literal
    // is split because \x0A would otherwise take the A as another hex digit.
    const Case cases[] = {
        {FromUtf8("あい") + "\nA", 3},
        {"", 0},
        {"\xB1\xB2", 2},              // single-byte kana
        {"\x82", 1},                  // a lead byte before the end
        {"\x82\x0A" "A", 2},         // a lead byte without a valid trail counts alone; the line feed not at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountMbChars(c.text.c_str()), c.expected) << c.text;
}

TEST(TextFormat, ExtensionsAreFoundOnlyInTheLastPathComponent)
{
    struct Case {
        const char* name;
        const char* newExtension;
        int result;
        std::string expected;
    };
    // The folder name holds the only dot, so there is no extension to change.
    const std::string soFolder = FromUtf8("ソ.v1\\Title"); // ソ ends in 0x5C
    const Case cases[] = {
        {"bgm\\Title.ogg", "mid", 1, "bgm\\Title.mid"},
        {"bgm\\Title.ogg", nullptr, 1, "bgm\\Title"},
        {"Title", "mid", 0, "Title"},
        {"bgm\\v1.0\\Title", "mid", 0, "bgm\\v1.0\\Title"},
        {"a.b.c", "d", 1, "a.b.d"},
        {soFolder.c_str(), "mid", 0, soFolder},
    };
    for (const Case& c : cases) {
        // Shows that out is overwritten even when the result is 0: it then receives the unchanged
        // name.
        std::string out = "garbage";
        EXPECT_EQ(ChangeExtension(out, c.name, c.newExtension), c.result) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }

    // Unlike ChangeExtension, GetExtension leaves its output alone when it finds nothing.
    std::string extension = "kept";
    EXPECT_EQ(GetExtension(extension, "Stage1.stg.012"), 1);
    EXPECT_EQ(extension, "012");
    extension = "kept";
    EXPECT_EQ(GetExtension(extension, "bgm\\v1.0\\Title"), 0);
    EXPECT_EQ(extension, "kept");
    // The 0x5C trail byte stands directly before the dot, and the extension is still found.
    const std::string trailDot = FromUtf8("表") + ".wav"; // 表 = 0x95 0x5C
    EXPECT_EQ(GetExtension(extension, trailDot.c_str()), 1);
    EXPECT_EQ(extension, "wav");
}
