// Behaviours of the drawing layer that the golden scene does not show: start-up paths, load
// failures, transparent colour and palette 0, recolouring, texture sizes, batches.
#include "tests/graphics/GraphicsFixture.h"

#include "base/Report.h"
#include "media/graphics/Blit.h"
#include "media/graphics/LayerReset.h"
#include "media/graphics/Palette.h"
#include "platform/display/BmpWriter.h"
#include "platform/display/FaultPoints.h"
#include "platform/window/CursorCount.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace graphics_test {
namespace {

using namespace gfx;

// The fields are the name, whether Direct3D is used, the bits per pixel and the window mode, where
// 0 is full screen and 1 a window.
const DisplayMode kDD32{"DirectDraw32", 0, 32, 1};
const DisplayMode kD3D32{"Direct3D32", 1, 32, 1};

// The file is read in binary, so line ends reach the comparison as they were written. A file that
// cannot be opened gives an empty text, which then fails the search for a line.
std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sheets carry the game's backslash paths, while the test folder takes forward slashes:
// "bmp\Window.bmp" is written as "bmp/Window.bmp". Invalidate must follow the write, so that a
// later load finds the new file; the tests that write a sheet themselves do the same.
void WriteSheet(GraphicsGame& game, const DemoSheet& sheet)
{
    std::string path = sheet.gamePath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    const auto bytes = EncodeDemoSheet(sheet);
    game.folder.WriteFile(path, std::string(bytes.begin(), bytes.end()));
    platform::GameFolder().Invalidate();
}

TEST(DrawingLayerStartUp, Direct3DReportsItsDeviceAndFormat)
{
    GraphicsGame game(kD3D32);
    // The report has to be open before Start, because the device and format lines are written
    // during the start-up.
    ASSERT_TRUE(ReportOpen("Report_Game.txt"));
    ASSERT_TRUE(game.Start());
    const std::string report = ReadText(game.folder.Path() / "Report_Game.txt");
    EXPECT_NE(report.find("Device HAL-HARD\nX8R8G8B8\n"), std::string::npos) << report;
    const DisplayReportData data = DDDisplayReportData();
    EXPECT_TRUE(data.direct3D);
    EXPECT_FALSE(data.hasDirectDraw);
    EXPECT_NE(std::find(data.direct3DLines.begin(), data.direct3DLines.end(), "TextureMaxSize : (8192,8192)"),
              data.direct3DLines.end());
}

TEST(DrawingLayerStartUp, FailedDirect3DFallsBackToDirectDraw)
{
    struct Case {
        const char* fault;
        int bpp;
    };
    // The last case arms no fault: asking for 8 bits per pixel is enough to end up on DirectDraw.
    // In each case the start succeeds and keeps the depth that was asked for.
    for (const Case& c : {Case{"DDIVersion", 32}, Case{"Direct3DCreate9", 32}, Case{"CreateDevice", 16}, Case{nullptr, 8}}) {
        GraphicsGame game({"", 1, c.bpp, 0});
        if (c.fault)
            platform::ArmDisplayFaultForTesting(c.fault);
        ASSERT_TRUE(game.Start()) << c.bpp;
        EXPECT_FALSE(UsingDirect3D());
        EXPECT_EQ(Direct3DContext(), nullptr);
        ASSERT_TRUE(lpDDContext);
        EXPECT_EQ(lpDD->Bpp(), c.bpp);
        EXPECT_TRUE(DDDisplayReportData().hasDirectDraw);
    }
}

// DDInit chooses the back end once and DDUnInit drops it. A Direct3D set-up that fails before its
// context exists leaves the layer on DirectDraw; one that fails later stays on Direct3D, without
// a device, until the start-up releases it: drawing then finds nothing to draw on.
TEST(DrawingLayerStartUp, DDInitChoosesTheBackEndAndDDUnInitDropsIt)
{
    struct Case {
        int useD3D;
        const char* fault;
        bool started;
        bool direct3D;
    };
    // The last two rows differ in where the set-up stops: without Direct3DCreate9 there is no
    // context and the layer counts as DirectDraw, while a failed CreateDevice leaves a context
    // without a device.
    const Case cases[] = {{0, nullptr, true, false},
                          {1, nullptr, true, true},
                          {1, "Direct3DCreate9", false, false},
                          {1, "CreateDevice", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.useD3D) + (c.fault ? c.fault : ""));
        // The back end is chosen once per set-up, so each case starts from a reset layer;
        // otherwise the choice of the case before could still stand.
        ResetDrawingLayer();
        ASSERT_FALSE(UsingDirect3D());
        if (c.fault)
            platform::ArmDisplayFaultForTesting(c.fault);
        EXPECT_EQ(DDInit(c.useD3D, nullptr, 640, 480, 32, 0, 1, 1, 60, 0, nullptr, nullptr, 0), c.started);
        EXPECT_EQ(UsingDirect3D(), c.direct3D);
        EXPECT_EQ(Direct3DContext() != nullptr, c.direct3D);
        EXPECT_EQ(DDDisplayReportData().direct3D, c.direct3D);
        // This has no result to check: the call must simply return, also in the two cases where
        // the set-up failed and there is nothing to fill.
        DDBoxFillAll(&BackBuffer, 0);
        // A scene opens only on a started Direct3D device. DirectDraw gives 0 even when its start
        // succeeded, so 0 is not an error by itself.
        EXPECT_EQ(DDBeginScene(), c.started && c.direct3D ? 1 : 0);
        DDEndScene();
        // DDUnInit runs after failed set-ups too, and must drop a context that never got its
        // device.
        DDUnInit();
        EXPECT_FALSE(UsingDirect3D());
        EXPECT_EQ(Direct3DContext(), nullptr);
    }
    ResetDrawingLayer();
}

