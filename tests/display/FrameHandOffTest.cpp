// The present path shared by both back ends: a picture is converted into the sink's own frame, and
// one equal to the last handed over is neither converted nor handed over again.
#include "platform/display/FrameHandOff.h"
#include "platform/display/FrameSink.h"
#include "platform/display/PixelKernels.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

class CountingSink final : public FrameSink {
public:
    void PresentFrame(const XrgbFrame& frame) override
    {
        events.push_back('F');
        lastColour = frame.At(5, 5);
        lastNumber = frame.number;
        lentFrame = &frame == &FrameToFill();
    }
    void PresentUnchanged(std::uint64_t number) override
    {
        events.push_back('U');
        lastNumber = number;
    }
    std::string events;
    std::uint32_t lastColour = 0;
    std::uint64_t lastNumber = 0;
    bool lentFrame = false;
};

TEST(FrameHandOff, OnlyChangedPicturesAreConvertedAndEveryFrameIsCounted)
{
    PixelSurface back(640, 480, PixelFormat::I8);
    Palette256 palette;
    const PaletteEntry colours[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 0, 255, 0}};
    palette.SetEntries(0, 3, colours);
    Fill(back, back.Bounds(), 1);

    FrameHandOff handOff;
    CountingSink sink;
    handOff.SetSink(&sink);
    handOff.Present(back, &palette);
    EXPECT_TRUE(sink.lentFrame) << "converted straight into the sink's frame";
    EXPECT_EQ(sink.lastColour, 0xFFFF0000u);
    handOff.Present(back, &palette); // the same picture
    back.Set(639, 479, 2);           // one pixel, in the last row
    handOff.Present(back, &palette);
    const PaletteEntry green{0, 255, 0, 0};
    palette.SetEntries(1, 1, &green); // a palette step recolours without a pixel changing
    handOff.Present(back, &palette);
    EXPECT_EQ(sink.lastColour, 0xFF00FF00u);
    handOff.Present(back, &palette);
    EXPECT_EQ(sink.events, "FUFFU");
    EXPECT_EQ(sink.lastNumber, 5u);
    EXPECT_EQ(handOff.FramesConverted(), 3u);

    CountingSink other; // a new sink has never seen the picture
    handOff.SetSink(&other);
    handOff.Present(back, &palette);
    EXPECT_EQ(other.events, "F");

    PixelSurface smaller(320, 200, PixelFormat::I8); // another shape is another picture
    Fill(smaller, smaller.Bounds(), 1);
    handOff.Present(smaller, &palette);
    EXPECT_EQ(other.events, "FF");
}

TEST(FrameHandOff, AnUnchangedPictureReachesACaptureAsTheSameFrame)
{
    PixelSurface back(640, 480, PixelFormat::X8R8G8B8);
    Fill(back, back.Bounds(), 0x123456);
    FrameCapture capture(1);
    FrameHandOff handOff;
    handOff.SetSink(&capture);
    for (int i = 0; i < 3; ++i)
        handOff.Present(back, nullptr);
    EXPECT_EQ(capture.FramesSeen(), 3u);
    ASSERT_TRUE(capture.LastKept().has_value());
    EXPECT_EQ(capture.LastKept()->At(100, 100), 0xFF123456u);
    EXPECT_EQ(capture.LastKept()->number, 3u);
    EXPECT_EQ(handOff.FramesConverted(), 1u);
}

// The copy kept for the compare is written by the conversion pass from the first changed row on,
// in every loop and at row widths that leave tails: a picture presented again after any change
// is found unchanged, and one changed back is found changed.
TEST(FrameHandOff, TheKeptPictureFollowsEveryChangeInEveryLoop)
{
    Palette256 palette;
    PaletteEntry entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(255 - i), 0};
    palette.SetEntries(0, 256, entries);
    for (const PixelFormat format :
         {PixelFormat::I8, PixelFormat::R5G6B5, PixelFormat::A1R5G5B5, PixelFormat::X8R8G8B8})
        for (const bool portable : {false, true})
            for (const int width : {640, 600, 70, 15}) {
                SCOPED_TRACE(testing::Message() << static_cast<int>(format) << (portable ? " portable " : " wide ")
                                                << width);
                PixelSurface back(width, 480, format);
                std::uint32_t seed = 99;
                for (int y = 0; y < back.Height(); ++y)
                    for (int x = 0; x < width; ++x)
                        back.Set(x, y, (seed = seed * 1103515245u + 12345u) >> 8);
                const Palette256* colours = format == PixelFormat::I8 ? &palette : nullptr;
                FrameHandOff handOff;
                handOff.Converter().UsePortableLoopForTesting(portable);
                CountingSink sink;
                handOff.SetSink(&sink);
                const auto present = [&] { handOff.Present(back, colours); };
                present();
                present();
                const std::uint32_t before = back.At(width / 2, 240);
                back.Set(width - 1, 0, back.At(width - 1, 0) ^ 1); // the tail of the first row
                back.Set(width - 1, 479, back.At(width - 1, 479) ^ 1);
                present();
                present();
                back.Set(width / 2, 240, before ^ 2); // a middle row only
                present();
                present();
                back.Set(width / 2, 240, before); // back to what an earlier frame showed
                present();
                present();
                EXPECT_EQ(sink.events, "FUFUFUFU");
            }
}

} // namespace
} // namespace platform
