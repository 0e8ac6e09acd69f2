/*
 * Fills the palette from a bitmap, turns palette numbers into colours or pixels, and recolours
 * sheets by palette index. Loading asks the back end for the bitmap's colour table first and
 * otherwise reads a chart of pixels from a temporary surface. DDBuildPaletteIndexMap matches a
 * sheet's pixels against BasePalette, so the palette must be loaded before it; RecolourImage later
 * moves those indices and rewrites the pixels from the same palette. What an entry's channels hold
 * depends on the back end and the depth, which is why many steps branch on both.
 */
#include "media/graphics/Palette.h"

#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "media/graphics/DrawingBackEnd.h"
#include "media/graphics/DrawingLayer.h"
#include "platform/Cp932.h"

#include <bit>
#include <unordered_map>

namespace gfx {

using platform::PixelFormat;
using platform::Sjis;

PaletteTable BasePalette{};
PaletteTable WorkPalette{};

namespace {

// A temporary system-memory record of a sheet, released when it goes out of scope.
struct TemporarySheet {
    SD sd;
    ~TemporarySheet() { sd.Release(); }
};

// An 8-bit channel to max, rounded.
std::uint32_t Round(std::uint32_t v, std::uint32_t max) { return (v * max + 127) / 255; }

} // namespace

// Leaves out untouched when there is no display object. Each mask splits into a shift and a
// maximum: a green mask of 0x07E0 gives shift 5 and maximum 63. An empty mask takes shift 0,
// because countr_zero would give 32 and shifting a 32-bit value that far is undefined.
void DDGetPixelFormatShifts(PixelChannels* out)
{
    if (!lpDD || out == nullptr)
        return;
    std::uint32_t masks[3];
    lpDD->PixelMasks(masks[0], masks[1], masks[2]);
    std::int32_t* shifts[3] = {&out->shiftR, &out->shiftG, &out->shiftB};
    std::int32_t* maxima[3] = {&out->maxR, &out->maxG, &out->maxB};
    for (int i = 0; i < 3; ++i) {
        *shifts[i] = masks[i] == 0 ? 0 : std::countr_zero(masks[i]);
        *maxima[i] = static_cast<std::int32_t>(masks[i] >> *shifts[i]);
    }
}

std::uint16_t DDPalToRGB16(const platform::PaletteEntry& e) { return BackEnd().PalToRGB16(e); }

// A number above 255 is logged and gives 0. Number 0 does not read BasePalette: the back end
// supplies its colour.
std::uint32_t PalNumToRGB(std::uint32_t palNum)
{
    if (palNum > 255) {
        DebugLogF("PalNumToRGB(DWORD dwPalNum) Err dwPalNum = %d", static_cast<int>(palNum));
        return 0;
    }
    if (palNum == 0)
        return BackEnd().PaletteZeroColour();
    return platform::EntryToArgb(BasePalette[palNum]);
}

// Unlike PalNumToRGB, this wraps the number to its low byte, so 256 reads entry 0, and entry 0
// comes from the table like the others.
std::uint32_t PalNumToPixel(std::uint32_t palNum)
{
    const platform::PaletteEntry& e = BasePalette[palNum & 255];
    switch (DDConfig.bpp) {
    case 8: return palNum & 255;
    case 16: return DDPalToRGB16(e);
    default: return (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
    }
}

// Entry 16 * r + c comes from pixel (c, 8 + r), so entry 43 is at (11, 10). Entries whose pixel is
// transparent under Direct3D keep what palette held before, so the caller's earlier contents
// matter.
bool DDSetPalette_UnPal(PaletteTable& palette, SD* chart)
{
    SurfaceLock lock(chart);
    if (lock.m_lpPixels == nullptr) {
        DebugLog("DDSetPalette_UnPal Lock Err");
        return false;
    }
    const platform::PixelSurface& p = *lock.m_lpPixels;
    // Direct3D's chart is a texture (alpha marks the entries it holds); DirectDraw's is in the
    // display's format.
    const bool direct3D = UsingDirect3D();
    // A chart smaller than 16 x 24 has no full chart to read.
    if (p.Width() < 16 || p.Height() < 24 || chart->nWidth < 16 || chart->nHeight < 24)
        return false;
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c) {
            platform::PaletteEntry& e = palette[static_cast<std::size_t>(16 * r + c)];
            const std::uint32_t v = p.At(c, 8 + r);
            if (direct3D) {
                if (p.Format() == PixelFormat::A8R8G8B8) {
                    if ((v >> 24) != 0)
                        e = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                             static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
                } else if (p.Format() == PixelFormat::A1R5G5B5 && (v & 0x8000u)) {
                    // The two 16-bit branches write the colour channels alone; the entry's flag
                    // stays as it was.
                    e.red = static_cast<std::uint8_t>(ScaleChannel((v >> 10) & 31, 31, 255));
                    e.green = static_cast<std::uint8_t>(ScaleChannel((v >> 5) & 31, 31, 255));
                    e.blue = static_cast<std::uint8_t>(ScaleChannel(v & 31, 31, 255));
                }
            } else if (p.Format() == PixelFormat::X8R8G8B8) {
                e = {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
                     static_cast<std::uint8_t>(v >> 24)};
            } else if (p.Format() == PixelFormat::R5G6B5) {
                // The channel values are stored raw, not widened to 8 bits; code that packs these
                // entries again must not scale them first.
                const PixelChannels& ch = SurfaceChannels;
                e.red = static_cast<std::uint8_t>((v >> ch.shiftR) & ch.maxR);
                e.green = static_cast<std::uint8_t>((v >> ch.shiftG) & ch.maxG);
                e.blue = static_cast<std::uint8_t>((v >> ch.shiftB) & ch.maxB);
            }
        }
    return true;
}

bool DDLoadPaletteFromFile(PaletteTable& palette, const char* bmpFile, int)
{
    platform::BmpImage image;
    if (!LoadBitmapFile(bmpFile, image))
        return false;
    // An answer from the back end, even false, ends the load; an empty optional sends it on to the
    // chart.
    if (const std::optional<bool> done = BackEnd().PaletteFromColourTable(palette, image))
        return *done;
    TemporarySheet chart;
    if (DDCreateSurfaceFromFile(&chart.sd, bmpFile, 0, DDConfig.bpp, 1, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, 0) != 0)
        return false;
    return DDSetPalette_UnPal(palette, &chart.sd);
}

void DDSetTransmit(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    BackEnd().SetTransmitColour(red, green, blue);
}

// Reads the top-left pixel twice, as the surface stores it and as the bitmap's own RGB, and hands
// both to the back end, since conversion to the surface format can change the value. Returns 0
// when the file, the surface or the lock fails.
int DDSetTransmit(const char* bmpFile)
{
    platform::BmpImage image;
    TemporarySheet sheet;
    if (!LoadBitmapFile(bmpFile, image) ||
        DDCreateSurfaceFromFile(&sheet.sd, bmpFile, 0, DDConfig.bpp, 1, DTMEMORYTYPE_SYSTEM, nullptr, 0, 0, 0, 0) != 0) {
        DebugLog((std::string(bmpFile) + Sjis(" 作成失敗！")).c_str());
        return 0;
    }
    SurfaceLock lock(&sheet.sd);
    if (lock.m_lpPixels == nullptr) {
        DebugLog(Sjis("Lock 失敗！"));
        return 0;
    }
    const std::uint32_t pixel = lock.m_lpPixels->At(0, 0);
    const std::uint32_t rgb = image.Rgb(0, 0);
    return BackEnd().SetTransmitFromSheet(pixel, lock.m_lpPixels->Format(), rgb, image);
}

// Slots are addressed as y * m_nPitch + x, so with a pitch of 128 pixel (5, 2) has slot 261.
// RecolourImage uses the same formula and the two must stay in step. A pixel whose colour is not
// in BasePalette keeps index 0, which RecolourImage skips.
int DDBuildPaletteIndexMap(std::vector<std::uint8_t>& map, SD* sd)
{
    SurfaceLock lock(sd);
    if (lock.m_lpPixels == nullptr) {
        OutOfMemory();
        return 0;
    }
    const platform::PixelSurface& p = *lock.m_lpPixels;
    const int w = std::min(sd->nWidth, p.Width());
    const int h = std::min(sd->nHeight, p.Height());
    map.assign(static_cast<std::size_t>(h) * static_cast<std::size_t>(lock.m_nPitch), 0);
    // The first entry of each colour, found once instead of a search per pixel.
    std::unordered_map<std::uint32_t, std::uint8_t> firstIndex;
    // 16-bit Direct3D textures and 16-bit DirectDraw surfaces hold their colours differently.
    const bool direct3D = UsingDirect3D();
    const bool d3d16 = direct3D && p.Format() == PixelFormat::A1R5G5B5;
    const bool dd16 = !direct3D && p.Format() == PixelFormat::R5G6B5;
    // Counting down lets lower entries overwrite higher ones: if 3 and 40 share a colour, the map
    // gets 3.
    for (int i = 255; i >= 0; --i) {
        const platform::PaletteEntry& e = BasePalette[static_cast<std::size_t>(i)];
        const std::uint32_t key = dd16 ? DDPalToRGB16(e) : ((std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue);
        firstIndex[key] = static_cast<std::uint8_t>(i);
    }
    const bool keyed = sd->lpDT && sd->lpDT->bColorKey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t v = p.At(x, y);
            std::uint32_t colour = 0;
            if (d3d16) {
                if (keyed && v == 0)
                    continue; // a transparent texel keeps index 0
                colour = (ScaleChannel((v >> 10) & 31, 31, 255) << 16) | (ScaleChannel((v >> 5) & 31, 31, 255) << 8) |
                         ScaleChannel(v & 31, 31, 255);
            } else if (dd16) {
                colour = v;
            } else {
                colour = v & 0x00FFFFFFu;
            }
            const auto found = firstIndex.find(colour);
            if (found != firstIndex.end())
                map[static_cast<std::size_t>(y) * static_cast<std::size_t>(lock.m_nPitch) + static_cast<std::size_t>(x)] = found->second;
        }
    return 1;
}

// Moves each eligible index up by 3 and repaints the pixel from the new entry. Indices 7 to 181
// except 43 move; the others stay. The new index is stored, so another call moves it again: 37
// becomes 40, then 43, and rests there.
void RecolourImage(SD* sheet)
{
    SurfaceLock lock(sheet);
    if (lock.m_lpPixels == nullptr) {
        OutOfMemory();
        return;
    }
    platform::PixelSurface& p = *lock.m_lpPixels;
    const bool indexed = p.Format() == PixelFormat::I8;
    std::vector<std::uint8_t>* map = sheet->lpDT ? &sheet->lpDT->lpIndexMap : (sheet->lpDDData ? &sheet->lpDDData->lpIndexMap : nullptr);
    // A sheet that is not 8-bit needs a map built beforehand; without one it is left unchanged.
    if (!indexed && (map == nullptr || map->empty()))
        return;
    const int w = std::min(sheet->nWidth, p.Width());
    const int h = std::min(sheet->nHeight, p.Height());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* slot = indexed ? nullptr : &(*map)[static_cast<std::size_t>(y) * static_cast<std::size_t>(lock.m_nPitch) + static_cast<std::size_t>(x)];
            const int i = indexed ? static_cast<int>(p.At(x, y)) : *slot;
            const int n = i + 3;
            if (i == 0 || i == 43 || n < 10 || n > 184)
                continue;
            const platform::PaletteEntry& e = BasePalette[static_cast<std::size_t>(n)];
            std::uint32_t value = 0;
            switch (p.Format()) {
            case PixelFormat::I8: value = static_cast<std::uint32_t>(n); break;
            // The top bit keeps the texel opaque, so even black does not become the transparent
            // value 0. As an example of the rounding, 132 gives (132 * 31 + 127) / 255 = 16.
            case PixelFormat::A1R5G5B5:
                // Rounded, so that an entry widened from a 5-bit chart value gives that value back.
                value = 0x8000u | (Round(e.red, 31) << 10) | (Round(e.green, 31) << 5) | Round(e.blue, 31);
                break;
            case PixelFormat::R5G6B5: value = DDPalToRGB16(e); break;
            default:
                value = (p.At(x, y) & 0xFF000000u) | (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
                break;
            }
            p.Set(x, y, value);
            // For an 8-bit sheet the pixel is itself the index; for the other formats the map has
            // to follow the pixel or the next call would start from the old index.
            if (slot != nullptr)
                *slot = static_cast<std::uint8_t>(n);
        }
}

} // namespace gfx
