#pragma once
// Drawing operations every scene uses: copies at equal size or scaled (with or without the
// transparent colour), fills with palette colours, the Direct3D sprite and fill batches, and text
// from a bitmap sheet of 16 x 16 character cells.
#include "base/TextFormat.h"
#include "media/graphics/Surface.h"

#include <cstdint>

namespace gfx {

int DDBlt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags);

struct BltStretchArgs {
    SD* dst = nullptr;
    int dx = 0, dy = 0, dw = 0, dh = 0;
    SD* src = nullptr;
    int sx = 0, sy = 0, sw = 0, sh = 0; // a negative sw or sh mirrors the source (Direct3D)
    int flags = 0;                      // 1: leave out the transparent colour
};
int DDBltStretch(const BltStretchArgs& args);

bool DDClipBlt(SD* dst, int* dx, int* dy, int* dw, int* dh, SD* src, int* sx, int* sy, int* sw, int* sh);
void DDMirrorAdjust(SD* src, int* sx, int* sy, int* sw, int* sh);
void DDResolveRedirect(SD** sd);

void DDBoxFill(SD* sd, int x, int y, int w, int h, std::uint32_t palNum);
void DDBoxFillAll(SD* sd, std::uint32_t palNum);
struct BoxFillColorArgs {
    SD* sd = nullptr;
    int x = 0, y = 0, w = 0, h = 0;
    std::uint32_t colour = 0; // Direct3D: 0xAARRGGBB; DirectDraw: the display's pixel value
};
void DDBoxFillColor(const BoxFillColorArgs& args);

void DDBoxBatchBegin();
void DDBoxBatchEnd();
void DDBltBatchBegin(int sorted);
int DDBltBatchEnd();

bool DDSetRenderTarget(int reserved, SD* target);

int DDTextOutBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* text);
int DDPrintfBmpFont(SD* dst, int x, int y, int cellW, int cellH, SD* sheet, const char* format, ...)
    PLAYER_PRINTF_FORMAT(7, 8);

} // namespace gfx
