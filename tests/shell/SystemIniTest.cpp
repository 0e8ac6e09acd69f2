/*
 * Checks how System.ini text becomes a row of integer slots and how those values then shape the
 * start-up settings. The parser cases share one path: defaults fill the slots, ParseSystemIni
 * overwrites what the text names, and the return value and the frame rate slot are compared.
 * ReadSystemIni is run against a real file in a temporary folder. The remaining tests call the
 * adjusting functions directly with chosen numbers. The close request outlives a single test, so
 * the test that provokes one resets it before and after.
 */
#include "shell/StartupSettings.h"
#include "data/SystemIni.h"

#include "game/FrameTiming.h"
#include "platform/CloseRequest.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

namespace {

struct IniCase {
    const char* name;
    std::string file;
    // 1 when the text is accepted, 0 when it is refused.
    int result;
    int frameRate; // slot 5 afterwards (default 60)
};

class SystemIniParse : public ::testing::TestWithParam<IniCase> {};

} // namespace

TEST_P(SystemIniParse, ReadsAsTheOriginalReader)
{
    const IniCase& c = GetParam();
    int slots[kIniSlotCount];
    const Vector<IniKeyRef> keys = StandardIniKeys();
    // Must come before the parse: slots starts uninitialised, and a text that sets nothing, such
    // as "Exit\n", has to leave the default 60 behind.
    SetIniDefaults(slots, keys);
    // A refused text can still have changed slots: "FrameRate=30\nExit" returns 0 yet leaves 30,
    // because lines are stored as they are read. Hence both checks.
    EXPECT_EQ(ParseSystemIni(c.file, slots, keys), c.result);
    EXPECT_EQ(slots[kIniFrameRate], c.frameRate);
}

