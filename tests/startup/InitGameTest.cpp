// Start-up as a whole: what each missing file, "System.ini" and screen mode give, the renderer
// choice with its fallback, and a shut-down that releases everything once.
#include "game/battle/BattleSequences.h"
#include "media/input/InputState.h"
#include "platform/window/SdlWindow.h"
#include "shell/BootSettings.h"
#include "shell/WindowPlacement.h"
#include "tests/startup/StartupFixtures.h"

#include <algorithm>

using namespace startup_test;

namespace {

// Runs the whole start and shut-down on a prepared game folder, with replacements for graphics,
// sound and message boxes that record what was asked of them. A test writes System.ini or stored
// settings, calls Start, and compares the global IniValues, the recorded calls and the report with
// what it expects. Globals and recordings last through a test, so those that loop over cases end
// each pass with UnInitGame. The dialog and window-placement tests add a video window or a
// recording native window to the same fixture.
class InitGameTest : public StartupFixture {};

TEST_F(InitGameTest, AStartableGameStartsWithTheDefaultsAndMakesTheStandardFolders)
{
    ASSERT_TRUE(Start());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(platform::CloseWasRequested());
    for (const char* folderName : kStandardFolders)
        EXPECT_TRUE(std::filesystem::is_directory(GamePathToFile(folder.Path(), folderName))) << folderName;
    EXPECT_EQ(IniValues[kIniFrameRate], 60);
    EXPECT_EQ(IniValues[kIniBpp], 32) << "a window takes the desktop's depth";
    EXPECT_EQ(IniValues[kIniVSync], 0) << "DirectDraw in a window";
    EXPECT_EQ(gSceneManager.FadeSpeed, 10);
    ASSERT_EQ(graphics.starts.size(), 1u);
    EXPECT_FALSE(graphics.starts[0].direct3D);
    EXPECT_TRUE(graphics.starts[0].windowed);
    EXPECT_EQ(FriendTemplates.size(), 2u);
    EXPECT_NE(Report().find("Mode : Window\nBpp : 32\nVRAM Total : 0.000MB\n"), std::string::npos) << Report();
}

TEST_F(InitGameTest, FramesGoThroughTheGraphicsLayerUntilShutDown)
{
    ASSERT_TRUE(Start());
    gSceneManager.Run();
    gSceneManager.Run();
    EXPECT_EQ(graphics.presents, 2);
    // The scene manager is a global that outlives the graphics layer, so a Run after shut-down has
    // to do without it; the present count staying at 2 shows that it does.
    UnInitGame();
    gSceneManager.Run();
    EXPECT_EQ(graphics.presents, 2) << "after shut-down a frame reaches no released layer";
}

// A failed start is told apart from a cancelled one: it shows a box and requests the close, but
// StartCancelledByUser stays false.
TEST_F(InitGameTest, EachMissingDatabaseFileEndsTheStartWithItsBox)
{
    for (const char* path : kDatabaseFiles) {
        SCOPED_TRACE(path);
        // The full set of files is written again in each pass, so exactly one is missing.
        // Invalidate makes the removal visible to the next lookup by path.
        WriteGame();
        std::filesystem::remove(GamePathToFile(folder.Path(), path));
        platform::GameFolder().Invalidate();
        // Without this reset the close requested in the previous pass would satisfy the check
        // further down.
        platform::ResetCloseRequestForTesting();
        const std::size_t boxesBefore = boxes.Boxes().size();
        EXPECT_FALSE(Start());
        EXPECT_FALSE(StartCancelledByUser());
        ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1);
        EXPECT_EQ(BoxTexts().back(), std::string("エラー\t") + path + " のロードに失敗！");
        EXPECT_TRUE(platform::CloseWasRequested());
        UnInitGame();
    }
}

// One System.ini and what the start makes of it. A null ini means no file, failedBox expects the
// read-failure box, and a null reportLine means that no particular line is looked for.
struct IniCase {
    const char* name;
    const char* ini;
    int frameRate;
    int fadeSpeed;
    int repeatDelay;
    int seVolume;
    bool failedBox;
    const char* reportLine;
};

