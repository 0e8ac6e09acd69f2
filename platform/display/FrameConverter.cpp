#include "platform/display/FrameConverter.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

typedef std::uint32_t Pixels32 __attribute__((vector_size(16)));

// Four lookups stored as one 16-byte write: the stores, not the lookups, bound this loop.
template <class Index>
void LookupRow(std::uint32_t* __restrict d, const Index* __restrict s, int w, const std::uint32_t* table)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const Pixels32 v = {table[s[x]], table[s[x + 1]], table[s[x + 2]], table[s[x + 3]]};
        std::memcpy(d + x, &v, 16);
    }
    for (; x < w; ++x)
        d[x] = table[s[x]];
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define PLAYER_WIDE_LOOKUP 1

// 64 pixels at a time with AVX-512 VBMI byte permutes: the palette is held as three planes of 256
// bytes (blue, green, red) in registers, so a lookup costs a few register operations instead of a
// load per pixel, and the loop runs at the speed of its stores.
// A shuffle of 128-bit lanes; the zero-masked form keeps GCC's headers from reading an undefined
// register.
#define Lanes(a, b, imm) _mm512_maskz_shuffle_i64x2(0xFF, a, b, imm)

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void LookupRowWide(std::uint32_t* __restrict d,
                                                                           const std::uint8_t* __restrict s, int w,
                                                                           const std::uint8_t* planes,
                                                                           const std::uint32_t* table)
{
    __m512i plane[3][4];
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q)
            plane[c][q] = _mm512_loadu_si512(planes + c * 256 + q * 64);
    const __m512i opaque = _mm512_set1_epi8(static_cast<char>(0xFF));
    int x = 0;
    for (; x + 64 <= w; x += 64) {
        const __m512i index = _mm512_loadu_si512(s + x);
        const __mmask64 upper = _mm512_movepi8_mask(index); // bit 7: entries 128 to 255
        __m512i channel[3];
        for (int c = 0; c < 3; ++c) {
            const __m512i low = _mm512_permutex2var_epi8(plane[c][0], index, plane[c][1]);
            const __m512i high = _mm512_permutex2var_epi8(plane[c][2], index, plane[c][3]);
            channel[c] = _mm512_mask_blend_epi8(upper, low, high);
        }
        // Bytes B, G, R, FF interleaved into pixels; unpacks work within 128-bit lanes, so lane L
        // of p0..p3 holds pixels 16L+0..3, 4..7, 8..11, 12..15.
        const __m512i bgLow = _mm512_unpacklo_epi8(channel[0], channel[1]);
        const __m512i bgHigh = _mm512_unpackhi_epi8(channel[0], channel[1]);
        const __m512i raLow = _mm512_unpacklo_epi8(channel[2], opaque);
        const __m512i raHigh = _mm512_unpackhi_epi8(channel[2], opaque);
        const __m512i p0 = _mm512_unpacklo_epi16(bgLow, raLow);
        const __m512i p1 = _mm512_unpackhi_epi16(bgLow, raLow);
        const __m512i p2 = _mm512_unpacklo_epi16(bgHigh, raHigh);
        const __m512i p3 = _mm512_unpackhi_epi16(bgHigh, raHigh);
        const __m512i t0 = Lanes(p0, p1, 0x44);
        const __m512i t1 = Lanes(p2, p3, 0x44);
        const __m512i t2 = Lanes(p0, p1, 0xEE);
        const __m512i t3 = Lanes(p2, p3, 0xEE);
        _mm512_storeu_si512(d + x, Lanes(t0, t1, 0x88));
        _mm512_storeu_si512(d + x + 16, Lanes(t0, t1, 0xDD));
        _mm512_storeu_si512(d + x + 32, Lanes(t2, t3, 0x88));
        _mm512_storeu_si512(d + x + 48, Lanes(t2, t3, 0xDD));
    }
    for (; x < w; ++x)
        d[x] = table[s[x]];
}

#undef Lanes

bool WideLookupAvailable()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vbmi");
    return available;
}
#endif

// Sixteen 16-bit pixels widened at once by the bit replication of PixelToArgb, worked
// out in 16-bit lanes (blue and green in one, red and the opaque byte in the other) that are then
// interleaved into pixels: plain vector arithmetic, which runs near memory speed where a
// 65536-entry table (256 KiB) does not.
typedef std::uint16_t Pixels16x16 __attribute__((vector_size(32)));

