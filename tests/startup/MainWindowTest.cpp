// The main window's share of start-up and shut-down: the music rule of WM_USER+2, the device
// restore of WM_USER+100, and the placement saved on close.
#include "data/SystemIni.h"
#include "shell/MusicRule.h"
#include "shell/WinMain.h"
#include "shell/WindowPlacement.h"
#include "tests/support/ProcessFixtures.h"
#include "tests/support/TempGameFolder.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace platform;

namespace {

// Each call is kept as one line of text, so a single vector comparison checks which calls were
// made, with what numbers and in what order.
class RecordingMusic final : public MusicControl {
public:
    void Play(int channel, int track, int a, int b) override { calls.push_back(Text("Play", channel, track, a, b)); }
    void Resume(int channel, int track, int a, int b) override { calls.push_back(Text("Resume", channel, track, a, b)); }
    void Stop() override { calls.push_back("Stop"); }

    std::vector<std::string> calls;

private:
    // The numbers keep the order of the call, so Play with channel 1, track 3, a 0 and b 1 becomes
    // "Play(1,3,0,1)".
    static std::string Text(const char* name, int channel, int track, int a, int b)
    {
        return std::string(name) + "(" + std::to_string(channel) + "," + std::to_string(track) + "," +
               std::to_string(a) + "," + std::to_string(b) + ")";
    }
};

// One row of the rule's table. Empty braces for expected stand for a default-made MusicCall, the
// answer where the rule asks for no call.
struct MusicCase {
    int current;
    int previous;
    bool eventRunning;
    MusicCall expected;
};

TEST(MusicRule, TheCallDependsOnTheSceneTheSceneBeforeAndARunningEventPage)
{
    using K = MusicCall::Kind;
    // The stage is the scene that looks at the one before it. After a battle its music is resumed,
    // but played afresh if an event page is running. After the intermission only a running event
    // page brings a call. The numbers 5 and -1 give the default answer, even with an event
    // running.
    const std::vector<MusicCase> cases = {
        {kSceneTitle, kSceneTitle, false, {K::Play, 0, 1}},
        {kSceneBattle, kSceneStage, false, {K::Play, 0, 1}},
        {kSceneIntermission, kSceneTitle, false, {K::Play, 0, 0}},
        {kSceneWorldMap, kSceneIntermission, false, {K::Play, 0, 0}},
        {kSceneStage, kSceneWorldMap, false, {K::Play, 1, 1}},
        {kSceneStage, kSceneBattle, false, {K::Resume, 1, 1}},
        {kSceneStage, kSceneBattle, true, {K::Play, 1, 1}},
        {kSceneStage, kSceneIntermission, true, {K::Play, 1, 1}},
        {kSceneStage, kSceneIntermission, false, {}},
        {kSceneStage, kSceneStage, false, {}},
        {5, kSceneTitle, false, {}},
        {-1, kSceneTitle, true, {}},
    };
    for (const MusicCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.current) + " after " + std::to_string(test.previous));
        EXPECT_EQ(DecideSceneMusic(test.current, test.previous, test.eventRunning), test.expected);
    }
    StartSceneMusic(nullptr, 0, 0, kSceneTitle, 0, false); // no manager: nothing, no crash
}

// Gives the main window a temporary folder to save into on top of the process fixture. The tests
// hand TheMainWindow, which outlives them, pointers and lambdas to their own locals, so the
// tear-down has to take these back.
class MainWindowStartupTest : public test_support::ProcessFixture {
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        folder = std::make_unique<test_support::TempGameFolder>();
        // The empty file is there to make the user_data directory exist before a placement is
        // saved into it.
        folder->WriteFile("user_data/.keep", "");
        IniValues = {};
    }
    void TearDown() override
    {
        // The test's RecordingMusic and the variables its lambdas refer to are already gone here.
        // They are detached before the base tear-down, so nothing it does can reach them.
        TheMainWindow.SetMusic(nullptr);
        TheMainWindow.SetDeviceRestore(nullptr, nullptr);
        IniValues = {};
        ProcessFixture::TearDown();
        // The folder goes last, after the base tear-down has finished with the process state.
        folder.reset();
    }
    std::unique_ptr<test_support::TempGameFolder> folder;
};

