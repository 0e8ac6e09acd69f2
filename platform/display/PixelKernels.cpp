/*
 * Fills, copies, blends, stretches and converts rectangles of pixel surfaces. The public functions
 * share one course: refuse formats they do not serve, clip with Intersect or ClipCopy, run row
 * loops that rely on the clipped span, and return the destination rectangle, or an empty one when
 * nothing could be drawn. Keys are tested inside the loops, so the returned rectangle can include
 * pixels that were left alone. The templates' pixel type follows the byte width; the format itself
 * matters where colours are converted or masks are chosen.
 */
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace platform {

namespace {

using std::int64_t;
using std::uint16_t;
using std::uint32_t;
using std::uint8_t;

int64_t Clamp64(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// Runs op(i) for i in [0, n) in blocks of 16: fixed-length inner loops are what the vectoriser
// takes at the default optimisation level.
template <class Op>
inline void Blocks(int n, Op op)
{
    int i = 0;
    for (; i + 16 <= n; i += 16)
        for (int k = 0; k < 16; ++k)
            op(i + k);
    // Takes what is left: n = 35 runs two blocks of 16 and then three single calls.
    for (; i < n; ++i)
        op(i);
}

// 32-bit formats share one layout (the X byte of X8R8G8B8 is the alpha byte of A8R8G8B8), so
// copies between them need no conversion.
bool SameLayout(PixelFormat a, PixelFormat b)
{
    // Equal size is enough for four bytes only: R5G6B5 and A1R5G5B5 both take two bytes but place
    // red and green differently, so that pair has to be converted.
    return a == b || (BytesPerPixel(a) == 4 && BytesPerPixel(b) == 4);
}

// The work of one clipped equal-size copy.
struct CopySpan {
    int dx, dy, sx, sy, w, h;
};

// ClipCopy changes its position and rectangle in place, so this works on copies and leaves the
// caller's values alone. out is written only on success.
bool ClipSpan(const PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, CopySpan& out)
{
    Rect r = from;
    if (!ClipCopy(dst.Width(), dst.Height(), dx, dy, src.Width(), src.Height(), r))
        return false;
    out = {dx, dy, r.x, r.y, r.w, r.h};
    return true;
}

template <class Pixel, class RowOp>
void ForRows(PixelSurface& dst, const PixelSurface& src, const CopySpan& s, RowOp op)
{
    for (int j = 0; j < s.h; ++j)
        op(dst.Row<Pixel>(s.dy + j) + s.dx, src.Row<Pixel>(s.sy + j) + s.sx, s.w);
}

// Row loops over distinct rows (the callers copy a surface onto itself through a copy), so the
// pointers are declared unaliased and the loops vectorise.
template <class Pixel>
inline Pixel Select(Pixel take, Pixel v, Pixel o)
{
    return static_cast<Pixel>((v & take) | (o & static_cast<Pixel>(~take)));
}

// 16 bytes of pixels at a time in the compiler's vector types (the auto-vectoriser's default cost
// model leaves these selects scalar), then the rest one by one. keep(v) is all ones where the
// destination stays.
template <class Pixel, class KeepVector, class KeepScalar>
inline void SelectRow(Pixel* __restrict d, const Pixel* __restrict p, int w, KeepVector keepVector, KeepScalar keepScalar)
{
    typedef Pixel Vector __attribute__((vector_size(16)));
    // Pixels per vector: 16, 8 or 4 for pixels of one, two or four bytes.
    constexpr int n = static_cast<int>(16 / sizeof(Pixel));
    int i = 0;
    for (; i + n <= w; i += n) {
        // memcpy rather than a pointer cast, because a row may start at an address that is not a
        // multiple of 16.
        Vector v, o;
        std::memcpy(&v, p + i, 16);
        std::memcpy(&o, d + i, 16);
        // A vector comparison gives signed lanes of the pixel's width, all ones or all zeros. The
        // cast keeps those bits and only makes the type fit the masks below.
        const auto keep = reinterpret_cast<Vector>(keepVector(v));
        const Vector out = (o & keep) | (v & ~keep);
        std::memcpy(d + i, &out, 16);
    }
    // Fewer than n pixels remain, and another 16-byte access would run past the span.
    for (; i < w; ++i)
        d[i] = keepScalar(p[i]) ? d[i] : p[i];
}

template <class Pixel>
void KeyedRow(Pixel* __restrict d, const Pixel* __restrict p, int w, Pixel m, Pixel k)
{
    SelectRow<Pixel>(
        d, p, w, [m, k](auto v) { return (v & m) == k; },
        [m, k](Pixel v) { return static_cast<Pixel>(v & m) == k; });
}

template <class Pixel>
void AlphaKeyedRow(Pixel* __restrict d, const Pixel* __restrict p, int w, Pixel b)
{
    SelectRow<Pixel>(
        d, p, w, [b](auto v) { return (v & b) == 0; }, [b](Pixel v) { return static_cast<Pixel>(v & b) == 0; });
}

// A1R5G5B5 texels onto R5G6B5, texels with none of bits left out, eight at a time.
void Row1555To565(uint16_t* __restrict d, const uint16_t* __restrict p, int w, uint16_t bits)
{
    typedef uint16_t Vector __attribute__((vector_size(16)));
    const auto convert = [](auto v) {
        // Green 16 becomes 32 | 1 = 33 and green 31 becomes 62 | 1 = 63. Red moves up one place,
        // which pushes out the alpha bit, and blue stays where it is.
        const auto g = (v >> 5) & 31;
        return ((v & 0x7C00) << 1) | (((g << 1) | (g >> 4)) << 5) | (v & 31);
    };
    int i = 0;
    for (; i + 8 <= w; i += 8) {
        Vector v, o;
        std::memcpy(&v, p + i, 16);
        std::memcpy(&o, d + i, 16);
        const auto keep = reinterpret_cast<Vector>((v & bits) == 0);
        const Vector out = (o & keep) | (static_cast<Vector>(convert(v)) & ~keep);
        std::memcpy(d + i, &out, 16);
    }
    // The generic lambda takes single values too, so the last pixels follow the same formula as
    // the vectors.
    for (; i < w; ++i)
        if (p[i] & bits)
            d[i] = static_cast<uint16_t>(convert(static_cast<uint32_t>(p[i])));
}

template <class Pixel>
void KeyedRows(PixelSurface& dst, const PixelSurface& src, const CopySpan& s, uint32_t mask, uint32_t key)
{
    const auto m = static_cast<Pixel>(mask);
    // Key bits outside the mask could never match a masked pixel, so they are removed once here:
    // for X8R8G8B8 a key of 0xFF00FF00 becomes 0x0000FF00.
    const auto k = static_cast<Pixel>(key & mask);
    ForRows<Pixel>(dst, src, s, [m, k](Pixel* d, const Pixel* p, int w) { KeyedRow<Pixel>(d, p, w, m, k); });
}

template <class Pixel>
void AlphaKeyedRows(PixelSurface& dst, const PixelSurface& src, const CopySpan& s, uint32_t bits)
{
    const auto b = static_cast<Pixel>(bits);
    ForRows<Pixel>(dst, src, s, [b](Pixel* d, const Pixel* p, int w) { AlphaKeyedRow<Pixel>(d, p, w, b); });
}

// The weights add up to 255, so the result stays within 0 to 255, and 127 rounds to the nearest
// value. With s = 101, d = 0, a = 128 the product 12928 would divide to 50; with 127 added it
// gives 51.
constexpr uint32_t BlendChannel(uint32_t s, uint32_t d, uint32_t a) { return (s * a + d * (255 - a) + 127) / 255; }

constexpr uint32_t BlendArgb(uint32_t s, uint32_t d)
{
    // The two ends skip the arithmetic but give exactly what the formula would give.
    const uint32_t a = s >> 24;
    if (a == 255)
        return s;
    if (a == 0)
        return d;
    uint32_t out = 0;
    // All four bytes take the same formula, alpha included. Callers that must keep the target's
    // alpha put it back afterwards.
    for (int shift = 0; shift < 32; shift += 8)
        out |= BlendChannel((s >> shift) & 255, (d >> shift) & 255, a) << shift;
    return out;
}

// Blends through 0xAARRGGBB for 16-bit and X8R8G8B8 targets; the target's own alpha is kept.
template <class Pixel>
Pixel BlendInto(PixelFormat format, uint32_t argb, Pixel d)
{
    const uint32_t dArgb = PixelToArgb(format, d);
    uint32_t out = BlendArgb(argb, dArgb);
    // A 1555 alpha bit was widened to 0xFF or 0, and ArgbToPixel looks at the top alpha bit only,
    // so it comes back unchanged. A8R8G8B8 is exempt and stores the blended alpha.
    if (format != PixelFormat::A8R8G8B8)
        out = (out & 0x00FFFFFFu) | (dArgb & 0xFF000000u);
    return static_cast<Pixel>(ArgbToPixel(format, out));
}

// cols and rows give the source position for each visible destination position, counted from
// colStart and rowStart. A negative entry leaves the destination pixel as it is. Both maps are
// made beforehand, so the inner loop does no division.
template <class Pixel>
void StretchRows(PixelSurface& dst, const PixelSurface& src, const std::vector<int>& cols, int colStart,
                 const std::vector<int>& rows, int rowStart, const StretchOptions& o)
{
    // o.key has two meanings: a colour under ColourKey, compared through the mask, and a set of
    // bits under AlphaKey, of which a pixel must have at least one. Both readings are prepared
    // here and the mode decides in the loop which one counts.
    const auto mask = static_cast<Pixel>(o.keyMode == KeyMode::ColourKey ? ColourBitsMask(src.Format()) : 0);
    const auto key = static_cast<Pixel>(o.key & mask);
    const auto alphaBits = static_cast<Pixel>(o.key);
    for (std::size_t j = 0; j < rows.size(); ++j) {
        const int sy = rows[j];
        if (sy < 0)
            continue;
        Pixel* d = dst.Row<Pixel>(rowStart + static_cast<int>(j)) + colStart;
        const Pixel* p = src.Row<Pixel>(sy);
        for (std::size_t i = 0; i < cols.size(); ++i) {
            const int sx = cols[i];
            if (sx < 0)
                continue;
            const Pixel v = p[sx];
            if (o.keyMode == KeyMode::ColourKey && static_cast<Pixel>(v & mask) == key)
                continue;
            if (o.keyMode == KeyMode::AlphaKey && (v & alphaBits) == 0)
                continue;
            d[i] = v;
        }
    }
}

// Source positions of the visible destination positions [first, first + count) of a stretch
// from (from, fromLen) to toLen; -1 where the source position is outside [0, srcLen).
std::vector<int> SourceMap(int64_t toStart, int64_t toLen, int64_t first, int64_t count, int64_t from,
                           int64_t fromLen, int64_t srcLen, bool mirror)
{
    std::vector<int> map(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        // Counted from the unclipped start, so clipping does not shift the picture: with toStart
        // -2, toLen 4 and fromLen 2, the first visible position 0 has j = 2 and reads offset 1,
        // not 0.
        const int64_t j = first + i - toStart;
        // Multiplying first keeps the fraction, and 64 bits hold the product of two int lengths.
        // Two pixels stretched to four give offsets 0, 0, 1, 1, or 1, 1, 0, 0 mirrored. toLen is
        // above 0 because Stretch has already found a visible part.
        int64_t offset = j * fromLen / toLen;
        if (mirror)
            offset = fromLen - 1 - offset;
        const int64_t s = from + offset;
        map[static_cast<std::size_t>(i)] = (s >= 0 && s < srcLen) ? static_cast<int>(s) : -1;
    }
    return map;
}

// Each pixel goes through 0xAARRGGBB. Pixel must have the byte width of dst. palette is read for
// one-byte sources only and may be null for others; ConvertCopy turns away an I8 source without
// one.
template <class Pixel>
void ConvertRows(PixelSurface& dst, const PixelSurface& src, const CopySpan& s, const uint32_t* palette)
{
    const PixelFormat to = dst.Format();
    const PixelFormat fromFormat = src.Format();
    for (int j = 0; j < s.h; ++j) {
        Pixel* d = dst.Row<Pixel>(s.dy + j) + s.dx;
        switch (src.BytesPerPixel()) {
        case 1: {
            const uint8_t* p = src.Row<uint8_t>(s.sy + j) + s.sx;
            for (int i = 0; i < s.w; ++i)
                d[i] = static_cast<Pixel>(ArgbToPixel(to, palette[p[i]]));
            break;
        }
        case 2: {
            const uint16_t* p = src.Row<uint16_t>(s.sy + j) + s.sx;
            for (int i = 0; i < s.w; ++i)
                d[i] = static_cast<Pixel>(ArgbToPixel(to, PixelToArgb(fromFormat, p[i])));
            break;
        }
        default: {
            const uint32_t* p = src.Row<uint32_t>(s.sy + j) + s.sx;
            for (int i = 0; i < s.w; ++i)
                d[i] = static_cast<Pixel>(ArgbToPixel(to, PixelToArgb(fromFormat, p[i])));
            break;
        }
        }
    }
}

Rect Touched(const CopySpan& s) { return {s.dx, s.dy, s.w, s.h}; }

} // namespace

Rect Intersect(const Rect& r, int width, int height)
{
    if (r.w <= 0 || r.h <= 0 || width <= 0 || height <= 0)
        return {};
    // The sums need 64 bits: x = 2147483000 with w = 1000 would overflow an int. In the plain case
    // x = -10, w = 30 on a width of 640 gives left 0, right 20 and so a width of 20.
    const int64_t left = Clamp64(r.x, 0, width);
    const int64_t top = Clamp64(r.y, 0, height);
    const int64_t right = Clamp64(int64_t{r.x} + r.w, 0, width);
    const int64_t bottom = Clamp64(int64_t{r.y} + r.h, 0, height);
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

// On true, dx, dy and src describe the part that lies inside both surfaces. On false all three are
// unchanged.
bool ClipCopy(int dstW, int dstH, int& dx, int& dy, int srcW, int srcH, Rect& src)
{
    if (src.w <= 0 || src.h <= 0)
        return false;
    // Work in source coordinates: the destination's bounds shifted by (src - d).
    const int64_t shiftX = int64_t{src.x} - dx;
    const int64_t shiftY = int64_t{src.y} - dy;
    // For src.x = 0, src.w = 32, dx = -5, srcW = 64 and dstW = 640, shiftX is 5, left is 5 and
    // right is 32. So 27 columns are copied from source column 5, and dx becomes 5 - 5 = 0.
    const int64_t left = std::max({int64_t{src.x}, int64_t{0}, shiftX});
    const int64_t top = std::max({int64_t{src.y}, int64_t{0}, shiftY});
    const int64_t right = std::min({int64_t{src.x} + src.w, int64_t{srcW}, shiftX + dstW});
    const int64_t bottom = std::min({int64_t{src.y} + src.h, int64_t{srcH}, shiftY + dstH});
    if (right <= left || bottom <= top)
        return false;
    src = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left), static_cast<int>(bottom - top)};
    dx = static_cast<int>(left - shiftX);
    dy = static_cast<int>(top - shiftY);
    return true;
}

// pixel is a raw value in the surface's own format, not a colour to convert; narrower surfaces
// take its low bits.
Rect Fill(PixelSurface& dst, const Rect& r, uint32_t pixel)
{
    const Rect c = Intersect(r, dst.Width(), dst.Height());
    if (c.Empty())
        return {};
    for (int y = c.y; y < c.y + c.h; ++y) {
        switch (dst.BytesPerPixel()) {
        case 1: std::memset(dst.Row<uint8_t>(y) + c.x, static_cast<int>(pixel & 0xFF), static_cast<std::size_t>(c.w)); break;
        case 2: {
            uint16_t* d = dst.Row<uint16_t>(y) + c.x;
            const auto v = static_cast<uint16_t>(pixel);
            // memset can repeat a single byte only, so wider pixels are stored one by one.
            Blocks(c.w, [&](int i) { d[i] = v; });
            break;
        }
        default: {
            uint32_t* d = dst.Row<uint32_t>(y) + c.x;
            Blocks(c.w, [&](int i) { d[i] = pixel; });
            break;
        }
        }
    }
    return c;
}

Rect Copy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from)
{
    // Both checks come before any row access; a pair that needs conversion is turned down here and
    // served by ConvertCopy.
    CopySpan s{};
    if (!SameLayout(dst.Format(), src.Format()) || !ClipSpan(dst, dx, dy, src, from, s))
        return {};
    const auto rowBytes = static_cast<std::size_t>(s.w) * static_cast<std::size_t>(src.BytesPerPixel());
    const bool same = &dst == &src;
    for (int j = 0; j < s.h; ++j) {
        // A copy within one surface moving down must walk the rows from the bottom.
        const int row = (same && s.dy > s.sy) ? s.h - 1 - j : j;
        // Within one row the ranges may overlap when a surface is shifted sideways, which memmove
        // allows and memcpy does not. Row<uint8_t> counts in bytes, so the columns are multiplied
        // by the pixel size.
        std::memmove(dst.Row<uint8_t>(s.dy + row) + s.dx * src.BytesPerPixel(),
                     src.Row<uint8_t>(s.sy + row) + s.sx * src.BytesPerPixel(), rowBytes);
    }
    return Touched(s);
}

