/*
 * Forwards the drawing calls to the back end in use and adds the geometry and text work built on
 * top of it. DDMirrorAdjust, DDResolveRedirect and DDClipBlt draw nothing; they change the
 * caller's variables in place, and a Direct3D blit runs them in that order, because the adjustment
 * reads the mirror sheet's cell size before the sheet is exchanged for its original. Bitmap text
 * is made of ordinary blits inside a sprite batch, and a palette fill turns its number into a
 * back-end colour first.
 */
#include "media/graphics/Blit.h"

#include "base/TextFormat.h"
#include "media/graphics/DrawingBackEnd.h"
#include "media/graphics/DrawingLayer.h"

#include <algorithm>
#include <cstdarg>

namespace gfx {

// Follows one link only: the original it finds is not checked for a further one. A null sheet
// stays null.
void DDResolveRedirect(SD** sd)
{
    if (*sd != nullptr && (*sd)->lpMirrorOrg != nullptr)
        *sd = (*sd)->lpMirrorOrg;
}

// Turns a rectangle on a mirror sheet into one on its original, with a negative size that reads
// backwards from the right or bottom edge. Each axis is handled alone, and a cell size of 0 leaves
// that axis unmirrored.
void DDMirrorAdjust(SD* src, int* sx, int* sy, int* sw, int* sh)
{
    if (!UsingDirect3D() || src == nullptr || src->lpMirrorOrg == nullptr)
        return;
    const auto adjust = [](int cell, int* s, int* len) {
        if (cell == 0)
            return;
        // With a cell of 48, start 96 and length 48 become 144 and -48, the whole cell backwards.
        // Start 100 and length 16 lie 4 into the cell and become 140 and -16, which covers 124 to
        // 140. A length above the cell is left as it is.
        if (*len == cell) {
            *s += cell;
            *len = -cell;
        } else if (*len < cell) {
            *s = *s - 2 * (*s % cell) + cell;
            *len = -*len;
        }
    };
    adjust(src->nMirrorW, sx, sw);
    adjust(src->nMirrorH, sy, sh);
}

// False means there is nothing to draw; some of the variables may have been changed by then, so
// they must not be used. dst and src must not be null.
bool DDClipBlt(SD* dst, int* dx, int* dy, int* dw, int* dh, SD* src, int* sx, int* sy, int* sw, int* sh)
{
    if (*dw <= 0 || *dh <= 0 || *sw == 0 || *sh == 0)
        return false;
    // Direct3D mirrors with a negative source size and lets the device clip the destination.
    const bool d3d = UsingDirect3D();
    if (*sw == *dw && *sh == *dh) {
        // Equal sizes: the source is cut to the sheet without moving the destination; the
        // destination is then cut on both sides.
        const auto axis = [](int* d, int* s, int* len, int srcSize, int dstSize) {
            // The sums are made in 64 bits so that a large start plus length cannot overflow.
            std::int64_t lo = std::max(*s, 0);
            std::int64_t hi = std::min<std::int64_t>(std::int64_t{*s} + *len, srcSize);
            std::int64_t at = *d;
            // A destination of -10 with source 0 and length 32 becomes destination 0, source 10
            // and length 22.
            if (at < 0) {
                lo -= at;
                at = 0;
            }
            if (at + (hi - lo) > dstSize)
                hi = lo + dstSize - at;
            if (hi <= lo)
                return false;
            *d = static_cast<int>(at);
            *s = static_cast<int>(lo);
            *len = static_cast<int>(hi - lo);
            return true;
        };
        if (!axis(dx, sx, sw, src->nWidth, dst->nWidth) || !axis(dy, sy, sh, src->nHeight, dst->nHeight))
            return false;
        *dw = *sw;
        *dh = *sh;
        return true;
    }
    // Scaled or mirrored: clamp the source, shrink the destination in proportion.
    const auto clampSource = [d3d](int* s, int* len, int* dlen, int srcSize) {
        std::int64_t lo = *s, hi = std::int64_t{*s} + *len;
        const bool mirrored = *len < 0;
        // A mirrored span runs down from s, so its ends are swapped for the clamp and turned back
        // afterwards. Without Direct3D they stay reversed and the span is rejected below.
        if (mirrored && d3d)
            std::swap(lo, hi);
        const std::int64_t before = hi - lo;
        lo = std::clamp<std::int64_t>(lo, 0, srcSize);
        hi = std::clamp<std::int64_t>(hi, 0, srcSize);
        // A source start of -16 with length 64 keeps 48 pixels, so a destination length of 128
        // shrinks to 96.
        if (hi <= lo || before == 0)
            return false;
        *dlen = static_cast<int>(static_cast<double>(*dlen) * (static_cast<double>(hi - lo) / static_cast<double>(before)));
        if (mirrored && d3d) {
            *s = static_cast<int>(hi);
            *len = static_cast<int>(lo - hi);
        } else {
            *s = static_cast<int>(lo);
            *len = static_cast<int>(hi - lo);
        }
        return *dlen > 0;
    };
    if (!clampSource(sx, sw, dw, src->nWidth) || !clampSource(sy, sh, dh, src->nHeight))
        return false;
    if (!d3d) {
        const auto clipDest = [](int* d, int* dlen, int* s, int* len, int dstSize) {
            if (*d < 0) {
                if (std::int64_t{*d} + *dlen < 0 || *dlen == 0)
                    return false;
                // With a start of -20, a length of 80 and a source length of 40, 10 source pixels
                // are dropped, leaving 30 for the 60 that show.
                const int cut = static_cast<int>((static_cast<double>(-*d) / *dlen) * *len);
                *s += cut;
                *len -= cut;
                *dlen += *d;
                *d = 0;
            }
            if (std::int64_t{*d} + *dlen > dstSize) {
                if (*d >= dstSize || *dlen == 0)
                    return false;
                *len = static_cast<int>((static_cast<double>(dstSize - *d) / *dlen) * *len);
                *dlen = dstSize - *d;
            }
            return true;
        };
        if (!clipDest(dx, dw, sx, sw, dst->nWidth) || !clipDest(dy, dh, sy, sh, dst->nHeight))
            return false;
    }
    // The proportional cuts truncate, so a thin strip can end with a size of 0; it is refused
    // here.
    return *sw != 0 && *sh != 0 && *dw > 0 && *dh > 0;
}

int DDBlt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags)
{
    return BackEnd().Blt(dst, dx, dy, w, h, src, sx, sy, flags);
}

