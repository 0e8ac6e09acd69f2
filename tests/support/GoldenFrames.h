#pragma once
// Golden frames: whole presented frames compared pixel for pixel with pictures stored as PNG under
// tests/golden/frames/. A frame that differs fails the test, names the first differing pixel, the
// count and the bounding box of the differing pixels, and writes the captured picture and a
// difference picture (differing pixels magenta over a dimmed copy of the stored picture) to
// <build>/tests/golden-output/<name>.png and <name>.diff.png.
//
// Adding a row (any test program may, tests/golden/ holds the title's):
//
//   TEST_P(IntermissionGolden, ShopWithTheFirstItemChosen)
//   {
//       golden::SceneRun run(GetParam());                  // the demo game in one display mode
//       ASSERT_TRUE(run.Start("40+DOWN 41-DOWN 60+Z 61-Z")); // start-up as the player's, scripted keys
//       StartNewGame();                                     // any game state the scene needs
//       run.EnterScene(kSceneIntermission);                 // skip the title
//       golden::ExpectMatchesGolden(std::string("shop-") + GetParam().name, run.RunFrames(90));
//   }
//   INSTANTIATE_TEST_SUITE_P(Modes, IntermissionGolden, ::testing::ValuesIn(golden::kDisplayModes),
//                            golden::ModeName);
//
// Run it once with PLAYER_UPDATE_GOLDENS=1 (that writes tests/golden/frames/<name>.png), look at
// the pictures, and commit them with the test. After a deliberate change of a scene's look, run its
// tests again with PLAYER_UPDATE_GOLDENS=1 and commit the pictures that changed; review them as
// code (git shows them side by side on most hosts). A missing picture fails outside update mode.
//
// The frames are deterministic: the generator takes a fixed seed, the frames are not paced (a
// frame number in the script is a frame of the scene, whatever the machine's speed), sound is a
// stand-in, and the Japanese font is pinned to the file of Debian's fonts-ipafont-gothic (see
// SceneRun.h). Keep frame counts short: a scene's fade takes about 26 frames at 60 fps.
#include "platform/display/FrameConverter.h"
#include "tests/support/SceneRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace golden {

// Where the stored pictures are read and written and where failures leave their pictures.
struct GoldenFolders {
    std::filesystem::path stored;
    std::filesystem::path output;
};

// tests/golden/frames of the source tree and tests/golden-output of the build tree.
[[nodiscard]] GoldenFolders DefaultGoldenFolders();

// True when PLAYER_UPDATE_GOLDENS=1: the stored pictures are rewritten instead of compared.
[[nodiscard]] bool GoldenUpdateRequested();

// Compares frame with the stored picture <name>.png (name: letters, digits, '-', '_' and '.').
// In update mode the picture is written (when it is missing or differs) and the result is a
// success.
[[nodiscard]] ::testing::AssertionResult MatchesGolden(const GoldenFolders& folders, const std::string& name,
                                                       const platform::XrgbFrame& frame, bool update);
[[nodiscard]] ::testing::AssertionResult MatchesGolden(const std::string& name, const platform::XrgbFrame& frame);

inline void ExpectMatchesGolden(const std::string& name, const platform::XrgbFrame& frame)
{
    EXPECT_TRUE(MatchesGolden(name, frame));
}

} // namespace golden
