// Start-up and shut-down of the real player on the demo game: the report, the boxes of a broken
// game folder, the start dialog and "user_data\Boot.dat", the window placement in
// "user_data\Window.dat".
#include "tests/e2e/PlayerProcess.h"

#include <algorithm>

using namespace e2e;

namespace {

// Lays the values out as 32-bit little-endian words whatever the host's byte order, so an expected
// file can be compared byte for byte: 640 is 0x280 and becomes 80 02 00 00.
std::string Le(std::vector<std::int32_t> values)
{
    std::string bytes;
    // The shift works on the unsigned form, which brings negative values through as two's
    // complement: -8 is 0xFFFFFFF8 and goes out as F8 FF FF FF.
    for (std::int32_t value : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i)));
    return bytes;
}

// Replaces the file if there is one. Binary mode keeps the bytes as given, and the temporary
// stream closes at the end of its statement, so a player started afterwards reads the finished
// file.
void WriteFile(const fs::path& path, const std::string& bytes)
{
    // An output stream does not create folders, so a missing one, such as user_data before the
    // first run, has to be made first; one that exists is no error.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Start, wait and orderly close for the tests below. Tests that expect the player to end by itself
// create a Player directly and use WaitExit instead of RunAndClose.
class StartupProcessTest : public PlayerProcessTest {
protected:
    // Waits until the report holds text (start-up got that far); false when the player ended first.
    static bool WaitForReport(Player& player, const fs::path& game, const std::string& text, int timeoutMs = 15000)
    {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            // The player writes the report while this loop runs, so the file is read afresh in
            // every round.
            if (ReadFile(game / "Report_Game.txt").find(text) != std::string::npos)
                return true;
            if (!player.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Starts the player, waits for the display report, closes it in order and returns its exit code.
    int RunAndClose(const fs::path& game, const Environment& environment)
    {
        // The last run's report would answer the wait below before this run has its signal
        // handlers, and the close would then kill it.
        std::error_code error;
        // With the error_code overload a report that is not there yet, as on the first run in a
        // folder, does not throw.
        fs::remove(game / "Report_Game.txt", error);
        Player player(game, environment);
        // Taking 1000 off marks a run that never reached its display report: an exit code of 0
        // comes back as -1000 and 1 as -999, so a comparison with 0 fails even when the player
        // ended quietly.
        if (!WaitForReport(player, game, "Mode : "))
            return player.WaitExit(10000) - 1000;
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // a few frames
        player.Terminate();
        return player.WaitExit(10000);
    }
};

TEST_F(StartupProcessTest, TheDemoGameStartsInAWindowAndSavesWhereTheWindowWasOnClose)
{
    const fs::path game = GameFolder();
    const fs::path log = runtime / "boxes.txt";
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()}})), 0);
    // The log doubles as the test for boxes: no file means that no box was recorded, and if there
    // is one its text goes into the failure message.
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    const std::string report = ReadFile(game / "Report_Game.txt");
    // The leading line break ties "Mode" to the start of a line. The text stops after "RR : "
    // because the value behind it is left open.
    EXPECT_NE(report.find("\nMode : Window\nBpp : 32\nVRAM Total : 0.000MB\nVRAM Free : 0.000MB\nRR : "),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\nFont16 : "), std::string::npos) << "the shut-down reports font 0's glyph cache";
    for (const char* folder : {"user_data", "data/plt", "bmp/convert", "wave/SkillAndItem", "bgm"})
        EXPECT_TRUE(fs::is_directory(game / folder)) << folder;
    // The dummy desktop is 1024 x 768: the window was centred at (192, 144).
    EXPECT_EQ(ReadFile(game / "user_data/Window.dat"), Le({443, 5, 192, 144, 640, 480, 0, 0}));
}

TEST_F(StartupProcessTest, AStoredPlacementIsKeptOnTheScreen)
{
    const fs::path game = GameFolder();
    // The stored corner (-8, 5000) is off the 1024 x 768 desktop on both axes, to the left and far
    // below, so one run covers the lower and the upper limit.
    WriteFile(game / "user_data/Window.dat", Le({443, 5, -8, 5000, 640, 480, 0, 0}));
    EXPECT_EQ(RunAndClose(game, base), 0);
    // Each coordinate moves just as far as it must for the whole window to fit: -8 becomes 0, and
    // 5000 becomes 768 - 480 = 288. The size stays as it was stored.
    EXPECT_EQ(ReadFile(game / "user_data/Window.dat"), Le({443, 5, 0, 768 - 480, 640, 480, 0, 0}));
}

