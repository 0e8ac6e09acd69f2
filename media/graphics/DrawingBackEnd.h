#pragma once
// The operations in which the drawing layer's two back ends differ, behind one interface. DDInit
// chooses the back end once (Direct3D or DirectDraw) and DDUnInit drops it; the DD* functions
// call through BackEnd() instead of asking at every call which context exists. Before DDInit and
// after DDUnInit the layer answers as DirectDraw with nothing set up: every operation finds no
// surface and does nothing, as a layer that was never started must.
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayReport.h"
#include "media/graphics/DrawingLayer.h"
#include "media/graphics/Palette.h"
#include "media/graphics/Surface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace platform {
class GlyphCache;
}

namespace gfx {

class Font;

// The arguments of a sheet loaded from a file (DDCreateSurfaceFromFile's).
struct SurfaceFileArgs {
    SD* sd = nullptr;
    const char* bmpFile = nullptr;
    int colourKey = 0;
    int bpp = 0;
    int sysMemFlag = 0;
    int memType = 0;
    SD* share = nullptr;
    int paletteMap = 0;
    int mirrorCellW = 0;
    int mirrorCellH = 0;
    int restore = 0;
};

// One step of a fade, with what a palette fade needs besides the angle.
struct FadeStepArgs {
    double angle = 0;
    bool firstStep = false;
    PaletteTable* workPal = nullptr;
    int first = 0, last = 0;
    int r = 0, g = 0, b = 0;
    const PaletteTable* basePal = nullptr;
};

class DrawingBackEnd {
public:
    DrawingBackEnd() = default;
    virtual ~DrawingBackEnd() = default;
    DrawingBackEnd(const DrawingBackEnd&) = delete;
    DrawingBackEnd& operator=(const DrawingBackEnd&) = delete;

    [[nodiscard]] virtual bool IsDirect3D() const = 0;

    // The scene around a frame's drawing, the render target and the sprite modulation.
    virtual int BeginScene() = 0;
    virtual void EndScene() = 0;
    virtual bool SetRenderTarget(SD* target) = 0;
    virtual int RedirectBackBuffer(SD** target) = 0;
    virtual void SetDiffuse(std::uint32_t diffuse) = 0;
    virtual void SetColorOp(std::uint32_t op) = 0;
    virtual void SetAlphaOp(std::uint32_t op) = 0;

    // Copies and fills.
    virtual int Blt(SD* dst, int dx, int dy, int w, int h, SD* src, int sx, int sy, int flags) = 0;
    virtual int BltStretch(const BltStretchArgs& args) = 0;
    virtual void BoxFillColor(const BoxFillColorArgs& args) = 0;
    // Palette number palNum as this back end fills with it.
    [[nodiscard]] virtual std::uint32_t FillColour(std::uint32_t palNum) const = 0;
    virtual void BoxBatchBegin() = 0;
    virtual void BoxBatchEnd() = 0;
    virtual void BltBatchBegin(int sorted) = 0;
    virtual int BltBatchEnd() = 0;

    // Surfaces: creation, the sheet's pixels, mirroring, texture sizes and locks.
    virtual bool CreateBlankSurface(const CreateSurfaceArgs& args) = 0;
    virtual int CreateSurfaceFromFile(const SurfaceFileArgs& args) = 0;
    virtual bool CopyBitmap(SD* sd, const char* bmpFile, int bpp, int paletteMap, int mirrorCellW, int mirrorCellH) = 0;
    virtual bool CreateMirror(SD* dst, SD* src, int cellW, int cellH) = 0;
    virtual void AdjustTextureSize(int* w, int* h) const = 0;
    virtual bool CheckTextureSize(unsigned w, unsigned h) const = 0;
    // DDLock: the surface's pixels until Unlock.
    virtual bool Lock(SD* sd, platform::PixelSurface** pixels) = 0;
    // SurfaceLock: the record actually locked (mirrors and the redirected back buffer resolved)
    // and its pixels; false when there are none.
    virtual bool LockForScope(SD** sd, platform::PixelSurface** pixels) = 0;

    // The palette and the transparent colour.
    [[nodiscard]] virtual std::uint16_t PalToRGB16(const platform::PaletteEntry& entry) const = 0;
    [[nodiscard]] virtual std::uint32_t PaletteZeroColour() const = 0;
    // The palette taken from a sheet's colour table; nullopt when the sheet's colour chart is to
    // be read as well.
    virtual std::optional<bool> PaletteFromColourTable(PaletteTable& palette, const platform::BmpImage& image) = 0;
    virtual void SetTransmitColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    // The transparent colour from the top-left pixel of a sheet (as loaded and as in the file).
    virtual int SetTransmitFromSheet(std::uint32_t pixel, platform::PixelFormat format, std::uint32_t rgb,
                                     const platform::BmpImage& image) = 0;

    // Fonts: the text colour, the next font id, one glyph, a text and the restore of the caches.
    virtual void SetFontColour(Font& font, const platform::PaletteEntry& entry) = 0;
    virtual void TakeFontId(int* fontId) = 0;
    virtual void PaintGlyph(platform::GlyphCache& glyphs, SD* surface, int x, int y, int height, std::uint16_t code,
                            std::uint32_t colour) = 0;
    virtual void TextOut(Font& font, SD* dst, int x, int y, const char* text) = 0;
    virtual void RestoreFont(Font& font) = 0;

    // Fades and effects.
    // False when the step could not draw (no scene or target).
    virtual bool FadeStep(const FadeStepArgs& args) = 0;
    virtual void ForgetFadeFrame() = 0;
    virtual int FadeUnpalettised(SD* sd, int weight, int r, int g, int b, SD* saved) = 0;

    // Presentation, boxes over the full screen, the virtual back buffer.
    virtual int PresentPaced(unsigned fps, int showFps, SD* sheet) = 0;
    virtual int SetDialogMode(int on) = 0;
    virtual void SetBackBufferMode(int on) = 0;
    virtual void CopyVirtualBackBuffer(SD* dst, SD* src) = 0;
    virtual void DescribeDevice(DisplayReportData& data) const = 0;

    // Recovery after lost video memory: DirectDraw's surfaces each frame, Direct3D's device.
    virtual bool RestoreLostSurfaces() = 0;
    virtual int ResetLostDevice() = 0;
};

// The back end DDInit chose (UsingDirect3D() in DrawingLayer.h tells which).
DrawingBackEnd& BackEnd();
void ChooseBackEnd(std::unique_ptr<DrawingBackEnd> backEnd);
void DropBackEnd();

// The mouse cursor shown or hidden until the system's display count agrees, however often it was
// shown or hidden before: the full screen hides it, boxes and the window show it.
void ShowCursorUntilVisible();
void HideCursorUntilHidden();

} // namespace gfx
