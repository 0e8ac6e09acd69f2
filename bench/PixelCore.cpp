// The pixel core on a typical 640 x 480 frame's work, in 8, 16 and 32 bits, with SDL's own
// blitter and memcpy beside it for scale.
#include "platform/display/FrameConverter.h"
#include "platform/display/PixelKernels.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using platform::PixelFormat;
using platform::PixelSurface;

// Every value other than 8 and 16 selects the 32-bit format.
PixelFormat FormatOf(int bits)
{
    return bits == 8 ? PixelFormat::I8 : bits == 16 ? PixelFormat::R5G6B5 : PixelFormat::X8R8G8B8;
}

// A sprite sheet of 32 x 32 cells where about a third of each cell is the key (0).
PixelSurface SpriteSheet(PixelFormat format)
{
    PixelSurface s(512, 256, format);
    // The key fills a corner triangle of each cell, where x + y is below 20: 210 of 1024 pixels.
    // The others get 1 to 200, never the key and small enough for 8 bits.
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            s.Set(x, y, ((x % 32) + (y % 32) < 20) ? 0u : static_cast<std::uint32_t>(1 + (x * 7 + y * 3) % 200));
    return s;
}

// Source and destination have the same format and size, so this times a plain copy without
// conversion, key or clipping.
void FullScreenCopy(benchmark::State& state)
{
    const PixelFormat f = FormatOf(static_cast<int>(state.range(0)));
    const PixelSurface src = SpriteSheet(f);
    PixelSurface big(640, 480, f), dst(640, 480, f);
    for (auto _ : state) {
        platform::Copy(dst, 0, 0, big, big.Bounds());
        benchmark::DoNotOptimize(dst.Bytes());
    }
    (void)src;
}
BENCHMARK(FullScreenCopy)->Arg(8)->Arg(16)->Arg(32);

void KeyedSpriteBlits300(benchmark::State& state)
{
    const PixelFormat f = FormatOf(static_cast<int>(state.range(0)));
    const PixelSurface sheet = SpriteSheet(f);
    PixelSurface dst(640, 480, f);
    for (auto _ : state) {
        // The destinations tile the whole screen while the source walks the sheet's 16 x 8 cells
        // and starts over after 128. Blit 130 goes to (320, 192) and reads the cell at (64, 0).
        for (int i = 0; i < 300; ++i)
            platform::CopyKeyed(dst, (i % 20) * 32, (i / 20) * 32, sheet, {(i % 16) * 32, (i / 16 % 8) * 32, 32, 32}, 0);
        benchmark::DoNotOptimize(dst.Bytes());
    }
}
BENCHMARK(KeyedSpriteBlits300)->Arg(8)->Arg(16)->Arg(32);

// Times one large fill against many thin ones. The one-pixel columns are the costly shape, since
// each of their 120 pixels lies on a different row.
void FramesFills(benchmark::State& state)
{
    const PixelFormat f = FormatOf(static_cast<int>(state.range(0)));
    PixelSurface dst(640, 480, f);
    for (auto _ : state) {
        platform::Fill(dst, dst.Bounds(), 16);
        for (int w = 0; w < 3; ++w) {
            const int x = 40 + w * 180, y = 300;
            platform::Fill(dst, {x, y, 160, 1}, 189);
            platform::Fill(dst, {x, y + 120, 160, 1}, 189);
            platform::Fill(dst, {x, y, 1, 120}, 189);
            platform::Fill(dst, {x + 159, y, 1, 120}, 189);
        }
        benchmark::DoNotOptimize(dst.Bytes());
    }
}
BENCHMARK(FramesFills)->Arg(8)->Arg(16)->Arg(32);

void ConvertToXrgb(benchmark::State& state)
{
    const PixelFormat f = FormatOf(static_cast<int>(state.range(0)));
    PixelSurface back = SpriteSheet(f);
    PixelSurface full(640, 480, f);
    // The sheet covers just the upper left 512 x 256 pixels; the rest of the frame keeps its
    // initial content.
    platform::Copy(full, 0, 0, back, back.Bounds());
    platform::Palette256 palette;
    // Converter and frame live outside the loop, so whatever they keep from one pass is available
    // to the next, as in a running game.
    platform::FrameConverter converter;
    platform::XrgbFrame frame;
    for (auto _ : state) {
        // The palette is passed for all three formats, though only 8-bit pixels are palette
        // indexes.
        converter.Convert(full, &palette, frame);
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}
BENCHMARK(ConvertToXrgb)->Arg(8)->Arg(16)->Arg(32);

void MemcpyOfAFrame(benchmark::State& state)
{
    // A 32-bit frame, 1228800 bytes. Both vectors are written when constructed, so the loop does
    // not pay for the first touch of their memory.
    std::vector<std::uint32_t> a(640 * 480, 1), b(640 * 480);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), a.size() * 4);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(MemcpyOfAFrame);

