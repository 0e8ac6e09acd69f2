#pragma once
// The game palette, read from the palette sheet, and the transparent colour (the sheet's top-left
// pixel). Palette number n is entry n of BasePalette; WorkPalette is what fades tint.
#include "media/graphics/Surface.h"

#include <array>
#include <cstdint>

namespace gfx {

// Red, green, blue, flag; 16-bit DirectDraw keeps the display's raw channel values (0..31, 0..63).
using PaletteTable = std::array<platform::PaletteEntry, 256>;
extern PaletteTable BasePalette;
extern PaletteTable WorkPalette;

inline constexpr std::uint8_t PC_RESERVED = 1;
inline constexpr std::uint8_t PC_EXPLICIT = 2;

bool DDLoadPaletteFromFile(PaletteTable& palette, const char* bmpFile, int reserved);
// Reads the 16 x 16 chart at x 0..15, y 8..23 of the chart surface into palette; false when the
// chart is smaller than 16 x 24 or cannot be locked.
bool DDSetPalette_UnPal(PaletteTable& palette, SD* chart);
int DDSetTransmit(const char* bmpFile);
void DDSetTransmit(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
int DDBuildPaletteIndexMap(std::vector<std::uint8_t>& map, SD* sd);
void DDGetPixelFormatShifts(struct PixelChannels* out);
std::uint16_t DDPalToRGB16(const platform::PaletteEntry& entry);
void RecolourImage(SD* sheet);

// The colour of palette number n as the back end fills with it.
std::uint32_t PalNumToRGB(std::uint32_t palNum); // Direct3D: 0xAARRGGBB
std::uint32_t PalNumToPixel(std::uint32_t palNum); // DirectDraw: the display's pixel value

} // namespace gfx
