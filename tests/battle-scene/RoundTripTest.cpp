// A fight sent from the stage and back, through the scene manager as the frame loop runs it.
#include "data/GameProgress.h"
#include "game/SceneManager.h"
#include "media/input/InputState.h"
#include "platform/WinConstants.h"
#include "shell/MusicRule.h"
#include "shell/TestPlayKeys.h"
#include "tests/battle-scene/BattleSceneFixture.h"

namespace battle_scene_test {
namespace {

TEST_F(BattleSceneTest, TheStageSurvivesTheBattleAndGetsItsUnitsBackWithTheMusicResumed)
{
    SetUnits({60, 60, 10, 10, 90, 10, 10, 10, 10, 10, 10}, {30, 30, 0, 0, 20, 10, 10, 10, 10, 10, 10});
    gSceneManager.SetFactory([](SceneType type) -> std::unique_ptr<Scene> {
        return type == kSceneBattle ? std::make_unique<BattleScene>() : nullptr;
    });
    // The stage hands over with the keep flag set.
    gSceneManager.keep = 1;
    gSceneManager.next = kSceneBattle;
    gSceneManager.current = kSceneBattle;
    Scene* const stage = gSceneManager.SceneOf(kSceneStage);
    ASSERT_EQ(stage, host);

    bool returned = false;
    for (int frame = 0; frame < 20000 && !returned; ++frame) {
        auto* running = dynamic_cast<BattleScene*>(gSceneManager.SceneOf(kSceneBattle));
        const bool waits =
            running != nullptr && (running->state == kBattleCommandMenu || running->state == kBattleAttackTarget ||
                                   running->state == kBattleResults);
        InputStates[0].buttonBits = waits ? kDecide : 0;
        gSceneManager.Run();
        InputStates[0].buttonBits = 0;
        returned = gSceneManager.current == kSceneStage;
    }
    ASSERT_TRUE(returned);
    EXPECT_EQ(gSceneManager.previous, kSceneBattle);
    EXPECT_EQ(gSceneManager.keep, 0);
    gSceneManager.Run(); // the switch back: the battle goes, the stage stays
    EXPECT_EQ(gSceneManager.SceneOf(kSceneStage), stage);
    EXPECT_EQ(gSceneManager.SceneOf(kSceneBattle), nullptr);
    EXPECT_EQ(enemy.defeated, 2);
    EXPECT_EQ(enemy.stats[kStatHp].current, 0);
    EXPECT_EQ(host->removed, (std::vector<Unit*>{&enemy}));
    EXPECT_EQ(ally.defeated, 0);
    EXPECT_GT(ally.stats[kStatHp].current, 0);
    // Back from a battle the stage's own music resumes.
    EXPECT_EQ(DecideSceneMusic(kSceneStage, kSceneBattle, false).kind, MusicCall::Kind::Resume);
}

TEST_F(BattleSceneTest, TheTestPlayKeyF6RestoresTheBattleRunningInTheSceneManager)
{
    gSceneManager.SetFactory([](SceneType type) -> std::unique_ptr<Scene> {
        return type == kSceneBattle ? std::make_unique<BattleScene>() : nullptr;
    });
    gSceneManager.keep = 1;
    gSceneManager.current = gSceneManager.next = kSceneBattle;
    ally.stats[kStatHp].current = 3;
    TestPlayKeys keys;
    keys.restoreBattleUnit = RestoreRunningBattleUnit;
    keys.Apply(platform::VK_F1 + 5); // before the battle has started: nothing to restore
    gSceneManager.Run();
    auto* running = dynamic_cast<BattleScene*>(gSceneManager.SceneOf(kSceneBattle));
    ASSERT_NE(running, nullptr);
    ASSERT_EQ(running->Battle().units[kFriendlyUnit].stats[kStatHp].current, 3);
    EXPECT_TRUE(keys.Apply(platform::VK_F1 + 5));
    EXPECT_EQ(running->Battle().units[kFriendlyUnit].stats[kStatHp].current, 60);
    EXPECT_EQ(ally.stats[kStatHp].current, 3); // the party's record waits for the write-back
}

} // namespace
} // namespace battle_scene_test