TEST_F(InitGameTest, SystemIniTable)
{
    const char* failedText = "System.ini の読み込みに失敗しました！\nSystem.ini のバージョンが古い可能性があります。";
    // SeVolume ends up as the stored value less 10000 and at most 0: 1 gives -9999 and 20000 gives
    // 0. The repeat delay is three tenths of the rate, so 40 gives 12. A file that fails to read
    // counts for nothing: the 30 ahead of the unfinished Exit line is not kept.
    const std::vector<IniCase> cases = {
        {"no file: defaults and the box", nullptr, 60, 10, 18, 0, true, nullptr},
        {"Exit without a line feed fails", "FrameRate=30\nExit", 60, 10, 18, 0, true, nullptr},
        {"Exit with CR LF reads", "FrameRate=30\r\nExit\r\n", 30, 20, 9, 0, false, nullptr},
        {"a comment after the value", "FrameRate=30 // c\nExit\n", 30, 20, 9, 0, false, nullptr},
        {"a space after = reads 0, which runs at 60", "FrameRate = 30\nExit\n", 60, 10, 18, 0, false,
         "System.ini : FrameRate=0 は使えないため 60 で動かします"},
        {"a negative rate runs at 60", "FrameRate=-5\nExit\n", 60, 10, 18, 0, false,
         "System.ini : FrameRate=-5 は使えないため 60 で動かします"},
        {"above 600 runs at 600", "FrameRate=1000\nExit\n", 600, 1, 180, 0, false,
         "System.ini : FrameRate=1000 は使えないため 600 で動かします"},
        {"600 itself stays", "FrameRate=600\nExit\n", 600, 1, 180, 0, false, nullptr},
        {"SeVolume 10000", "SeVolume=10000\nExit\n", 60, 10, 18, 0, false, nullptr},
        {"SeVolume 1", "SeVolume=1\nExit\n", 60, 10, 18, -9999, false, nullptr},
        {"SeVolume 20000", "SeVolume=20000\nExit\n", 60, 10, 18, 0, false, nullptr},
        {"Direct3D with VSync 2 runs at 60", "Direct3D=1\nFrameRate=30\nExit\n", 60, 10, 18, 0, false, nullptr},
        {"later lines win, keys are case-sensitive", "FrameRate=30\nframerate=45\nFrameRate=40\nExit\n", 40, 15, 12, 0,
         false, nullptr},
    };
    for (const IniCase& test : cases) {
        SCOPED_TRACE(test.name);
        // Removing the file first gives the null case a folder without one, whatever the previous
        // case wrote.
        std::filesystem::remove(folder.Path() / "System.ini");
        if (test.ini != nullptr)
            WriteIni(test.ini);
        ASSERT_EQ(ReportOpen("Report_Game.txt"), 1);
        // Boxes pile up over the cases, so the count is compared with the one before this start,
        // not with 0 or 1.
        const std::size_t boxesBefore = boxes.Boxes().size();
        ASSERT_TRUE(Start());
        EXPECT_EQ(IniValues[kIniFrameRate], test.frameRate);
        EXPECT_EQ(gSceneManager.frameRate, test.frameRate);
        EXPECT_EQ(gSceneManager.FadeSpeed, test.fadeSpeed);
        // Whole-number arithmetic: six frames at 60 become 3 at 30, 4 at 40 and 60 at 600.
        EXPECT_EQ(BattleUnitSequences[1][0].duration, 6 * test.frameRate / 60) << "the battle's poses follow the rate";
        EXPECT_EQ(static_cast<int>(InputStates[0].repeatDelay), test.repeatDelay);
        EXPECT_EQ(IniValues[kIniSeVolume], test.seVolume);
        if (test.failedBox) {
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1);
            EXPECT_EQ(BoxTexts().back(), std::string("エラー\t") + failedText);
            EXPECT_NE(Report().find(platform::Sjis(failedText)), std::string::npos);
        } else {
            EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
        }
        if (test.reportLine != nullptr) {
            EXPECT_NE(Report().find(platform::Sjis(test.reportLine)), std::string::npos) << test.reportLine;
        }
        UnInitGame();
    }
}

struct ModeCase {
    const char* ini;
    const char* box; // nullptr: starts
};

