/*
 * Feeds ReadBmp with pictures whose content is known and compares the decoded indices or colours,
 * top row first. Plain 8, 24 and 32 bit files come from the project's own encoder; other depths
 * and run-length files are put together byte by byte from a common header builder. The refusal
 * tests take a good file and shorten it or overwrite header fields, and expect an error result
 * instead of a picture.
 */
#include "platform/display/BmpReader.h"
#include "platform/display/BmpWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes v with the lowest byte first, as BMP headers store it. The four bytes must already exist,
// since the index is not checked.
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 3 x 2 sheet with indices 0..5 and six distinct colours.
Bytes Sheet8(bool topDown)
{
    const std::uint8_t indices[] = {0, 1, 2, 3, 4, 5};
    std::vector<PaletteEntry> colours;
    for (int i = 0; i < 6; ++i)
        colours.push_back({static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(20 + i), 200, 0});
    return EncodeBmp8(3, 2, indices, colours, topDown);
}

TEST(BmpReader, ReadsEightBitSheetsTheRightWayUpInBothRowOrders)
{
    for (bool topDown : {false, true}) {
        const BmpReadResult r = ReadBmp(Sheet8(topDown));
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.image.width, 3);
        EXPECT_EQ(r.image.height, 2);
        EXPECT_EQ(r.image.topDown, topDown);
        EXPECT_EQ(r.image.indices, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 5}));
        // Pixel (2, 1) has index 5, whose entry is 50, 25, 200, that is 0x32, 0x19, 0xC8. Three
        // different values reveal swapped channels.
        EXPECT_EQ(r.image.Rgb(2, 1), 0x3219C8u);
    }
}

TEST(BmpReader, ReadsTwentyFourAndThirtyTwoBitPictures)
{
    // A row of three pixels takes 9 bytes at 24 bits and is padded to 12, while at 32 bits it
    // needs no padding, so both row layouts are covered.
    const std::vector<std::uint32_t> pixels = {0x010203, 0xFFFFFF, 0x00FF00, 0xABCDEF, 0x000000, 0x123456};
    for (int bits : {24, 32})
        for (bool topDown : {false, true}) {
            const BmpReadResult r = ReadBmp(EncodeBmpRgb(3, 2, pixels, bits, topDown));
            ASSERT_TRUE(r.ok) << r.error;
            EXPECT_EQ(r.image.pixels, pixels) << bits;
        }
}

// Hand-made files for the depths the writer does not make.
Bytes Header(int width, int height, int bits, std::uint32_t compression, std::uint32_t colours, std::size_t pixelBytes)
{
    // 14 bytes of file header and 40 of info header make 54. Then come four bytes per colour and,
    // for compression 3, three masks of four bytes: two colours put the pixels at 62, the masks
    // alone at 66.
    const std::size_t offBits = 54 + colours * 4 + (compression == 3 ? 12 : 0);
    Bytes b(offBits + pixelBytes, 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(offBits));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    b[26] = 1;
    b[28] = static_cast<std::uint8_t>(bits);
    Put32(b, 30, compression);
    Put32(b, 46, colours);
    return b;
}

TEST(BmpReader, ReadsOneFourAndSixteenBitRows)
{
    // Ten pixels need two bytes, and the row is padded to four.
    Bytes one = Header(10, 1, 1, 0, 2, 4);
    one[54 + 4 + 0] = 0xFF; // entry 1 blue
    // The highest bit is the leftmost pixel, so the ninth and tenth pixels are the top two bits of
    // the second byte.
    one[62] = 0b10100000;
    one[63] = 0b01000000;
    BmpReadResult r = ReadBmp(one);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.indices, (std::vector<std::uint8_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_EQ(r.image.Rgb(0, 0), 0x0000FFu);

    Bytes four = Header(3, 1, 4, 0, 16, 4);
    // The high half of a byte comes first: 0x3A gives 3 and 10. The low half of 0xF0 lies past the
    // row and is ignored.
    four[54 + 64] = 0x3A;
    four[54 + 65] = 0xF0;
    r = ReadBmp(four);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.indices, (std::vector<std::uint8_t>{3, 10, 15}));

    Bytes rgb565 = Header(2, 1, 16, 3, 0, 4);
    // The masks for red, green and blue give 5, 6 and 5 bits. A full channel must widen to 0xFF,
    // not stop at 0xF8.
    Put32(rgb565, 54, 0xF800);
    Put32(rgb565, 58, 0x07E0);
    Put32(rgb565, 62, 0x001F);
    rgb565[66] = 0x1F; // pure blue
    rgb565[68] = 0x00;
    rgb565[69] = 0xF8; // pure red
    r = ReadBmp(rgb565);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.pixels, (std::vector<std::uint32_t>{0x0000FF, 0xFF0000}));
}

TEST(BmpReader, EveryTruncationIsAnErrorNeverARead)
{
    const Bytes whole = Sheet8(false);
    // Runs from the empty file up to one byte short, so even a missing pad byte of the last row
    // counts as an error.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(ReadBmp(cut).ok) << n;
    }
}

