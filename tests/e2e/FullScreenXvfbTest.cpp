// The real player in full screen (WindowMode=0) on a real X server, a virtual one of the test's own
// with no window manager and with one (openbox), with DirectDraw and with Direct3D: the window
// covers the screen and shows the game letterboxed with its aspect kept and the cursor hidden; the
// game stands still while another window is active or its own is minimised, and goes on and
// presents again when it comes back; a box raised in full screen is a window on top of the game's,
// where the player sees it, with the cursor shown.
#include "tests/e2e/PlayerProcess.h"
#include "tests/e2e/XvfbScreen.h"

#include <X11/keysym.h>

#include <algorithm>
#include <tuple>
#include <functional>
#include <memory>

using namespace e2e;

namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;
// 640 x 480 scaled by two into 1280 x 1024: bars of 32 rows above and below.
constexpr int kScale = 2;
constexpr int kPictureTop = (kScreenHeight - 480 * kScale) / 2;
constexpr int kCaptureEvery = 5;

struct BackEnd {
    const char* name;
    int direct3D; // the System.ini value
};

void PrintTo(const BackEnd& backEnd, std::ostream* out)
{
    *out << backEnd.name;
}

enum class Desktop { Bare, WindowManager };

void PrintTo(Desktop desktop, std::ostream* out)
{
    *out << (desktop == Desktop::Bare ? "no window manager" : "openbox");
}

using Setup = std::tuple<BackEnd, Desktop>;

std::string SetupName(const ::testing::TestParamInfo<Setup>& setup)
{
    return std::string(std::get<0>(setup.param).name) +
           (std::get<1>(setup.param) == Desktop::Bare ? "_NoWindowManager" : "_Openbox");
}