TEST_F(InitGameTest, ScreenModesOnA32BitDesktop)
{
    const char* mismatch = "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
    const char* invalid = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";
    // In a window 16 is a mismatch, while 8 and 24 are called invalid although they differ from
    // the desktop's 32 as well, so an unusable depth takes precedence over a mismatch. In full
    // screen DirectDraw accepts 8 and 16, but Direct3D refuses 8.
    const std::vector<ModeCase> cases = {
        {"Bpp=16\nWindowMode=1\nExit\n", mismatch},
        {"Bpp=8\nWindowMode=1\nExit\n", invalid},
        {"Bpp=24\nExit\n", invalid},
        {"Bpp=24\nWindowMode=0\nExit\n", invalid},
        {"Bpp=32\nWindowMode=1\nExit\n", nullptr},
        {"Bpp=8\nWindowMode=0\nExit\n", nullptr},
        {"Bpp=16\nWindowMode=0\nExit\n", nullptr},
        {"Direct3D=1\nBpp=8\nWindowMode=0\nExit\n", invalid},
        {"Direct3D=1\nBpp=16\nWindowMode=1\nExit\n", mismatch},
        {"Direct3D=1\nBpp=0\nWindowMode=0\nExit\n", nullptr},
    };
    for (const ModeCase& test : cases) {
        SCOPED_TRACE(test.ini);
        WriteIni(test.ini);
        const std::size_t boxesBefore = boxes.Boxes().size();
        const bool started = Start();
        EXPECT_EQ(started, test.box == nullptr);
        if (test.box != nullptr) {
            // ASSERT ends the test before back() could pick up the box of an earlier case.
            ASSERT_EQ(boxes.Boxes().size(), boxesBefore + 1);
            EXPECT_EQ(BoxTexts().back(), std::string("エラー\t") + test.box);
        } else {
            EXPECT_EQ(boxes.Boxes().size(), boxesBefore);
        }
        // Shut-down also follows the starts that failed, so the next case does not inherit what
        // they had already set up.
        UnInitGame();
    }
}

TEST_F(InitGameTest, AFailedDirect3DStartFallsBackToDirectDrawAndReportsIt)
{
    WriteIni("Direct3D=1\nExit\n");
    graphics.failDirect3D = true;
    ASSERT_TRUE(Start());
    // Both attempts are recorded in order. The release count is read before any shut-down, so the
    // one release belongs to the failed attempt, and the setting changes to 0 to match the
    // renderer in use.
    ASSERT_EQ(graphics.starts.size(), 2u);
    EXPECT_TRUE(graphics.starts[0].direct3D);
    EXPECT_FALSE(graphics.starts[1].direct3D);
    EXPECT_EQ(graphics.releases, 1) << "the failed Direct3D start is released first";
    EXPECT_EQ(IniValues[kIniDirect3D], 0);
    EXPECT_NE(Report().find("Mode : Window\nBpp : 32\nVRAM Total"), std::string::npos) << Report();
    EXPECT_TRUE(BoxTexts().empty());
}

// Unlike a missing database file, a graphics failure with no renderer left to try shows no box and
// does not count as cancelled.
TEST_F(InitGameTest, AFailedDirectDrawStartEndsWithoutABox)
{
    graphics.failDirectDraw = true;
    EXPECT_FALSE(Start());
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_FALSE(StartCancelledByUser());
    UnInitGame();
    EXPECT_EQ(graphics.releases, 1) << "what the failed start left is released";
}

// Graphics is up when sound fails, so shut-down has to release both. The second UnInitGame must
// add nothing: each count stays at 1.
TEST_F(InitGameTest, AFailedSoundStartIsReleasedAtShutDown)
{
    sound.failSoundEffects = true;
    EXPECT_FALSE(Start());
    UnInitGame();
    UnInitGame();
    EXPECT_EQ(sound.releases, 1);
    EXPECT_EQ(graphics.releases, 1);
}

TEST_F(InitGameTest, StoredBootSettingsWithTheSkipFlagChooseTheRendererWithoutTheDialog)
{
    // With 2 the choice is left to the dialog, unless stored settings with skipDialog set answer
    // for it; renderer 0 then gives DirectDraw.
    WriteIni("Direct3D=2\nExit\n");
    BootSettings stored;
    stored.renderer = 0;
    stored.skipDialog = 1;
    ASSERT_EQ(stored.SaveToFile(kBootSettingsPath), 1);
    setenv("PLAYER_DIALOG_SCRIPT", "click:1001", 1); // would cancel, were the dialog shown
    ASSERT_TRUE(Start());
    EXPECT_EQ(IniValues[kIniDirect3D], 0);
    ASSERT_EQ(graphics.starts.size(), 1u);
    EXPECT_FALSE(graphics.starts[0].direct3D);
}

TEST_F(InitGameTest, ShutDownReleasesEverythingOnceAndReportsTheGlyphCache)
{
    ASSERT_TRUE(Start());
    UnInitGame();
    UnInitGame();
    EXPECT_EQ(graphics.releases, 1);
    EXPECT_EQ(graphics.fontReleases, 1);
    EXPECT_EQ(sound.releases, 1);
    const std::string report = Report();
    EXPECT_NE(report.find("Font16 : 7\n"), std::string::npos);
    // The first and the last match are at the same position, so the line was written once although
    // shut-down ran twice.
    EXPECT_EQ(report.find("Font16 : 7\n"), report.rfind("Font16 : 7\n"));
}

} // namespace