TEST(DrawingLayerStartUp, DirectDrawSetUpFailuresReturnTheirCodes)
{
    struct Case {
        const char* fault;
        const char* reportLine;
        int windowMode;
    };
    const Case cases[] = {
        {"DirectDrawCreateEx", "DirectDrawCreateEx Err", 0}, {"SetCooperativeLevel", "SetCooperativeLevel Err", 1},
        {"SetDisplayMode", "SetDisplayMode Err", 0},         {"GetAttachedSurface", "GetAttachedSurface Err", 0},
        {"CreatePalette", "CreatePalette Err", 1},           {"SetPalette", "SetPalette Err", 0},
        {"SetHWnd", "SetHWnd Err", 1},
    };
    for (const Case& c : cases) {
        // All cases ask for 8 bits per pixel, so that the palette steps belong to the set-up. The
        // window mode comes from the row, as full screen and a window do not go through the same
        // steps.
        GraphicsGame game({"", 0, 8, c.windowMode});
        ASSERT_TRUE(ReportOpen("Report_Game.txt"));
        platform::ArmDisplayFaultForTesting(c.fault);
        EXPECT_FALSE(game.Start()) << c.fault;
        EXPECT_NE(ReadText(game.folder.Path() / "Report_Game.txt").find(c.reportLine), std::string::npos) << c.fault;
    }
    // True means that the start may go on. It is the answer for 0 and also for a code the function
    // does not know, such as 99; a known error code gives false.
    EXPECT_TRUE(DDCheckInitError(0));
    EXPECT_FALSE(DDCheckInitError(SETCLIPPER_ERR));
    EXPECT_TRUE(DDCheckInitError(99));
}