// Rows with a zero byte pass an explicit length, since a string built from the bare literal would
// stop at that byte: "FrameRate=30\n" is 13 bytes, plus the zero and "rest" makes 18.
INSTANTIATE_TEST_SUITE_P(
    Lines, SystemIniParse,
    ::testing::Values(
        IniCase{"ExitWithoutLineFeedFails", "FrameRate=30\nExit", 0, 30},
        IniCase{"ExitWithCrLfReads", "FrameRate=30\r\nExit\r\n", 1, 30},
        IniCase{"CommentAfterValue", "FrameRate=30 // thirty\nExit\n", 1, 30},
        IniCase{"SpaceAfterEqualsGivesZero", "FrameRate = 30\nExit\n", 1, 0},
        IniCase{"BlanksInKeyAreDropped", "Frame Rate\t=45\nExit\n", 1, 45},
        IniCase{"KeysAreCaseSensitive", "framerate=30\nExit\n", 1, 60},
        IniCase{"LaterLinesWin", "FrameRate=30\nFrameRate=20\nExit\n", 1, 20},
        IniCase{"AtoiStopsAtTheFirstNonDigit", "FrameRate=-12x\nExit\n", 1, -12},
        IniCase{"ZeroByteEndsTheFile", std::string("FrameRate=30\n\0rest", 18), 1, 30},
        IniCase{"ZeroByteEndsAValue", std::string("FrameRate=3\0", 12), 1, 3},
        IniCase{"EndBeforeExitFails", "FrameRate=30\n", 0, 30},
        IniCase{"LongKeyFails", std::string(2048, 'K') + "=1\nExit\n", 0, 60},
        IniCase{"LongValueFails", "FrameRate=" + std::string(2048, '1') + "\nExit\n", 0, 60},
        IniCase{"TenThousandLinesSucceed", [] {
                    std::string text = "Bgm=0\n";
                    for (int i = 1; i < 10000; ++i)
                        text += "x\n";
                    return text + "FrameRate=30\n";
                }(),
                1, 60},
        // Without "Exit" a file must at least have set a key, or it is not a System.ini at all.
        IniCase{"TenThousandLinesWithoutAKnownKeyFail", [] {
                    std::string text;
                    for (int i = 0; i < 10000; ++i)
                        text += "x\n";
                    return text + "FrameRate=30\n";
                }(),
                0, 60},
        IniCase{"ZeroByteBeforeAnyKnownKeyFails", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), 0, 60},
        IniCase{"ExitAloneStillReads", "Exit\n", 1, 60}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(SystemIni, MissingFileFailsAndShortKeyListIsABadIndex)
{
    test_support::TempGameFolder folder;
    int slots[kIniSlotCount] = {};
    EXPECT_EQ(ReadSystemIni("System.ini", slots, StandardIniKeys()), 0);
    folder.WriteFile("System.ini", "Bgm=0\nExit\n");
    EXPECT_EQ(ReadSystemIni("System.ini", slots, StandardIniKeys()), 1);
    EXPECT_EQ(slots[kIniBgm], 0);

    // Clears any earlier request, so the one seen below can come only from the short list.
    platform::ResetCloseRequestForTesting();
    Vector<IniKeyRef> shortList = StandardIniKeys();
    // Three entries leave indices 0 to 2. Looking up a later key is a bad Vector index, which asks
    // the program to close and yields element 0.
    shortList.resize(3);
    SetIniDefaults(slots, shortList);
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_EQ(slots[kIniWindowMode], 0) << "a missing key stands in as element 0";
    platform::ResetCloseRequestForTesting();
}

TEST(StartupSettings, SeVolumeMapsToHundredthsOfADecibel)
{
    // Values above 0 have 10000 subtracted and are capped at 0: 9000 gives -1000, which is -10 dB,
    // and 20000 gives 0. Zero and negative values pass through unchanged.
    const std::pair<int, int> cases[] = {{10000, 0}, {1, -9999}, {20000, 0}, {0, 0}, {-500, -500}, {9000, -1000}};
    for (auto [value, expected] : cases)
        EXPECT_EQ(AdjustSeVolume(value), expected) << value;
}

TEST(StartupSettings, FrameTimingFollowsTheFrameRate)
{
    // Key repeat keeps its length in seconds at both rates: the delay is 9/30 = 18/60 = 0.3 s, the
    // interval 3/30 = 6/60 = 0.1 s. Fade speed times rate is 600 in both.
    const FrameTiming at30 = ComputeFrameTiming(30);
    EXPECT_EQ(at30.fadeSpeed, 20);
    EXPECT_EQ(at30.keyRepeatDelay, 9);
    EXPECT_EQ(at30.keyRepeatInterval, 3);
    const FrameTiming at60 = ComputeFrameTiming(60);
    EXPECT_EQ(at60.fadeSpeed, 10);
    EXPECT_EQ(at60.keyRepeatDelay, 18);
    EXPECT_EQ(at60.keyRepeatInterval, 6);
    // A tenth of a second is half a frame at rate 5, so the interval is held at 1 and does not
    // drop to 0.
    EXPECT_EQ(ComputeFrameTiming(5).keyRepeatInterval, 1);
    EXPECT_EQ(ComputeFrameTiming(0).frameRate, 60) << "no division by zero";
}

TEST(StartupSettings, RendererAdjustsVSyncAndFrameRate)
{
    IniValuesTable direct3D;
    direct3D[kIniDirect3D] = 1;
    direct3D[kIniWindowMode] = 1;
    direct3D[kIniVSync] = 2;
    direct3D[kIniFrameRate] = 30;
    // The table is changed in place, so the slots are read back from the same object.
    EXPECT_TRUE(AdjustForRenderer(direct3D, true));
    EXPECT_EQ(direct3D[kIniVSync], 1);
    EXPECT_EQ(direct3D[kIniFrameRate], 60) << "vsync under Direct3D runs at 60 whatever FrameRate says";

    // In a window without Direct3D, vsync is switched off even when the file asks for 1.
    IniValuesTable window;
    window[kIniWindowMode] = 1;
    window[kIniVSync] = 1;
    EXPECT_TRUE(AdjustForRenderer(window, true));
    EXPECT_EQ(window[kIniVSync], 0);

    IniValuesTable fullScreen;
    fullScreen[kIniVSync] = 2;
    EXPECT_FALSE(AdjustForRenderer(fullScreen, true));
    EXPECT_EQ(fullScreen[kIniVSync], 0);
    // The call above overwrote the slot with 0, so 2 is set again. With false as second argument
    // it becomes 1 instead of 0.
    fullScreen[kIniVSync] = 2;
    AdjustForRenderer(fullScreen, false);
    EXPECT_EQ(fullScreen[kIniVSync], 1);
}

TEST(StartupSettings, ScreenModeCheckOnAThirtyTwoBitDesktop)
{
    struct Case {
        bool direct3D;
        bool windowed;
        int bpp;
        ScreenModeError expected;
    };
    // With a 32-bit desktop, 16 bits in a window is a mismatch, while full screen accepts it. 24
    // bits is invalid in both, and 8 bits passes only in full screen without Direct3D.
    const Case cases[] = {
        {false, true, 16, ScreenModeError::WindowDepthMismatch},
        {false, true, 8, ScreenModeError::Invalid},
        {false, true, 24, ScreenModeError::Invalid},
        {false, false, 24, ScreenModeError::Invalid},
        {false, true, 32, ScreenModeError::None},
        {false, false, 8, ScreenModeError::None},
        {false, false, 16, ScreenModeError::None},
        {true, false, 8, ScreenModeError::Invalid},
        {true, true, 16, ScreenModeError::WindowDepthMismatch},
        {true, false, 16, ScreenModeError::None},
        {true, true, 32, ScreenModeError::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckScreenMode(c.direct3D, c.windowed, c.bpp, 32), c.expected)
            << c.direct3D << " " << c.windowed << " " << c.bpp;
    // Depth 0 leaves the choice to the function: the third argument, 24, when the second is true,
    // otherwise 32.
    EXPECT_EQ(ResolveColourDepth(0, true, 24), 24);
    EXPECT_EQ(ResolveColourDepth(0, false, 24), 32);
}
