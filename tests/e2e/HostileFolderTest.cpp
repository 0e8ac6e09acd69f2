// Game folders as a stranger may ship them: links out of the folder, FIFOs, huge or bogus files,
// left-overs of a crash. Each is built from the demo game in a temporary folder and the real player
// is started in it; what the user sees (exit code, box, report, files outside the folder) is checked.
#include "tests/e2e/PlayerProcess.h"

#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace e2e;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Le32(std::uint32_t value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<char>(value >> (8 * i)));
    return bytes;
}

std::string Le16(std::uint16_t value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A bitmap's two headers: info header of 40 bytes, pixel data at pixelsAt.
std::string BitmapHeaders(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression,
                          std::uint32_t pixelsAt, std::uint32_t fileSize)
{
    std::string bytes = "BM" + Le32(fileSize) + Le32(0) + Le32(pixelsAt);
    bytes += Le32(40) + Le32(static_cast<std::uint32_t>(width)) + Le32(static_cast<std::uint32_t>(height)) + Le16(1) +
             Le16(bits) + Le32(compression) + Le32(fileSize - pixelsAt) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
    return bytes;
}

// An 8 x 8 picture of 24 bits: a sheet, but far too small for the 16 x 24 colour chart of a palette.
std::string TinyBitmap()
{
    const std::string pixels(8 * 24, '\x40');
    return BitmapHeaders(8, 8, 24, 0, 54, static_cast<std::uint32_t>(54 + pixels.size())) + pixels;
}

// About a kilobyte of run-length codes that declare 16384 x 4096 pixels (64 M): a few codes, then
// the end of the picture.
std::string TinyHugeRunLengthBitmap()
{
    std::string table(256 * 4, '\0');
    std::string codes;
    for (int i = 0; i < 40; ++i)
        codes += std::string("\xFF\x01", 2);
    codes += std::string("\x00\x01", 2);
    const auto pixelsAt = static_cast<std::uint32_t>(54 + table.size());
    return BitmapHeaders(16384, 4096, 8, 1, pixelsAt, static_cast<std::uint32_t>(pixelsAt + codes.size())) + table +
           codes;
}

// A sparse file of the given size that starts like a bitmap: costs no disk, but reading it whole
// would cost its size in memory.
void SparseBitmap(const fs::path& path, std::uintmax_t size)
{
    fs::remove(path);
    WriteFile(path, BitmapHeaders(640, 480, 24, 0, 54, 0xFFFFFFFFu));
    fs::resize_file(path, size);
}

constexpr int kRunsUntilClosed = -100;

struct HostileCase {
    const char* name;
    // Plants the hostile entries; outside is a folder beside the game, for link targets.
    std::function<void(const fs::path& game, const fs::path& outside)> plant;
    int exitCode;           // kRunsUntilClosed: starts, runs and ends in order (0) when closed
    std::string boxes;      // the box log, exactly ("" for no box)
    std::string reportHas;  // an ASCII part the report must hold ("" for no check)
    // What must hold afterwards (outside files untouched, left-overs gone, ...).
    std::function<void(const fs::path& game, const fs::path& outside)> check;
    long maxResidentMb = 0; // the most memory the run may have held (0: no check)
};

const std::string kOutsideText = "the user's own file\n";
const std::string kReportBox = "エラー\tReport_Game.txt が作成出来ません！\n";

std::ostream& operator<<(std::ostream& out, const HostileCase& c)
{
    return out << c.name;
}

void OutsideFileUnchanged(const fs::path&, const fs::path& outside)
{
    EXPECT_EQ(ReadFile(outside / "victim.txt"), kOutsideText);
}

const HostileCase kCases[] = {
    {"ReportLinkedToAFileOutside",
     [](const fs::path& game, const fs::path& outside) {
         fs::create_symlink(outside / "victim.txt", game / "Report_Game.txt");
     },
     1, kReportBox, "", OutsideFileUnchanged},
    {"ReportLinkedToAFileInside",
     [](const fs::path& game, const fs::path&) {
         // Even inside the folder a write never goes through a link.
         WriteFile(game / "notes.txt", kOutsideText);
         fs::create_symlink(game / "notes.txt", game / "Report_Game.txt");
     },
     1, kReportBox, "",
     [](const fs::path& game, const fs::path&) { EXPECT_EQ(ReadFile(game / "notes.txt"), kOutsideText); }},
    {"ReportIsAFifo",
     [](const fs::path& game, const fs::path&) { ASSERT_EQ(::mkfifo((game / "Report_Game.txt").c_str(), 0644), 0); },
     1, kReportBox, "", nullptr},
    {"SystemDatLinkedToACopyOutside",
     [](const fs::path& game, const fs::path& outside) {
         const fs::path data = game / "data/database/System.dat";
         fs::copy_file(data, outside / "System.dat");
         fs::remove(data);
         fs::create_symlink(outside / "System.dat", data);
     },
     1, "エラー\tdata\\database\\System.dat のロードに失敗！\n", "", nullptr},
    {"LandDatIsAFifo",
     [](const fs::path& game, const fs::path&) {
         const fs::path data = game / "data/database/Land.dat";
         fs::remove(data);
         ASSERT_EQ(::mkfifo(data.c_str(), 0644), 0);
     },
     1, "エラー\tdata\\database\\Land.dat のロードに失敗！\n", "", nullptr},
    {"HugeSparseTitlePicture",
     [](const fs::path& game, const fs::path&) { SparseBitmap(game / "bmp/Title.bmp", 3ull << 30); }, 1,
     "エラー\tbmp\\Title.bmp の読み込みに失敗！\n", "bmp\\Title.bmp : larger than ", nullptr, 1024},
    {"TinyRunLengthPictureDeclaringSixtyFourMegapixels",
     [](const fs::path& game, const fs::path&) { WriteFile(game / "bmp/Title.bmp", TinyHugeRunLengthBitmap()); }, 1,
     "エラー\tbmp\\Title.bmp の読み込みに失敗！\n", "bmp\\Title.bmp : bad size 16384 x 4096", nullptr, 1024},
    {"TitlePictureThatIsNoBitmap",
     [](const fs::path& game, const fs::path&) { WriteFile(game / "bmp/Title.bmp", "GIF89a" + std::string(200, '\x7F')); }, 1,
     "エラー\tbmp\\Title.bmp の読み込みに失敗！\n", "bmp\\Title.bmp : no 'BM' signature", nullptr},
    {"PaletteSheetTooSmallForItsChart",
     [](const fs::path& game, const fs::path&) {
         WriteFile(game / "System.ini", "Direct3D=1\nExit\n"); // the palette is read from the sheet
         WriteFile(game / "bmp/Palette.bmp", TinyBitmap());
     },
     1, "エラー\tbmp\\Palette.bmp の読み込みに失敗！\n", "bmp\\Palette.bmp : no palette", nullptr},
    {"HugeSparseSystemIni",
     [](const fs::path& game, const fs::path&) {
         WriteFile(game / "System.ini", "Bgm=0\nExit\n");
         fs::resize_file(game / "System.ini", 2ull << 30);
     },
     kRunsUntilClosed,
     "エラー\tSystem.ini の読み込みに失敗しました！\\nSystem.ini のバージョンが古い可能性があります。\n",
     "System.ini : larger than ", nullptr, 1024},
    {"SystemIniOfBinaryGarbage",
     [](const fs::path& game, const fs::path&) {
         std::string garbage;
         for (int i = 0; i < 4096; ++i)
             garbage.push_back(static_cast<char>((i * 7919 + 13) % 251));
         WriteFile(game / "System.ini", garbage);
     },
     kRunsUntilClosed,
     "エラー\tSystem.ini の読み込みに失敗しました！\\nSystem.ini のバージョンが古い可能性があります。\n", "", nullptr},
    {"UserDataLinkedToAFolderOutside",
     [](const fs::path& game, const fs::path& outside) {
         fs::remove_all(game / "user_data");
         fs::create_directory(outside / "user_data");
         fs::create_directory_symlink(outside / "user_data", game / "user_data");
     },
     kRunsUntilClosed, "", "user_data\\Window.dat ",
     [](const fs::path&, const fs::path& outside) { EXPECT_TRUE(fs::is_empty(outside / "user_data")); }},
    {"WindowDatLinkedToAFileOutside",
     [](const fs::path& game, const fs::path& outside) {
         fs::create_directories(game / "user_data");
         fs::create_symlink(outside / "victim.txt", game / "user_data/Window.dat");
     },
     kRunsUntilClosed, "", "user_data\\Window.dat ", OutsideFileUnchanged},
    {"LeftOversOfSavesKilledMidway",
     [](const fs::path& game, const fs::path& outside) {
         WriteFile(game / "user_data/SaveData01.dat.tmp-a1B2c3", std::string(100000, 's'));
         WriteFile(game / "user_data/Window.dat.tmp-zz9zz9", "half");
         // Not this program's: a link of the same shape and files of other shapes stay.
         fs::create_symlink(outside / "victim.txt", game / "user_data/Boot.dat.tmp-link00");
         WriteFile(game / "user_data/SaveData02.dat.tmp-short", "mine");
     },
     kRunsUntilClosed, "", "",
     [](const fs::path& game, const fs::path&) {
         EXPECT_FALSE(fs::exists(game / "user_data/SaveData01.dat.tmp-a1B2c3"));
         EXPECT_FALSE(fs::exists(game / "user_data/Window.dat.tmp-zz9zz9"));
         EXPECT_TRUE(fs::is_symlink(game / "user_data/Boot.dat.tmp-link00"));
         EXPECT_TRUE(fs::exists(game / "user_data/SaveData02.dat.tmp-short"));
     }},
};

class HostileFolderTest : public PlayerProcessTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    // Waits until start-up is through (the display report is written); false when the player ended.
    static bool WaitUntilStarted(Player& player, const fs::path& game, int timeoutMs = 15000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (ReadFile(game / "Report_Game.txt").find("\nMode : ") != std::string::npos)
                return true;
            if (!player.Running())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
};

} // namespace