TEST(DrawingLayerStartUp, ReleaseLeavesNoObjectsBehind)
{
    // The recorder is declared outside the block, so it is still in place when the game is
    // destroyed and catches a leak box shown at that moment.
    test_support::RecordingMessageBoxes boxes;
    {
        GraphicsGame game({"", 0, 16, 0});
        ASSERT_TRUE(game.Start());
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DrawingLayerLoading, MissingAndBrokenSheets)
{
    for (const DisplayMode& mode : kModes) {
        test_support::RecordingMessageBoxes boxes;
        GraphicsGame game(mode);
        ASSERT_TRUE(game.Start()) << mode.name;
        // The optional world-map background may be missing.
        const int optionalRow[] = {11};
        // The load succeeds although the file is absent, and the row is left without pixels. Code
        // that draws from this row must therefore cope with a null surface.
        EXPECT_TRUE(DDLoadSurfaces(SurfaceTable.data(), optionalRow, 1)) << mode.name;
        EXPECT_EQ(SurfaceTable[11].Pixels(), nullptr);
        // A missing sheet of any other row stops the scene with a box naming the file.
        const int window[] = {2};
        EXPECT_FALSE(DDLoadSurfaces(SurfaceTable.data(), window, 1)) << mode.name;
        // One box in total also shows that the optional row above was passed over silently.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, "bmp\\Window.bmp の読み込みに失敗！");
        // Truncated pixel data is a load error, never a read past the file.
        std::vector<std::uint8_t> bytes = EncodeDemoSheet(MakePatternSheet("bmp\\Window.bmp", 64, 64, 1));
        // The sheet holds 64 * 64 = 4096 indices at the end of the file, so taking 100 bytes off
        // leaves the headers and colour table whole and cuts into the pixels alone.
        bytes.resize(bytes.size() - 100);
        game.folder.WriteFile("bmp/Window.bmp", std::string(bytes.begin(), bytes.end()));
        platform::GameFolder().Invalidate();
        EXPECT_FALSE(DDLoadSurfaces(SurfaceTable.data(), window, 1)) << mode.name;
    }
}

TEST(DrawingLayerLoading, EightBitDisplaysTakeOnlyEightBitSheets)
{
    GraphicsGame game({"", 0, 8, 0});
    ASSERT_TRUE(game.Start());
    // One 24-bit picture serves both halves of the test: first as a sheet with the wrong depth,
    // then as a palette file that has no colour table.
    std::vector<std::uint32_t> rgb(32 * 16, 0x123456);
    const auto bytes = platform::EncodeBmpRgb(32, 16, rgb, 24);
    game.folder.WriteFile("bmp/Window.bmp", std::string(bytes.begin(), bytes.end()));
    platform::GameFolder().Invalidate();
    test_support::RecordingMessageBoxes boxes;
    const int window[] = {2};
    EXPECT_FALSE(DDLoadSurfaces(SurfaceTable.data(), window, 1));
    // A palette sheet without a colour table cannot give an 8-bit display its colours.
    game.folder.WriteFile("bmp/Palette.bmp", std::string(bytes.begin(), bytes.end()));
    platform::GameFolder().Invalidate();
    EXPECT_FALSE(DDLoadPaletteFromFile(BasePalette, "bmp\\Palette.bmp", 0));
}

TEST(DrawingLayerLoading, APaletteChartSmallerThanSixteenByTwentyFourFailsThePaletteLoad)
{
    for (const DisplayMode& mode : {kDD32, kD3D32, DisplayMode{"", 0, 16, 0}}) {
        GraphicsGame game(mode);
        ASSERT_TRUE(game.Start());
        // The chart is wide enough and only its height is 4 rows short of 24, so the refusal comes
        // from the height.
        WriteSheet(game, MakePatternSheet("bmp\\Palette.bmp", 16, 20, 5));
        EXPECT_FALSE(DDLoadPaletteFromFile(BasePalette, "bmp\\Palette.bmp", 0)) << mode.name;
    }
}

TEST(DrawingLayerLoading, TextureSizesFollowTheDeviceRules)
{
    struct Case {
        bool pow2, square;
        int texW, texH;
    };
    // For a 100 by 60 sheet, powers of two give 128 by 64, a square-only device raises both sides
    // to the larger, 128 by 128, and a device without either rule takes 100 by 60.
    for (const Case& c : {Case{true, false, 128, 64}, Case{true, true, 128, 128}, Case{false, false, 100, 60}}) {
        d3d::Caps caps;
        caps.pow2 = c.pow2;
        caps.squareOnly = c.square;
        // The caps must be set before the game starts, since the device is created in Start. They
        // outlive the game, which is why the defaults are put back after the loop.
        d3d::SetCapsForTesting(caps);
        GraphicsGame game(kD3D32);
        ASSERT_TRUE(game.Start());
        WriteSheet(game, MakePatternSheet("bmp\\Window.bmp", 100, 60, 2));
        const int window[] = {2};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), window, 1));
        // The sheet's own size stays 100 by 60 whatever the texture became; only the texture
        // fields carry the rounding.
        EXPECT_EQ(SurfaceTable[2].nWidth, 100);
        EXPECT_EQ(SurfaceTable[2].nHeight, 60);
        EXPECT_EQ(SurfaceTable[2].nTexWidth, c.texW);
        EXPECT_EQ(SurfaceTable[2].nTexHeight, c.texH);
    }
    d3d::SetCapsForTesting({});
}

