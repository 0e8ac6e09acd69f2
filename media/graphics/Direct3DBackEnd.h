#pragma once
// The Direct3D back end: textures drawn as quads by the device, sprites and fills gathered in
// batches, an anti-aliased font, a fade as a dark quad, and a device that is reset when lost.
// The back end owns the Direct3D context, so the context lives exactly as long as the choice
// (Direct3DContext() in DrawingLayer.h); the device (lpDevice) may be missing when its creation
// failed.
// The set-up is in Direct3DSetUp.cpp; blits, fills and the scene in Direct3DBlit.cpp; surfaces in
// Direct3DSurfaces.cpp; the rest in Direct3DDisplay.cpp.
#include "media/graphics/DrawingBackEnd.h"

#include <vector>

namespace platform {
class FrameSink;
}

namespace gfx {

class Direct3DBackEnd final : public DrawingBackEnd {
public:
    [[nodiscard]] bool IsDirect3D() const override { return true; }
    [[nodiscard]] DTCon& Context() { return context_; }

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

private:
    struct SpriteRecord {
        int sortKey = 0;
        SD* target = nullptr;
        SD* source = nullptr;
        int dx = 0, dy = 0, dw = 0, dh = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0;
        int flags = 0;
        std::uint32_t diffuse = 0xFFFFFFFFu;
        std::uint32_t colorOp = d3d::D3DTOP_MODULATE;
        std::uint32_t alphaOp = d3d::D3DTOP_SELECTARG1;
    };
    struct FillRecord {
        SD* target = nullptr;
        int x = 0, y = 0, w = 0, h = 0;
        std::uint32_t colour = 0;
    };
    struct SpriteBatch {
        bool open = false;
        bool sorted = false;
        int counter = 0;
        std::vector<SpriteRecord> records;
    };
    struct FillBatch {
        bool open = false;
        std::vector<FillRecord> records;
    };
    // The fade darkens the frame the scene drew. A scene that steps its fade without drawing would
    // darken the darkened frame again; the frame as it was before the last quad is kept, and put
    // back when nothing has been drawn into the back buffer since the last quad (its revision tells).
    struct FadeMemory {
        platform::PixelSurface before;
        const platform::PixelSurface* target = nullptr;
        std::uint64_t revisionAfter = 0;
        bool valid = false;
    };

    void DrawSprite(const SpriteRecord& record);

    DTCon context_;
    SpriteBatch sprites_;
    FillBatch fills_;
    FadeMemory fadeMemory_;
};

// The Direct3D set-up of DDInit: the context and the device, then this back end chosen, the back
// buffer, the virtual back buffer and the work surface; false when any of them fails.
bool SetUpDirect3D(int width, int height, int bpp, platform::FrameSink* frameSink);

} // namespace gfx