TEST_P(HostileFolderTest, EndsOrRunsAsItShouldAndSaysWhy)
{
    const HostileCase& c = GetParam();
    const fs::path game = GameFolder();
    const fs::path outside = runtime / "outside";
    fs::create_directory(outside);
    WriteFile(outside / "victim.txt", kOutsideText);
    c.plant(game, outside);
    if (HasFatalFailure())
        return;

    const fs::path log = runtime / "boxes.txt";
    Player player(game, With({{"PLAYER_BOX_LOG", log.string()}}));
    int exitCode = 0;
    if (c.exitCode == kRunsUntilClosed) {
        ASSERT_TRUE(WaitUntilStarted(player, game)) << "exit " << player.WaitExit(0) << "\n" << ReadFile(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // a few frames
        player.Terminate();
        exitCode = player.WaitExit(10000);
        EXPECT_EQ(exitCode, 0);
    } else {
        // Within seconds: no FIFO or huge file may hold the start up.
        exitCode = player.WaitExit(10000);
        EXPECT_EQ(exitCode, c.exitCode) << "-1: still running";
    }
    EXPECT_EQ(ReadFile(log), c.boxes);
    if (!c.reportHas.empty()) {
        const std::string report = ReadFile(game / "Report_Game.txt");
        EXPECT_NE(report.find(c.reportHas), std::string::npos) << report;
    }
    if (c.maxResidentMb > 0 && exitCode >= 0) {
        EXPECT_LT(player.MaxResidentKb() / 1024, c.maxResidentMb);
    }
    if (c.check)
        c.check(game, outside);
}

INSTANTIATE_TEST_SUITE_P(Folders, HostileFolderTest, ::testing::ValuesIn(kCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PlayerProcessTest, TwoStartsWithDifferentEnvironmentsStillMeetTheLock)
{
    const fs::path game = GameFolder();
    const fs::path runtimeA = runtime / "a";
    const fs::path runtimeB = runtime / "b";
    fs::create_directories(runtimeA);
    fs::create_directories(runtimeB);
    Player first(game, With({{"XDG_RUNTIME_DIR", runtimeA.string()}, {"TMPDIR", runtimeA.string()}}));
    ASSERT_TRUE(WaitUntilHolding(first, game));

    const fs::path log = runtime / "boxes.txt";
    Player second(game, With({{"XDG_RUNTIME_DIR", runtimeB.string()},
                              {"TMPDIR", runtimeB.string()},
                              {"PLAYER_BOX_ANSWERS", "no"},
                              {"PLAYER_BOX_LOG", log.string()}}));
    EXPECT_EQ(second.WaitExit(10000), 0);
    EXPECT_EQ(ReadFile(log), "二重起動\t既に起動しています。\\n実行中のプログラムを閉じて再起動しますか？\n");
    EXPECT_TRUE(first.Running());
    first.Terminate();
    EXPECT_EQ(first.WaitExit(5000), 0);
    // The lock is the folder itself: nothing is left in either environment's folders.
    EXPECT_TRUE(fs::is_empty(runtimeA));
    EXPECT_TRUE(fs::is_empty(runtimeB));
}

// A full disk: no file may grow past a few hundred bytes (the limit holds for every file of the
// process, the standard error's file too, so it leaves room for the one line said there). Once
// the report cannot take its lines, that is said on the standard error; the game runs on and ends
// in order.
TEST_F(PlayerProcessTest, AFullDiskIsSaidOnTheStandardErrorWhileTheGameRunsOn)
{
    const fs::path game = GameFolder();
    const fs::path errors = runtime / "stderr.txt";
    constexpr long kRoomLeft = 256;
    Player player(game, With({}), errors, kRoomLeft);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(player.Running()) << ReadFile(errors);
    player.Terminate();
    const int exitCode = player.WaitExit(10000);
    const std::string said = ReadFile(errors);
    EXPECT_NE(said.find("player: cannot write to"), std::string::npos) << said;
    EXPECT_LE(fs::file_size(game / "Report_Game.txt"), static_cast<std::uintmax_t>(kRoomLeft));
    EXPECT_EQ(exitCode, 0) << "a full disk alone is no failure: the game is played on";
}