TEST(BmpReader, RefusesHostileHeaders)
{
    struct Case {
        const char* what;
        void (*edit)(Bytes&);
    };
    // Offsets: 10 is the start of the pixels, 14 the header size, 18 the width, 22 the height, 28
    // the bit count, 30 the compression and 46 the colour count. 0xFFFFFFFD is -3 as a signed
    // width, and INT_MIN has no positive counterpart to use as a height.
    const Case cases[] = {
        {"no signature", [](Bytes& b) { b[0] = 'X'; }},
        {"width 2^31 - 1", [](Bytes& b) { Put32(b, 18, 0x7FFFFFFF); }},
        {"width 0", [](Bytes& b) { Put32(b, 18, 0); }},
        {"negative width", [](Bytes& b) { Put32(b, 18, 0xFFFFFFFD); }},
        {"height INT_MIN", [](Bytes& b) { Put32(b, 22, 0x80000000u); }},
        {"height 0", [](Bytes& b) { Put32(b, 22, 0); }},
        {"too many pixels", [](Bytes& b) { Put32(b, 18, 16384); Put32(b, 22, 16384); }},
        {"1000 colours", [](Bytes& b) { Put32(b, 46, 1000); }},
        {"colours past the pixels", [](Bytes& b) { Put32(b, 46, 200); }},
        {"planes 2", [](Bytes& b) { b[26] = 2; }},
        {"bit count 7", [](Bytes& b) { b[28] = 7; }},
        {"4-bit runs in an 8-bit file", [](Bytes& b) { Put32(b, 30, 2); }},
        {"run-length top-down", [](Bytes& b) { Put32(b, 30, 1); Put32(b, 22, 0xFFFFFFFEu); }},
        {"pixels past the end", [](Bytes& b) { Put32(b, 10, static_cast<std::uint32_t>(b.size() - 2)); }},
        {"pixels inside the header", [](Bytes& b) { Put32(b, 10, 20); }},
        {"header size 30", [](Bytes& b) { Put32(b, 14, 30); }},
        {"header larger than the file", [](Bytes& b) { Put32(b, 14, 0xFFFFFFF0u); }},
        {"taller than the data", [](Bytes& b) { Put32(b, 22, 3); }},
    };
    for (const Case& c : cases) {
        // A new good sheet for each case, so one edit at a time is responsible for the refusal.
        Bytes b = Sheet8(false);
        c.edit(b);
        const BmpReadResult r = ReadBmp(b);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

// A run-length file: the header, then the codes at the pixel offset.
Bytes RunLength(int width, int height, int bits, const Bytes& codes)
{
    const std::uint32_t colours = bits == 8 ? 3 : 16;
    Bytes b = Header(width, height, bits, bits == 8 ? 1 : 2, colours, codes.size());
    // Header leaves exactly codes.size() bytes after the colour table, so copying to the end puts
    // the codes at the pixel offset.
    std::copy(codes.begin(), codes.end(), b.end() - static_cast<std::ptrdiff_t>(codes.size()));
    return b;
}

TEST(BmpReader, ReadsRunLengthCodedSheets)
{
    struct Case {
        const char* what;
        int width, height, bits;
        Bytes codes;
        std::vector<std::uint8_t> indices; // top row first
    };
    // Rows are coded from the bottom up. In the first case 3, 1 fills the bottom row with 1 1 1,
    // 0, 0 ends it, and 0, 3 takes 2 0 2 literally, with a pad byte to keep the codes even. Pixels
    // that are skipped stay 0.
    const Case cases[] = {
        {"8-bit run, end of line, literal with its pad byte", 4, 2, 8,
         {3, 1, 0, 0, 0, 3, 2, 0, 2, 0, 0, 1},
         {2, 0, 2, 0, 1, 1, 1, 0}},
        {"8-bit delta", 4, 2, 8, {0, 2, 1, 1, 2, 2, 0, 1}, {0, 2, 2, 0, 0, 0, 0, 0}},
        {"4-bit run and literal", 5, 2, 4,
         {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0xFF, 0, 1},
         {3, 4, 5, 15, 15, 1, 2, 1, 2, 1}},
        {"a run past the row's end is cut there", 4, 2, 8, {255, 2, 0, 1}, {0, 0, 0, 0, 2, 2, 2, 2}},
        {"a delta past the picture ends it", 2, 2, 8, {0, 2, 0, 9}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Bytes file = RunLength(c.width, c.height, c.bits, c.codes);
        const BmpReadResult r = ReadBmp(file);
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.image.indices, c.indices) << c.what;
        // Codes that stop before the picture is complete are an error, never a read past the end.
        const std::size_t codesAt = file.size() - c.codes.size();
        // The last cut tried removes two bytes, so the closing pair of codes is missing from every
        // shortened file.
        for (std::size_t n = codesAt; n + 1 < file.size(); ++n)
            EXPECT_FALSE(ReadBmp(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n))).ok) << c.what << " cut at " << n;
    }
}

TEST(BmpReader, IndicesPastTheColourTableTakeEntryZero)
{
    // Index 9 has no entry in a table of two, so its colour comes from entry 0: 1, 2, 3 gives
    // 0x010203.
    const std::uint8_t indices[] = {0, 9};
    const PaletteEntry colours[] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    const BmpReadResult r = ReadBmp(EncodeBmp8(2, 1, indices, colours));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.image.indices[1], 9); // the raw index stays
    EXPECT_EQ(r.image.Rgb(1, 0), 0x010203u);
}

} // namespace
} // namespace platform