Rect CopyKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, uint32_t key)
{
    // The row routines declare their pointers unaliased, so source and destination must not be the
    // same surface. The second call sees two distinct objects and goes straight on.
    if (&dst == &src) {
        const PixelSurface copy = src;
        return CopyKeyed(dst, dx, dy, copy, from, key);
    }
    CopySpan s{};
    if (!SameLayout(dst.Format(), src.Format()) || !ClipSpan(dst, dx, dy, src, from, s))
        return {};
    // Taken from the source format: an X8R8G8B8 source ignores its X byte in the comparison, while
    // an A8R8G8B8 source must match in alpha too.
    const uint32_t mask = ColourBitsMask(src.Format());
    switch (src.BytesPerPixel()) {
    case 1: KeyedRows<uint8_t>(dst, src, s, mask, key); break;
    case 2: KeyedRows<uint16_t>(dst, src, s, mask, key); break;
    default: KeyedRows<uint32_t>(dst, src, s, mask, key); break;
    }
    return Touched(s);
}

// Copies the pixels that have at least one bit of skipUnlessAny: 0x8000 on A1R5G5B5 takes those
// with the alpha bit set, and 0 takes none.
Rect CopyAlphaKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, uint32_t skipUnlessAny)
{
    // The same detour as in CopyKeyed, for the same reason.
    if (&dst == &src) {
        const PixelSurface copy = src;
        return CopyAlphaKeyed(dst, dx, dy, copy, from, skipUnlessAny);
    }
    CopySpan s{};
    if (!SameLayout(dst.Format(), src.Format()) || !ClipSpan(dst, dx, dy, src, from, s))
        return {};
    switch (src.BytesPerPixel()) {
    case 1: AlphaKeyedRows<uint8_t>(dst, src, s, skipUnlessAny); break;
    case 2: AlphaKeyedRows<uint16_t>(dst, src, s, skipUnlessAny); break;
    default: AlphaKeyedRows<uint32_t>(dst, src, s, skipUnlessAny); break;
    }
    return Touched(s);
}