TEST_F(StartupProcessTest, ADamagedPlacementFileGivesTheCentredWindow)
{
    const fs::path game = GameFolder();
    // This differs from a good record in two ways: the second word is 6 instead of 5, and there
    // are nine words (36 bytes) instead of eight (32 bytes).
    WriteFile(game / "user_data/Window.dat", Le({443, 6, 1, 2, 3, 4, 5, 6, 0}));
    const fs::path log = runtime / "boxes.txt";
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()}})), 0);
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    // Nothing of the damaged record survives: the corner is again (1024 - 640) / 2 = 192 and (768
    // - 480) / 2 = 144, and the file is rewritten in its good form.
    EXPECT_EQ(ReadFile(game / "user_data/Window.dat"), Le({443, 5, 192, 144, 640, 480, 0, 0}));
}

TEST_F(StartupProcessTest, FullScreenWritesNoPlacement)
{
    const fs::path game = GameFolder();
    WriteFile(game / "System.ini", "WindowMode=0\nExit\n");
    // The exit code matters for the next check: after an orderly end, a missing Window.dat means
    // that full screen skipped the writing, not that the player was killed before it.
    EXPECT_EQ(RunAndClose(game, base), 0);
    EXPECT_FALSE(fs::exists(game / "user_data/Window.dat"));
    EXPECT_NE(ReadFile(game / "Report_Game.txt").find("\nMode : Fullscreen\nBpp : 32\n"), std::string::npos);
}

TEST_F(StartupProcessTest, EachMissingDatabaseFileEndsTheStartWithItsBoxAndACode)
{
    for (const char* file :
         {"System.dat", "Land.dat", "Skill.dat", "Item.dat", "Class.dat", "Friend.dat", "WorldMap.dat", "StartEvent.dat"}) {
        SCOPED_TRACE(file);
        // A new game folder for every round, so that exactly one database file is missing at a
        // time and the box can be matched to it.
        const fs::path game = GameFolder();
        fs::remove(game / "data/database" / file);
        // The rounds share the runtime folder; a log named after the file keeps one round's box
        // out of the next round's comparison.
        const fs::path log = runtime / (std::string("boxes-") + file + ".txt");
        Player player(game, With({{"PLAYER_BOX_LOG", log.string()}}));
        // Nobody closes this player: it has to give up by itself within the 15 seconds, with code
        // 1.
        EXPECT_EQ(player.WaitExit(15000), 1);
        // A log line is the box's caption, a tab and its text. Comparing the whole file also
        // proves that a single box came up, not a second one for a follow-up failure.
        EXPECT_EQ(ReadFile(log), std::string("エラー\tdata\\database\\") + file + " のロードに失敗！\n");
        EXPECT_FALSE(fs::exists(game / "user_data/Window.dat"));
    }
}

TEST_F(StartupProcessTest, AnUnusableFrameRateRunsAtSixtyWithAReportLine)
{
    const fs::path game = GameFolder();
    // The blanks round the equals sign matter: the report line looked for below quotes the rate as
    // 0, not 30.
    WriteFile(game / "System.ini", "FrameRate = 30\nExit\n");
    EXPECT_EQ(RunAndClose(game, base), 0);
    // The report is CP932: its ASCII parts are compared.
    const std::string report = ReadFile(game / "Report_Game.txt");
    const std::size_t line = report.find("System.ini : FrameRate=0 ");
    ASSERT_NE(line, std::string::npos) << report;
    // The search begins at the line found above, so a 60 earlier in the report cannot satisfy it.
    EXPECT_NE(report.find(" 60 ", line), std::string::npos);
}

TEST_F(StartupProcessTest, ABrokenSystemIniIsReportedAndTheGameStillStarts)
{
    const fs::path game = GameFolder();
    // Unlike the files of the other tests, this one has no line break after "Exit"; that is enough
    // for the start to show the box below.
    WriteFile(game / "System.ini", "FrameRate=30\nExit");
    const fs::path log = runtime / "boxes.txt";
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()}})), 0);
    const std::string text = "System.ini の読み込みに失敗しました！\\nSystem.ini のバージョンが古い可能性があります。";
    EXPECT_EQ(ReadFile(log), "エラー\t" + text + "\n");
}