template <bool kGreen6>
__attribute__((always_inline)) inline void Widen16Row(std::uint32_t* __restrict d, const std::uint16_t* __restrict s,
                                                      int w)
{
    constexpr platform::PixelFormat kFormat = kGreen6 ? platform::PixelFormat::R5G6B5 : platform::PixelFormat::A1R5G5B5;
    int x = 0;
    for (; x + 16 <= w; x += 16) {
        Pixels16x16 p;
        std::memcpy(&p, s + x, 32);
        Pixels16x16 blueGreen, redOpaque;
        if constexpr (kGreen6) {
            blueGreen = ((p << 3) & 0x00F8) | ((p >> 2) & 0x0007) | ((p << 5) & 0xFC00) | ((p >> 1) & 0x0300);
            redOpaque = 0xFF00 | ((p >> 8) & 0x00F8) | (p >> 13);
        } else {
            blueGreen = ((p << 3) & 0x00F8) | ((p >> 2) & 0x0007) | ((p << 6) & 0xF800) | ((p << 1) & 0x0700);
            redOpaque = 0xFF00 | ((p >> 7) & 0x00F8) | ((p >> 12) & 0x0007);
        }
        const Pixels16x16 low = __builtin_shufflevector(blueGreen, redOpaque, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5,
                                                        21, 6, 22, 7, 23);
        const Pixels16x16 high = __builtin_shufflevector(blueGreen, redOpaque, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                         13, 29, 14, 30, 15, 31);
        std::memcpy(d + x, &low, 32);
        std::memcpy(d + x + 8, &high, 32);
    }
    for (; x < w; ++x)
        d[x] = 0xFF000000u | platform::PixelToArgb(kFormat, s[x]);
}

template <bool kGreen6>
void Widen16RowPortable(std::uint32_t* __restrict d, const std::uint16_t* __restrict s, int w)
{
    Widen16Row<kGreen6>(d, s, w);
}

#ifdef PLAYER_WIDE_LOOKUP
// The same loop with sixteen pixels in one 256-bit register.
template <bool kGreen6>
__attribute__((target("avx2"))) void Widen16RowAvx2(std::uint32_t* __restrict d, const std::uint16_t* __restrict s,
                                                    int w)
{
    Widen16Row<kGreen6>(d, s, w);
}

// With AVX-512 the masked merges of the loop become one three-way bit operation each.
template <bool kGreen6>
__attribute__((target("avx2,avx512f,avx512vl,avx512bw"))) void Widen16RowAvx512(std::uint32_t* __restrict d,
                                                                                const std::uint16_t* __restrict s, int w)
{
    Widen16Row<kGreen6>(d, s, w);
}

bool Avx2Available()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

bool Avx512Available()
{
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
                                  __builtin_cpu_supports("avx512bw");
    return available;
}
#endif

template <bool kGreen6>
void Widen16(std::uint32_t* __restrict d, const std::uint16_t* __restrict s, int w, bool portable)
{
#ifdef PLAYER_WIDE_LOOKUP
    if (!portable && Avx512Available()) {
        Widen16RowAvx512<kGreen6>(d, s, w);
        return;
    }
    if (!portable && Avx2Available()) {
        Widen16RowAvx2<kGreen6>(d, s, w);
        return;
    }
#endif
    (void)portable;
    Widen16RowPortable<kGreen6>(d, s, w);
}

void Opaque32Row(std::uint32_t* __restrict d, const std::uint32_t* __restrict s, int w)
{
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        Pixels32 v;
        std::memcpy(&v, s + x, 16);
        v |= 0xFF000000u;
        std::memcpy(d + x, &v, 16);
    }
    for (; x < w; ++x)
        d[x] = s[x] | 0xFF000000u;
}

} // namespace

namespace platform {

void FrameConverter::UpdateTable(const Palette256& palette)
{
    if (tablePalette_ == &palette && tableRevision_ == palette.Revision())
        return;
    for (int i = 0; i < 256; ++i) {
        const std::uint32_t argb = EntryToArgb(palette[i]);
        table_[static_cast<std::size_t>(i)] = argb;
        for (int c = 0; c < 3; ++c)
            planes_[static_cast<std::size_t>(c * 256 + i)] = static_cast<std::uint8_t>(argb >> (8 * c));
    }
    tablePalette_ = &palette;
    tableRevision_ = palette.Revision();
    ++tableBuilds_;
}

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, XrgbFrame& frame)
{
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    frame.pixels.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    Convert(back, palette, frame.pixels.data(), kFrameWidth);
}

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, std::uint32_t* out, std::ptrdiff_t outPitch)
{
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const bool indexed = back.Format() == PixelFormat::I8;
    if (indexed && palette != nullptr)
        UpdateTable(*palette);
#ifdef PLAYER_WIDE_LOOKUP
    const bool wide = WideLookupAvailable() && !forceNarrow_;
#endif
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint32_t* __restrict d = out + y * outPitch;
        if (y >= h || (indexed && palette == nullptr)) {
            std::fill_n(d, kFrameWidth, 0xFF000000u);
            continue;
        }
        switch (back.Format()) {
        case PixelFormat::I8: {
            const std::uint8_t* s = back.Row<std::uint8_t>(y);
#ifdef PLAYER_WIDE_LOOKUP
            if (wide) {
                LookupRowWide(d, s, w, planes_.data(), table_.data());
                break;
            }
#endif
            LookupRow(d, s, w, table_.data());
            break;
        }
        case PixelFormat::R5G6B5: {
            Widen16<true>(d, back.Row<std::uint16_t>(y), w, forceNarrow_);
            break;
        }
        case PixelFormat::A1R5G5B5: {
            Widen16<false>(d, back.Row<std::uint16_t>(y), w, forceNarrow_); // the alpha bit is not shown
            break;
        }
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: {
            const std::uint32_t* s = back.Row<std::uint32_t>(y);
            Opaque32Row(d, s, w);
            break;
        }
        }
        std::fill(d + w, d + kFrameWidth, 0xFF000000u);
    }
}

} // namespace platform
