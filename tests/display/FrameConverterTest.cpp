/*
 * Draws back buffers of different pixel formats and sizes, converts them into 640 by 480 frames of
 * opaque 32-bit pixels, and compares the results with fixed colours or with the one-pixel helpers.
 * 8-bit pixels get their colours through a table built from the palette, while the direct formats
 * are converted without a palette. Where a wide and a portable loop may both exist, two converters
 * take the same picture and must agree. The last test sends numbered frames through FrameCapture
 * and reads one back from its BMP file.
 */
#include "platform/display/BmpReader.h"
#include "platform/display/FrameSink.h"
#include "platform/display/PixelKernels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

TEST(FrameConverter, EightBitFramesFollowThePaletteAndRebuildTheTableOnlyOnChange)
{
    PixelSurface back(640, 480, PixelFormat::I8);
    Fill(back, {0, 0, 320, 480}, 1);
    Fill(back, {320, 0, 320, 480}, 2);
    Palette256 palette;
    const PaletteEntry colours[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    palette.SetEntries(0, 3, colours);

    FrameConverter converter;
    XrgbFrame frame;
    converter.Convert(back, &palette, frame);
    converter.Convert(back, &palette, frame);
    // The second conversion met the same palette, so the table from the first was used again.
    EXPECT_EQ(converter.TableBuilds(), 1u);
    // The entry's fourth byte is 0, yet the pixel is opaque: alpha is set to FF whatever the entry
    // holds.
    EXPECT_EQ(frame.At(0, 0), 0xFFFF0000u);
    EXPECT_EQ(frame.At(639, 479), 0xFF0000FFu);

    // A palette step recolours pixels drawn before it, as a hardware palette does.
    const PaletteEntry green{0, 255, 0, 0};
    palette.SetEntries(1, 1, &green);
    converter.Convert(back, &palette, frame);
    EXPECT_EQ(converter.TableBuilds(), 2u);
    EXPECT_EQ(frame.At(10, 10), 0xFF00FF00u);
}

// The wide 8-bit loop (where the processor has one) gives exactly the portable loop's frame,
// tails of rows that are not a multiple of its width included.
TEST(FrameConverter, EveryEightBitLoopGivesTheSameFrame)
{
    Palette256 palette;
    PaletteEntry entries[256];
    std::uint32_t seed = 12345;
    // The comma steps the seed first and then returns its bits 16 to 23. The fixed start gives the
    // same pixels on each run, so a failure can be repeated.
    const auto next = [&] { return seed = seed * 1103515245u + 12345u, static_cast<std::uint8_t>(seed >> 16); };
    for (PaletteEntry& e : entries)
        e = {next(), next(), next(), 0};
    palette.SetEntries(0, 256, entries);
    for (const int width : {640, 600, 70, 63, 1}) {
        SCOPED_TRACE(width);
        PixelSurface back(width, 37, PixelFormat::I8);
        for (int y = 0; y < back.Height(); ++y)
            for (int x = 0; x < width; ++x)
                back.Row<std::uint8_t>(y)[x] = next();
        FrameConverter wide, portable;
        portable.UsePortableLoopForTesting(true);
        XrgbFrame a, b;
        wide.Convert(back, &palette, a);
        portable.Convert(back, &palette, b);
        // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole frames.
        EXPECT_TRUE(a.pixels == b.pixels);
        // Ties the portable loop to the palette itself; otherwise both loops could agree on the
        // same wrong colour.
        EXPECT_EQ(b.At(0, 0), EntryToArgb(palette[back.Row<std::uint8_t>(0)[0]]));
        // At full width there is no border, and column 640 would lie outside the row.
        if (width < kFrameWidth) {
            EXPECT_EQ(a.At(width, 0), 0xFF000000u) << "the frame is bordered in black";
        }
    }
}

TEST(FrameConverter, DirectColourFramesWidenEveryFormatTheSameWay)
{
    struct Case {
        PixelFormat format;
        std::uint32_t pixel;
        std::uint32_t want;
    };
    // 5-bit channels widen by repeating their top bits: 0x8421 holds 1 in each channel, and 1 << 3
    // | 1 >> 2 gives 08. Alpha is FF even where the source holds 0 there, as in 0x7C1F.
    const Case cases[] = {
        {PixelFormat::R5G6B5, 0xF800, 0xFFFF0000u},   {PixelFormat::R5G6B5, 0x07E0, 0xFF00FF00u},
        {PixelFormat::A1R5G5B5, 0x7C1F, 0xFFFF00FFu}, {PixelFormat::A1R5G5B5, 0x8421, 0xFF080808u},
        {PixelFormat::X8R8G8B8, 0x00123456, 0xFF123456u}, {PixelFormat::A8R8G8B8, 0x00ABCDEF, 0xFFABCDEFu},
    };
    for (const Case& c : cases) {
        PixelSurface back(640, 480, c.format);
        Fill(back, back.Bounds(), c.pixel);
        FrameConverter converter;
        XrgbFrame frame;
        converter.Convert(back, nullptr, frame);
        EXPECT_EQ(frame.At(0, 0), c.want);
        EXPECT_EQ(frame.At(639, 479), c.want);
    }
}

// Every 16-bit value of both formats widens as PixelToArgb says (the 1555 alpha bit not shown),
// in the wide and the portable loop, tails of rows that are not a multiple of their width included.
TEST(FrameConverter, EverySixteenBitValueWidensByBitReplicationInEveryLoop)
{
    for (const PixelFormat format : {PixelFormat::R5G6B5, PixelFormat::A1R5G5B5})
        for (const int width : {640, 70, 15}) {
            SCOPED_TRACE(width);
            PixelSurface back(width, 480, format);
            FrameConverter wide, portable;
            portable.UsePortableLoopForTesting(true);
            XrgbFrame a, b;
            // Each pass covers width * 480 values: one is enough at width 640, width 70 needs two
            // and width 15 ten. Sums past 65535 wrap in the cast and merely repeat low values.
            for (std::uint32_t first = 0; first < 65536; first += static_cast<std::uint32_t>(width) * 480) {
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < width; ++x)
                        back.Row<std::uint16_t>(y)[x] =
                            static_cast<std::uint16_t>(first + static_cast<std::uint32_t>(y * width + x));
                wide.Convert(back, nullptr, a);
                portable.Convert(back, nullptr, b);
                for (int y = 0; y < 480; ++y)
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t want = 0xFF000000u | PixelToArgb(format, back.Row<std::uint16_t>(y)[x]);
                        // ASSERT stops at the first wrong pixel; EXPECT could report hundreds of
                        // thousands.
                        ASSERT_EQ(a.At(x, y), want) << std::hex << back.Row<std::uint16_t>(y)[x];
                        ASSERT_EQ(b.At(x, y), want) << std::hex << back.Row<std::uint16_t>(y)[x];
                    }
                if (width < kFrameWidth) {
                    EXPECT_EQ(a.At(width, 0), 0xFF000000u) << "the frame is bordered in black";
                }
            }
        }
}