// A captured 640 x 480 frame as 0xRRGGBB pixels; empty when the file is not whole yet.
std::vector<std::uint32_t> ReadFrame(const fs::path& path)
{
    const std::string bmp = ReadFile(path);
    constexpr std::size_t kStride = 640 * 3;
    if (bmp.size() < 54 + kStride * 480)
        return {};
    const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bmp[i])); };
    const std::size_t offset = at(10) | at(11) << 8 | at(12) << 16 | at(13) << 24;
    if (offset + kStride * 480 > bmp.size())
        return {};
    std::vector<std::uint32_t> frame(640 * 480);
    for (std::size_t y = 0; y < 480; ++y)
        for (std::size_t x = 0; x < 640; ++x) {
            const std::size_t i = offset + (479 - y) * kStride + x * 3;
            frame[y * 640 + x] = at(i + 2) << 16 | at(i + 1) << 8 | at(i);
        }
    return frame;
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class FullScreenXvfbTest : public PlayerProcessTest, public ::testing::WithParamInterface<Setup> {
protected:
    void SetUp() override
    {
        PlayerProcessTest::SetUp();
        if (::access(kXvfbBinary, X_OK) != 0)
            GTEST_SKIP() << kXvfbBinary << " is not installed (Debian package xvfb)";
        const bool managed = std::get<1>(GetParam()) == Desktop::WindowManager;
        if (managed && ::access(kWindowManagerBinary, X_OK) != 0)
            GTEST_SKIP() << kWindowManagerBinary << " is not installed (Debian package openbox)";
        screen = std::make_unique<XvfbScreen>(kScreenWidth, kScreenHeight);
        ASSERT_TRUE(screen->Started()) << screen->Failure();
        if (managed) {
            ASSERT_TRUE(screen->StartWindowManager()) << "openbox does not manage the screen";
        }
        frames = runtime / "frames";
    }
    void TearDown() override
    {
        player.reset();
        screen.reset();
        PlayerProcessTest::TearDown();
    }

    // The demo game in full screen with the back end of the test, the frame-rate overlay off.
    fs::path FullScreenGame()
    {
        const fs::path game = GameFolder();
        std::ofstream(game / "System.ini", std::ios::binary)
            << "Direct3D=" << std::get<0>(GetParam()).direct3D
            << "\nBgm=0\nSeVolume=0\nWindowMode=0\nBpp=0\nFrameRate=60\nVSync=2\nTestMode=0\nExit\n";
        return game;
    }

    void Start(const fs::path& game)
    {
        player = std::make_unique<Player>(game, With({{"SDL_VIDEODRIVER", "x11"},
                                                      {"DISPLAY", screen->DisplayName()},
                                                      {"PLAYER_FRAME_CAPTURE", std::to_string(kCaptureEvery) + ":" +
                                                                                   frames.string()}}));
    }

    // The player's viewable window (the largest, should it have more).
    std::optional<ProgramWindow> GameWindow()
    {
        std::optional<ProgramWindow> found;
        for (const ProgramWindow& window : screen->ProgramWindows())
            if (window.viewable && window.pid == player->Pid() &&
                (!found || window.width * window.height > found->width * found->height))
                found = window;
        return found;
    }

    // Waits for the game's window to cover the screen and the title to have faded in.
    void WaitForTheTitle()
    {
        ASSERT_TRUE(WaitFor(
            [&] {
                const std::optional<ProgramWindow> window = GameWindow();
                return window && window->width == kScreenWidth && window->height == kScreenHeight;
            },
            20000))
            << "no full-screen window of the player";
        ASSERT_TRUE(WaitFor([&] { return fs::exists(frames / "frame_000090.bmp"); }, 20000)) << "no title frames";
    }

    // The number of the newest captured frame.
    int FramesCaptured() const
    {
        int newest = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(frames, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() == 16 && name.rfind("frame_", 0) == 0)
                newest = std::max(newest, std::atoi(name.c_str() + 6));
        }
        return newest;
    }

    // The newest whole captured frame.
    std::vector<std::uint32_t> NewestFrame() const
    {
        char name[32];
        for (int number = FramesCaptured(); number > 0; number -= kCaptureEvery) {
            std::snprintf(name, sizeof name, "frame_%06d.bmp", number);
            if (std::vector<std::uint32_t> frame = ReadFrame(frames / name); !frame.empty())
                return frame;
        }
        return {};
    }

    // How far the screen shows the newest frame letterboxed: the share of the picture's screen
    // pixels that show the frame's pixel scaled by two, and the number of pixels in the bars above
    // and below it that are not black.
    struct OnScreen {
        double same = 0;
        int lit = -1;
        [[nodiscard]] bool Shown() const { return same >= 0.98 && lit == 0; }
    };
    OnScreen GameOnScreen()
    {
        const std::vector<std::uint32_t> frame = NewestFrame();
        const ScreenGrab grab = screen->Grab();
        OnScreen seen;
        if (frame.empty() || grab.width != kScreenWidth || grab.height != kScreenHeight)
            return seen;
        seen.lit = 0;
        for (int y = 0; y < kScreenHeight; ++y)
            if (y < kPictureTop || y >= kPictureTop + 480 * kScale)
                for (int x = 0; x < kScreenWidth; ++x)
                    seen.lit += grab.At(x, y) != 0;
        long same = 0;
        for (int y = 0; y < 480 * kScale; ++y)
            for (int x = 0; x < 640 * kScale; ++x)
                same += grab.At(x, kPictureTop + y) == frame[static_cast<std::size_t>(y / kScale * 640 + x / kScale)];
        seen.same = static_cast<double>(same) / (640.0 * 480.0 * kScale * kScale);
        return seen;
    }

    // Expects the screen to show the newest frame letterboxed, within a few seconds (a window just
    // brought back is drawn again).
    void ExpectTheGameOnScreen()
    {
        const std::vector<std::uint32_t> frame = NewestFrame();
        ASSERT_FALSE(frame.empty());
        ASSERT_NE(frame[10 * 640 + 10], frame[10 * 640 + 11]) << "the title picture is a pattern";
        OnScreen seen;
        WaitFor([&] { return (seen = GameOnScreen()).Shown(); }, 5000);
        EXPECT_GE(seen.same, 0.98) << "the picture is not the game's frame scaled by two";
        EXPECT_EQ(seen.lit, 0) << "the bars above and below the picture are black";
    }

    std::unique_ptr<XvfbScreen> screen;
    std::unique_ptr<Player> player;
    fs::path frames;
};

TEST_P(FullScreenXvfbTest, TheWindowCoversTheScreenWithThePictureLetterboxedAndNoCursor)
{
    Start(FullScreenGame());
    WaitForTheTitle();
    if (HasFatalFailure())
        return;
    const std::optional<ProgramWindow> window = GameWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    ExpectTheGameOnScreen();
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{640, 512}, {5, 5}, {1270, 1020}}) {
        screen->MovePointer(x, y);
        EXPECT_FALSE(screen->CursorVisible()) << "the cursor at " << x << "," << y;
    }
    player->Terminate();
    EXPECT_EQ(player->WaitExit(10000), 0);
}

