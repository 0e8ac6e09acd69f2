#pragma once
// The drawing kernels of the software display. Every kernel clips its rectangles against both
// surfaces on every side, once per call, and then runs plain row loops; whatever a caller passes
// (negative sizes, rectangles far outside, INT_MIN), no kernel reads or writes outside a surface.
// Each returns the destination rectangle it touched (empty when nothing was drawn).
#include "platform/display/PixelSurface.h"

#include <cstdint>

namespace platform {

// r intersected with [0, width) x [0, height); computed in 64 bits.
[[nodiscard]] Rect Intersect(const Rect& r, int width, int height);

// Clips an equal-size copy of src (in a source of srcW x srcH) to (dx, dy) in a target of
// dstW x dstH: both rectangles shrink together so that source pixel (src.x + i, src.y + j) still
// lands on (dx + i, dy + j). False when nothing is left.
bool ClipCopy(int dstW, int dstH, int& dx, int& dy, int srcW, int srcH, Rect& src);

// Fills r with a pixel value of dst's format.
Rect Fill(PixelSurface& dst, const Rect& r, std::uint32_t pixel);

// Copies src's rectangle to (dx, dy). Same format only (see ConvertCopy).
Rect Copy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from);

// As Copy, leaving out source pixels equal to key (compared under ColourBitsMask of the format).
Rect CopyKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from, std::uint32_t key);

// As Copy, leaving out source pixels with none of the bits of skipUnlessAny set: AlphaMask of the
// format leaves out alpha-0 texels.
Rect CopyAlphaKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from,
                    std::uint32_t skipUnlessAny);

// Blends one 0xAARRGGBB colour over r: out = (s*a + d*(255 - a) + 127) / 255 per channel (the
// alpha channel of A8R8G8B8 too). Direct-colour targets only.
Rect BlendFill(PixelSurface& dst, const Rect& r, std::uint32_t argb);

// Blends an A8R8G8B8 source over a direct-colour target with the same formula, pixel by pixel.
Rect BlendCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from);

enum class KeyMode : std::uint8_t { None, ColourKey, AlphaKey };

struct StretchOptions {
    bool mirrorX = false; // destination column 0 takes the source's rightmost column
    bool mirrorY = false;
    KeyMode keyMode = KeyMode::None;
    std::uint32_t key = 0; // ColourKey: the key; AlphaKey: the bits of which one must be set
};

// Nearest-neighbour stretch of src's rectangle onto to: destination column j takes source
// column from.x + trunc(j * from.w / to.w) (mirrored: counted from the right). Destination pixels
// whose source falls outside the source surface are left alone. Same format only.
Rect Stretch(PixelSurface& dst, const Rect& to, const PixelSurface& src, const Rect& from,
             const StretchOptions& options = {});

// Copies src's rectangle to (dx, dy) converting its format; I8 sources need a palette of 256
// 0xAARRGGBB colours (nothing is drawn without one). I8 targets take only I8 sources.
Rect ConvertCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from,
                 const std::uint32_t* palette256 = nullptr);
Rect ConvertCopy(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from,
                 const Palette256& palette);

// As ConvertCopy between direct-colour formats, leaving out source pixels with none of the bits
// of skipUnlessAny set (alpha-0 texels drawn onto a target of another format).
Rect ConvertCopyAlphaKeyed(PixelSurface& dst, int dx, int dy, const PixelSurface& src, const Rect& from,
                           std::uint32_t skipUnlessAny);

} // namespace platform
