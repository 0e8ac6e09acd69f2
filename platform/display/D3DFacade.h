#pragma once
// The Direct3D-like back end over the software pixel core: a device with a back buffer, textures
// (render targets, managed and system-memory ones) whose colour key became alpha 0 at load, clears,
// axis-aligned textured or coloured quads with the few combiner states the drawing layer sets,
// and presentation. Only what the drawing layer calls.
#include "platform/display/BmpReader.h"
#include "platform/display/FrameHandOff.h"
#include "platform/display/PixelSurface.h"
#include "platform/display/ResultCodes.h"

#include <cstdint>
#include <memory>

namespace platform {
class FrameSink;
}

namespace gfx::d3d {

// What the device reports; tests may ask for power-of-two or square textures.
struct Caps {
    bool pow2 = false;
    bool squareOnly = false;
    bool dynamicTextures = true;
    bool alphaFullscreenFlipOrDiscard = true;
    int maxTextureWidth = 8192;
    int maxTextureHeight = 8192;
};
void SetCapsForTesting(const Caps& caps);
[[nodiscard]] Caps CurrentCaps();

enum class Pool : std::uint8_t { Default, Managed, SystemMem };

// Stage-0 operations (their documented numbers).
inline constexpr std::uint32_t D3DTOP_DISABLE = 1;
inline constexpr std::uint32_t D3DTOP_SELECTARG1 = 2;
inline constexpr std::uint32_t D3DTOP_SELECTARG2 = 3;
inline constexpr std::uint32_t D3DTOP_MODULATE = 4;

class Device;

class Texture {
public:
    Texture(Device& device, int width, int height, platform::PixelFormat format, Pool pool, bool renderTarget);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    [[nodiscard]] platform::PixelSurface& Level0() { return pixels_; }
    [[nodiscard]] const platform::PixelSurface& Level0() const { return pixels_; }
    [[nodiscard]] Pool GetPool() const { return pool_; }
    // True when every texel has one of alphaBits set, so a copy leaves nothing out: learnt by one
    // look at the texels, kept until they change.
    [[nodiscard]] bool EveryTexelShown(std::uint32_t alphaBits) const;
    [[nodiscard]] bool RenderTarget() const { return renderTarget_; }

private:
    std::shared_ptr<int> live_; // the device's texture count, which may outlive the device
    std::shared_ptr<int> defaultLive_; // the device's default-pool count (default-pool textures only)
    platform::PixelSurface pixels_;
    mutable std::uint64_t lookedAtRevision_ = ~std::uint64_t{0};
    mutable std::uint32_t lookedAtBits_ = 0;
    mutable bool everyTexelShown_ = false;
    Pool pool_;
    bool renderTarget_;
};

struct QuadStates {
    std::uint32_t diffuse = 0xFFFFFFFFu;
    std::uint32_t colorOp = D3DTOP_MODULATE;
    std::uint32_t alphaOp = D3DTOP_SELECTARG1;
};

class Device {
public:
    // Faults: "Direct3DCreate9" (nothing created), "CreateDevice" (hardware and software vertex
    // processing both fail), "CreateDeviceHardware" (only hardware fails: software is used).
    // bpp 16 or 32; other depths fail.
    static HRESULT Create(int bpp, bool windowed, std::unique_ptr<Device>& out, bool& hardwareVertexProcessing);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    [[nodiscard]] const Caps& GetCaps() const { return caps_; }
    [[nodiscard]] platform::PixelFormat BackBufferFormat() const { return back_.Format(); }
    [[nodiscard]] platform::PixelFormat TextureFormat() const { return textureFormat_; }
    [[nodiscard]] platform::PixelSurface& BackBuffer() { return back_; }

    // Fault "CreateTexture" (D3DERR_OUTOFVIDEOMEMORY with "CreateTexture VRAM").
    HRESULT CreateTexture(int width, int height, bool renderTarget, Pool pool, std::unique_ptr<Texture>& out);
    // A texture of width x height (at least the image's size) holding the image at its top left:
    // pixels equal to colourKey (0xFFRRGGBB) load as 0, the padding is transparent black.
    // Fault "CreateTextureFromFile".
    HRESULT CreateTextureFromImage(const platform::BmpImage& image, int width, int height, Pool pool,
                                   std::uint32_t colourKey, std::unique_ptr<Texture>& out);

    HRESULT BeginScene(); // fault "BeginScene"
    HRESULT EndScene();
    // A clear writes the colour in the target's format, alpha included, inside the target.
    HRESULT Clear(platform::PixelSurface& target, const platform::Rect& r, std::uint32_t argb);
    // The quad covering exactly to, sampling texel floor(sx + (j + 0.5) * sw / dw) (sw < 0 mirrors),
    // then alpha blending source-alpha over the target.
    HRESULT DrawTexturedQuad(platform::PixelSurface& target, const platform::Rect& to, const Texture& texture,
                             int sx, int sy, int sw, int sh, const QuadStates& states);
    // A quad of one colour (the texture factor) blended over the target.
    HRESULT DrawColourQuad(platform::PixelSurface& target, const platform::Rect& to, std::uint32_t argb);

    HRESULT Present();
    void SetFrameSink(platform::FrameSink* sink) { handOff_.SetSink(sink); }
    [[nodiscard]] int LiveTextures() const { return *liveTextures_; }
    [[nodiscard]] int LiveDefaultPoolTextures() const { return *liveDefaultTextures_; }

    // Device loss, entered only through this test hook: Present fails with D3DERR_DEVICELOST until
    // a Reset succeeds; TestCooperativeLevel says D3DERR_DEVICELOST for the first
    // attemptsBeforeResettable calls, then D3DERR_DEVICENOTRESET.
    void LoseForTesting(int attemptsBeforeResettable);
    [[nodiscard]] bool IsLost() const { return lost_; }
    HRESULT TestCooperativeLevel();
    // Refused while the device cannot be reset yet and, as Direct3D 9 does, while any texture of the
    // default pool is still alive (fault point "Reset"). The back buffer comes back scribbled.
    HRESULT Reset();

private:
    friend class Texture;
    Device() = default;

    Caps caps_;
    platform::PixelSurface back_;
    platform::PixelFormat textureFormat_ = platform::PixelFormat::A8R8G8B8;
    bool scene_ = false;
    std::shared_ptr<int> liveTextures_ = std::make_shared<int>(0);
    std::shared_ptr<int> liveDefaultTextures_ = std::make_shared<int>(0);
    bool lost_ = false;
    int attemptsBeforeResettable_ = 0;
    platform::FrameHandOff handOff_;
};

} // namespace gfx::d3d
