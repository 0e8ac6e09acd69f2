// The quads' fast paths against what they stand for: an equal-size textured quad of a texture
// without hidden texels is a plain copy, and one that gains a hidden texel leaves it out again at
// once; a colour quad over 32-bit targets blends every channel value exactly as the per-pixel
// blend does.
#include "platform/display/D3DFacade.h"
#include "platform/display/PixelKernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace gfx::d3d {
namespace {

TEST(TexturedCopy, HiddenTexelsStayOutAfterTheTextureChanges)
{
    for (const int bpp : {16, 32}) {
        SCOPED_TRACE(bpp);
        std::unique_ptr<Device> device;
        bool hardware = false;
        ASSERT_EQ(Device::Create(bpp, true, device, hardware), D3D_OK);
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(device->CreateTexture(64, 64, false, Pool::Managed, texture), D3D_OK);
        platform::PixelSurface& texels = texture->Level0();
        const std::uint32_t opaqueRed = platform::ArgbToPixel(texels.Format(), 0xFFFF0000u);
        platform::Fill(texels, texels.Bounds(), opaqueRed);
        platform::PixelSurface& back = device->BackBuffer();
        const std::uint32_t blue = platform::ArgbToPixel(back.Format(), 0xFF0000FFu);
        const std::uint32_t red = platform::ArgbToPixel(back.Format(), 0xFFFF0000u);
        const QuadStates plain;
        const std::uint32_t colourBits = platform::ColourBitsMask(back.Format());
        const auto at = [&](int x, int y) { return back.At(x, y) & colourBits; };
        const std::uint32_t shownRed = red & colourBits, shownBlue = blue & colourBits;

        platform::Fill(back, back.Bounds(), blue);
        device->DrawTexturedQuad(back, {10, 10, 64, 64}, *texture, 0, 0, 64, 64, plain);
        EXPECT_EQ(at(10, 10), shownRed);
        EXPECT_EQ(at(73, 73), shownRed);
        EXPECT_EQ(at(74, 74), shownBlue);

        texels.Set(5, 5, 0); // alpha 0 now: hidden from the next copy on
        platform::Fill(back, back.Bounds(), blue);
        device->DrawTexturedQuad(back, {10, 10, 64, 64}, *texture, 0, 0, 64, 64, plain);
        EXPECT_EQ(at(15, 15), shownBlue);
        EXPECT_EQ(at(16, 15), shownRed);
    }
}

TEST(ColourQuad, ThirtyTwoBitRowsBlendEveryChannelValueExactly)
{
    // The per-pixel blend the rows stand for, channel by channel through 0xAARRGGBB.
    const auto reference = [](platform::PixelFormat format, std::uint32_t argb, std::uint32_t pixel) {
        const std::uint32_t a = argb >> 24;
        const std::uint32_t d = platform::PixelToArgb(format, pixel);
        std::uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8)
            out |= ((((argb >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 127) / 255) << shift;
        return platform::ArgbToPixel(format, out);
    };
    {
        std::unique_ptr<Device> device;
        bool hardware = false;
        ASSERT_EQ(Device::Create(32, true, device, hardware), D3D_OK); // X8R8G8B8 back, A8R8G8B8 target
        std::unique_ptr<Texture> texture;
        ASSERT_EQ(device->CreateTexture(259, 4, true, Pool::Default, texture), D3D_OK);
        for (platform::PixelSurface* target : {&device->BackBuffer(), &texture->Level0()}) {
            SCOPED_TRACE(static_cast<int>(target->Format()));
            for (const std::uint32_t colour : {0x00000000u, 0x00FF8040u, 0x80123456u}) {
                for (const std::uint32_t alpha : {1u, 4u, 128u, 211u, 254u}) {
                    const std::uint32_t argb = (alpha << 24) | (colour & 0x00FFFFFFu);
                    std::vector<std::uint32_t> before;
                    for (int x = 0; x < 259; ++x) // every channel value, an odd width for the tail
                        before.push_back((static_cast<std::uint32_t>(x % 256) * 0x01010101u) ^ 0x00A55A00u);
                    for (int x = 0; x < 259; ++x)
                        target->Set(x, 1, before[static_cast<std::size_t>(x)]);
                    device->DrawColourQuad(*target, {0, 1, 259, 1}, argb);
                    for (int x = 0; x < 259; ++x)
                        ASSERT_EQ(target->At(x, 1), reference(target->Format(), argb, before[static_cast<std::size_t>(x)]))
                            << "x " << x << " colour " << argb;
                }
            }
        }
    }
}

} // namespace
} // namespace gfx::d3d