TEST_P(FullScreenXvfbTest, TheGameStandsStillWhileAnotherWindowIsActiveOrItIsMinimisedAndGoesOnWhenBack)
{
    Start(FullScreenGame());
    WaitForTheTitle();
    if (HasFatalFailure())
        return;
    const Window game = GameWindow()->id;
    const auto standsStill = [&] {
        const int before = FramesCaptured();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        return FramesCaptured() == before;
    };
    const auto goesOn = [&] {
        const int before = FramesCaptured();
        return WaitFor([&] { return FramesCaptured() >= before + 3 * kCaptureEvery; }, 10000);
    };
    EXPECT_FALSE(standsStill()) << "the title runs while the game is active";

    // Another window becomes the active one, and then the game again: by Alt+Tab where a window
    // manager switches windows, else as it would.
    // A window manager still starting, or slowed by a loaded machine, can miss a quick Alt+Tab,
    // so it is pressed again as a hand would, a few times at most.
    const auto altTabTo = [&](Window target) {
        for (int press = 0; press < 3; ++press) {
            screen->PressAltTab();
            if (WaitFor([&] { return screen->ActiveWindow() == target; }, 5000))
                return true;
        }
        return false;
    };
    const Window other = screen->MakeWindow(100, 100, 300, 200, 0x2060A0);
    if (screen->HasWindowManager()) {
        screen->Activate(game); // the new window may have taken the focus
        ASSERT_TRUE(WaitFor([&] { return screen->ActiveWindow() == game; }, 5000));
        EXPECT_TRUE(altTabTo(other)) << "Alt+Tab does not switch";
    } else {
        screen->Activate(other);
    }
    EXPECT_TRUE(WaitFor(standsStill, 5000)) << "the game runs on while another window is active";
    if (screen->HasWindowManager()) {
        EXPECT_TRUE(altTabTo(game)) << "Alt+Tab does not switch back";
    } else {
        screen->Activate(game);
    }
    EXPECT_TRUE(goesOn()) << "the game does not go on when active again";
    ExpectTheGameOnScreen(); // over the other window, whose place shows the game again

    // Minimised, then brought back.
    screen->Minimise(game);
    EXPECT_TRUE(WaitFor([&] { return !GameWindow(); }, 5000)) << "the window is still shown";
    EXPECT_TRUE(WaitFor(standsStill, 5000)) << "the game runs on minimised";
    ASSERT_TRUE(player->Running());
    screen->Activate(game);
    ASSERT_TRUE(WaitFor([&] { return GameWindow().has_value(); }, 5000));
    EXPECT_TRUE(goesOn()) << "the game does not go on once restored";
    const std::optional<ProgramWindow> window = GameWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->x, 0);
    EXPECT_EQ(window->y, 0);
    EXPECT_EQ(window->width, kScreenWidth);
    EXPECT_EQ(window->height, kScreenHeight);
    ExpectTheGameOnScreen();

    player->Terminate();
    EXPECT_EQ(player->WaitExit(10000), 0);
}

TEST_P(FullScreenXvfbTest, ABoxRaisedInFullScreenIsAWindowOnTopOfTheGameWithTheCursorShown)
{
    // Without its title picture the game says so in a box, over the full-screen window, and ends.
    const fs::path game = FullScreenGame();
    fs::remove(game / "bmp/Title.bmp");
    Start(game);
    std::optional<ProgramWindow> box;
    ASSERT_TRUE(WaitFor(
        [&] {
            const std::optional<ProgramWindow> gameWindow = GameWindow();
            for (const ProgramWindow& window : screen->ProgramWindows())
                if (gameWindow && window.viewable && window.transientFor == gameWindow->id)
                    box = window;
            return box.has_value();
        },
        20000))
        << "no box window over the game's";
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // drawn

    // The box is above the full-screen window in the stacking order, and in the screen grab.
    for (const ProgramWindow& window : screen->ProgramWindows())
        if (window.id == box->id)
            box = window; // where the box was drawn
    const std::optional<ProgramWindow> gameWindow = GameWindow();
    ASSERT_TRUE(gameWindow);
    EXPECT_EQ(gameWindow->width, kScreenWidth);
    EXPECT_EQ(gameWindow->height, kScreenHeight);
    EXPECT_GT(box->stackPlace, gameWindow->stackPlace);
    EXPECT_GT(box->width, 50);
    EXPECT_GT(box->height, 30);
    const ScreenGrab grab = screen->Grab();
    std::map<std::uint32_t, int> colours;
    for (int y = std::max(0, box->y); y < std::min(kScreenHeight, box->y + box->height); ++y)
        for (int x = std::max(0, box->x); x < std::min(kScreenWidth, box->x + box->width); ++x)
            ++colours[grab.At(x, y)];
    const auto background = std::max_element(colours.begin(), colours.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    ASSERT_NE(background, colours.end());
    EXPECT_NE(background->first, 0u) << "the box's area shows the black full-screen picture";
    EXPECT_GT(background->second, box->width * box->height / 3) << "the box's area is not one box";
    EXPECT_NE(grab.At(5, 5), background->first) << "the game's window is not the box's colour";

    // The cursor is shown over the game while the box is up.
    screen->MovePointer(5, 5);
    EXPECT_TRUE(screen->CursorVisible());

    // Return answers the box; the start then ends with its code.
    screen->PressKey(box->id, XK_Return);
    EXPECT_EQ(player->WaitExit(15000), 1);
}

INSTANTIATE_TEST_SUITE_P(BackEnds, FullScreenXvfbTest,
                         ::testing::Combine(::testing::Values(BackEnd{"DirectDraw", 0}, BackEnd{"Direct3D", 1}),
                                            ::testing::Values(Desktop::Bare, Desktop::WindowManager)),
                         SetupName);

} // namespace
