#pragma once
// A small stage played frame by frame on a DirectDraw 32-bit display with the demo game's sheets
// and the fonts: a 12 x 8 map (plain, a forest at (2, 4), a wall at (7, 4)), a deployment area
// {(1, 3), (1, 4)}, a goal group {(3, 6)}, a guard at (5, 4) in group 0 and one at (8, 1) in
// group 1 (off at the start), and a party of Hero (the leader) and Aide. Every enemy fights the
// nearest player unit. Input is given as this frame's direction pulses and triggered buttons, as
// the scene reads them after filtering. The battle scene is played by the test: it changes the
// two units as a fight would and returns to the stage.
#include "data/FriendUnit.h"
#include "game/stage/StageScene.h"
#include "tests/support/EffectsGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage_test {

inline constexpr std::uint16_t kDecide = 1;
inline constexpr std::uint16_t kCancel = 2;
inline constexpr std::uint16_t kTerrain = 8;
inline constexpr std::uint16_t kLeft = 1;
inline constexpr std::uint16_t kRight = 2;
inline constexpr std::uint16_t kUp = 4;
inline constexpr std::uint16_t kDown = 8;

inline constexpr int kPlain = 0;
inline constexpr int kForest = 1;
inline constexpr int kWall = 2;
inline constexpr int kHeroClass = 1;
inline constexpr int kGuardClass = 2;
inline constexpr int kHerb = 1;
inline constexpr int kHealSkill = 1;
inline constexpr int kClearMoney = 100;
inline constexpr int kReplayPercent = 50;
inline constexpr int kClearFlag = 5;

class StageSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The stage of the fixture into CurrentStage; tests may change it before MakeScene.
    void BuildStage();
    // The scene, entered from the world map; its first frame runs Init.
    StageScene& MakeScene();
    // One frame with this input.
    void Step(std::uint16_t dirs = 0, std::uint16_t buttons = 0);
    void Press(std::uint16_t buttons) { Step(0, buttons); }
    void Move(std::uint16_t dirs, int times = 1);
    // Frames without input until the predicate holds (true) or maxFrames have run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 200);
    bool RunUntilState(int state, int maxFrames = 200);
    // From the deployment menu's first row: Hero deployed on (1, 4), the attack started.
    void DeployHeroAndStart();
    // From the deployment menu's first row: Hero on (1, 4) and Aide on (1, 3), back on the menu.
    void DeployHeroAndAide();
    // Plays the battle the stage handed over: waits for the hand-over, takes the HP off both units
    // (a unit left with none is defeated and off the map) and returns to the stage.
    void FightBattle(int allyLoss, int enemyLoss);
    // The sounds played since the last call.
    std::vector<int> TakeSounds();
    FriendUnit& Hero();
    FriendUnit& Aide();
    [[nodiscard]] const CursorEntry& Cursor() const;

    effects_test::EffectsGame game{effects_test::kDirectDraw32};
    std::unique_ptr<StageScene> scene;
    std::vector<int> sounds;
};

} // namespace stage_test