TEST_F(StartupProcessTest, TheStartDialogStoresDirectDrawAndIsNotShownAgain)
{
    const fs::path game = GameFolder();
    // Direct3D=2 is what brings up the start dialog; the answers come from PLAYER_DIALOG_SCRIPT,
    // worked through from left to right.
    WriteFile(game / "System.ini", "Direct3D=2\nExit\n");
    const fs::path log = runtime / "boxes.txt";
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()},
                                      {"PLAYER_DIALOG_SCRIPT", "click:108,click:109,click:1000"}})),
              0);
    // The length 20 has to be given: without it the string would end at the first zero byte, after
    // two bytes, and the comparison would miss the rest of the file.
    EXPECT_EQ(ReadFile(game / "user_data/Boot.dat"),
              std::string("\xBB\x01\x00\x00\x02\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 20));
    EXPECT_NE(ReadFile(game / "Report_Game.txt").find("\nMode : Window\nBpp : 32\nVRAM Total"), std::string::npos)
        << "DirectDraw";

    // Headless without a script an open dialog has no answer, so this start shows none.
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()}})), 0);
    // Both runs were given the same log and it is not removed in between, so this one check covers
    // the first start as well as the second.
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
}

TEST_F(StartupProcessTest, StoppingInTheStartDialogEndsQuietlyAndLeavesBootDatAlone)
{
    const fs::path game = GameFolder();
    WriteFile(game / "System.ini", "Direct3D=2\nExit\n");
    const fs::path log = runtime / "boxes.txt";
    // The script ends on 1001 where the storing run above ends on 1000. The click on 108 before it
    // must leave no trace, which the missing Boot.dat shows.
    Player player(game, With({{"PLAYER_BOX_LOG", log.string()}, {"PLAYER_DIALOG_SCRIPT", "esc,click:108,click:1001"}}));
    // RunAndClose would not do here, since it waits for a display report that this start must not
    // write.
    EXPECT_EQ(player.WaitExit(15000), 0);
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    EXPECT_FALSE(fs::exists(game / "user_data/Boot.dat"));
    EXPECT_EQ(ReadFile(game / "Report_Game.txt").find("Mode : "), std::string::npos) << "no graphics start";
}

} // namespace

namespace {

TEST_F(StartupProcessTest, AScriptedEscClosesInOrderAndSavesThePlacement)
{
    const fs::path game = GameFolder();
    const fs::path log = runtime / "boxes.txt";
    // An entry is a frame number, + for down or - for up, and the key: Esc goes down at frame 20
    // and up at frame 22. The close thus comes from the keyboard, not from Terminate, and has to
    // save the same placement.
    Player player(game, With({{"PLAYER_BOX_LOG", log.string()}, {"PLAYER_INPUT_SCRIPT", "20+ESC 22-ESC"}}));
    EXPECT_EQ(player.WaitExit(15000), 0);
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
    EXPECT_EQ(ReadFile(game / "user_data/Window.dat"), Le({443, 5, 192, 144, 640, 480, 0, 0}));
}

TEST_F(StartupProcessTest, ABadInputScriptIsReportedAndTheGameRunsOn)
{
    const fs::path game = GameFolder();
    // NOKEY is no known key. The player must name the variable in its report and otherwise run
    // until RunAndClose ends it, so a bad script does not stop a start.
    EXPECT_EQ(RunAndClose(game, With({{"PLAYER_INPUT_SCRIPT", "20+NOKEY"}})), 0);
    EXPECT_NE(ReadFile(game / "Report_Game.txt").find("PLAYER_INPUT_SCRIPT"), std::string::npos);
}

} // namespace

namespace {

// The colour of a pixel of a 24-bit bottom-up BMP frame, 0xRRGGBB.
std::uint32_t FramePixel(const std::string& bmp, int x, int y)
{
    // Plain char may be signed: without the step through unsigned char a byte such as 0xF0 would
    // widen to 0xFFFFFFF0 and spoil the values joined with it by |.
    const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[i])); };
    // Bytes 10 to 13 of a BMP file hold the start of the pixel data, low byte first: 36 00 00 00
    // means 54.
    const std::uint32_t offset = at(10) | at(11) << 8 | at(12) << 16 | at(13) << 24;
    const int width = 640;
    const int height = 480;
    // BMP rows are padded to a multiple of four bytes. At 640 pixels the 1920 bytes already are
    // one, so nothing is added.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The bottom row is stored first, so y counts from the end: row 0 starts 479 * 1920 = 919680
    // bytes into the pixel data, row 479 at its very beginning.
    const std::size_t i = offset + static_cast<std::size_t>(height - 1 - y) * stride + static_cast<std::size_t>(x) * 3;
    // A pixel is stored as blue, green, red, hence the reversed offsets.
    return at(i + 2) << 16 | at(i + 1) << 8 | at(i);
}

