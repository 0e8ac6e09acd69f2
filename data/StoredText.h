#pragma once
// The text of a stored string found in the bytes of a record file.
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct StoredText {
    std::size_t length;  // up to the first NUL, or all the bytes when there is none
    bool carriageReturn; // a CR before that
};

// Scans the size bytes of a stored string at start for its end and its carriage returns in one
// pass. readable bytes from start lie inside the file (readable >= size), so a last short piece
// may be loaded whole and the bytes past the text ignored.
inline StoredText ScanStoredText(const char* start, std::size_t size, std::size_t readable)
{
    std::size_t i = 0;
    bool carriageReturn = false;
#if defined(__SSE2__)
    const __m128i nul = _mm_setzero_si128();
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i < size && (size - i >= 16 || readable - i >= 16); i += 16) {
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
        auto nuls = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, nul)));
        auto crs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(piece, cr)));
        if (size - i < 16) {
            const unsigned inside = (1u << (size - i)) - 1;
            nuls &= inside;
            crs &= inside;
        }
        if (nuls != 0) {
            const int at = std::countr_zero(nuls);
            crs &= (1u << at) - 1;
            return {i + static_cast<std::size_t>(at), carriageReturn || crs != 0};
        }
        carriageReturn = carriageReturn || crs != 0;
    }
#else
    (void)readable;
#endif
    for (; i < size; ++i) {
        if (start[i] == '\0')
            return {i, carriageReturn};
        carriageReturn = carriageReturn || start[i] == '\r';
    }
    return {size, carriageReturn};
}


// The text found at start into text, without its carriage returns when stripCR.
inline void AssignStoredText(std::string& text, const char* start, StoredText stored, bool stripCR)
{
    text.clear();
    if (stripCR && stored.carriageReturn) {
        for (std::size_t i = 0; i < stored.length; ++i)
            if (start[i] != '\r')
                text.push_back(start[i]);
        return;
    }
    text.append(start, stored.length);
}

// The stored string of size bytes at start into text, as ScanStoredText and AssignStoredText
// give it. The usual text, NUL-terminated with no other NUL (and no CR when stripCR) and long
// enough for whole pieces, is checked and copied in the same pass; anything else is scanned
// again the general way, which overwrites what the first pass stored.
inline void ReadStoredText(std::string& text, const char* start, std::size_t size, std::size_t readable, bool stripCR)
{
#if defined(__SSE2__)
    const std::size_t length = size - 1; // the usual text: all but its NUL
    if (size >= 17 && start[length] == '\0') {
        text.resize(length); // the same size again when a reload brings the same text
        char* out = text.data();
        const __m128i nul = _mm_setzero_si128();
        const __m128i other = _mm_set1_epi8(stripCR ? '\r' : '\0');
        __m128i found = nul;
        std::size_t i = 0;
        for (; i + 16 <= length; i += 16) {
            const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + i));
            found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(piece, nul), _mm_cmpeq_epi8(piece, other)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), piece);
        }
        if (i < length) {
            // The last piece overlaps the one before; its bytes are all the text's.
            const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + length - 16));
            found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(piece, nul), _mm_cmpeq_epi8(piece, other)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + length - 16), piece);
        }
        if (_mm_movemask_epi8(found) == 0)
            return;
    } else if (size >= 2 && readable >= 16 && start[size - 1] == '\0') {
        // A short text: one piece holds it (and the bytes after it, which are not looked at).
        const __m128i piece = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start));
        const __m128i nul = _mm_setzero_si128();
        const __m128i other = _mm_set1_epi8(stripCR ? '\r' : '\0');
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(piece, nul), _mm_cmpeq_epi8(piece, other))));
        if ((found & ((1u << length) - 1)) == 0) {
            text.resize(length);
            char* out = text.data();
            // Two copies of fixed size that overlap cover every length without a call.
            if (length >= 8) {
                std::memcpy(out, start, 8);
                std::memcpy(out + length - 8, start + length - 8, 8);
            } else if (length >= 4) {
                std::memcpy(out, start, 4);
                std::memcpy(out + length - 4, start + length - 4, 4);
            } else {
                for (std::size_t i = 0; i < length; ++i)
                    out[i] = start[i];
            }
            return;
        }
    }
#endif
    AssignStoredText(text, start, ScanStoredText(start, size, readable), stripCR);
}