TEST(DrawingLayerLoading, TextureFailuresFailTheRow)
{
    GraphicsGame game(kD3D32);
    ASSERT_TRUE(game.Start());
    test_support::RecordingMessageBoxes boxes;
    // The fault is armed after the start, so it strikes the load of this row and not a texture
    // made during the set-up. The row then fails with one box, just as a missing file does.
    platform::ArmDisplayFaultForTesting("CreateTextureFromFile");
    const int title[] = {3};
    EXPECT_FALSE(DDLoadSurfaces(SurfaceTable.data(), title, 1));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// The colour a frame shows for a palette number in a 32-bit mode.
std::uint32_t Colour(int index) { return ExpectedColour(kDD32, index, true); }

TEST(DrawingLayerTransparency, PaletteZeroFillsAndUnkeyedCopiesOfKeyedSheets)
{
    for (const DisplayMode& mode : {kDD32, kD3D32}) {
        GraphicsGame game(mode);
        ASSERT_TRUE(game.Start());
        // Index 16 is the background that shows through wherever a fill or a copy leaves the back
        // buffer alone.
        DDBoxFillAll(&BackBuffer, 16);
        DDBoxFill(&BackBuffer, 0, 0, 10, 10, 0);
        // The transparent corner of a cell, copied without the key.
        DDBlt(&BackBuffer, 100, 100, 48, 48, &SurfaceTable[7], 0, 0, 0);
        // The last argument turns the colour key on. This copy and the one before take the same
        // cell, so a difference between them comes from the key.
        DDBlt(&BackBuffer, 200, 100, 48, 48, &SurfaceTable[7], 0, 0, 1);
        const platform::XrgbFrame frame = game.Present();
        // Direct3D's palette 0 is transparent: the fill leaves the back buffer as it was.
        EXPECT_EQ(frame.At(5, 5), mode.useD3D ? Colour(16) : Colour(0)) << mode.name;
        // The samples lie one pixel inside each copy's corner. The unkeyed copy shows palette 0's
        // colour in both back ends, although a Direct3D fill with that index draws nothing.
        EXPECT_EQ(frame.At(101, 101), Colour(0)) << mode.name;
        EXPECT_EQ(frame.At(201, 101), Colour(16)) << mode.name;
    }
}

TEST(DrawingLayerTransparency, SixteenBitSheetColoursThatConvertToTheKeyStayVisible)
{
    GraphicsGame game({"", 0, 16, 0});
    ASSERT_TRUE(game.Start());
    // (255, 0, 255) is not the key's bytes (248, 0, 248) but converts to the key's 16-bit value.
    std::vector<std::uint32_t> rgb = {0xF800F8, 0xFF00FF};
    const auto bytes = platform::EncodeBmpRgb(2, 1, rgb, 24);
    game.folder.WriteFile("bmp/Window.bmp", std::string(bytes.begin(), bytes.end()));
    platform::GameFolder().Invalidate();
    const int window[] = {2};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), window, 1));
    const platform::PixelSurface& p = *SurfaceTable[2].Pixels();
    EXPECT_EQ(p.At(0, 0), dwTransmit);
    // In five bits, 248 and 255 both become 31, so a plain conversion would make the two pixels
    // equal and the second would vanish in keyed copies. The load has to move it off the key.
    EXPECT_NE(p.At(1, 0), dwTransmit);
    EXPECT_EQ(p.At(1, 0), dwTransmit - 1); // blue at its maximum: one step down
}

