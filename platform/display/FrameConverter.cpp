#include "platform/display/FrameConverter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

typedef std::uint32_t Pixels32 __attribute__((vector_size(16)));

// The first pixel at or after d whose address is a multiple of 64: the wide loops store whole
// cache lines from there on (a frame's buffer starts 16 bytes into a line, so stores from its
// start would each touch two lines).
inline int FirstAlignedPixel(const std::uint32_t* d)
{
    return static_cast<int>(((64 - (reinterpret_cast<std::uintptr_t>(d) & 63)) & 63) / 4);
}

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
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline void
Lookup64(std::uint32_t* __restrict d, const std::uint8_t* __restrict s, std::uint8_t* __restrict keep,
         const __m512i (&plane)[3][4])
{
    const __m512i opaque = _mm512_set1_epi8(static_cast<char>(0xFF));
    // The unpacks below work within 128-bit lanes: lane L of their k-th result holds the pixels
    // of index bytes 16L + 4k .. 16L + 4k + 3. Moving source group 4k + L (four bytes) there first
    // makes the k-th result pixels 16k .. 16k + 15 in order, ready to store.
    const __m512i order = _mm512_set_epi32(15, 11, 7, 3, 14, 10, 6, 2, 13, 9, 5, 1, 12, 8, 4, 0);
    const __m512i source = _mm512_loadu_si512(s);
    if (keep != nullptr)
        _mm512_storeu_si512(keep, source); // the kept copy costs one store, not a pass of its own
    const __m512i index = _mm512_maskz_permutexvar_epi32(0xFFFF, order, source);
    const __mmask64 upper = _mm512_movepi8_mask(index); // bit 7: entries 128 to 255
    // Written out per channel: as a loop, the compiler keeps the channels and the planes in memory.
#define PLAYER_LOOKUP(p)                                                                                            \
    _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(p[0], index, p[1]), _mm512_permutex2var_epi8(p[2], index, p[3]))
    const __m512i blue = PLAYER_LOOKUP(plane[0]);
    const __m512i green = PLAYER_LOOKUP(plane[1]);
    const __m512i red = PLAYER_LOOKUP(plane[2]);
