#pragma once
// The text of a stored string found in the bytes of a record file.
#include <bit>
#include <cstddef>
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