TEST(DrawingLayerRecolouring, MapCharactersMoveUpThreeIndicesInEveryMode)
{
    // The indices stand at the edges of the moved ranges: 6 stays and 7 becomes 10, 42 becomes 45
    // and 43 stays, 181 becomes 184 and 182 stays.
    const int from[] = {0, 6, 7, 42, 43, 181, 182};
    const int to[] = {0, 6, 10, 45, 43, 184, 182};
    for (const DisplayMode& mode : kModes) {
        GraphicsGame game(mode);
        DemoSheet chara{"bmp\\MapChara.bmp", 7, 1, {}};
        for (int i : from)
            chara.indices.push_back(static_cast<std::uint8_t>(i));
        WriteSheet(game, chara);
        ASSERT_TRUE(game.Start());
        const int rows[] = {14};
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 1));
        // The recolouring is a step of its own after the load and works in place on the loaded
        // row, so it has to come before the copy below.
        RecolourImage(&SurfaceTable[14]);
        DDBoxFillAll(&BackBuffer, 16);
        DDBlt(&BackBuffer, 0, 0, 7, 1, &SurfaceTable[14], 0, 0, 1);
        const platform::XrgbFrame frame = game.Present();
        // Column 0 holds index 0, which the keyed copy skips, so it is checked apart from the
        // others.
        for (int x = 1; x < 7; ++x)
            EXPECT_EQ(frame.At(x, 0), ExpectedColour(mode, to[x], true)) << mode.name << " index " << from[x];
        EXPECT_EQ(frame.At(0, 0), ExpectedColour(mode, 16, false)) << mode.name; // transparent
    }
}

TEST(DrawingLayerBlits, ClipKeepsTheDestinationWhenTheSourceIsCutAtItsEdge)
{
    GraphicsGame game(kDD32);
    ASSERT_TRUE(game.Start());
    SD* back = &BackBuffer;
    SD* cell = &SurfaceTable[7];
    // The source starts 5 columns before its sheet, so 5 of its 20 columns are lost and 15 remain
    // from column 0. The destination stays at 100 instead of moving to 105.
    int dx = 100, dy = 0, dw = 20, dh = 10, sx = -5, sy = 0, sw = 20, sh = 10;
    ASSERT_TRUE(DDClipBlt(back, &dx, &dy, &dw, &dh, cell, &sx, &sy, &sw, &sh));
    EXPECT_EQ(dx, 100);
    EXPECT_EQ(sx, 0);
    EXPECT_EQ(sw, 15);
    // DDClipBlt changes its arguments in place, so all eight are set again. Here 10 columns lie
    // left of the screen: the destination moves to 0, the source moves on to 10 and 48 - 10 = 38
    // columns remain.
    dx = -10, dy = 0, dw = 48, dh = 48, sx = 0, sy = 0, sw = 48, sh = 48;
    ASSERT_TRUE(DDClipBlt(back, &dx, &dy, &dw, &dh, cell, &sx, &sy, &sw, &sh));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(sx, 10);
    EXPECT_EQ(dw, 38);
    // A destination of zero width leaves nothing to copy, and false tells the caller to skip the
    // blit.
    dx = 0, dy = 0, dw = 0, dh = 5, sx = 0, sy = 0, sw = 5, sh = 5;
    EXPECT_FALSE(DDClipBlt(back, &dx, &dy, &dw, &dh, cell, &sx, &sy, &sw, &sh));
}

