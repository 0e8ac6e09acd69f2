// The demo game's first stage sends Sera into a real battle against a raider and gets the stage
// back: the same stage object, the results written into the stage's units, the raider off the map.
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
#include "game/stage/StageScene.h"
#include "media/sound/SoundEffects.h"
#include "platform/input/KeyTable.h"
#include "tests/support/DemoStage.h"
#include "tests/support/GoldenFrames.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <gtest/gtest.h>

namespace battle_scene_test {
namespace {

// New game, Sera deployed on the anchor, the attack started: the player's phase with the map cursor.
constexpr const char* kDeployAndStart =
    "40+Z 41-Z 43+Z 44-Z 46+Z 47-Z 49+X 50-X 52+X 53-X 55+DOWN 56-DOWN 58+DOWN 59-DOWN 61+DOWN 62-DOWN "
    "64+DOWN 65-DOWN 67+DOWN 68-DOWN 70+Z 71-Z 73+UP 74-UP 76+Z 77-Z";

TEST(StageBattle, TheDemoStageSendsAFightToTheBattleAndResumesWithItsResults)
{
    golden::SceneRun run(golden::kDisplayModes[4]);
    ASSERT_TRUE(run.Start(kDeployAndStart));
    ASSERT_NO_FATAL_FAILURE(golden::LoadDemoStage());
    CurrentStage.events.clear();
    golden::EnterDemoStage(run);
    run.RunFrames(90);
    auto* stage = dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->state, kStageMapCursor) << "the demo's deployment script no longer reaches the map cursor";
    ASSERT_FALSE(stage->enemies.empty());

    FriendUnit& sera = PartyList[0];
    EnemyUnit* raider = stage->enemies[0];
    sera.stats[kStatAttack].current = 300; // one blow fells the raider
    stage->actingUnit = &sera;
    stage->targetUnit = raider;
    stage->battleRequest = BattleRequest{&sera, raider, 0};
    stage->state = kStageBattle;
    stage->subState = 0;

    test_support::RecordingMessageBoxes boxes;
    bool fought = false;
    bool back = false;
    for (int frame = 0; frame < 20000 && !back; ++frame) {
        auto* battle = dynamic_cast<BattleScene*>(gSceneManager.SceneOf(kSceneBattle));
        fought = fought || battle != nullptr;
        const bool waits = battle != nullptr && gSceneManager.current == kSceneBattle &&
                           (battle->state == kBattleCommandMenu || battle->state == kBattleAttackTarget ||
                            battle->state == kBattleResults);
        platform::SetKeyHeld('Z', waits && frame % 2 == 0);
        run.RunFrames(1);
        back = fought && gSceneManager.current == kSceneStage && stage->state != kStageStart;
    }
    platform::SetKeyHeld('Z', false);
    ASSERT_TRUE(fought);
    ASSERT_TRUE(back);
    EXPECT_EQ(gSceneManager.SceneOf(kSceneStage), stage);
    EXPECT_EQ(gSceneManager.SceneOf(kSceneBattle), nullptr);
    EXPECT_EQ(stage->state, kStageActionDone);
    EXPECT_EQ(raider->defeated, 2);
    EXPECT_EQ(stage->board.UnitAt(raider->x, raider->y), nullptr);
    EXPECT_EQ(sera.defeated, 0);
    EXPECT_GT(sera.ex, 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace battle_scene_test
