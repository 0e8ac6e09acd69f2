/*
 * Holds the pixel kernels (copy, fill, stretch, blend, convert) to slow reference loops and to
 * small cases worked out by hand. The reference tests run a table of extreme rectangles through
 * the five formats, apply kernel and model to equal surfaces and compare them pixel by pixel. Row
 * padding is compared as well, since a write past a row's last pixel would not show in the pixels.
 * The hand-made cases fix what the models leave open: mirroring, keys, rounding and the widening
 * and narrowing of channels.
 */
#include "platform/display/PixelKernels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

namespace platform {
namespace {

constexpr PixelFormat kFormats[] = {PixelFormat::I8, PixelFormat::R5G6B5, PixelFormat::A1R5G5B5,
                                    PixelFormat::X8R8G8B8, PixelFormat::A8R8G8B8};

// Every pixel gets a distinct value; the key value appears in a regular pattern.
PixelSurface Pattern(int w, int h, PixelFormat format, std::uint32_t seed)
{
    // The seed gives source and destination different contents, so a missed or an extra write
    // changes a pixel. The sum is unsigned because of the seed, so the multiplication wraps
    // instead of overflowing.
    PixelSurface s(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.Set(x, y, static_cast<std::uint32_t>((x * 131 + y * 977 + seed) * 2654435761u));
    return s;
}

// The bytes between a row's last pixel and the next row: no kernel may touch them.
bool PaddingUntouched(const PixelSurface& s)
{
    // Relies on padding that is zero from construction; a stray zero byte would go unnoticed.
    const int used = s.Width() * s.BytesPerPixel();
    for (int y = 0; y < s.Height(); ++y)
        for (std::ptrdiff_t i = used; i < s.Pitch(); ++i)
            if (s.Bytes()[y * s.Pitch() + i] != 0)
                return false;
    return true;
}

// Takes 64-bit coordinates because callers pass sums of two ints that may not fit in one.
bool Inside(std::int64_t x, std::int64_t y, const PixelSurface& s)
{
    return x >= 0 && y >= 0 && x < s.Width() && y < s.Height();
}

// A failed ASSERT here leaves only this helper; the calling test goes on with its next case.
void ExpectSamePixels(const PixelSurface& got, const PixelSurface& want, const char* what)
{
    for (int y = 0; y < want.Height(); ++y)
        for (int x = 0; x < want.Width(); ++x)
            ASSERT_EQ(got.At(x, y), want.At(x, y)) << what << " at (" << x << ", " << y << ")";
    ASSERT_TRUE(PaddingUntouched(got)) << what;
}

// Per-pixel models of the kernels: plain loops over the asked rectangle with a bounds test for
// every pixel, the slow obvious way.
void ModelCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, int mode, std::uint32_t key)
{
    // Walk the destination: each pixel asks whether the rectangle maps a source pixel onto it.
    for (int ty = 0; ty < dst.Height(); ++ty)
        for (int tx = 0; tx < dst.Width(); ++tx) {
            // In 64 bits because dx may be INT_MIN: 19 - INT_MIN is 2147483667, which no int
            // holds.
            const std::int64_t i = std::int64_t{tx} - dx, j = std::int64_t{ty} - dy;
            // A negative or zero width or height fails here for every pixel, so such rectangles
            // copy nothing.
            if (i < 0 || j < 0 || i >= from.w || j >= from.h)
                continue;
            const std::int64_t sx = from.x + i, sy = from.y + j;
            if (!Inside(sx, sy, src))
                continue;
            const std::uint32_t v = src.At(static_cast<int>(sx), static_cast<int>(sy));
            // Mode 1 is the colour key. Both sides are masked, so bits that carry no colour cannot
            // make a key pixel differ.
            if (mode == 1 && (v & ColourBitsMask(src.Format())) == (key & ColourBitsMask(src.Format())))
                continue;
            // Mode 2 takes key as a bit mask: a pixel with none of those bits set is left out.
            if (mode == 2 && (v & key) == 0)
                continue;
            dst.Set(tx, ty, v);
        }
}

bool InRect(int x, int y, const Rect& r)
{
    // The far edges are summed in 64 bits: INT_MAX + INT_MAX is 4294967294 and would overflow an
    // int.
    return r.w > 0 && r.h > 0 && x >= r.x && y >= r.y && x < std::int64_t{r.x} + r.w && y < std::int64_t{r.y} + r.h;
}

struct HostileRect {
    int x, y, w, h;
};

// Rectangles a careless caller might pass: overhanging both sides, negative sizes, extreme ints.
const HostileRect kHostile[] = {
    {0, 0, 20, 12},        {-5, -3, 10, 8},     {15, 9, 10, 10},        {-10, -10, 100, 100},
    {-1, 4, 22, 1},        {3, -1, 1, 14},      {19, 11, 1, 1},         {20, 12, 5, 5},
    {0, 0, 0, 5},          {0, 0, 5, -5},       {-7, -7, -3, -3},       {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
    {INT_MAX, INT_MAX, INT_MAX, INT_MAX},       {INT_MIN, 0, INT_MAX, 12}, {-2147483000, 2, 2147483000, 3},
    {5, 5, INT_MAX, INT_MAX}, {2, 2, 1, INT_MAX},
};

TEST(PixelKernels, CopiesMatchThePerPixelModelForHostileRectangles)
{
    for (PixelFormat format : kFormats) {
        // The source is smaller than the 20x12 destination, so a rectangle can lie inside one and
        // overhang the other.
        const PixelSurface src = Pattern(13, 9, format, 1);
        for (const HostileRect& from : kHostile)
            for (const HostileRect& at : kHostile) {
                const Rect r{from.x, from.y, from.w, from.h};
                // Taken from the source itself, so at least one of its pixels matches the key.
                const std::uint32_t key = src.At(3, 2);
                for (int mode = 0; mode < 3; ++mode) {
                    PixelSurface got = Pattern(20, 12, format, 2);
                    PixelSurface want = got;
                    // Formats without alpha have an empty mask, which would skip every pixel; 0x10
                    // tests an ordinary bit instead, so the mask path still runs for them.
                    const std::uint32_t bits = mode == 2 ? (AlphaMask(format) ? AlphaMask(format) : 0x10u) : key;
                    ModelCopy(want, at.x, at.y, src, r, mode, bits);
                    if (mode == 0)
                        Copy(got, at.x, at.y, src, r);
                    else if (mode == 1)
                        CopyKeyed(got, at.x, at.y, src, r, key);
                    else
                        CopyAlphaKeyed(got, at.x, at.y, src, r, bits);
                    ExpectSamePixels(got, want, "copy");
                }
            }
    }
}

TEST(PixelKernels, FillTouchesExactlyTheIntersection)
{
    for (PixelFormat format : kFormats)
        for (const HostileRect& h : kHostile) {
            PixelSurface got = Pattern(20, 12, format, 3);
            PixelSurface want = got;
            const Rect r{h.x, h.y, h.w, h.h};
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 20; ++x)
                    if (InRect(x, y, r))
                        want.Set(x, y, 0xA5A5A5A5u);
            const Rect touched = Fill(got, r, 0xA5A5A5A5u);
            ExpectSamePixels(got, want, "fill");
            // The returned rectangle has to match for empty intersections too, not only for drawn
            // ones.
            EXPECT_EQ(touched, Intersect(r, 20, 12));
        }
}

TEST(PixelKernels, StretchAndBlendStayInsideForHostileRectangles)
{
    for (PixelFormat format : kFormats) {
        const PixelSurface src = Pattern(13, 9, format, 4);
        for (const HostileRect& from : kHostile)
            for (const HostileRect& to : kHostile) {
                PixelSurface dst = Pattern(20, 12, format, 5);
                // Mirrored and keyed at once, so clipping is tried together with the reversed
                // source walk.
                const Rect touched = Stretch(dst, {to.x, to.y, to.w, to.h}, src, {from.x, from.y, from.w, from.h},
                                             {true, false, KeyMode::ColourKey, src.At(0, 0)});
                // Cutting a rectangle to the surface changes nothing if it already lies inside.
                EXPECT_TRUE(touched.Empty() || Intersect(touched, 20, 12) == touched);
                BlendFill(dst, {to.x, to.y, to.w, to.h}, 0x80FF0000u);
                // Only bounds are checked here; the tests with small surfaces below check the
                // values.
                ASSERT_TRUE(PaddingUntouched(dst));
            }
    }
}

TEST(PixelKernels, ClipCopyKeepsTheMappingOfSourceToDestination)
{
    struct Case {
        int dx, dy;
        Rect from;
        bool drawn;
        int wantDx, wantDy;
        Rect want;
    };
    // Read as destination position, source rectangle, then the expected results. In the first row
    // ten columns hang off the left, so the source starts at 10 and is 48 - 10 = 38 wide, and the
    // height drops from 48 to the target's 40. In the third, 100 - 90 and 40 - 35 leave 10 by 5.
    const Case cases[] = {
        {-10, 0, {0, 0, 48, 48}, true, 0, 0, {10, 0, 38, 40}},  // a cell hanging off the left edge
        {0, 0, {-5, 0, 10, 10}, true, 5, 0, {0, 0, 5, 10}},     // a true clip moves the destination
        {90, 35, {0, 0, 48, 48}, true, 90, 35, {0, 0, 10, 5}},  // right and bottom edges
        {-100, 0, {0, 0, 48, 48}, false, 0, 0, {}},
        {-10, -10, {-10, -10, 200, 200}, true, 0, 0, {0, 0, 48, 40}}, // both sides at once
    };
    for (const Case& c : cases) {
        // ClipCopy changes the position and the rectangle in place, so it gets copies of the case.
        int dx = c.dx, dy = c.dy;
        Rect from = c.from;
        ASSERT_EQ(ClipCopy(100, 40, dx, dy, 48, 48, from), c.drawn);
        if (!c.drawn)
            continue;
        EXPECT_EQ(from, c.want);
        EXPECT_EQ(dx, c.wantDx);
        EXPECT_EQ(dy, c.wantDy);
    }
}

TEST(PixelKernels, ColourKeyIgnoresTheXByteOfThirtyTwoBitPixels)
{
    PixelSurface src(2, 1, PixelFormat::X8R8G8B8);
    src.Set(0, 0, 0xAB00FF00u); // the key colour with junk in the X byte
    // One step of blue away from the key, so this pixel must be drawn.
    src.Set(1, 0, 0x0000FF01u);
    PixelSurface dst(2, 1, PixelFormat::X8R8G8B8);
    Fill(dst, dst.Bounds(), 0x123456u);
    CopyKeyed(dst, 0, 0, src, src.Bounds(), 0x0000FF00u);
    EXPECT_EQ(dst.At(0, 0), 0x123456u);
    EXPECT_EQ(dst.At(1, 0), 0x0000FF01u);
}

TEST(PixelKernels, AlphaKeyedCopySkipsTransparentTexels)
{
    PixelSurface src(3, 1, PixelFormat::A1R5G5B5);
    src.Set(0, 0, 0x7FFF); // white, alpha 0
    // The alpha bit alone decides: blue with bit 15 set is copied, while white and black without
    // it are skipped.
    src.Set(1, 0, 0x801F);
    src.Set(2, 0, 0x0000);
    PixelSurface dst(3, 1, PixelFormat::A1R5G5B5);
    Fill(dst, dst.Bounds(), 0x8421);
    CopyAlphaKeyed(dst, 0, 0, src, src.Bounds(), AlphaMask(PixelFormat::A1R5G5B5));
    EXPECT_EQ(dst.At(0, 0), 0x8421u);
    EXPECT_EQ(dst.At(1, 0), 0x801Fu);
    EXPECT_EQ(dst.At(2, 0), 0x8421u);
}

TEST(PixelKernels, DoubleStretchRepeatsEveryPixelTwice)
{
    const PixelSurface src = Pattern(64, 48, PixelFormat::R5G6B5, 9);
    PixelSurface dst(128, 96, PixelFormat::R5G6B5);
    EXPECT_EQ(Stretch(dst, {0, 0, 128, 96}, src, src.Bounds()), dst.Bounds());
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(dst.At(x, y), src.At(x / 2, y / 2));
}

TEST(PixelKernels, MirroredStretchEqualsTheFlippedCells)
{
    const PixelSurface src = Pattern(96, 20, PixelFormat::I8, 11);
    PixelSurface dst(96, 20, PixelFormat::I8);
    for (int cell = 0; cell < 2; ++cell)
        Stretch(dst, {cell * 48, 0, 48, 20}, src, {cell * 48, 0, 48, 20}, {true, false, KeyMode::None, 0});
    // Each 48-wide cell is flipped in itself, not the sheet as a whole: x = 0 reads column 47 and
    // x = 50 reads 48 * 2 - 2 - 1 = 93.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 96; ++x)
            ASSERT_EQ(dst.At(x, y), src.At(48 * (x / 48 + 1) - x % 48 - 1, y));
}

TEST(PixelKernels, StretchLeavesOutKeyedAndOutsideSourcePixels)
{
    PixelSurface src(2, 1, PixelFormat::I8);
    src.Set(0, 0, 5);
    src.Set(1, 0, 9);
    PixelSurface dst(8, 1, PixelFormat::I8);
    Fill(dst, dst.Bounds(), 1);
    // The source rectangle reaches one pixel left of the sheet: its two columns stay untouched.
    Stretch(dst, {0, 0, 6, 1}, src, {-1, 0, 3, 1}, {false, false, KeyMode::ColourKey, 9});
    // Three source columns spread over six, two each: column -1 is outside, column 0 gives 5, 5,
    // and column 1 holds the key 9. The last two pixels lie beyond the target rectangle.
    const std::uint32_t want[] = {1, 1, 5, 5, 1, 1, 1, 1};
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(dst.At(x, 0), want[x]) << x;
}

TEST(PixelKernels, ConversionsWidenByReplicationAndNarrowByTruncation)
{
    EXPECT_EQ(PixelToArgb(PixelFormat::R5G6B5, 0xFFFF), 0xFFFFFFFFu);
    // 0x0841 holds red 1, green 2 and blue 1. Green has six bits, so 2 widens to (2 << 2) | (2 >>
    // 4) = 8, the same as the five-bit ones.
    EXPECT_EQ(PixelToArgb(PixelFormat::R5G6B5, 0x0841), 0xFF080808u);
    EXPECT_EQ(PixelToArgb(PixelFormat::A1R5G5B5, 0x7C00), 0x00FF0000u);
    // 0x0F gives 15 >> 3 = 1 for red and blue and 15 >> 2 = 3 for green: 0x0800 + 0x0060 + 1.
    EXPECT_EQ(ArgbToPixel(PixelFormat::R5G6B5, 0xFF0F0F0Fu), 0x0861u);
    EXPECT_EQ(ArgbToPixel(PixelFormat::A1R5G5B5, 0x80FF0000u), 0xFC00u);
    // Widening keeps the original bits on top and narrowing drops the copies below them, so every
    // value survives the round trip.
    for (std::uint32_t v = 0; v < 65536; ++v)
        ASSERT_EQ(ArgbToPixel(PixelFormat::R5G6B5, PixelToArgb(PixelFormat::R5G6B5, v)), v);

    Palette256 palette;
    const PaletteEntry entry{10, 20, 30, 0};
    palette.SetEntries(7, 1, &entry);
    PixelSurface src(1, 1, PixelFormat::I8);
    src.Set(0, 0, 7);
    PixelSurface dst(1, 1, PixelFormat::X8R8G8B8);
    EXPECT_TRUE(ConvertCopy(dst, 0, 0, src, src.Bounds()).Empty()); // no palette, nothing drawn
    ConvertCopy(dst, 0, 0, src, src.Bounds(), palette);
    EXPECT_EQ(dst.At(0, 0), 0x0A141Eu);
}

TEST(PixelKernels, BlendFollowsTheRoundedFormula)
{
    PixelSurface dst(1, 1, PixelFormat::A8R8G8B8);
    dst.Set(0, 0, 0xFF204060u);
    BlendFill(dst, dst.Bounds(), 0x80000000u); // half-black, as a fade step draws it
    // 128 is the alpha, 127 is 255 - 128, and the added 127 rounds to nearest. For blue 0x60: (96
    // * 127 + 127) / 255 = 48. The alpha channel is mixed by the same formula.
    const auto mix = [](std::uint32_t s, std::uint32_t d) { return (s * 128 + d * 127 + 127) / 255; };
    EXPECT_EQ(dst.At(0, 0), (mix(0x80, 0xFF) << 24) | (mix(0, 0x20) << 16) | (mix(0, 0x40) << 8) | mix(0, 0x60));

    PixelSurface keep(1, 1, PixelFormat::X8R8G8B8);
    keep.Set(0, 0, 0x00336699u);
    BlendFill(keep, keep.Bounds(), 0x00FFFFFFu); // alpha 0 changes nothing
    EXPECT_EQ(keep.At(0, 0), 0x00336699u);
    BlendFill(keep, keep.Bounds(), 0xFFFFFFFFu);
    EXPECT_EQ(keep.At(0, 0), 0x00FFFFFFu);
}

TEST(PixelSurface, RowsArePaddedAndAbsurdSizesAreEmpty)
{
    const PixelSurface s(17, 3, PixelFormat::R5G6B5);
    // 17 pixels take 34 bytes, so a pitch that is a multiple of 16 must leave padding, which the
    // padding checks above depend on.
    EXPECT_GT(s.Pitch(), 17 * 2);
    EXPECT_EQ(s.Pitch() % 16, 0);
    EXPECT_TRUE(PixelSurface(-1, 5, PixelFormat::I8).Empty());
    EXPECT_TRUE(PixelSurface(PixelSurface::kMaxSide + 1, 1, PixelFormat::I8).Empty());
    EXPECT_EQ(s.At(-1, 0), 0u);
}

} // namespace
} // namespace platform