bool OverlaysDiffer(const std::string& a, const std::string& b)
{
    // The area is the 64 x 16 pixels from (576, 460) up to the right edge; one differing pixel is
    // enough.
    for (int y = 460; y < 476; ++y)
        for (int x = 576; x < 640; ++x)
            if (FramePixel(a, x, y) != FramePixel(b, x, y))
                return true;
    return false;
}

TEST_F(StartupProcessTest, PresentedFramesCarryTheFrameRateOverlayOnlyInTestMode)
{
    std::string frame[2];
    for (int testMode = 0; testMode < 2; ++testMode) {
        SCOPED_TRACE(testMode);
        const fs::path game = GameFolder();
        WriteFile(game / "System.ini", "TestMode=" + std::to_string(testMode) + "\nExit\n");
        const fs::path frames = runtime / ("frames-" + std::to_string(testMode));
        // Every tenth frame is captured, and Esc comes at frame 40, so frame 30 is on disk before
        // the player ends.
        Player player(game, With({{"PLAYER_FRAME_CAPTURE", "10:" + frames.string()}, {"PLAYER_INPUT_SCRIPT", "40+ESC"}}));
        ASSERT_EQ(player.WaitExit(15000), 0);
        frame[testMode] = ReadFile(frames / "frame_000030.bmp");
        // The pixels alone take 921600 bytes and the header comes on top. FramePixel does not
        // check its index, so a missing or cut-off frame has to stop the test here.
        ASSERT_GT(frame[testMode].size(), 640u * 480u * 3u);
    }
    // The same title picture; only test mode prints "FPS %2d" over its corner.
    EXPECT_TRUE(OverlaysDiffer(frame[0], frame[1]));
    EXPECT_EQ(FramePixel(frame[0], 100, 100), FramePixel(frame[1], 100, 100));
    // This point lies six pixels left of the compared corner: the overlay must not reach beyond
    // its own area.
    EXPECT_EQ(FramePixel(frame[0], 570, 465), FramePixel(frame[1], 570, 465));
}

} // namespace

namespace {

// Exactly one of box and reportLines is set in a run; the loop below picks the expected course by
// box.
struct ScreenModeRun {
    const char* ini;
    const char* box; // nullptr: starts, and the report shows reportLines
    const char* reportLines;
};

TEST_F(StartupProcessTest, ScreenModesOnThe32BitDummyDesktop)
{
    // On a 32-bit desktop a window needs Bpp=32, and 16 and 8 are turned down with different
    // texts. Full screen takes 8, as the last run shows.
    const std::vector<ScreenModeRun> runs = {
        {"Bpp=16\nWindowMode=1\nExit\n",
         "画面モードが不正です！\\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！", nullptr},
        {"Bpp=8\nWindowMode=1\nExit\n", "画面モードが不正です！\\nSystem.iniと画面の設定を見直して下さい！", nullptr},
        {"Bpp=24\nExit\n", "画面モードが不正です！\\nSystem.iniと画面の設定を見直して下さい！", nullptr},
        {"Bpp=32\nWindowMode=1\nExit\n", nullptr, "\nMode : Window\nBpp : 32\n"},
        {"Bpp=8\nWindowMode=0\nExit\n", nullptr, "\nMode : Fullscreen\nBpp : 8\n"},
    };
    for (const ScreenModeRun& run : runs) {
        SCOPED_TRACE(run.ini);
        const fs::path game = GameFolder();
        WriteFile(game / "System.ini", run.ini);
        const fs::path log = runtime / "boxes.txt";
        // All runs use the same log, so a box from an earlier one would fail a later run that
        // expects none. Removing a file that is not there is no error.
        fs::remove(log);
        if (run.box != nullptr) {
            Player player(game, With({{"PLAYER_BOX_LOG", log.string()}}));
            EXPECT_EQ(player.WaitExit(15000), 1);
            EXPECT_EQ(ReadFile(log), std::string("エラー\t") + run.box + "\n");
            EXPECT_EQ(ReadFile(game / "Report_Game.txt").find("Mode : "), std::string::npos);
        } else {
            EXPECT_EQ(RunAndClose(game, With({{"PLAYER_BOX_LOG", log.string()}})), 0);
            EXPECT_FALSE(fs::exists(log)) << ReadFile(log);
            EXPECT_NE(ReadFile(game / "Report_Game.txt").find(run.reportLines), std::string::npos);
        }
    }
}

} // namespace