TEST(DrawingLayerBlits, SoftwareCopiesMadeInsideABatchLandBeneathQueuedQuads)
{
    GraphicsGame game(kD3D32);
    ASSERT_TRUE(game.Start());
    const int rows[] = {18};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 1));
    SD* work = &SurfaceTable[18]; // the system-memory work surface: drawn by the software path
    // This fill takes a full colour value instead of a palette number, so the alpha byte is set to
    // 0xFF by hand.
    DDBoxFillColor({work, 0, 0, 128, 96, 0xFF000000u | (Colour(50) & 0xFFFFFF)});
    DDBoxFillAll(&BackBuffer, 16);
    DDBltBatchBegin(1);
    DDBlt(&BackBuffer, 0, 0, 48, 48, &SurfaceTable[7], 48, 0, 1); // queued
    DDBlt(&BackBuffer, 0, 0, 64, 64, work, 0, 0, 1);              // drawn at once
    // The result is 1 when the queued quad was drawn; the empty batch and the one without buffers
    // below both give 0.
    EXPECT_EQ(DDBltBatchEnd(), 1);
    const platform::XrgbFrame frame = game.Present();
    // The queued copy began at column 48 of a sheet 144 wide, so screen pixel (20, 20) is index 20
    // * 144 + 48 + 20 = 2948 of the sheet.
    const int cellIndex = game.sheets.character.indices[static_cast<std::size_t>(20 * 144 + 48 + 20)];
    // Both copies cover (20, 20), and the cell shows there although the work surface was copied
    // after it. (60, 60) lies outside the 48 by 48 cell, so the work surface shows.
    EXPECT_EQ(frame.At(20, 20), Colour(cellIndex));
    EXPECT_EQ(frame.At(60, 60), Colour(50));
    // An empty batch draws nothing and closes.
    DDBltBatchBegin(0);
    EXPECT_EQ(DDBltBatchEnd(), 0);
    // A run whose buffers cannot be made is dropped record by record, the rest still drawn.
    DDBoxFillAll(&BackBuffer, 16);
    DDBltBatchBegin(0);
    DDBlt(&BackBuffer, 0, 0, 48, 48, &SurfaceTable[7], 48, 0, 1);
    // The fault is armed once the copy is queued, so it hits the making of the buffers when the
    // batch ends. The background then remains at (20, 20).
    platform::ArmDisplayFaultForTesting("Batch CreateVertexBuffer");
    EXPECT_EQ(DDBltBatchEnd(), 0);
    EXPECT_EQ(game.Present().At(20, 20), Colour(16));
}

TEST(DrawingLayerBlits, SoftwareStretchRepeatsEveryPixelTwice)
{
    GraphicsGame game(kD3D32);
    ASSERT_TRUE(game.Start());
    const int rows[] = {18};
    ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows, 1));
    SD* work = &SurfaceTable[18];
    // Four stripes of 16 columns, each in its own colour, make up the 64 by 48 source.
    for (int i = 0; i < 4; ++i)
        DDBoxFillColor({work, i * 16, 0, 16, 48, 0xFF000000u | (Colour(100 + i) & 0xFFFFFF)});
    DDBltStretch({&BackBuffer, 0, 0, 128, 96, work, 0, 0, 64, 48, 1});
    const platform::XrgbFrame frame = game.Present();
    // Doubled, a stripe covers 32 columns: x = 31 still shows colour 100 and x = 32 already shows
    // 101. Row 50 of the screen comes from row 25 of the source.
    for (int x = 0; x < 128; ++x)
        ASSERT_EQ(frame.At(x, 50), Colour(100 + x / 32)) << x;
}

TEST(DrawingLayerText, LongFormattedTextsAreBounded)
{
    GraphicsGame game(kDD32);
    ASSERT_TRUE(game.Start());
    const std::string name(1000, 'A');
    // The format is only two characters long and the 1000 letters come in through the argument, so
    // the bound has to hold for the formatted result, not for the format.
    EXPECT_EQ(DDPrintfBmpFont(&BackBuffer, 0, 0, 8, 16, &SurfaceTable[1], "%s", name.c_str()), 0);
}