namespace platform {
namespace {

TEST(PixelKernels, SixteenBitTexelsOntoA565TargetMatchTheConversionThroughEightBits)
{
    // Every 1555 value once, in rows of 256 (the vector loop and its scalar tail both run).
    PixelSurface src(256, 256, PixelFormat::A1R5G5B5);
    for (int v = 0; v < 65536; ++v)
        src.Set(v % 256, v / 256, static_cast<std::uint32_t>(v));
    // Wider than the source and written from column 3, so source and destination start at
    // different offsets in their rows and untouched columns remain on both sides.
    PixelSurface dst(260, 256, PixelFormat::R5G6B5);
    Fill(dst, dst.Bounds(), 0x1234);
    ConvertCopyAlphaKeyed(dst, 3, 0, src, {0, 0, 256, 256}, AlphaMask(PixelFormat::A1R5G5B5));
    for (int v = 0; v < 65536; ++v) {
        // Green gains a bit on the way: 16 widens to 132 and narrows to 33, so its lowest bit is a
        // copy of its highest. A plain shift would give 32.
        const std::uint32_t want =
            (v & 0x8000) ? ArgbToPixel(PixelFormat::R5G6B5, PixelToArgb(PixelFormat::A1R5G5B5, static_cast<std::uint32_t>(v))) : 0x1234u;
        ASSERT_EQ(dst.At(3 + v % 256, v / 256), want) << v;
    }
    EXPECT_EQ(dst.At(0, 0), 0x1234u);
    ASSERT_TRUE(PaddingUntouched(dst));
}

} // namespace
} // namespace platform
