/*
 * Runs the game's start-up and scene manager inside a test and returns the frame presented last.
 * The constructor copies a cached demo game into the run's folder; Start resets the globals,
 * writes System.ini and calls InitGame; EnterScene and RunFrames then drive gSceneManager while
 * capture_ keeps the frames. The scene manager, drawing layer, game data and input are shared by
 * the whole process, so two runs must not be in use at once. The same reset is made before
 * start-up and on destruction.
 */
#include "tests/support/SceneRun.h"

#include "base/ProcessFlags.h"
#include "base/Report.h"
#include "data/DataGlobals.h"
#include "data/SystemIni.h"
#include "game/SceneFactory.h"
#include "game/SceneManager.h"
#include "media/graphics/DeviceRecovery.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/LayerReset.h"
#include "media/graphics/ResourceTables.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "platform/CloseRequest.h"
#include "platform/input/KeyTable.h"
#include "shell/GraphicsStartup.h"
#include "shell/InitGame.h"
#include "tests/support/DemoGameFolder.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace golden {

namespace {

// Sets an environment variable for the object's life and puts the old value back.
class ScopedEnvironment {
public:
    // Only the pointer to name is kept, so the text must outlive the object, as a string literal
    // does. An empty value removes the variable instead of setting it to an empty text.
    ScopedEnvironment(const char* name, const std::string& value) : name_(name)
    {
        // Copied before the change, because setenv may invalidate what getenv returned. An unset
        // old_ means the variable did not exist, and the destructor then removes it again.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value.empty())
            unsetenv(name);
        else
            setenv(name, value.c_str(), 1);
    }
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The demo game is written once per build of the tool into the build tree (the tool takes about
// half a second) and copied from there. A folder is complete once it has its final name, so test
// programs running at the same time never see half of one.
std::filesystem::path DemoGameMaster(std::string& error)
{
    const std::filesystem::path tool = test_support::DemoGameTool();
    std::error_code code;
    // The tool's write time becomes part of the folder name, so a rebuilt tool gets a new folder
    // and the game of an older build is not reused.
    const auto stamp = std::filesystem::last_write_time(tool, code).time_since_epoch().count();
    if (code) {
        error = "no demo-game tool at " + tool.string();
        return {};
    }
    const std::filesystem::path master = std::filesystem::path(PLAYER_TESTS_BINARY_DIR) /
                                         ("golden-demo-game-" + std::to_string(static_cast<unsigned long long>(stamp)));
    if (std::filesystem::is_directory(master / "data"))
        return master;
    // The process id keeps programs running at the same time out of each other's unfinished
    // folders. A leftover under the same name is removed first.
    const std::filesystem::path partial = master.string() + ".part" + std::to_string(getpid());
    std::filesystem::remove_all(partial, code);
    std::filesystem::create_directories(partial, code);
    {
        // The demo game is written under the same font setting that Start uses, and the old
        // setting is back before the rename.
        const ScopedEnvironment font("PLAYER_FONT_FILE", kPinnedFontFile);
        const ::testing::AssertionResult written = test_support::WriteDemoGame(partial);
        if (!written) {
            error = written.message();
            std::filesystem::remove_all(partial, code);
            return {};
        }
    }
    // Renaming onto a folder that has files in it fails, so when two programs race, the first
    // one's folder stays and the second discards its own.
    std::filesystem::rename(partial, master, code);
    if (code) // another program finished first
        std::filesystem::remove_all(partial, code);
    return master;
}

// Only three values follow the mode: DirectDraw16Window gives Direct3D=0, WindowMode=1 and Bpp=16.
std::string SystemIniFor(const DisplayMode& mode)
{
    return "Direct3D=" + std::to_string(mode.direct3D) +
           "\nBgm=0\nSeVolume=0\nWindowMode=" + std::to_string(mode.windowMode) + "\nBpp=" + std::to_string(mode.bpp) +
           "\nFrameRate=60\nVSync=0\nTestMode=0\nExit\n";
}

// The real graphics layer on a desktop of the mode's depth, its frames without pacing, stopwatch
// and frame-rate overlay.
class UnpacedGraphicsLayer final : public DeviceGraphicsLayer {
public:
    explicit UnpacedGraphicsLayer(int desktopDepth) : DeviceGraphicsLayer(nullptr), desktopDepth_(desktopDepth) {}

    [[nodiscard]] int DesktopColourDepth() override { return desktopDepth_; }
    void WaitFrameTime() override {}
    void BeginFrame() override
    {
        if (!Direct3D())
            gfx::DDRestore();
    }
    void EndFrame() override {}
    // Under Direct3D a failed present is reported to the caller; under DirectDraw the result is
    // dropped and the answer is true.
    [[nodiscard]] bool Present() override
    {
        if (Direct3D())
            return gfx::D3DPresent(0, 0, nullptr) != 0;
        gfx::DDPresent(false);
        return true;
    }

private:
    int desktopDepth_;
};

void ResetGameState()
{
    // The scenes go first, while the drawing layer and the game data they may still use are in
    // place.
    gSceneManager.DeleteScenes();
    gSceneManager.SetFactory(nullptr);
    gSceneManager.SetFrameSteps(nullptr);
    gSceneManager.current = gSceneManager.next = gSceneManager.previous = gSceneManager.keep = 0;
    gfx::ResetDrawingLayer();
    ResetGameData();
    IniValues = {};
    platform::ReleaseAllKeys();
    for (InputState& input : InputStates)
        input = InputState{};
    MenuCursorStack.Clear();
    ResetProcessFlagsForTesting();
    platform::ResetCloseRequestForTesting();
}

} // namespace

// An 8-bit mode is given a 32-bit desktop; the others get a desktop of their own depth, so bpp 16
// gives 16. A constructor has no result to return, so problems are recorded as test failures.
SceneRun::SceneRun(const DisplayMode& mode)
    : mode_(mode), graphics_(std::make_unique<UnpacedGraphicsLayer>(mode.bpp == 8 ? 32 : mode.bpp))
{
    std::string error;
    const std::filesystem::path master = DemoGameMaster(error);
    if (master.empty()) {
        ADD_FAILURE() << "the demo game: " << error;
        return;
    }
    std::error_code code;
    std::filesystem::copy(master, folder_.Path(), std::filesystem::copy_options::recursive, code);
    if (code)
        ADD_FAILURE() << "copying the demo game from " << master << ": " << code.message();
    platform::GameFolder().Invalidate();
}

// The layers passed to InitGame are members, so they still exist while UnInitGame runs here. The
// state is reset even when Start was never called.
SceneRun::~SceneRun()
{
    if (started_)
        UnInitGame();
    ResetGameState();
}

::testing::AssertionResult SceneRun::Start(const std::string& inputScript)
{
    // Checked before any global state is touched; on this return started_ is still false and the
    // destructor skips UnInitGame.
    if (!std::filesystem::is_regular_file(kPinnedFontFile))
        return ::testing::AssertionFailure()
               << "no font file " << kPinnedFontFile << " (tools/install-deps.sh installs fonts-ipafont-gothic)";
    ResetGameState();
    // Replaces any System.ini a test put into the folder earlier; changes to other files are kept.
    folder_.WriteFile("System.ini", SystemIniFor(mode_));
    platform::GameFolder().Invalidate();
    if (ReportOpen("Report_Game.txt") != 1)
        return ::testing::AssertionFailure() << "cannot create the report file";

    // Collects the message boxes of start-up, so that their texts can be added to the failure
    // below.
    test_support::RecordingMessageBoxes boxes;
    bool ok = false;
    {
        // These settings hold only while InitGame runs; the previous values are back before its
        // result is looked at.
        const ScopedEnvironment seed("PLAYER_RANDOM_SEED", "1");
        const ScopedEnvironment font("PLAYER_FONT_FILE", kPinnedFontFile);
        const ScopedEnvironment script("PLAYER_INPUT_SCRIPT", inputScript);
        ok = InitGame(1, StartupLayers{*graphics_, sound_});
    }
    // Set even when InitGame failed, so that the destructor also cleans up after a partial
    // start-up.
    started_ = true;
    if (!ok) {
        auto failure = ::testing::AssertionFailure() << "start-up failed in " << mode_.name << "\n";
        for (const auto& box : boxes.Boxes())
            failure << "box: " << box.caption << ": " << box.text << "\n";
        return failure << "report:\n" << folder_.ReadFile("Report_Game.txt");
    }
    // A run that fell back to the other renderer would otherwise be compared under the wrong
    // mode's name.
    if (gfx::UsingDirect3D() != (mode_.direct3D != 0))
        return ::testing::AssertionFailure() << mode_.name << " started on the other renderer";
    // Attached only after start-up, so capture_ holds no frame from before this point.
    gfx::DDSetFrameSink(&capture_);
    gSceneManager.SetFactory(MakeScene);
    return ::testing::AssertionSuccess();
}

// Call it after Start, which sets both fields back to 0. Giving them the same value leaves no
// earlier scene change pending.
void SceneRun::EnterScene(SceneType type)
{
    gSceneManager.current = type;
    gSceneManager.next = type;
}

platform::XrgbFrame SceneRun::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        gSceneManager.Run();
    // The frame may come from an earlier call when this one presented nothing; the failure is for
    // a run that has no kept frame at all.
    std::optional<platform::XrgbFrame> frame = capture_.LastKept();
    if (!frame) {
        ADD_FAILURE() << "no frame was presented";
        return {};
    }
    return *frame;
}

} // namespace golden