namespace {

// The title of the demo game: the picture fades in, the cursor moves down and up again, decide on
// "new game" starts the game and hands over to the (stand-in) intermission.
TEST_F(StartupProcessTest, TheTitleFadesInTheCursorMovesAndANewGameStarts)
{
    const fs::path game = GameFolder();
    const fs::path frames = runtime / "frames";
    const fs::path log = runtime / "boxes.txt";
    // The key presses fall between the captured frames: 30 shows the untouched menu, 60 follows
    // Down at 40, 80 follows Up at 70, and 160 follows the decide key at 90 and comes before Esc
    // at 170.
    Player player(game, With({{"PLAYER_FRAME_CAPTURE", "10:" + frames.string()},
                              {"PLAYER_BOX_LOG", log.string()},
                              {"PLAYER_RANDOM_SEED", "1"},
                              {"PLAYER_INPUT_SCRIPT", "40+DOWN 41-DOWN 70+UP 71-UP 90+Z 91-Z 170+ESC"}}));
    ASSERT_EQ(player.WaitExit(20000), 0);
    EXPECT_FALSE(fs::exists(log)) << ReadFile(log);

    const std::string title = ReadFile(frames / "frame_000030.bmp");
    const std::string moved = ReadFile(frames / "frame_000060.bmp");
    const std::string back = ReadFile(frames / "frame_000080.bmp");
    const std::string after = ReadFile(frames / "frame_000160.bmp");
    ASSERT_GT(title.size(), 640u * 480u * 3u);
    ASSERT_GT(after.size(), 640u * 480u * 3u);

    // The menu cursor (32 x 32 from the accessory sheet) on row 0 at (208, 360), then row 1.
    const std::uint32_t cursor = FramePixel(title, 224, 376);
    // The probes are the middles of the two cursor places: 208 + 16 = 224 and 360 + 16 = 376, with
    // row 1 another 32 lower at 408. If both looked alike here, the checks after it would prove
    // nothing.
    EXPECT_NE(FramePixel(title, 224, 376), FramePixel(title, 224, 408));
    EXPECT_EQ(FramePixel(moved, 224, 408), cursor);
    EXPECT_NE(FramePixel(moved, 224, 376), cursor);
    EXPECT_EQ(FramePixel(back, 224, 376), cursor);

    // After the new game the title is gone: the intermission's fill round its menu and party grid.
    const std::uint32_t fill = FramePixel(after, 10, 10);
    // Four points far apart must share one colour, which a patterned title picture would hardly
    // give.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{600, 20}, {20, 440}, {320, 120}, {560, 300}})
        EXPECT_EQ(FramePixel(after, x, y), fill) << x << "," << y;
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{320, 240}, {224, 376}})
        EXPECT_NE(FramePixel(after, x, y), fill) << "the party grid at " << x << "," << y;
    EXPECT_NE(FramePixel(title, 10, 10), FramePixel(title, 11, 10)) << "the title picture is a pattern";
}

} // namespace