// One sprite at the position, size and key used by SdlKeyed32x32, so the two results can be set
// side by side.
void OurKeyed32x32(benchmark::State& state)
{
    const PixelFormat f = FormatOf(static_cast<int>(state.range(0)));
    const PixelSurface sheet = SpriteSheet(f);
    PixelSurface dst(640, 480, f);
    for (auto _ : state) {
        platform::CopyKeyed(dst, 100, 100, sheet, {0, 0, 32, 32}, 0);
        benchmark::DoNotOptimize(dst.Bytes());
    }
}
BENCHMARK(OurKeyed32x32)->Arg(8)->Arg(32);

// Repeats FullScreenCopy under a name that pairs with SdlCopy640x480, in the two depths that
// SdlPair offers.
void OurCopy640x480(benchmark::State& state) { FullScreenCopy(state); }
BENCHMARK(OurCopy640x480)->Arg(8)->Arg(32);

// SDL surfaces of the same formats, the key set on the source.
struct SdlPair {
    SDL_Surface* src = nullptr;
    SDL_Surface* dst = nullptr;
    // Pass 8 or 32 for bits: any value but 8 selects the 32-bit pixel format, while bits itself is
    // still handed to SDL as the depth. The destination is always a full 640 x 480 screen,
    // whatever the source size.
    SdlPair(int bits, int w, int h)
    {
        const Uint32 format = bits == 8 ? SDL_PIXELFORMAT_INDEX8 : SDL_PIXELFORMAT_XRGB8888;
        src = SDL_CreateRGBSurfaceWithFormat(0, w, h, bits, format);
        dst = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, bits, format);
        // Both surfaces get the same grey palette, so an index means the same colour on either
        // side and the blit has no colours to translate.
        if (bits == 8) {
            SDL_Color colours[256];
            for (int i = 0; i < 256; ++i)
                colours[i] = {static_cast<Uint8>(i), static_cast<Uint8>(i), static_cast<Uint8>(i), 255};
            SDL_SetPaletteColors(src->format->palette, colours, 0, 256);
            SDL_SetPaletteColors(dst->format->palette, colours, 0, 256);
        }
        // SDL asks for the lock before pixels are accessed directly. Rows are found through the
        // pitch, in bytes, because SDL may pad them.
        SDL_LockSurface(src);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // The same pattern as SpriteSheet, so both keyed blitters skip and copy the same
                // pixels.
                const std::uint32_t v = ((x % 32) + (y % 32) < 20) ? 0u : static_cast<std::uint32_t>(1 + (x * 7 + y * 3) % 200);
                auto* row = static_cast<std::uint8_t*>(src->pixels) + y * src->pitch;
                if (bits == 8)
                    row[x] = static_cast<std::uint8_t>(v);
                else
                    reinterpret_cast<std::uint32_t*>(row)[x] = v;
            }
        SDL_UnlockSurface(src);
    }
    // The pair owns both surfaces. SDL accepts null here, so a surface that could not be created
    // does no harm at this point.
    ~SdlPair()
    {
        SDL_FreeSurface(src);
        SDL_FreeSurface(dst);
    }
};

void SdlKeyed32x32(benchmark::State& state)
{
    SdlPair s(static_cast<int>(state.range(0)), 32, 32);
    SDL_SetColorKey(s.src, SDL_TRUE, 0);
    SDL_Rect to{100, 100, 32, 32};
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back into its argument, so each pass starts
        // from a fresh copy.
        SDL_Rect d = to;
        SDL_BlitSurface(s.src, nullptr, s.dst, &d);
        benchmark::DoNotOptimize(s.dst->pixels);
    }
}
BENCHMARK(SdlKeyed32x32)->Arg(8)->Arg(32);

void SdlCopy640x480(benchmark::State& state)
{
    // No key is set on this source, which leaves SDL's plain same-format copy to compare with
    // OurCopy640x480.
    SdlPair s(static_cast<int>(state.range(0)), 640, 480);
    for (auto _ : state) {
        SDL_Rect d{0, 0, 640, 480};
        SDL_BlitSurface(s.src, nullptr, s.dst, &d);
        benchmark::DoNotOptimize(s.dst->pixels);
    }
}
BENCHMARK(SdlCopy640x480)->Arg(8)->Arg(32);

} // namespace