Rect BlendFill(PixelSurface& dst, const Rect& r, uint32_t argb)
{
    const Rect c = Intersect(r, dst.Width(), dst.Height());
    // Palette indices cannot be mixed as colours, so an I8 target is refused.
    if (c.Empty() || dst.Format() == PixelFormat::I8)
        return {};
    const uint32_t a = argb >> 24;
    // Full transparency changes no pixel, but the clipped rectangle is still returned as if it had
    // been drawn.
    if (a == 0)
        return c;
    const PixelFormat format = dst.Format();
    for (int y = c.y; y < c.y + c.h; ++y) {
        if (dst.BytesPerPixel() == 2) {
            uint16_t* d = dst.Row<uint16_t>(y) + c.x;
            for (int i = 0; i < c.w; ++i)
                d[i] = BlendInto<uint16_t>(format, argb, d[i]);
        } else if (format == PixelFormat::A8R8G8B8) {
            uint32_t* d = dst.Row<uint32_t>(y) + c.x;
            for (int i = 0; i < c.w; ++i)
                d[i] = BlendArgb(argb, d[i]);
        } else {
            uint32_t* d = dst.Row<uint32_t>(y) + c.x;
            // BlendArgb would mix the X byte like an alpha, so the old one is put back.
            for (int i = 0; i < c.w; ++i)
                d[i] = (BlendArgb(argb, d[i]) & 0x00FFFFFFu) | (d[i] & 0xFF000000u);
        }
    }
    return c;
}