namespace {

TEST_F(StartupProcessTest, ContinueOpensTheSaveListAnEmptySlotKeepsItAndCancelReturnsToTheMenu)
{
    const fs::path game = GameFolder();
    const fs::path frames = runtime / "frames";
    // Z at 60 opens the list (frame 80), Z at 90 tries the empty slot (frame 110), X at 120
    // cancels (frame 150), and Esc at 170 ends the run.
    Player player(game, With({{"PLAYER_FRAME_CAPTURE", "10:" + frames.string()},
                              {"PLAYER_INPUT_SCRIPT", "40+DOWN 41-DOWN 60+Z 61-Z 90+Z 91-Z 120+X 121-X 170+ESC"}}));
    ASSERT_EQ(player.WaitExit(20000), 0);
    const std::string title = ReadFile(frames / "frame_000030.bmp");
    const std::string list = ReadFile(frames / "frame_000080.bmp");
    const std::string stillList = ReadFile(frames / "frame_000110.bmp");
    const std::string menu = ReadFile(frames / "frame_000150.bmp");
    ASSERT_GT(menu.size(), 640u * 480u * 3u);
    // Somewhere in the list's 320 x 336 frame at (152, 32) the list covers the title picture.
    bool listDrawn = false;
    // A coarse grid is enough, as one differing point proves the list is drawn; the flag in both
    // conditions ends both loops at once.
    for (int y = 40; y < 360 && !listDrawn; y += 7)
        for (int x = 160; x < 470 && !listDrawn; x += 5)
            listDrawn = FramePixel(list, x, y) != FramePixel(title, x, y);
    EXPECT_TRUE(listDrawn);
    // Here every sampled point has to be equal, and ASSERT stops at the first that is not instead
    // of reporting hundreds.
    for (int y = 40; y < 360; y += 13)
        for (int x = 160; x < 470; x += 11)
            ASSERT_EQ(FramePixel(stillList, x, y), FramePixel(list, x, y)) << "an empty slot cannot be loaded";
    const std::uint32_t cursor = FramePixel(title, 224, 376);
    EXPECT_EQ(FramePixel(menu, 224, 408), cursor) << "back on the menu, the cursor still on continue";
    // (300, 200) lies inside the list's frame, so the title's colour there shows that the list is
    // gone.
    EXPECT_EQ(FramePixel(menu, 300, 200), FramePixel(title, 300, 200));
}

TEST_F(StartupProcessTest, EndOnTheTitleClosesTheProgramInOrder)
{
    const fs::path game = GameFolder();
    // Two steps down lead to the third entry. The script holds no Esc, so the end can come only
    // from the menu.
    Player player(game, With({{"PLAYER_INPUT_SCRIPT", "40+DOWN 41-DOWN 50+DOWN 51-DOWN 70+Z 71-Z"}}));
    EXPECT_EQ(player.WaitExit(15000), 0);
    EXPECT_EQ(ReadFile(game / "user_data/Window.dat"), Le({443, 5, 192, 144, 640, 480, 0, 0}));
}

} // namespace

TEST_F(StartupProcessTest, TheTitleMusicIsHeardOnARealAudioDevice)
{
    // SDL's disk driver is a real device that writes what the mixer produced, at the device's pace.
    const fs::path game = GameFolder();
    const fs::path samples = runtime / "title-music.raw";
    Player player(game, With({{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", samples.string()}}));
    ASSERT_TRUE(WaitForReport(player, game, "Mode : "));
    // Two seconds from the first sound on: the device writes silence until the player unpauses
    // it, which a loaded machine may take a while to do.
    const auto soundingSamples = [&] {
        // Reads the whole file again from its start on every call, because the device is still
        // appending to it. Leading zeros are dropped and later ones kept: 0, 0, 0.1, 0, 0.2 gives
        // 0.1, 0, 0.2.
        std::ifstream in(samples, std::ios::binary);
        std::vector<float> heard;
        float sample = 0;
        // A sample that is only partly written makes the read fail and is left out.
        while (in.read(reinterpret_cast<char*>(&sample), sizeof sample))
            if (!heard.empty() || sample != 0.0f)
                heard.push_back(sample);
        return heard;
    };
    // Two seconds at 44100 Hz in two channels are 176400 samples. After 1000 rounds the test goes
    // on with what there is and leaves the verdict to the peak.
    for (int i = 0; i < 1000 && soundingSamples().size() < 2 * 44100 * 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    player.Terminate();
    EXPECT_EQ(player.WaitExit(10000), 0);

    std::vector<float> heard = soundingSamples();
    // Cuts a longer recording to the same two seconds; a shorter one keeps its length, since
    // growing it would add silence. Without any sound the list is empty, the peak stays 0 and the
    // check fails.
    heard.resize(std::min<std::size_t>(heard.size(), 2 * 44100 * 2));
    float peak = 0;
    for (float sample : heard)
        peak = std::max(peak, std::abs(sample));
    EXPECT_GT(peak, 0.02f) << "the title tune (bgm\\Title.mid) is not heard in " << heard.size() << " samples";
}