int DDBltStretch(const BltStretchArgs& args) { return BackEnd().BltStretch(args); }

bool DDSetRenderTarget(int, SD* target) { return BackEnd().SetRenderTarget(target); }

void DDBoxFillColor(const BoxFillColorArgs& args)
{
    if (args.sd != nullptr)
        BackEnd().BoxFillColor(args);
}

void DDBoxFill(SD* sd, int x, int y, int w, int h, std::uint32_t palNum)
{
    DDBoxFillColor({sd, x, y, w, h, BackEnd().FillColour(palNum)});
}

void DDBoxFillAll(SD* sd, std::uint32_t palNum)
{
    if (sd != nullptr)
        DDBoxFill(sd, 0, 0, sd->nWidth, sd->nHeight, palNum);
}

void DDBoxBatchBegin() { BackEnd().BoxBatchBegin(); }

void DDBoxBatchEnd() { BackEnd().BoxBatchEnd(); }

void DDBltBatchBegin(int sorted) { BackEnd().BltBatchBegin(sorted); }

int DDBltBatchEnd() { return BackEnd().BltBatchEnd(); }

// Returns what the end of the batch reports, or 0 for a null text, before a batch is opened. The
// column is an offset from x, so a line break or a wrap goes back to x.
int DDTextOutBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* text)
{
    if (text == nullptr)
        return 0;
    // Direct3D draws the text as one batch; DirectDraw blits each character at once.
    DDBltBatchBegin(0);
    int column = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            y += cellH;
            column = 0;
            continue;
        }
        // The sheet has 16 characters to a row, so 0x41 is column 1 of row 4. Codes 0xA6 to 0xBF
        // move up to rows 0 and 1, and 0xC0 to 0xDD to rows 8 and 9: 0xB1 is read from row 1 and
        // 0xC1 from row 8.
        int row = (c >> 4) & 15;
        if (c >= 0xA6 && c <= 0xBF)
            row -= 10;
        else if (c >= 0xC0 && c <= 0xDD)
            row -= 4;
        DDBlt(dst, x + column, y, cellW, cellH, sheet, (c & 15) * cellW, row * cellH, 1);
        column += cellW;
        if (column >= DDConfig.width) {
            y += cellH;
            column = 0;
        }
    }
    return DDBltBatchEnd();
}

int DDPrintfBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* format, ...)
{
    // A longer text is cut at a character boundary, never between a lead and a trail byte.
    va_list arguments;
    va_start(arguments, format);
    const std::string text = FormatBounded(256, format, arguments);
    va_end(arguments);
    return DDTextOutBmpFont(dst, x, y, cellW, cellH, sheet, text.c_str());
}

} // namespace gfx