// The first two message numbers become channel and track, and the last two numbers of the call
// come from the scene rule. For example 0 and 2 on the stage after a battle give
// "Resume(0,2,1,1)": channel 0, track 2, then the rule's 1 and 1.
TEST_F(MainWindowStartupTest, MusicRequestsFollowTheCurrentSceneAndCloseStopsTheMusic)
{
    RecordingMusic music;
    Window().Dispatch({WM_USER + 2, 0, 0}); // before the manager exists: nothing
    TheMainWindow.SetMusic(&music);
    gSceneManager.current = kSceneTitle;
    Window().Dispatch({WM_USER + 2, 0, 0});
    gSceneManager.current = kSceneStage;
    gSceneManager.previous = kSceneBattle;
    Window().Dispatch({WM_USER + 2, 0, 2});
    gSceneManager.current = kSceneBattle;
    Window().Dispatch({WM_USER + 2, 1, 3});
    AttachWindow();
    // Posting only queues the close; RunUntilQuit takes it from the queue, which is when "Stop" is
    // recorded after the three music calls.
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_EQ(music.calls, (std::vector<std::string>{"Play(0,0,0,1)", "Resume(0,2,1,1)", "Play(1,3,0,1)", "Stop"}));
}

// Runs the real game thread against the window's message loop. The frame closes the window from
// the game thread, waits until the closing has begun and only then asks for music, so the request
// arrives in the middle of the shut-down.
TEST_F(MainWindowStartupTest, AMusicRequestSentWhileTheGameThreadEndsLeavesTheMusicStopped)
{
    RecordingMusic music;
    TheMainWindow.SetMusic(&music);
    std::atomic<bool> sent{false};
    UseFrame([&] {
        // The exchange returns the old value, so the first frame goes on and later frames return
        // at once. Without it a later frame would post a second close and ask for music again.
        if (sent.exchange(true))
            return;
        // Posted and not sent, because this thread must go on to watch AppClosing while the window
        // thread handles the close.
        PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
        while (!AppClosing.load())
            std::this_thread::yield();
        // A scene starting its music just as the window closes; served while the thread is awaited.
        SendMessage(MainHwnd.load(), kMusicMessage, 0, 0);
    });
    AttachWindow();
    AppActive = 1;
    // The thread starts after AttachWindow because its first frame reads MainHwnd.
    ASSERT_EQ(GameThread.Start(GameThreadProc), 1);
    EXPECT_EQ(RunUntilQuit(), 0);
    EXPECT_TRUE(sent.load());
    // A single "Stop" shows two things: the late request began no music, and the music was stopped
    // only once.
    EXPECT_EQ(music.calls, (std::vector<std::string>{"Stop"}));
}

// Three equal messages meet three states: no callbacks, a restore that fails and a restore that
// works. Only the last may reach the recolouring.
TEST_F(MainWindowStartupTest, DeviceRestoreRecoloursOnlyAfterASuccessfulRestore)
{
    int restores = 0;
    int recolours = 0;
    bool restoreWorks = false;
    Window().Dispatch({WM_USER + 100, 0, 0}); // no back end yet: nothing
    // The first callable reports whether the restore worked, and the second runs only after a
    // true. Both refer to the locals, so setting restoreWorks later changes what the next message
    // meets.
    TheMainWindow.SetDeviceRestore([&] { ++restores; return restoreWorks; }, [&] { ++recolours; });
    Window().Dispatch({WM_USER + 100, 0, 0});
    EXPECT_EQ(restores, 1);
    EXPECT_EQ(recolours, 0);
    restoreWorks = true;
    Window().Dispatch({WM_USER + 100, 0, 0});
    EXPECT_EQ(recolours, 1);
}