namespace {

// Brings up SDL video before each test and leaves the renderer choice to the dialog. A failed
// ASSERT in SetUp keeps the test body from running.
class InitGameDialogTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        std::string error;
        ASSERT_TRUE(video.InitVideo(error)) << error;
        WriteIni("Direct3D=2\nExit\n");
    }
    platform::SdlWindow video;
};

struct DialogStartCase {
    const char* script;
    bool starts;
    bool cancelled;
    bool direct3D;
};

// No start and no cancel is an outcome of its own: the esc script leaves both false, while
// click:1001 sets cancelled. Neither shows a box.
TEST_F(InitGameDialogTest, TheDialogsAnswerDecidesTheStart)
{
    const std::vector<DialogStartCase> cases = {
        {"enter", true, false, true},
        {"click:108,click:1000", true, false, false},
        {"click:1001", false, true, false},
        {"esc", false, false, false}, // headless and the script used up: nobody answered
    };
    for (const DialogStartCase& test : cases) {
        SCOPED_TRACE(test.script);
        // Settings saved in an earlier pass would make the check for a missing file fail and could
        // influence the next choice.
        std::filesystem::remove(folder.Path() / "user_data/Boot.dat");
        setenv("PLAYER_DIALOG_SCRIPT", test.script, 1);
        // The recorded starts are cleared so that size 1 or empty refers to this case alone.
        graphics.starts.clear();
        EXPECT_EQ(Start(), test.starts);
        EXPECT_EQ(StartCancelledByUser(), test.cancelled);
        if (test.starts) {
            ASSERT_EQ(graphics.starts.size(), 1u);
            EXPECT_EQ(graphics.starts[0].direct3D, test.direct3D);
            EXPECT_EQ(IniValues[kIniDirect3D], test.direct3D ? 1 : 0);
        } else {
            EXPECT_TRUE(graphics.starts.empty());
            EXPECT_FALSE(std::filesystem::exists(folder.Path() / "user_data/Boot.dat"));
        }
        EXPECT_TRUE(BoxTexts().empty());
        UnInitGame();
    }
}

TEST_F(InitGameTest, ANegativeRendererSettingMeansDirect3D)
{
    WriteIni("Direct3D=-3\nExit\n");
    ASSERT_TRUE(Start());
    // A negative setting is stored back as 1, so later comparisons with 1 work. VSync is 1 here,
    // against 0 for DirectDraw in a window.
    EXPECT_EQ(IniValues[kIniDirect3D], 1);
    ASSERT_EQ(graphics.starts.size(), 1u);
    EXPECT_TRUE(graphics.starts[0].direct3D);
    EXPECT_EQ(IniValues[kIniVSync], 1);
}

} // namespace

namespace {

// Keeps the last value of each setter for the tests to read. The fixed 1920 by 1080 desktop lets
// the expected window positions be worked out by hand.
class RecordingNative final : public platform::NativeWindow {
public:
    void SetPosition(int x, int y) override { position = {x, y}; }
    void SetSize(int width, int height) override { size = {width, height}; }
    [[nodiscard]] platform::WindowPoint Position() const override { return position; }
    [[nodiscard]] platform::WindowSize ClientSize() const override { return size; }
    [[nodiscard]] platform::WindowSize DesktopSize() const override { return {1920, 1080}; }
    void SetResizable(bool on) override { resizable = on; }
    [[nodiscard]] bool IsMinimized() const override { return false; }
    [[nodiscard]] bool IsMaximized() const override { return false; }
    void SetFullScreen(bool on) override { fullScreen = on; }
    [[nodiscard]] bool IsFullScreen() const override { return fullScreen; }