Rect BlendCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from)
{
    CopySpan s{};
    // The source needs A8R8G8B8 because the alpha of each pixel is its blend weight.
    if (src.Format() != PixelFormat::A8R8G8B8 || dst.Format() == PixelFormat::I8 || !ClipSpan(dst, dx, dy, src, from, s))
        return {};
    const PixelFormat format = dst.Format();
    for (int j = 0; j < s.h; ++j) {
        const uint32_t* p = src.Row<uint32_t>(s.sy + j) + s.sx;
        if (dst.BytesPerPixel() == 2) {
            uint16_t* d = dst.Row<uint16_t>(s.dy + j) + s.dx;
            for (int i = 0; i < s.w; ++i)
                d[i] = BlendInto<uint16_t>(format, p[i], d[i]);
        } else {
            uint32_t* d = dst.Row<uint32_t>(s.dy + j) + s.dx;
            // Serves both 32-bit targets. Unlike in BlendFill, an X8R8G8B8 pixel ends with X byte
            // 0, since ArgbToPixel clears it.
            for (int i = 0; i < s.w; ++i)
                d[i] = BlendInto<uint32_t>(format, p[i], d[i]);
        }
    }
    return Touched(s);
}

Rect Stretch(PixelSurface& dst, const Rect& to, const PixelSurface& src, const Rect& from, const StretchOptions& options)
{
    if (!SameLayout(dst.Format(), src.Format()) || from.w <= 0 || from.h <= 0)
        return {};
    // Only the destination is clipped. Trimming from would change the scale, so it may reach
    // outside the source, and SourceMap marks those positions with -1.
    const Rect visible = Intersect(to, dst.Width(), dst.Height());
    if (visible.Empty())
        return {};
    const std::vector<int> cols =
        SourceMap(to.x, to.w, visible.x, visible.w, from.x, from.w, src.Width(), options.mirrorX);
    const std::vector<int> rows =
        SourceMap(to.y, to.h, visible.y, visible.h, from.y, from.h, src.Height(), options.mirrorY);
    switch (src.BytesPerPixel()) {
    case 1: StretchRows<uint8_t>(dst, src, cols, visible.x, rows, visible.y, options); break;
    case 2: StretchRows<uint16_t>(dst, src, cols, visible.x, rows, visible.y, options); break;
    default: StretchRows<uint32_t>(dst, src, cols, visible.x, rows, visible.y, options); break;
    }
    return visible;
}