TEST(FrameConverter, SmallerBackBuffersAreBorderedInBlack)
{
    PixelSurface back(100, 50, PixelFormat::X8R8G8B8);
    Fill(back, back.Bounds(), 0xFFFFFF);
    FrameConverter converter;
    XrgbFrame frame;
    converter.Convert(back, nullptr, frame);
    // The picture sits unscaled in the top left corner, so (99, 49) is its last pixel and the
    // border starts right after it.
    EXPECT_EQ(frame.At(99, 49), 0xFFFFFFFFu);
    EXPECT_EQ(frame.At(100, 0), 0xFF000000u);
    EXPECT_EQ(frame.At(0, 50), 0xFF000000u);
}

TEST(FrameCapture, KeepsEveryNthFrameAndFramesAskedForAndWritesThemAsBmp)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "frame_capture_test";
    // Also clears what an earlier run left behind, since a failed ASSERT below returns before the
    // removal at the end.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    FrameCapture capture(3, folder);
    XrgbFrame frame;
    for (int i = 1; i <= 7; ++i) {
        // The first pixel carries the frame's number, so a kept frame can be recognised later.
        frame.pixels[0] = 0xFF000000u | static_cast<std::uint32_t>(i);
        if (i == 5)
            capture.RequestCapture();
        capture.PresentFrame(frame);
    }
    EXPECT_EQ(capture.FramesSeen(), 7u);
    EXPECT_EQ(capture.FramesKept(), 3u); // frames 3, 5 (asked for) and 6
    ASSERT_TRUE(capture.LastKept());
    // Frame 7 is neither a third frame nor asked for, so frame 6 remains the last one kept.
    EXPECT_EQ(capture.LastKept()->pixels[0], 0xFF000006u);

    // The file is named after the frame's number, not after how many were kept: 6, although it is
    // the third.
    std::ifstream in(folder / "frame_000006.bmp", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const BmpReadResult read = ReadBmp(bytes);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.image.width, 640);
    EXPECT_EQ(read.image.Rgb(0, 0), 6u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace platform