    platform::WindowPoint position;
    bool fullScreen = false;
    platform::WindowSize size{640, 480};
    bool resizable = false;
};

class InitGamePlacementTest : public StartupFixture {
protected:
    void SetUp() override
    {
        StartupFixture::SetUp();
        TheMainWindow.Setup(640, 480, 100, 100, 640, 480, MainWindow::kStyle, 0, 0, 0, 0, 0);
        TheMainWindow.AttachNative(&native);
    }
    void TearDown() override
    {
        // TheMainWindow is a global that holds a pointer to the fixture's native member, so it has
        // to be detached before that member is destroyed.
        TheMainWindow.AttachNative(nullptr);
        StartupFixture::TearDown();
    }
    // Writes the file that the next Start reads. The ASSERT leaves only this helper, so after a
    // failed save the calling test still goes on.
    void StorePlacement(int x, int y, int width, int height)
    {
        WindowPlacement placement;
        placement.Set(x, y, width, height, 0);
        ASSERT_EQ(placement.SaveToFile(kWindowPlacementPath), 1);
    }
    RecordingNative native;
};

TEST_F(InitGamePlacementTest, AResizableDirect3DWindowTakesTheStoredSizeAndStaysOnTheScreen)
{
    WriteIni("Direct3D=1\nWindowMode=2\nExit\n");
    // A window 800 wide at x 2000 would lie off the desktop, so x is pulled back to 1920 - 800 =
    // 1120. The row stays, as 50 + 600 is within 1080.
    StorePlacement(2000, 50, 800, 600);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(native.resizable);
    EXPECT_EQ(native.size.width, 800);
    EXPECT_EQ(native.size.height, 600);
    EXPECT_EQ(native.position.x, 1920 - 800);
    EXPECT_EQ(native.position.y, 50);
}

TEST_F(InitGamePlacementTest, DirectDrawKeepsItsSizeAndImplausibleSizesAreIgnored)
{
    for (const char* ini : {"Direct3D=0\nWindowMode=2\nExit\n", "Direct3D=1\nWindowMode=2\nExit\n"}) {
        SCOPED_TRACE(ini);
        WriteIni(ini);
        // ini[9] is the digit after "Direct3D=". DirectDraw gets a plausible width of 800, so that
        // only the renderer can be the reason for ignoring it; Direct3D gets 50000, which is
        // ignored for its size. The position is used both times, with -8 moved to 0.
        StorePlacement(-8, -8, ini[9] == '0' ? 800 : 50000, 600);
        native.size = {640, 480};
        ASSERT_TRUE(Start());
        EXPECT_EQ(native.size.width, 640);
        EXPECT_EQ(native.size.height, 480);
        EXPECT_EQ(native.position.x, 0);
        EXPECT_EQ(native.position.y, 0);
        UnInitGame();
    }
}

TEST_F(InitGamePlacementTest, WindowModeZeroGivesAFullScreenWindowWithEitherRenderer)
{
    struct Case {
        const char* ini;
        bool fullScreen;
    };
    const Case cases[] = {
        {"Direct3D=0\nWindowMode=0\nExit\n", true},  {"Direct3D=1\nWindowMode=0\nExit\n", true},
        {"Direct3D=0\nWindowMode=1\nExit\n", false}, {"Direct3D=1\nWindowMode=1\nExit\n", false},
        {"Direct3D=1\nWindowMode=2\nExit\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        WriteIni(c.ini);
        // Starting from the opposite state means that a start which never calls SetFullScreen
        // fails in every case, the windowed ones included.
        native.fullScreen = !c.fullScreen;
        ASSERT_TRUE(Start());
        EXPECT_EQ(native.fullScreen, c.fullScreen);
        UnInitGame();
    }
    // A Direct3D start that fails in full screen falls back to a DirectDraw one, still full screen.
    graphics.failDirect3D = true;
    WriteIni("Direct3D=1\nWindowMode=0\nExit\n");
    native.fullScreen = false;
    ASSERT_TRUE(Start());
    EXPECT_TRUE(native.fullScreen);
}

TEST_F(InitGamePlacementTest, FullScreenLeavesTheWindowWhereItIs)
{
    WriteIni("WindowMode=0\nExit\n");
    // The stored position differs from the current one, so x staying at 7 shows that a full-screen
    // start did not apply it.
    StorePlacement(300, 300, 640, 480);
    native.position = {7, 7};
    ASSERT_TRUE(Start());
    EXPECT_EQ(native.position.x, 7);
}

} // namespace

namespace {

TEST_F(InitGameTest, ADamagedFileOfTheDatabaseEndsTheStartLikeAMissingOne)
{
    for (const char* path : {"data\\database\\WorldMap.dat", "data\\database\\StartEvent.dat", "data\\database\\Item.dat"}) {
        SCOPED_TRACE(path);
        // Restores the file damaged in the previous pass, so the box can only name the current
        // one.
        WriteGame();
        std::string name = path;
        // The file is written under a path with forward slashes, while the box shows the name with
        // its backslashes, hence the copy.
        std::replace(name.begin(), name.end(), '\\', '/');
        // The explicit length 9 keeps the zero bytes; built from the bare literal, the string
        // would end at the first of them.
        folder.WriteFile(name, std::string("\xBB\x01\x00\x00\x08\x00\x00\x00\x05", 9));
        platform::ResetCloseRequestForTesting();
        EXPECT_FALSE(Start());
        EXPECT_EQ(BoxTexts().back(), std::string("エラー\t") + path + " のロードに失敗！");
        UnInitGame();
    }
}

} // namespace