Rect ConvertCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, const uint32_t* palette256)
{
    // Comes before the I8 test so that I8 to I8 copies plain indices and needs no palette.
    if (SameLayout(dst.Format(), src.Format()))
        return Copy(dst, dx, dy, src, from);
    if (dst.Format() == PixelFormat::I8 || (src.Format() == PixelFormat::I8 && palette256 == nullptr))
        return {};
    CopySpan s{};
    if (!ClipSpan(dst, dx, dy, src, from, s))
        return {};
    if (dst.BytesPerPixel() == 2)
        ConvertRows<uint16_t>(dst, src, s, palette256);
    else
        ConvertRows<uint32_t>(dst, src, s, palette256);
    return Touched(s);
}

Rect ConvertCopyAlphaKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, uint32_t skipUnlessAny)
{
    if (SameLayout(dst.Format(), src.Format()))
        return CopyAlphaKeyed(dst, dx, dy, src, from, skipUnlessAny);
    CopySpan s{};
    // I8 is refused on both sides: as a target it has no colours to search, and as a source it
    // would need a palette, which this function does not take.
    if (dst.Format() == PixelFormat::I8 || src.Format() == PixelFormat::I8 || !ClipSpan(dst, dx, dy, src, from, s))
        return {};
    const PixelFormat to = dst.Format();
    const PixelFormat fromFormat = src.Format();
    for (int j = 0; j < s.h; ++j) {
        if (fromFormat == PixelFormat::A1R5G5B5 && to == PixelFormat::R5G6B5) {
            // The common pair (16-bit textures on a full-screen back buffer) without the detour
            // through 8 bits: green 5 -> 8 -> 6 bits is (g << 1) | (g >> 4).
            Row1555To565(dst.Row<uint16_t>(s.dy + j) + s.dx, src.Row<uint16_t>(s.sy + j) + s.sx, s.w,
                         static_cast<uint16_t>(skipUnlessAny));
            continue;
        }
        for (int i = 0; i < s.w; ++i) {
            // The test uses the raw source pixel before conversion, so skipUnlessAny is in the
            // source's format: 0x8000 for A1R5G5B5, 0xFF000000 for A8R8G8B8.
            const uint32_t v = src.At(s.sx + i, s.sy + j);
            if ((v & skipUnlessAny) != 0)
                dst.Set(s.dx + i, s.dy + j, ArgbToPixel(to, PixelToArgb(fromFormat, v)));
        }
    }
    return Touched(s);
}

Rect ConvertCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, const Palette256& palette)
{
    // Resolves the palette into opaque colours for the pointer version. The table is filled on
    // each call, whatever the source format, and the flags byte of the entries plays no part.
    std::array<uint32_t, 256> colours{};
    for (int i = 0; i < 256; ++i)
        colours[static_cast<std::size_t>(i)] = EntryToArgb(palette[i]);
    return ConvertCopy(dst, dx, dy, src, from, colours.data());
}

} // namespace platform
