/*
 * Does in software the part of Direct3D 9 that draws textured and coloured quads. Device::Create
 * fixes the back buffer and texture formats from the colour depth. Textures then count themselves
 * in the device's counters, quads are drawn into a target surface, and Present hands the back
 * buffer on. A lost device goes through TestCooperativeLevel until it may be reset, and Reset
 * succeeds only once the default-pool textures are gone. Named fault points let a chosen call fail
 * on demand.
 */
#include "platform/display/D3DFacade.h"

#include "platform/display/FaultPoints.h"
#include "platform/display/FrameSink.h"
#include "platform/display/PixelKernels.h"

#include <algorithm>
#include <cstring>

namespace gfx::d3d {

using platform::PixelFormat;
using platform::PixelSurface;
using platform::Rect;

namespace {

Caps& CapsSetting()
{
    static Caps caps;
    return caps;
}

// Rounds down where plain division rounds toward zero: -1 / 2 gives -1, not 0. Mirrored quads step
// through negative offsets, and rounding toward zero would sample the first texel wrongly.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    const std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// Brings a coordinate into 0 to n - 1 for negative values too, so the texture repeats: -1 with n =
// 64 becomes 63. n must not be 0.
std::int64_t Wrap(std::int64_t v, std::int64_t n) { return ((v % n) + n) % n; }

// Multiplies each of the four channels as fractions of 255, rounded to nearest. 128 by 128 gives
// (16384 + 127) / 255 = 64, and 255 leaves the other factor unchanged.
std::uint32_t Modulate(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((a >> shift) & 255) * ((b >> shift) & 255) + 127) / 255) << shift;
    return out;
}

// Colour and alpha are chosen separately, so a quad can take its colour from the diffuse value and
// its shape from the texture's alpha. An operation not tested here leaves the texel's own value.
std::uint32_t Combine(std::uint32_t texel, const QuadStates& s)
{
    std::uint32_t colour = texel;
    if (s.colorOp == D3DTOP_MODULATE)
        colour = Modulate(texel, s.diffuse);
    else if (s.colorOp == D3DTOP_SELECTARG2)
        colour = s.diffuse;
    std::uint32_t alpha = texel >> 24;
    if (s.alphaOp == D3DTOP_MODULATE)
        alpha = Modulate(texel, s.diffuse) >> 24;
    else if (s.alphaOp == D3DTOP_SELECTARG2)
        alpha = s.diffuse >> 24;
    else if (s.alphaOp == D3DTOP_DISABLE)
        alpha = 255;
    return (alpha << 24) | (colour & 0x00FFFFFFu);
}

