#pragma once
// The demo game run in the test's own process, as the player runs it, for golden frames: start-up
// with the real graphics layer and fonts in one of the nine display modes, the scene manager with
// the real scenes, the input script played into the key table, and every presented frame kept.
//
// What keeps the frames the same from run to run and machine to machine:
// - the generator's seed is fixed (PLAYER_RANDOM_SEED=1 while start-up seeds it);
// - frames are not paced and the frame rate overlay is off, so a frame shows the same whatever
//   the machine's speed;
// - sound and music are stand-ins (the scenes' sound calls find no device and do nothing);
// - the Japanese font is the file of Debian's fonts-ipafont-gothic (PLAYER_FONT_FILE), never a
//   face fontconfig picks, which differs between machines; start-up fails when the file is missing
//   (tools/install-deps.sh installs it). FreeType's rendering of that file is the same on every
//   machine of one Debian release.
#include "game/Scene.h"
#include "platform/display/FrameConverter.h"
#include "platform/display/FrameSink.h"
#include "shell/StartupLayers.h"
#include "tests/support/TempGameFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace golden {

// One way the game can show its frames: renderer, colour depth, full screen or window.
struct DisplayMode {
    const char* name;
    int direct3D;
    int bpp;
    int windowMode; // 0: full screen
};

inline constexpr DisplayMode kDisplayModes[] = {
    {"DirectDraw8FullScreen", 0, 8, 0},   {"DirectDraw16FullScreen", 0, 16, 0}, {"DirectDraw16Window", 0, 16, 1},
    {"DirectDraw32FullScreen", 0, 32, 0}, {"DirectDraw32Window", 0, 32, 1},     {"Direct3D16FullScreen", 1, 16, 0},
    {"Direct3D16Window", 1, 16, 1},       {"Direct3D32FullScreen", 1, 32, 0},   {"Direct3D32Window", 1, 32, 1},
};

inline void PrintTo(const DisplayMode& mode, std::ostream* out) { *out << mode.name; }

// The name of a mode for INSTANTIATE_TEST_SUITE_P.
inline std::string ModeName(const ::testing::TestParamInfo<DisplayMode>& info) { return info.param.name; }

// The Japanese font the runs use.
inline constexpr const char* kPinnedFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

class SceneRun {
public:
    // Writes the demo game into a fresh temporary folder, which is the current folder while the
    // run lives. Tests may change its files before Start.
    explicit SceneRun(const DisplayMode& mode);
    ~SceneRun();
    SceneRun(const SceneRun&) = delete;
    SceneRun& operator=(const SceneRun&) = delete;

    // Start-up as the player's: "System.ini" for the mode, graphics, fonts, the database. The script
    // has the PLAYER_INPUT_SCRIPT form; its frame 0 is the first frame RunFrames runs.
    ::testing::AssertionResult Start(const std::string& inputScript = "");

    // The next frame runs the scene of type (made fresh unless it is the one running); for a row
    // that starts past the title, after setting up the game state the scene needs.
    void EnterScene(SceneType type);

    // Runs count frames of the scene manager; the frame presented last.
    platform::XrgbFrame RunFrames(int count);

    [[nodiscard]] const test_support::TempGameFolder& Folder() const { return folder_; }
    [[nodiscard]] const DisplayMode& Mode() const { return mode_; }

private:
    test_support::TempGameFolder folder_;
    DisplayMode mode_;
    std::unique_ptr<GraphicsLayer> graphics_;
    StandInSoundLayer sound_;
    platform::FrameCapture capture_{1};
    bool started_ = false;
};

} // namespace golden