#undef PLAYER_LOOKUP
    // Bytes B, G, R, FF interleaved into pixels.
    const __m512i bgLow = _mm512_unpacklo_epi8(blue, green);
    const __m512i bgHigh = _mm512_unpackhi_epi8(blue, green);
    const __m512i raLow = _mm512_unpacklo_epi8(red, opaque);
    const __m512i raHigh = _mm512_unpackhi_epi8(red, opaque);
    _mm512_storeu_si512(d, _mm512_unpacklo_epi16(bgLow, raLow));
    _mm512_storeu_si512(d + 16, _mm512_unpackhi_epi16(bgLow, raLow));
    _mm512_storeu_si512(d + 32, _mm512_unpacklo_epi16(bgHigh, raHigh));
    _mm512_storeu_si512(d + 48, _mm512_unpackhi_epi16(bgHigh, raHigh));
}

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void LookupRowWide(std::uint32_t* __restrict d,
                                                                           const std::uint8_t* __restrict s, int w,
                                                                           std::uint8_t* __restrict keep,
                                                                           const std::uint8_t* planes,
                                                                           const std::uint32_t* table)
{
    if (w < 64) {
        for (int x = 0; x < w; ++x)
            d[x] = table[s[x]];
        if (keep != nullptr)
            std::memcpy(keep, s, static_cast<std::size_t>(w));
        return;
    }
    __m512i plane[3][4];
    for (int c = 0; c < 3; ++c)
        for (int q = 0; q < 4; ++q)
            plane[c][q] = _mm512_loadu_si512(planes + c * 256 + q * 64);
    // The head and the tail are whole blocks that overlap the aligned ones (the same pixels
    // written twice), so no pixel takes a slow path.
    const auto keepAt = [keep](int x) { return keep != nullptr ? keep + x : nullptr; };
    Lookup64(d, s, keep, plane);
    int x = FirstAlignedPixel(d);
    for (; x + 64 <= w; x += 64)
        Lookup64(d + x, s + x, keepAt(x), plane);
    if (x < w)
        Lookup64(d + w - 64, s + w - 64, keepAt(w - 64), plane);
}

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
__attribute__((always_inline)) inline void Widen16Block(std::uint32_t* __restrict d, const std::uint16_t* __restrict s,
                                                        std::uint16_t* __restrict keep)
{
    Pixels16x16 p;
    std::memcpy(&p, s, 32);
    if (keep != nullptr)
        std::memcpy(keep, &p, 32); // the kept copy costs one store, not a pass of its own
    Pixels16x16 blueGreen, redOpaque;
    if constexpr (kGreen6) {
        blueGreen = ((p << 3) & 0x00F8) | ((p >> 2) & 0x0007) | ((p << 5) & 0xFC00) | ((p >> 1) & 0x0300);
        redOpaque = 0xFF00 | ((p >> 8) & 0x00F8) | (p >> 13);
    } else {
        blueGreen = ((p << 3) & 0x00F8) | ((p >> 2) & 0x0007) | ((p << 6) & 0xF800) | ((p << 1) & 0x0700);
        redOpaque = 0xFF00 | ((p >> 7) & 0x00F8) | ((p >> 12) & 0x0007);
    }
    const Pixels16x16 low =
        __builtin_shufflevector(blueGreen, redOpaque, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
    const Pixels16x16 high =
        __builtin_shufflevector(blueGreen, redOpaque, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
    std::memcpy(d, &low, 32);
    std::memcpy(d + 8, &high, 32);
}

template <bool kGreen6>
__attribute__((always_inline)) inline void Widen16Row(std::uint32_t* __restrict d, const std::uint16_t* __restrict s,
                                                      int w, std::uint16_t* __restrict keep)
{
    constexpr platform::PixelFormat kFormat = kGreen6 ? platform::PixelFormat::R5G6B5 : platform::PixelFormat::A1R5G5B5;
    if (w < 16) {
        for (int x = 0; x < w; ++x)
            d[x] = 0xFF000000u | platform::PixelToArgb(kFormat, s[x]);
        if (keep != nullptr)
            std::memcpy(keep, s, static_cast<std::size_t>(w) * 2);
        return;
    }
    // Whole blocks of 64 bytes from the first cache-line boundary on; the head and the tail are
    // blocks that overlap them.
    const auto keepAt = [keep](int x) { return keep != nullptr ? keep + x : nullptr; };
    Widen16Block<kGreen6>(d, s, keep);
    int x = FirstAlignedPixel(d);
    for (; x + 16 <= w; x += 16)
        Widen16Block<kGreen6>(d + x, s + x, keepAt(x));
    if (x < w)
        Widen16Block<kGreen6>(d + w - 16, s + w - 16, keepAt(w - 16));
}

template <bool kGreen6>
void Widen16RowPortable(std::uint32_t* __restrict d, const std::uint16_t* __restrict s, int w,
                        std::uint16_t* __restrict keep)
{
    Widen16Row<kGreen6>(d, s, w, keep);
}

#ifdef PLAYER_WIDE_LOOKUP
// The same loop with sixteen pixels in one 256-bit register.
template <bool kGreen6>
__attribute__((target("avx2"))) void Widen16RowAvx2(std::uint32_t* __restrict d, const std::uint16_t* __restrict s,
                                                    int w, std::uint16_t* __restrict keep)
{
    Widen16Row<kGreen6>(d, s, w, keep);
}

// With AVX-512 the masked merges of the loop become one three-way bit operation each.
template <bool kGreen6>
__attribute__((target("avx2,avx512f,avx512vl,avx512bw"))) void Widen16RowAvx512(std::uint32_t* __restrict d,
                                                                                const std::uint16_t* __restrict s, int w,
                                                                                std::uint16_t* __restrict keep)
{
    Widen16Row<kGreen6>(d, s, w, keep);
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
void Widen16(std::uint32_t* __restrict d, const std::uint16_t* __restrict s, int w, std::uint16_t* __restrict keep,
             bool portable)
{
#ifdef PLAYER_WIDE_LOOKUP
    if (!portable && Avx512Available()) {
        Widen16RowAvx512<kGreen6>(d, s, w, keep);
        return;
    }
    if (!portable && Avx2Available()) {
        Widen16RowAvx2<kGreen6>(d, s, w, keep);
        return;
    }
#endif
    (void)portable;
    Widen16RowPortable<kGreen6>(d, s, w, keep);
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

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, XrgbFrame& frame, const RowCopy& copy)
{
    frame.width = kFrameWidth;
    frame.height = kFrameHeight;
    frame.pixels.resize(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);
    Convert(back, palette, frame.pixels.data(), kFrameWidth, copy);
}

void FrameConverter::Convert(const PixelSurface& back, const Palette256* palette, std::uint32_t* out,
                             std::ptrdiff_t outPitch, const RowCopy& copy)
{
    const int w = std::min(back.Width(), kFrameWidth);
    const int h = std::min(back.Height(), kFrameHeight);
    const bool indexed = back.Format() == PixelFormat::I8;
    if (indexed && palette != nullptr)
        UpdateTable(*palette);
#ifdef PLAYER_WIDE_LOOKUP
    const bool wide = WideLookupAvailable() && !forceNarrow_;
#endif
    const auto rowBytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(back.BytesPerPixel());
    for (int y = 0; y < kFrameHeight; ++y) {
        std::uint32_t* __restrict d = out + y * outPitch;
        std::uint8_t* keep =
            copy.to != nullptr && y >= copy.firstRow && y < h ? copy.to + static_cast<std::size_t>(y) * rowBytes : nullptr;
        if (y >= h || (indexed && palette == nullptr)) {
            std::fill_n(d, kFrameWidth, 0xFF000000u);
            if (keep != nullptr)
                std::memcpy(keep, back.Row<std::uint8_t>(y), rowBytes);
            continue;
        }
        switch (back.Format()) {
        case PixelFormat::I8: {
            const std::uint8_t* s = back.Row<std::uint8_t>(y);
#ifdef PLAYER_WIDE_LOOKUP
            if (wide) {
                LookupRowWide(d, s, w, keep, planes_.data(), table_.data());
                break;
            }
#endif
            LookupRow(d, s, w, table_.data());
            if (keep != nullptr)
                std::memcpy(keep, s, rowBytes);
            break;
        }
        case PixelFormat::R5G6B5: {
            Widen16<true>(d, back.Row<std::uint16_t>(y), w, reinterpret_cast<std::uint16_t*>(keep), forceNarrow_);
            break;
        }
        case PixelFormat::A1R5G5B5: {
            // The alpha bit is not shown.
            Widen16<false>(d, back.Row<std::uint16_t>(y), w, reinterpret_cast<std::uint16_t*>(keep), forceNarrow_);
            break;
        }
        case PixelFormat::X8R8G8B8:
        case PixelFormat::A8R8G8B8: {
            const std::uint32_t* s = back.Row<std::uint32_t>(y);
            Opaque32Row(d, s, w);
            if (keep != nullptr)
                std::memcpy(keep, s, rowBytes);
            break;
        }
        }
        std::fill(d + w, d + kFrameWidth, 0xFF000000u);
    }
}

} // namespace platform