// Source-alpha blending of one colour over a target pixel, in the target's format.
std::uint32_t BlendOver(PixelFormat format, std::uint32_t argb, std::uint32_t dst)
{
    // Alpha 0 and 255 skip the blend: the first returns the target pixel untouched, the second
    // converts the colour directly without reading the target.
    const std::uint32_t a = argb >> 24;
    if (a == 0)
        return dst;
    if (a == 255)
        return platform::ArgbToPixel(format, argb);
    const std::uint32_t d = platform::PixelToArgb(format, dst);
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= ((((argb >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
    return platform::ArgbToPixel(format, out);
}

} // namespace

void SetCapsForTesting(const Caps& caps) { CapsSetting() = caps; }
Caps CurrentCaps() { return CapsSetting(); }

Texture::Texture(Device& device, int width, int height, PixelFormat format, Pool pool, bool renderTarget)
    : live_(device.liveTextures_), defaultLive_(pool == Pool::Default ? device.liveDefaultTextures_ : nullptr),
      pixels_(width, height, format), pool_(pool), renderTarget_(renderTarget)
{
    // The default-pool count is the one Device::Reset looks at, so the constructor and destructor
    // must stay in step.
    ++*live_;
    if (defaultLive_)
        ++*defaultLive_;
}

Texture::~Texture()
{
    --*live_;
    if (defaultLive_)
        --*defaultLive_;
}

HRESULT Device::Create(int bpp, bool windowed, std::unique_ptr<Device>& out, bool& hardwareVertexProcessing)
{
    out.reset();
    hardwareVertexProcessing = false;
    if (platform::DisplayFaultArmed("Direct3DCreate9") || platform::DisplayFaultArmed("CreateDevice"))
        return D3DERR_NOTAVAILABLE;
    PixelFormat back{};
    PixelFormat texture{};
    // Textures at 16 bits use A1R5G5B5 even when the back buffer is R5G6B5, because the colour key
    // needs an alpha bit to mark hidden texels.
    if (bpp == 16) {
        back = windowed ? PixelFormat::A1R5G5B5 : PixelFormat::R5G6B5;
        texture = PixelFormat::A1R5G5B5;
    } else if (bpp == 32) {
        back = PixelFormat::X8R8G8B8;
        texture = PixelFormat::A8R8G8B8;
    } else {
        return D3DERR_INVALIDCALL;
    }
    out.reset(new Device());
    // The device keeps its own copy of the caps, so a later SetCapsForTesting affects only devices
    // created after it.
    out->caps_ = CapsSetting();
    out->back_ = PixelSurface(platform::kFrameWidth, platform::kFrameHeight, back);
    out->textureFormat_ = texture;
    // This fault does not stop creation: the device is made either way, and only the reported flag
    // turns false.
    hardwareVertexProcessing = !platform::DisplayFaultArmed("CreateDeviceHardware");
    return D3D_OK;
}

Device::~Device() = default;

HRESULT Device::CreateTexture(int width, int height, bool renderTarget, Pool pool, std::unique_ptr<Texture>& out)
{
    out.reset();
    if (platform::DisplayFaultArmed("CreateTexture VRAM") && pool == Pool::Default)
        return D3DERR_OUTOFVIDEOMEMORY;
    if (platform::DisplayFaultArmed("CreateTexture") || width <= 0 || height <= 0 ||
        width > caps_.maxTextureWidth || height > caps_.maxTextureHeight)
        return D3DERR_INVALIDCALL;
    out = std::make_unique<Texture>(*this, width, height, textureFormat_, pool, renderTarget);
    return D3D_OK;
}

HRESULT Device::CreateTextureFromImage(const platform::BmpImage& image, int width, int height, Pool pool,
                                       std::uint32_t colourKey, std::unique_ptr<Texture>& out)
{
    out.reset();
    if (platform::DisplayFaultArmed("CreateTextureFromFile"))
        return D3DERR_INVALIDCALL;
    // The texture is at least as large as the image. The image goes to the top left unscaled, so a
    // larger requested size leaves the rest of the texture outside the copy loop.
    const HRESULT hr = CreateTexture(std::max(width, image.width), std::max(height, image.height), false, pool, out);
    if (FAILED(hr))
        return hr;
    PixelSurface& level = out->Level0();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // The pixel gets alpha 255 before the comparison, so a key matches only if its own
            // alpha byte is 255; a key of 0 hides nothing. A match is stored as 0, whose clear
            // alpha makes the drawing code leave it out.
            const std::uint32_t argb = 0xFF000000u | image.Rgb(x, y);
            level.Set(x, y, argb == colourKey ? 0u : platform::ArgbToPixel(textureFormat_, argb));
        }
    return D3D_OK;
}

HRESULT Device::BeginScene()
{
    if (platform::DisplayFaultArmed("BeginScene"))
        return D3DERR_INVALIDCALL;
    // The drawing methods in this file do not check this flag, so they also work outside a scene.
    scene_ = true;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    scene_ = false;
    return D3D_OK;
}

HRESULT Device::Clear(PixelSurface& target, const Rect& r, std::uint32_t argb)
{
    platform::Fill(target, r, platform::ArgbToPixel(target.Format(), argb));
    return D3D_OK;
}

namespace {

// Texel must be as wide as the surface's pixels, and alphaBits must be the alpha mask of that
// format. Returns false at the first row holding a texel with all those bits clear.
template <class Texel>
bool NoTexelHidden(const PixelSurface& pixels, std::uint32_t alphaBits)
{
    const auto bits = static_cast<Texel>(alphaBits);
    for (int y = 0; y < pixels.Height(); ++y) {
        const Texel* row = pixels.Row<Texel>(y);
        bool hidden = false; // no early exit inside a row: the loop stays branch-free
        for (int x = 0; x < pixels.Width(); ++x)
            hidden |= (row[x] & bits) == 0;
        if (hidden)
            return false;
    }
    return true;
}

} // namespace

// Scans the texture once and keeps the answer until the surface's revision or the mask changes.
// Code that changes pixels without changing the revision would leave a stale answer, and hidden
// texels could then be copied as visible.
bool Texture::EveryTexelShown(std::uint32_t alphaBits) const
{
    if (pixels_.Revision() != lookedAtRevision_ || alphaBits != lookedAtBits_) {
        everyTexelShown_ = platform::BytesPerPixel(pixels_.Format()) == 4 ? NoTexelHidden<std::uint32_t>(pixels_, alphaBits)
                                                                            : NoTexelHidden<std::uint16_t>(pixels_, alphaBits);
        lookedAtRevision_ = pixels_.Revision();
        lookedAtBits_ = alphaBits;
    }
    return everyTexelShown_;
}

HRESULT Device::DrawTexturedQuad(PixelSurface& target, const Rect& to, const Texture& texture, int sx, int sy, int sw,
                                 int sh, const QuadStates& states)
{
    const PixelSurface& src = texture.Level0();
    const Rect visible = platform::Intersect(to, target.Width(), target.Height());
    if (visible.Empty() || sw == 0 || sh == 0 || src.Empty())
        return D3D_OK;
    // Plain textured quads (white diffuse, texture alpha) of whole-number scales draw exactly what
    // the keyed kernels draw: texels of alpha 0 are left out, the others copied.
    const bool plain = states.diffuse == 0xFFFFFFFFu && states.colorOp != D3DTOP_SELECTARG2 && states.alphaOp == D3DTOP_SELECTARG1;
    // A format without alpha has mask 0 and cannot use the keyed kernels, so it takes the general
    // loop below.
    const std::uint32_t alphaBits = platform::AlphaMask(src.Format());
    if (plain && alphaBits != 0) {
        const int w = sw < 0 ? -sw : sw, h = sh < 0 ? -sh : sh;
        // A negative size mirrors the quad, with sx or sy as the far edge. sx = 32 with sw = -32
        // covers the columns from 0 to 31, read from right to left.
        const int left = sw < 0 ? sx - w : sx, top = sh < 0 ? sy - h : sy;
        // Only the general loop repeats the texture, so a source rectangle reaching past its edges
        // must not take the kernels.
        const bool inside = left >= 0 && top >= 0 && left + w <= src.Width() && top + h <= src.Height();
        if (inside && w == to.w && h == to.h && sw > 0 && sh > 0) {
            // A texture without a hidden texel (a background, map chips without the key) is a plain
            // copy; the result is the same, without the per-texel choice.
            const bool sameLayout = platform::BytesPerPixel(src.Format()) == platform::BytesPerPixel(target.Format()) &&
                                    (src.Format() == target.Format() || platform::BytesPerPixel(src.Format()) == 4);
            if (sameLayout && texture.EveryTexelShown(alphaBits))
                platform::Copy(target, to.x, to.y, src, {sx, sy, sw, sh});
            else
                platform::ConvertCopyAlphaKeyed(target, to.x, to.y, src, {sx, sy, sw, sh}, alphaBits);
            return D3D_OK;
        }
        // Two different 16-bit formats place their channels differently and need conversion, while
        // the 32-bit ones agree in their colour bytes.
        const bool sameLayout = platform::BytesPerPixel(src.Format()) == platform::BytesPerPixel(target.Format()) &&
                                (src.Format() == target.Format() || platform::BytesPerPixel(src.Format()) == 4);
        // Each axis must be 1:1 or, if not mirrored, an exact multiple. 16 texels over 48 pixels
        // qualify; 16 over 40, or a mirrored 16 over 32, go to the general loop.
        const bool wholeScale = (w == to.w || (sw > 0 && to.w % w == 0)) && (h == to.h || (sh > 0 && to.h % h == 0));
        if (inside && sameLayout && wholeScale) {
            platform::Stretch(target, to, src, {left, top, w, h},
                              {sw < 0, sh < 0, platform::KeyMode::AlphaKey, alphaBits});
            return D3D_OK;
        }
    }
    const PixelFormat tf = target.Format();
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        // Counted from the unclipped top of the quad, so clipping at the target's edge does not
        // shift the picture.
        const std::int64_t i = y - std::int64_t{to.y};
        // Samples at the centre of the target pixel, in doubled units to stay in integers. Two
        // rows drawn over four give 2/8, 6/8, 10/8 and 14/8, so rows 0, 0, 1, 1. Mirrored 1:1 with
        // sy = 2 and sh = -2, the offsets are -1 and -2, so rows 1 and 0.
        const std::int64_t ty = Wrap(sy + FloorDiv((2 * i + 1) * sh, 2 * std::int64_t{to.h}), src.Height());
        for (int x = visible.x; x < visible.x + visible.w; ++x) {
            const std::int64_t j = x - std::int64_t{to.x};
            const std::int64_t tx = Wrap(sx + FloorDiv((2 * j + 1) * sw, 2 * std::int64_t{to.w}), src.Width());
            const std::uint32_t texel = platform::PixelToArgb(src.Format(), src.At(static_cast<int>(tx), static_cast<int>(ty)));
            target.Set(x, y, BlendOver(tf, Combine(texel, states), target.At(x, y)));
        }
    }
    return D3D_OK;
}

namespace {

// One colour of alpha a blended over 32-bit rows, four pixels (sixteen channels) at a time, with
// the same rounding as BlendOver: (colour * a + target * (255 - a) + 127) / 255 per channel, the
// division done as (x + 1 + (x >> 8)) >> 8, exact below 65535. An X8R8G8B8 target gets 0 in its
// unused byte, as ArgbToPixel writes it.
void BlendColourRows32(PixelSurface& target, const Rect& visible, std::uint32_t argb)
{
    typedef std::uint16_t Lanes __attribute__((vector_size(32)));
    typedef std::uint8_t Bytes __attribute__((vector_size(16)));
    const std::uint32_t a = argb >> 24;
    const bool keepAlpha = target.Format() == PixelFormat::A8R8G8B8;
    Lanes add{};
    Bytes mask{};
    for (int lane = 0; lane < 16; ++lane) {
        const int channel = lane % 4; // blue, green, red, alpha in memory order
        const std::uint32_t colour = (argb >> (8 * channel)) & 255u;
        // The colour's share and the rounding term are the same for every pixel, so they are
        // worked out once per channel.
        add[lane] = static_cast<std::uint16_t>(colour * a + 127);
        mask[lane] = channel == 3 && !keepAlpha ? 0 : 0xFF;
    }
    const auto keep = static_cast<std::uint16_t>(255 - a);
    for (int y = visible.y; y < visible.y + visible.h; ++y) {
        std::uint8_t* row = target.Row<std::uint8_t>(y) + static_cast<std::ptrdiff_t>(visible.x) * 4;
        const int bytes = visible.w * 4;
        int i = 0;
        for (; i + 16 <= bytes; i += 16) {
            Bytes in;
            // Copied through memcpy because a row starting at visible.x need not be aligned to 16
            // bytes.
            std::memcpy(&in, row + i, 16);
            // The sum stays within 16 bits: the two weights add up to 255, so it is at most 255 *
            // 255 + 127 = 65152, and the division step raises that to only 65407.
            Lanes x = __builtin_convertvector(in, Lanes) * keep + add;
            x = (x + 1 + (x >> 8)) >> 8;
            const Bytes out = __builtin_convertvector(x, Bytes) & mask;
            std::memcpy(row + i, &out, 16);
        }
        // Handles the last one to three pixels. i continues from a multiple of 16, so i % 16 still
        // picks the right channel: 6 pixels are 24 bytes, 16 done above and 8 here with lanes 0 to
        // 7.
        for (; i < bytes; ++i) {
            const std::uint32_t x = row[i] * std::uint32_t{keep} + add[i % 16];
            row[i] = static_cast<std::uint8_t>(((x + 1 + (x >> 8)) >> 8) & mask[i % 16]);
        }
    }
}

} // namespace

HRESULT Device::DrawColourQuad(PixelSurface& target, const Rect& to, std::uint32_t argb)
{
    const std::uint32_t a = argb >> 24;
    if (a == 0)
        return D3D_OK;
    if (a == 255) {
        platform::Fill(target, to, platform::ArgbToPixel(target.Format(), argb));
        return D3D_OK;
    }
    const Rect visible = platform::Intersect(to, target.Width(), target.Height());
    if (platform::BytesPerPixel(target.Format()) == 4) {
        // Alpha is between 1 and 254 here, as both ends have returned above.
        BlendColourRows32(target, visible, argb);
        return D3D_OK;
    }
    for (int y = visible.y; y < visible.y + visible.h; ++y)
        for (int x = visible.x; x < visible.x + visible.w; ++x)
            target.Set(x, y, BlendOver(target.Format(), argb, target.At(x, y)));
    return D3D_OK;
}

// With 2 attempts, TestCooperativeLevel answers D3DERR_DEVICELOST twice and then
// D3DERR_DEVICENOTRESET, from which point Reset can succeed. A negative count acts as 0.
void Device::LoseForTesting(int attemptsBeforeResettable)
{
    lost_ = true;
    attemptsBeforeResettable_ = std::max(attemptsBeforeResettable, 0);
}

HRESULT Device::TestCooperativeLevel()
{
    if (!lost_)
        return D3D_OK;
    if (attemptsBeforeResettable_ > 0) {
        --attemptsBeforeResettable_;
        return D3DERR_DEVICELOST;
    }
    return D3DERR_DEVICENOTRESET;
}

HRESULT Device::Reset()
{
    // Only default-pool textures block a reset; those of other pools may stay alive. A refused
    // reset leaves the device state as it was.
    if ((lost_ && attemptsBeforeResettable_ > 0) || *liveDefaultTextures_ != 0 || platform::DisplayFaultArmed("Reset"))
        return D3DERR_INVALIDCALL;
    lost_ = false;
    scene_ = false;
    // The previous frame does not survive a reset, and the fill is not black, so the caller has to
    // draw or clear the whole back buffer.
    platform::Fill(back_, back_.Bounds(), 0xCDCDCDCDu);
    return D3D_OK;
}

HRESULT Device::Present()
{
    // While the device is lost no frame is handed on; the caller learns of the loss from this
    // result.
    if (lost_)
        return D3DERR_DEVICELOST;
    handOff_.Present(back_, nullptr);
    return D3D_OK;
}

} // namespace gfx::d3d
