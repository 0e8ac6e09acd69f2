/*
 * Splits CP932 text into one- and two-byte characters and counts the cells they fill; MeasureText
 * steps by the length CharacterAt returns, so the second byte of a pair is never counted on its
 * own.
 */
#include "platform/fonts/TextMeasure.h"

#include "platform/Cp932.h"

#include <algorithm>

namespace platform {

Cp932Char CharacterAt(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (cp932::IsLeadByte(lead) && pos + 1 < text.size()) {
        const auto trail = static_cast<unsigned char>(text[pos + 1]);
        if (cp932::IsTrailByte(trail)) {
            return {static_cast<std::uint16_t>(lead << 8 | trail), 2};
        }
    }
    return {lead, 1};
}

TextCells MeasureText(std::string_view text)
{
    // Starting from one line, "AB\nC" ends with 2 columns and 2 lines.
    TextCells cells{0, 1};
    int column = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const Cp932Char c = CharacterAt(text, pos);
        pos += c.length;
        if (c.code == '\n') {
            cells.lines += 1;
            column = 0;
            continue;
        }
        column += 1;
        cells.columns = std::max(cells.columns, column);
    }
    return cells;
}

} // namespace platform