TEST(DrawingLayerTables, SurfaceRowsAsTheGameLoadsThem)
{
    // These sets list the row numbers whose flag is 1. Rows left out must hold exactly 0, so a new
    // or changed row in the table needs its entry here as well.
    const std::set<int> keyed = {1, 4, 5, 6, 7, 8, 9, 10, 13, 14, 15, 17, 18, 19, 20};
    const std::set<int> systemMemory = {0, 7, 8, 10, 11, 14, 17, 18, 19};
    for (int i = 0; i < kSurfaceCount; ++i) {
        EXPECT_EQ(SurfaceDescTable[static_cast<std::size_t>(i)].colourKey, keyed.count(i)) << i;
        EXPECT_EQ(SurfaceDescTable[static_cast<std::size_t>(i)].sysMemFlag, systemMemory.count(i)) << i;
    }
    EXPECT_EQ(SurfaceDescTable[8].mirrorCellW, 48);
    EXPECT_EQ(SurfaceDescTable[11].optional, 1);
    EXPECT_EQ(SurfaceDescTable[14].paletteMap, 1);
    EXPECT_EQ(SurfaceDescTable[18].memType, 1);
    EXPECT_EQ(SurfaceDescTable[22].width, 640);
    EXPECT_EQ(FontDefTable[2].height, 30);
    EXPECT_EQ(FontDefTable[1].colourPalNum, 191);
}

} // namespace
} // namespace graphics_test

namespace graphics_test {
namespace {

TEST(DrawingLayerBoxes, FullScreenBoxesShowUnlessThePictureCannotSwitch)
{
    // The cast gives the list one element type; with a bare nullptr beside the strings the loop
    // would not compile.
    for (const char* fault : {static_cast<const char*>(nullptr), "SetDialogBoxMode", "FlipToGDISurface"}) {
        for (int d3d = 0; d3d < 2; ++d3d) {
            test_support::RecordingMessageBoxes boxes;
            GraphicsGame game({"", d3d, 32, 0});
            ASSERT_TRUE(game.Start());
            if (fault)
                platform::ArmDisplayFaultForTesting(fault);
            // Each fault matters to one back end: SetDialogBoxMode blocks the box in Direct3D and
            // FlipToGDISurface in DirectDraw. With FlipToGDISurface and d3d = 0 both comparisons
            // are false, hence equal, and the box is blocked; with d3d = 1 it shows.
            const bool blocked = fault != nullptr && (std::string_view(fault) == "SetDialogBoxMode") == (d3d == 1);
            // A blocked box returns 0 and never reaches the presenter, so a caller cannot take it
            // for an answer of OK, which is 1.
            EXPECT_EQ(DDMesBox("text", "caption", platform::MB_OK), blocked ? 0 : 1);
            EXPECT_EQ(boxes.Boxes().size(), blocked ? 0u : 1u);
        }
    }
}

// The cursor is hidden over the full-screen picture of either back end, shown in a window, and
// shown while a full-screen box is up.
TEST(DrawingLayerBoxes, TheCursorFollowsFullScreenAndItsBoxes)
{
    // The presenter registers itself on construction and takes itself out on destruction, so each
    // mode in the loop has a watch of its own with an empty list.
    struct CursorWatch final : platform::MessageBoxPresenter {
        CursorWatch() { platform::SetMessageBoxPresenter(this); }
        ~CursorWatch() override { platform::SetMessageBoxPresenter(nullptr); }
        int Present(const std::string&, const std::string&, unsigned) override
        {
            // The cursor has to be sampled while the box is up; by the time DDMesBox returns it is
            // hidden again in full screen.
            visibleDuringBox.push_back(platform::CursorVisible());
            return platform::IDOK;
        }
        std::vector<bool> visibleDuringBox;
    };
    std::vector<bool> applied;
    platform::SetCursorVisibilitySink([&](bool visible) { applied.push_back(visible); });
    for (const DisplayMode& mode : kModes) {
        SCOPED_TRACE(mode.name);
        platform::ResetCursorCountForTesting();
        // The list is cleared after the count is reset, so a report caused by the reset is not
        // taken for one from the start-up.
        applied.clear();
        CursorWatch watch;
        GraphicsGame game(mode);
        ASSERT_TRUE(game.Start());
        const bool fullScreen = mode.windowMode == 0;
        EXPECT_EQ(platform::CursorVisible(), !fullScreen);
        // The sink hears of changes only: full screen reports one hiding, while a window, whose
        // cursor was visible already, reports nothing.
        EXPECT_EQ(applied, fullScreen ? std::vector<bool>{false} : std::vector<bool>{});
        EXPECT_EQ(DDMesBox("text", "caption", platform::MB_OK), 1);
        EXPECT_EQ(watch.visibleDuringBox, std::vector<bool>{true});
        EXPECT_EQ(platform::CursorVisible(), !fullScreen) << "the box's cursor goes with the box";
    }
    // The sink holds a reference to the local list, so it must be removed before the test returns.
    platform::SetCursorVisibilitySink(nullptr);
    platform::ResetCursorCountForTesting();
}

TEST(DrawingLayerBoxes, SurfacesReleasedAfterTheDisplayDoNotTouchIt)
{
    test_support::RecordingMessageBoxes boxes;
    // Declared outside the block, so that the surface outlives the game and the display.
    SD stray;
    {
        GraphicsGame game(graphics_test::kModes[1]);
        ASSERT_TRUE(game.Start());
        ASSERT_TRUE(DDCreateSurface({&stray, 32, 32, 0, 0, 0, nullptr, 0}));
        // The display is shut down here, ahead of the game's own destructor. The single box
        // expected below shows that the destructor does not report the leak a second time.
        DDUnInit(); // the stray surface is still alive: the leak box says so
    }
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "解放漏れがあります");
    stray.Release(); // after the display is gone
}

} // namespace
} // namespace graphics_test

