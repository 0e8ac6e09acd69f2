/*
 * Decodes a BMP file held in memory into palette indices (up to 8 bits per pixel) or 0x00RRGGBB
 * pixels, top row first. ReadBmp checks the header, size, masks, colour table and pixel range
 * against the file's length before it allocates the pixel arrays, and its row loop relies on those
 * checks and makes none itself. The length of run-length data is not known beforehand, so
 * DecodeRunLength checks as it reads. BmpImage::Rgb gives a colour from either kind of storage.
 */
#include "platform/display/BmpReader.h"

#include <bit>
#include <cstdlib>

namespace platform {

namespace {

using std::int64_t;
using std::uint32_t;
using std::uint8_t;

// Little-endian fields at a checked offset.
class Bytes {
public:
    explicit Bytes(std::span<const uint8_t> data) : data_(data) {}
    [[nodiscard]] bool Has(int64_t offset, int64_t count) const
    {
        // Subtracts from the size and does not add offset and count, so large values cannot
        // overflow. An offset equal to the size passes with count 0.
        return offset >= 0 && count >= 0 && offset <= static_cast<int64_t>(data_.size()) &&
               count <= static_cast<int64_t>(data_.size()) - offset;
    }
    // These readers check nothing; Has must have covered the range first. U16 returns 32 bits so
    // that U32 can shift the upper half into place.
    [[nodiscard]] uint32_t U16(int64_t at) const { return data_[at] | (uint32_t{data_[at + 1]} << 8); }
    [[nodiscard]] uint32_t U32(int64_t at) const { return U16(at) | (U16(at + 2) << 16); }
    [[nodiscard]] std::int32_t S32(int64_t at) const { return static_cast<std::int32_t>(U32(at)); }
    [[nodiscard]] const uint8_t* At(int64_t at) const { return data_.data() + at; }
    [[nodiscard]] int64_t Size() const { return static_cast<int64_t>(data_.size()); }

private:
    // A view only: the file's bytes must outlive this object.
    std::span<const uint8_t> data_;
};

BmpReadResult Fail(std::string text)
{
    BmpReadResult r;
    r.error = std::move(text);
    return r;
}

// A channel described by a bit mask, widened to 8 bits.
struct MaskChannel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    explicit MaskChannel(uint32_t m) : mask(m)
    {
        if (m != 0) {
            // Relies on the mask's bits standing next to each other: 0x03E0 gives shift 5 and 5
            // bits.
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    [[nodiscard]] uint32_t Get(uint32_t pixel) const
    {
        // An empty mask must leave here, as the loop below would never end with 0 bits.
        if (bits == 0)
            return 0;
        const uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits: 1023 in 10 bits becomes 255.
        if (bits >= 8)
            return v >> (bits - 8);
        // Replicate the top bits to fill 8 (31 -> 255).
        uint32_t out = 0;
        int filled = 0;
        // The 5-bit value 16 is repeated to 528 in 10 bits, and the final shift by 2 gives 132.
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return out >> (filled - 8);
    }
};

// Run-length coded 8- or 4-bit indices, bottom row first. Pixels the codes skip stay index 0; a
// run past a row's end is cut there. False when the codes run past the end of the file.
bool DecodeRunLength(const Bytes& b, int64_t at, int bits, int64_t width, int64_t rows, std::vector<uint8_t>& out)
{
    int64_t x = 0, fileRow = 0;
    const auto put = [&](uint32_t v) {
        // Pixels outside the picture are dropped, but x still counts them. The file's first row
        // lands last: with 10 rows, fileRow 0 is written to row 9.
        if (x < width && fileRow < rows)
            out[static_cast<std::size_t>((rows - 1 - fileRow) * width + x)] = static_cast<uint8_t>(v);
        ++x;
    };
    // With 4 bits a byte holds two pixels, the high half first: a run of 5 with value 0x12 gives
    // 1, 2, 1, 2, 1.
    const auto nibble = [bits](uint32_t byte, uint32_t i) { return bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 15); };
    while (fileRow < rows) {
        if (!b.Has(at, 2))
            return false;
        const uint32_t count = *b.At(at), value = *b.At(at + 1);
        at += 2;
        // A count above 0 repeats value. A count of 0 turns value into a code: 0 ends the row, 1
        // ends the picture, 2 moves the position, and from 3 up it is a number of literal pixels.
        if (count > 0) {
            for (uint32_t i = 0; i < count; ++i)
                put(nibble(value, i));
        } else if (value == 0) {
            x = 0;
            ++fileRow;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (!b.Has(at, 2))
                return false;
            // Moves on without writing. x may end up past the row's end, where put drops pixels
            // until the next end of row.
            x += *b.At(at);
            fileRow += *b.At(at + 1);
            at += 2;
        } else {
            // value literal pixels, padded to a whole number of 16-bit words.
            const int64_t bytes = bits == 8 ? value : (value + 1) / 2;
            if (!b.Has(at, bytes))
                return false;
            for (uint32_t i = 0; i < value; ++i)
                put(nibble(*b.At(at + (bits == 8 ? i : i / 2)), i));
            // Five 4-bit literals take 3 bytes and one of padding, so at moves by 4. If the
            // padding lies past the end of the file, the check at the top of the loop fails.
            at += (bytes + 1) / 2 * 2;
        }
    }
    return true;
}

} // namespace

std::uint32_t BmpImage::Rgb(int x, int y) const
{
    // A position outside the picture gives 0, the same value as black.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return 0;
    const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (!Indexed())
        return pixels[at];
    const std::size_t index = indices[at];
    // The table may be shorter than the bit depth allows: with 16 colours at 8 bits, index 200
    // takes colour 0. An empty table gives a default entry.
    const PaletteEntry& e = index < colours.size() ? colours[index] : (colours.empty() ? PaletteEntry{} : colours[0]);
    return EntryToArgb(e) & 0x00FFFFFFu;
}

BmpReadResult ReadBmp(std::span<const std::uint8_t> file)
{
    const Bytes b(file);
    // The 14-byte file header and the smallest info header, 12 bytes, which covers the reads down
    // to headerSize.
    if (!b.Has(0, 14 + 12))
        return Fail("file too short for a bitmap header");
    if (file[0] != 'B' || file[1] != 'M')
        return Fail("no 'BM' signature");
    const int64_t offBits = b.U32(10);
    const int64_t headerSize = b.U32(14);
    // The 12-byte header has 16-bit sizes and 3-byte colours. Headers from 40 bytes up share one
    // layout for the fields read here.
    const bool core = headerSize == 12;
    if (!core && headerSize < 40)
        return Fail("unknown header size " + std::to_string(headerSize));
    // Has to pass before the fields are read, as clrUsed reaches up to byte 49.
    if (!b.Has(14, headerSize))
        return Fail("header runs past the end of the file");

    int64_t width = 0, height = 0;
    uint32_t planes = 0, bitCount = 0, compression = 0, clrUsed = 0;
    if (core) {
        width = b.U16(18);
        height = static_cast<std::int16_t>(b.U16(20));
        planes = b.U16(22);
        bitCount = b.U16(24);
    } else {
        width = b.S32(18);
        height = b.S32(22);
        planes = b.U16(26);
        bitCount = b.U16(28);
        compression = b.U32(30);
        clrUsed = b.U32(46);
    }
    if (planes != 1)
        return Fail("planes is not 1");
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail("unsupported bit count " + std::to_string(bitCount));
    constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;
    const bool runLength = (compression == kRle8 && bitCount == 8) || (compression == kRle4 && bitCount == 4);
    if (compression != kRgb && !runLength && !(compression == kBitFields && (bitCount == 16 || bitCount == 32)))
        return Fail("unsupported compression " + std::to_string(compression));
    // A negative height means that the file stores the top row first.
    const bool topDown = height < 0;
    if (runLength && topDown)
        return Fail("run-length data in a top-down bitmap");
    // Taken in 64 bits, where even the most negative 32-bit height has a positive counterpart.
    const int64_t rows = std::llabs(height);
    // The limits also bound the memory used, since a few bytes of run-length data can declare a
    // very large picture.
    if (width <= 0 || rows == 0 || width > kBmpMaxSide || rows > kBmpMaxSide || width * rows > kBmpMaxPixels)
        return Fail("bad size " + std::to_string(width) + " x " + std::to_string(height));

    // Colour masks: BI_BITFIELDS stores them after a 40-byte header (inside larger headers).
    uint32_t masks[3] = {0x7C00u, 0x03E0u, 0x001Fu};
    // The defaults above suit 16-bit pixels with 5 bits a channel; 32-bit pixels use 8 a channel
    // unless the file brings its own masks.
    if (bitCount == 32)
        masks[0] = 0x00FF0000u, masks[1] = 0x0000FF00u, masks[2] = 0x000000FFu;
    int64_t tableAt = 14 + headerSize;
    if (compression == kBitFields) {
        if (!b.Has(14 + 40, 12))
            return Fail("bit-field masks past the end of the file");
        for (int i = 0; i < 3; ++i)
            masks[i] = b.U32(14 + 40 + 4 * i);
        if (headerSize == 40)
            tableAt += 12;
    }

    BmpImage image;
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(rows);
    image.bitsPerPixel = static_cast<int>(bitCount);
    image.topDown = topDown;
    if (bitCount <= 8) {
        const int64_t most = int64_t{1} << bitCount;
        // clrUsed 0 stands for a full table, which is 16 entries at 4 bits.
        const int64_t count = clrUsed == 0 ? most : clrUsed;
        if (count > 256 || count > most)
            return Fail("colour table of " + std::to_string(count) + " entries");
        const int entrySize = core ? 3 : 4;
        // The table must also end before the pixels: 256 entries of 4 bytes after a 40-byte header
        // end at 1078, so offBits cannot be lower.
        if (!b.Has(tableAt, count * entrySize) || tableAt + count * entrySize > offBits)
            return Fail("colour table past the pixel data or the file");
        image.colours.resize(static_cast<std::size_t>(count));
        for (int64_t i = 0; i < count; ++i) {
            const uint8_t* e = b.At(tableAt + i * entrySize);
            // The file stores blue, green, red; the order is turned round here, and the fourth
            // byte of a 4-byte entry is ignored.
            image.colours[static_cast<std::size_t>(i)] = {e[2], e[1], e[0], 0};
        }
    }

    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 15 bytes and take 16.
    const int64_t stride = (width * bitCount + 31) / 32 * 4;
    // For run-length data just the start is checked here, as its packed length is not known yet.
    if (offBits < 14 + headerSize || !b.Has(offBits, runLength ? 0 : stride * rows))
        return Fail("pixel data past the end of the file");

    const auto total = static_cast<std::size_t>(width * rows);
    // One of the two arrays is filled, by bit depth. resize sets the indices to 0, which pixels
    // skipped by run-length codes keep.
    if (bitCount <= 8)
        image.indices.resize(total);
    else
        image.pixels.resize(total);
    if (runLength) {
        if (!DecodeRunLength(b, offBits, static_cast<int>(bitCount), width, rows, image.indices))
            return Fail("run-length data past the end of the file");
        BmpReadResult r;
        r.ok = true;
        r.image = std::move(image);
        return r;
    }
    const MaskChannel red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int64_t y = 0; y < rows; ++y) {
        // Output goes from the top down, so in a bottom-up file of 10 rows y 0 reads file row 9.
        const int64_t fileRow = topDown ? y : rows - 1 - y;
        const uint8_t* row = b.At(offBits + fileRow * stride);
        const std::size_t out = static_cast<std::size_t>(y * width);
        for (int64_t x = 0; x < width; ++x) {
            const std::size_t at = out + static_cast<std::size_t>(x);
            switch (bitCount) {
            // The leftmost pixel sits in the highest bit: x 10 reads byte 1 and shifts it by 5.
            case 1: image.indices[at] = (row[x >> 3] >> (7 - (x & 7))) & 1; break;
            case 4: image.indices[at] = (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15; break;
            case 8: image.indices[at] = row[x]; break;
            case 16: {
                const uint32_t p = row[2 * x] | (uint32_t{row[2 * x + 1]} << 8);
                image.pixels[at] = (red.Get(p) << 16) | (green.Get(p) << 8) | blue.Get(p);
                break;
            }
            case 24:
                image.pixels[at] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
                break;
            // Only 32 bits are left here, since other depths were refused above. The fourth byte
            // counts only where a mask covers it.
            default: {
                const uint8_t* q = row + 4 * x;
                const uint32_t p = q[0] | (uint32_t{q[1]} << 8) | (uint32_t{q[2]} << 16) | (uint32_t{q[3]} << 24);
                image.pixels[at] = (red.Get(p) << 16) | (green.Get(p) << 8) | blue.Get(p);
                break;
            }
            }
        }
    }
    BmpReadResult r;
    r.ok = true;
    r.image = std::move(image);
    return r;
}

} // namespace platform
