// The whole player in-process: the demo's first stage hands a fight to the real battle scene,
// which fights it with decide pressed now and then, writes the results into both units and
// returns; the stage, kept alive, resumes with the fighter's action done.
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/SceneManager.h"
#include "game/stage/StageScene.h"
#include "tests/support/DemoStage.h"
#include "tests/support/GoldenFrames.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Tap(int frame, const char* key)
{
    return std::to_string(frame) + "+" + key + " " + std::to_string(frame + 1) + "-" + key + " ";
}

TEST(StageBattleRoundTrip, AFightGoesToTheBattleSceneAndBackToTheStage)
{
    // Deploy Sera, start, and send her at the raider that the test puts next to her.
    std::string script;
    int frame = 40;
    for (const char* key : {"Z", "Z", "Z", "X", "X", "DOWN", "DOWN", "DOWN", "DOWN", "DOWN", "Z", "UP", "Z"}) {
        script += Tap(frame, key);
        frame += 3;
    }
    frame += 4;
    for (const char* key : {"Z", "Z", "Z", "Z", "RIGHT", "Z"}) { // select, stay, たたかう, target
        script += Tap(frame, key);
        frame += 3;
    }
    const int fightStarts = frame;
    for (int f = fightStarts + 60; f < fightStarts + 3000; f += 12)
        script += Tap(f, "Z");

    golden::SceneRun run(golden::kDisplayModes[3]);
    ASSERT_TRUE(run.Start(script));
    ASSERT_NO_FATAL_FAILURE(golden::LoadDemoStage());
    CurrentStage.events.clear();
    // The first raider waits right of the anchor (1, 9).
    CurrentStage.enemyPlacements[0].x = 2;
    CurrentStage.enemyPlacements[0].y = 9;
    golden::EnterDemoStage(run);
    run.RunFrames(fightStarts);
    auto* stage = dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->battleRequest.ally, &PartyList[0]);
    ASSERT_EQ(stage->battleRequest.enemy, stage->enemies[0]);

    bool wentToBattle = false;
    for (int i = 0; i < 3000 && !(wentToBattle && gSceneManager.current == kSceneStage && stage->state != kStageStart);
         ++i) {
        run.RunFrames(1);
        wentToBattle = wentToBattle || gSceneManager.current == kSceneBattle;
    }
    ASSERT_TRUE(wentToBattle);
    ASSERT_EQ(gSceneManager.current, kSceneStage);
    EXPECT_EQ(gSceneManager.SceneOf(kSceneStage), stage); // the same stage, not a new one
    EXPECT_EQ(gSceneManager.previous, kSceneBattle);
    ASSERT_EQ(stage->state, kStageActionDone);
    run.RunFrames(1);
    // Sera's action is done: with the demo's automatic turn end her phase is over at once.
    if (GameSystem.autoTurnEnd != 0)
        EXPECT_EQ(stage->side, kPhaseEnemy);
    else
        EXPECT_EQ(PartyList[0].acted, 1);
    const Unit& sera = PartyList[0];
    const EnemyUnit& raider = *stage->enemies[0];
    EXPECT_TRUE(sera.stats[kStatHp].current < sera.stats[kStatHp].base ||
                raider.stats[kStatHp].current < raider.stats[kStatHp].base);
    EXPECT_TRUE(stage->state == kStageMapCursor || stage->state == kStageNextEnemy) << stage->state;
}

} // namespace
