/*
 * Builds a whole BMP file in memory. Both encoders check their input, work out the padded row
 * size, let Headers allocate the complete buffer with the header fields filled in, and then write
 * colours and pixel rows at computed offsets. Callers hand over rows top first, and FileRow
 * decides where each one lands in the file. Sizes of zero or less, or too few pixels, give an
 * empty vector.
 */
#include "platform/display/BmpWriter.h"

#include <algorithm>

namespace platform {

namespace {

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12. Nothing is appended,
// so out must already reach past at + 1.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v & 0xFFFFu);
    Put16(out, at + 2, v >> 16);
}

// File and info headers for a picture whose pixel rows start at offBits.
std::vector<std::uint8_t> Headers(int width, int height, int bits, std::size_t tableEntries, std::size_t stride, bool topDown)
{
    // 14 bytes of file header, 40 of info header and four per table entry: 256 entries put the
    // pixels at 1078, no table puts them at 54.
    const std::size_t offBits = 14 + 40 + tableEntries * 4;
    // The zero fill also supplies the header fields not set below, the fourth byte of each table
    // entry and the padding at the end of rows.
    std::vector<std::uint8_t> out(offBits + stride * static_cast<std::size_t>(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, static_cast<std::uint32_t>(offBits));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    Put32(out, 22, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint32_t>(bits));
    Put32(out, 34, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(height)));
    Put32(out, 46, static_cast<std::uint32_t>(tableEntries));
    return out;
}

// A bottom-up file stores the last row first: with height 3, picture row 0 goes to file row 2.
std::size_t FileRow(int y, int height, bool topDown) { return static_cast<std::size_t>(topDown ? y : height - 1 - y); }

} // namespace

std::vector<std::uint8_t> EncodeBmp8(int width, int height, std::span<const std::uint8_t> indices,
                                     std::span<const PaletteEntry> colours, bool topDown)
{
    if (width <= 0 || height <= 0 || indices.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    const std::size_t entries = std::min<std::size_t>(colours.size(), 256);
    // Rows are padded to a multiple of four bytes: width 5 takes 8 bytes, width 8 stays at 8.
    const std::size_t stride = (static_cast<std::size_t>(width) + 3) / 4 * 4;
    std::vector<std::uint8_t> out = Headers(width, height, 8, entries, stride, topDown);
    for (std::size_t i = 0; i < entries; ++i) {
        out[54 + 4 * i] = colours[i].blue;
        out[54 + 4 * i + 1] = colours[i].green;
        out[54 + 4 * i + 2] = colours[i].red;
    }
    const std::size_t offBits = 54 + entries * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(y) * width, width,
                    out.begin() + static_cast<std::ptrdiff_t>(offBits + FileRow(y, height, topDown) * stride));
    return out;
}

std::vector<std::uint8_t> EncodeBmpRgb(int width, int height, std::span<const std::uint32_t> pixels, int bitsPerPixel,
                                       bool topDown)
{
    if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32) ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    const std::size_t bytes = static_cast<std::size_t>(bitsPerPixel / 8);
    const std::size_t stride = (static_cast<std::size_t>(width) * bytes + 3) / 4 * 4;
    std::vector<std::uint8_t> out = Headers(width, height, bitsPerPixel, 0, stride, topDown);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = out.data() + 54 + FileRow(y, height, topDown) * stride;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // Low byte first gives the file's order blue, green, red. At 32 bits the fourth byte
            // keeps its 0, so the top byte of p is dropped.
            row[x * bytes] = static_cast<std::uint8_t>(p);
            row[x * bytes + 1] = static_cast<std::uint8_t>(p >> 8);
            row[x * bytes + 2] = static_cast<std::uint8_t>(p >> 16);
        }
    }
    return out;
}

} // namespace platform