namespace graphics_test {
namespace {

TEST(DrawingLayerDemoSheets, EveryTableRowLoadsAndMirroredCharactersAreTheFlippedCells)
{
    for (const DisplayMode& mode : kModes) {
        GraphicsGame game(mode);
        // The sheets are written for every mode, because each game has a folder of its own.
        for (const DemoSheet& sheet : MakeDemoGameSheets())
            WriteSheet(game, sheet);
        ASSERT_TRUE(game.Start()) << mode.name;
        std::vector<int> rows(kSurfaceCount);
        for (int i = 0; i < kSurfaceCount; ++i)
            rows[static_cast<std::size_t>(i)] = i;
        ASSERT_TRUE(DDLoadSurfaces(SurfaceTable.data(), rows.data(), kSurfaceCount)) << mode.name;
        // Only in Direct3D is the mirrored row pointed at the plain character sheet, and this must
        // be done before the first copy from row 8.
        if (UsingDirect3D())
            SurfaceTable[8].lpMirrorOrg = &SurfaceTable[7];
        // Every cell of the character sheet, plain and mirrored, side by side.
        DDBoxFillAll(&BackBuffer, 16);
        for (int cell = 0; cell < 8; ++cell) {
            DDBlt(&BackBuffer, cell * 48, 0, 48, 48, &SurfaceTable[7], cell * 48, 0, 1);
            DDBlt(&BackBuffer, cell * 48, 100, 48, 48, &SurfaceTable[8], cell * 48, 0, 1);
        }
        const platform::XrgbFrame frame = game.Present();
        // Each cell is flipped within itself and the cells keep their order. For x = 50, the third
        // column of cell 1, the plain column is 48 * 2 - 2 - 1 = 93, the third from that cell's
        // end.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 384; ++x)
                ASSERT_EQ(frame.At(x, 100 + y), frame.At(48 * (x / 48 + 1) - x % 48 - 1, y)) << mode.name << " " << x << "," << y;
    }
}

} // namespace
} // namespace graphics_test