// Window mode 1 and a finished start are both needed for a save. With both set, the close itself
// must write the file, which is then read back and compared with the position given to Move.
TEST_F(MainWindowStartupTest, CloseInAWindowAfterStartUpSavesWhereTheWindowIs)
{
    IniValues[kIniWindowMode] = 1;
    GameInitialised = true;
    TheMainWindow.Move(37, 52);
    AttachWindow();
    PostMessage(MainHwnd.load(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunUntilQuit(), 0);
    WindowPlacement saved;
    ASSERT_EQ(LoadWindowPlacement(saved), 1);
    EXPECT_EQ(saved.x, 37);
    EXPECT_EQ(saved.y, 52);
    EXPECT_EQ(saved.width, 640);
    EXPECT_EQ(saved.height, 480);
    EXPECT_EQ(saved.maximised, 0);
    // Eight values of four bytes each make up the 32 bytes.
    EXPECT_EQ(folder->ReadFile("user_data/Window.dat").size(), 32u);
}

struct NoSaveCase {
    const char* name;
    int windowMode;
    bool initialised;
};

// Each row breaks one of the two conditions and keeps the other, so neither can be dropped
// unnoticed. Both rows share the folder, so a file written by the first would fail the second as
// well.
TEST_F(MainWindowStartupTest, FullScreenOrAFailedStartSavesNothing)
{
    for (const NoSaveCase& test : {NoSaveCase{"full screen", 0, true}, NoSaveCase{"start-up not done", 1, false}}) {
        SCOPED_TRACE(test.name);
        IniValues[kIniWindowMode] = test.windowMode;
        GameInitialised = test.initialised;
        TheMainWindow.SavePlacement();
        EXPECT_FALSE(std::filesystem::exists(folder->Path() / "user_data/Window.dat"));
    }
}

// A window with fixed answers, (5, 6) and 640 x 480, whose setters do nothing. The test sets the
// two flags directly and so needs no real window that can be minimised.
class FakeNative final : public NativeWindow {
public:
    void SetPosition(int, int) override {}
    void SetSize(int, int) override {}
    [[nodiscard]] WindowPoint Position() const override { return {5, 6}; }
    [[nodiscard]] WindowSize ClientSize() const override { return {640, 480}; }
    [[nodiscard]] WindowSize DesktopSize() const override { return {1920, 1080}; }
    void SetResizable(bool) override {}
    [[nodiscard]] bool IsMinimized() const override { return minimised; }
    [[nodiscard]] bool IsMaximized() const override { return maximised; }
    bool minimised = false;
    bool maximised = false;
};

TEST_F(MainWindowStartupTest, AMinimisedWindowLeavesTheFileAsItWasAndAMaximisedOneIsNoted)
{
    IniValues[kIniWindowMode] = 1;
    GameInitialised = true;
    FakeNative native;
    TheMainWindow.AttachNative(&native);
    native.maximised = true;
    TheMainWindow.SavePlacement();
    const std::string maximised = folder->ReadFile("user_data/Window.dat");
    WindowPlacement saved;
    ASSERT_EQ(LoadWindowPlacement(saved), 1);
    EXPECT_EQ(saved.x, 5);
    EXPECT_EQ(saved.maximised, 1);

    native.minimised = true;
    // Clearing the flag makes the comparison meaningful: a save that went through now would store
    // maximised as 0 and the bytes would differ from the first file.
    native.maximised = false;
    TheMainWindow.SavePlacement();
    EXPECT_EQ(folder->ReadFile("user_data/Window.dat"), maximised);
    // Puts the fixture's own window back, since native is a local that ends with this test while
    // TheMainWindow lives on.
    TheMainWindow.AttachNative(&Window().Window());
}

} // namespace
