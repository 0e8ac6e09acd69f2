#pragma once
// The DirectDraw back end: surfaces copied and filled by the display's blitter, an 8-bit palette
// or the display's own pixel format, a monochrome GDI font with glyph caches, palette fades, and
// lost surfaces restored and refilled at the start of a frame. Its context is lpDDContext
// (DrawingLayer.h), made by DDInit as it chooses this back end. The set-ups are in
// DirectDrawSetUp.cpp; blits, fills and surfaces in DirectDrawSurfaces.cpp; the rest in
// DirectDrawDisplay.cpp.
#include "media/graphics/DrawingBackEnd.h"

namespace platform {
class FrameSink;
}

namespace gfx {

class DirectDrawBackEnd final : public DrawingBackEnd {
public:
    [[nodiscard]] bool IsDirect3D() const override { return false; }

    int BeginScene() override;
    void EndScene() override;
    bool SetRenderTarget(SD* target) override;
    int RedirectBackBuffer(SD** target) override;
    void SetDiffuse(std::uint32_t diffuse) override;
    void SetColorOp(std::uint32_t op) override;
    void SetAlphaOp(std::uint32_t op) override;

    int Blt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags) override;
    int BltStretch(const BltStretchArgs& args) override;
    void BoxFillColor(const BoxFillColorArgs& args) override;
    [[nodiscard]] std::uint32_t FillColour(std::uint32_t palNum) const override;
    void BoxBatchBegin() override;
    void BoxBatchEnd() override;
    void BltBatchBegin(int sorted) override;
    int BltBatchEnd() override;

    bool CreateBlankSurface(const CreateSurfaceArgs& args) override;
    int CreateSurfaceFromFile(const SurfaceFileArgs& args) override;
    bool CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH) override;
    bool CreateMirror(SD* dst, SD* src, int cellW, int cellH) override;
    void AdjustTextureSize(int* w, int* h) const override;
    bool CheckTextureSize(unsigned w, unsigned h) const override;
    bool Lock(SD* sd, platform::PixelSurface** pixels) override;
    bool LockForScope(SD** sd, platform::PixelSurface** pixels) override;

    [[nodiscard]] std::uint16_t PalToRGB16(const platform::PaletteEntry& entry) const override;
    [[nodiscard]] std::uint32_t PaletteZeroColour() const override;
    std::optional<bool> PaletteFromColourTable(PaletteTable& palette, const platform::BmpImage& image) override;
    void SetTransmitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override;
    int SetTransmitFromSheet(std::uint32_t pixel, platform::PixelFormat format, std::uint32_t rgb,
                             const platform::BmpImage& image) override;

    void SetFontColour(Font& font, const platform::PaletteEntry& entry) override;
    void TakeFontId(int* fontId) override;
    void PaintGlyph(platform::GlyphCache& glyphs, SD* surface, int x, int y, int height, std::uint16_t code,
                    std::uint32_t colour) override;
    void TextOut(Font& font, SD* dst, int x, int y, const char* text) override;
    void RestoreFont(Font& font) override;

    bool FadeStep(const FadeStepArgs& args) override;
    void ForgetFadeFrame() override;
    int FadeUnpalettised(SD* sd, int weight, int r, int g, int b, SD* saved) override;

    int PresentPaced(unsigned fps, int showFps, SD* sheet) override;
    int SetDialogMode(int on) override;
    void SetBackBufferMode(int on) override;
    void CopyVirtualBackBuffer(SD* dst, SD* src) override;
    void DescribeDevice(DisplayReportData& data) const override;

    bool RestoreLostSurfaces() override;
    int ResetLostDevice() override;
};

// The DirectDraw set-ups of DDInit, full screen and windowed: the display, the primary, the back
// buffer, the work surface and the palette; 0 or the error code of the step that failed.
int SetUpDirectDrawFullScreen(int width, int height, int bpp, platform::FrameSink* frameSink);
int SetUpDirectDrawWindow(int width, int height, platform::FrameSink* frameSink);

} // namespace gfx
