// The stage played frame by frame: Init, deployment (deploy, refusals, the leader check), the
// player's move, fight and the hand-over to the battle and back, the map menu's turn end, the enemy
// phase's plan and attack, and the next player turn. States, cells, units and sounds are checked,
// not pixels.
#include "tests/stage-scene/StageSceneFixture.h"

#include "data/GameProgress.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/SceneManager.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Clock.h"

namespace stage_test {
namespace {

using Sounds = std::vector<int>;

// Both placements become enemy objects, but only the one whose group is on gets a cell on the map.
TEST_F(StageSceneTest, InitPlacesTheEnemiesOfGroupsThatAreOnAndLooksAtTheDeploymentAnchor)
{
    StageScene& stage = MakeScene();
    Step();
    ASSERT_EQ(stage.enemies.size(), 2u);
    EXPECT_EQ(stage.enemies[0]->onMap, 1);
    EXPECT_EQ(stage.UnitAtPoint({5, 4}), stage.enemies[0]);
    EXPECT_EQ(stage.enemies[1]->onMap, 0);
    EXPECT_EQ(stage.UnitAtPoint({8, 1}), nullptr);
    EXPECT_EQ(stage.enemies[1]->placementIndex, 1);
    // The view keeps the looked-at cell 9 columns and 7 rows from its corner, so the anchor (1, 4)
    // gives (-8, -3); a negative origin is allowed.
    EXPECT_EQ(stage.viewX, 1 - 9);
    EXPECT_EQ(stage.viewY, 4 - 7);
    EXPECT_EQ(stage.leader, &Hero());
    EXPECT_EQ(stage.turn, 1);
    EXPECT_EQ(stage.side, kPhasePlayer);
    EXPECT_EQ(stage.state, kStageStart);
    // Init's frame ends in the start state; the menu is reached in later frames.
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    EXPECT_EQ(stage.deployMenuCount, 7);
}

TEST_F(StageSceneTest, TheAttackDoesNotStartWithoutTheLeaderOnTheMap)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    // Drops the sounds made so far, so that the list checked below begins with the decide key on
    // the attack entry.
    TakeSounds();
    Move(kDown, 5);
    Press(kDecide);
    EXPECT_EQ(stage.state, kStageAttackStart);
    Step();
    EXPECT_EQ(stage.subState, 1);
    Press(kDecide);
    EXPECT_EQ(stage.state, kStageDeployMenu);
    EXPECT_EQ(Cursor().row, 5);
    // Opening, refusal and closing the message give one sound each; the five cursor moves add
    // none.
    EXPECT_EQ(TakeSounds(), (Sounds{kSeDecide, kSeError, kSeDecide}));
    // The deployment menu cannot be left by cancel.
    Press(kCancel);
    EXPECT_EQ(stage.state, kStageDeployMenu);
}

TEST_F(StageSceneTest, DeployRefusesCellsOffTheAreaAndPlacesTheChosenUnit)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    Press(kDecide);
    ASSERT_EQ(stage.state, kStageDeploy);
    // A newly entered state gets one idle frame to set up its selection before the test reads it
    // or presses a key.
    Step();
    EXPECT_EQ(stage.selectedUnit, &Hero());
    TakeSounds();
    Press(kDecide);
    EXPECT_EQ(stage.subState, 2);
    // The map cursor starts on the deployment group's anchor, not on its first cell (1, 3).
    EXPECT_EQ(Cursor().col, 1);
    EXPECT_EQ(Cursor().row, 4);
    Move(kRight);
    Press(kDecide); // (2, 4) is not a deployment cell
    Move(kLeft);
    Press(kDecide);
    // Choosing the unit, the refused cell (2, 4) and the accepted cell (1, 4), in that order. The
    // refusal leaves the cursor in place for another try.
    EXPECT_EQ(TakeSounds(), (Sounds{kSeDecide, kSeError, kSeDecide}));
    EXPECT_EQ(Hero().onMap, 1);
    EXPECT_EQ(stage.UnitAtPoint({1, 4}), &Hero());
    // The same unit again on the other cell: it moves there.
    Move(kUp);
    Press(kDecide);
    EXPECT_EQ(stage.UnitAtPoint({1, 3}), &Hero());
    EXPECT_EQ(stage.UnitAtPoint({1, 4}), nullptr);
    // The first cancel leaves the map for the unit list, the second leaves the list for the menu.
    Press(kCancel);
    Press(kCancel);
    EXPECT_EQ(stage.state, kStageDeployMenu);
    EXPECT_EQ(TakeSounds(), (Sounds{kSeDecide, kSeCancel, kSeCancel}));
}

TEST_F(StageSceneTest, SwapExchangesTwoDeployedUnitsAndRemoveTakesOneOff)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndAide();
    ASSERT_EQ(stage.UnitAtPoint({1, 3}), &Aide());

    Move(kDown);
    Press(kDecide); // いちこうかん
    ASSERT_EQ(stage.state, kStageSwap);
    Step();
    EXPECT_EQ(Cursor().col, 1);
    EXPECT_EQ(Cursor().row, 3);
    // From (1, 3) to (2, 3), which lies outside the area; the left pulse after the refusal brings
    // the cursor back to Aide.
    Move(kRight);
    TakeSounds();
    Press(kDecide); // (2, 3) is off the area
    Move(kLeft);
    Press(kDecide);
    Move(kDown);
    Press(kDecide);
    EXPECT_EQ(TakeSounds(), (Sounds{kSeError, kSeDecide, kSeDecide}));
    EXPECT_EQ(stage.UnitAtPoint({1, 3}), &Hero());
    EXPECT_EQ(stage.UnitAtPoint({1, 4}), &Aide());
    // Ready to pick the first unit of another swap, so a single cancel is enough to leave.
    EXPECT_EQ(stage.subState, 1);
    Press(kCancel);
    ASSERT_EQ(stage.state, kStageDeployMenu);

    Move(kDown);
    Press(kDecide); // とりけす
    ASSERT_EQ(stage.state, kStageRemove);
    Step();
    Press(kDecide); // the view centre is the swap's second cell (1, 4): Aide
    EXPECT_EQ(Aide().onMap, 0);
    EXPECT_EQ(stage.UnitAtPoint({1, 4}), nullptr);
    // Up alone would end on Hero, who stands on (1, 3) since the swap; the step right reaches the
    // empty cell (2, 3).
    Move(kUp);
    Move(kRight);
    Press(kDecide); // an empty cell
    EXPECT_EQ(TakeSounds().back(), kSeError);
    Press(kCancel);
    EXPECT_EQ(stage.state, kStageDeployMenu);
}

TEST_F(StageSceneTest, APlayerTurnAndAnEnemyTurnWithTheirBattles)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndStart();
    ASSERT_EQ(stage.state, kStageMapCursor);
    // Aide was not deployed and so is not among the allies.
    ASSERT_EQ(stage.allies.size(), 1u);
    EXPECT_EQ(stage.allies[0], &Hero());
    EXPECT_EQ(stage.turn, 1);
    EXPECT_EQ(stage.side, kPhasePlayer);

    Step();
    EXPECT_EQ(Cursor().col, 1);
    EXPECT_EQ(Cursor().row, 4);
    Press(kDecide);
    ASSERT_EQ(stage.state, kStageMove);
    const BoardGrid& move = stage.movementGrid;
    // Each cell holds the movement left plus one, and 0 means out of reach. Hero's class moves 4,
    // so the own cell gets 5; the forest costs 2 and gives 5 - 2 = 3, and the plains behind it
    // give 2 and 1.
    EXPECT_EQ(move.At(1, 4), 5);
    EXPECT_EQ(move.At(1, 3), 4);
    EXPECT_EQ(move.At(2, 4), 3); // forest
    EXPECT_EQ(move.At(3, 4), 2);
    EXPECT_EQ(move.At(4, 4), 1);
    EXPECT_EQ(move.At(5, 4), 0); // the guard blocks

    Move(kRight, 3);
    Press(kDecide);
    EXPECT_EQ(stage.UnitAtPoint({4, 4}), &Hero());
    // Entry 1, the fight, is offered because the guard on (5, 4) is next to (4, 4); away from
    // enemies the list starts at 2.
    EXPECT_EQ(stage.actionMenu, (std::vector<unsigned>{1, 2, 3, 4}));

    Press(kDecide); // たたかう
    ASSERT_EQ(stage.state, kStageAttackTarget);
    Step();
    // Counts like the movement grid: 2 on the own cell and 1 a single step away. The own cell is
    // in the grid, yet it is refused as a target below.
    EXPECT_EQ(stage.attackGrid.At(4, 4), 2);
    EXPECT_EQ(stage.attackGrid.At(5, 4), 1);
    TakeSounds();
    Press(kDecide); // on Hero's own cell
    Move(kRight);
    Press(kDecide);
    EXPECT_EQ(TakeSounds(), (Sounds{kSeError, kSeDecide}));
    EXPECT_EQ(stage.battleRequest.ally, &Hero());
    EXPECT_EQ(stage.battleRequest.enemy, stage.enemies[0]);
    EXPECT_EQ(stage.battleRequest.land, kPlain);
    EXPECT_TRUE(stage.IsPlayerPhase());

    FightBattle(10, 20);
    ASSERT_TRUE(RunUntilState(kStageMapCursor));
    EXPECT_EQ(Hero().acted, 1);
    // Hero went into the fight with full HP, so exactly the loss given to FightBattle is missing.
    EXPECT_EQ(Hero().stats[kStatHp].current, Hero().stats[kStatHp].base - 10);
    Step();
    EXPECT_EQ(Cursor().col, 4);
    TakeSounds();
    Press(kDecide); // Hero has acted
    EXPECT_EQ(TakeSounds(), (Sounds{kSeError}));

    // To (3, 4), since the map menu opens only from a cell where no unit is chosen.
    Move(kLeft);
    Press(kDecide); // an empty cell: the map menu
    ASSERT_EQ(stage.state, kStageMapMenu);
    Move(kDown, 3);
    Press(kDecide);
    ASSERT_EQ(stage.state, kStageTurnEnd);
    Step();
    Move(kUp);
    Press(kDecide);
    // The acted marks are cleared as the player's phase ends, not when the next one begins.
    EXPECT_EQ(Hero().acted, 0);
    EXPECT_EQ(stage.side, kPhaseEnemy);
    ASSERT_EQ(stage.state, kStageNextEnemy);

    // One frame picks the next enemy that can act; the guard of group 1 is off the map and is
    // passed over.
    Step();
    ASSERT_EQ(stage.state, kStageEnemyActs);
    EXPECT_EQ(stage.currentEnemy, stage.enemies[0]);
    // Each of the four steps is shown for 12 frames at 60 frames a second.
    int frames = 0;
    // The limit of 100 ends the loop if the state never changes; the expected count is 4 * 12 =
    // 48.
    while (stage.state == kStageEnemyActs && frames < 100) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 4 * 12);
    ASSERT_EQ(stage.state, kStageBattle);
    EXPECT_EQ(stage.battleRequest.ally, &Hero());
    EXPECT_EQ(stage.battleRequest.enemy, stage.enemies[0]);
    EXPECT_FALSE(stage.IsPlayerPhase());
    // The distance is counted in steps along columns and rows, so 1 means side by side and not
    // diagonal.
    const int dx = stage.enemies[0]->x - Hero().x;
    const int dy = stage.enemies[0]->y - Hero().y;
    EXPECT_EQ(std::abs(dx) + std::abs(dy), 1);

    FightBattle(5, 5);
    ASSERT_TRUE(RunUntilState(kStageMapCursor));
    // The turn number goes up after the enemy phase, so one turn covers both sides.
    EXPECT_EQ(stage.turn, 2);
    EXPECT_EQ(stage.side, kPhasePlayer);
    EXPECT_EQ(stage.enemies[0]->acted, 0);
    Step();
    EXPECT_EQ(Cursor().col, Hero().x);
    EXPECT_EQ(Cursor().row, Hero().y);
}

TEST_F(StageSceneTest, AFightWhoseEnemyWasTakenOffBeforeItStartsEndsTheActionWithoutABattle)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndStart();
    EnemyUnit* guard = stage.enemies[0];
    // The state is set by hand here, so the fields that the target choice would have filled must
    // be set too; the end of the action marks this unit as having acted.
    stage.actingUnit = &Hero();
    stage.battleRequest = BattleRequest{&Hero(), guard, kPlain};
    stage.enemyGroupFlags[0] = 0; // as a before-battle page switching its group off
    stage.state = kStageBattle;
    Step();
    EXPECT_EQ(stage.state, kStageActionDone);
    // No change to the battle scene was asked for.
    EXPECT_EQ(gSceneManager.next, kSceneStage);
    Step();
    EXPECT_EQ(Hero().acted, 1);
    EXPECT_EQ(stage.state, kStageMapCursor);
}

TEST_F(StageSceneTest, CancellingTheActionMenuPutsTheUnitBack)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndStart();
    Step();
    Press(kDecide);
    // Two plains cost 2 of Hero's 4 movement and lead to (1, 6), away from the guard.
    Move(kDown, 2);
    Press(kDecide);
    ASSERT_EQ(stage.UnitAtPoint({1, 6}), &Hero());
    EXPECT_EQ(stage.actionMenu, (std::vector<unsigned>{2, 3, 4})); // no enemy next to it
    Press(kCancel);
    EXPECT_EQ(stage.UnitAtPoint({1, 4}), &Hero());
    EXPECT_EQ(stage.UnitAtPoint({1, 6}), nullptr);
    EXPECT_EQ(Cursor().row, 4);
    // Back at choosing a destination with the unit still selected, so the next decide key confirms
    // the cell it stands on.
    EXPECT_EQ(stage.subState, 1);
    // Waiting where it stands is a move.
    Press(kDecide);
    Press(kDecide);
    EXPECT_EQ(stage.state, kStageActionDone);
    Step();
    EXPECT_EQ(Hero().acted, 1);
}

TEST_F(StageSceneTest, AMedicineHealsANeighbourAndIsUsedUp)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndStart();
    // Lowered far below the maximum so that the whole effect of the herb fits.
    Hero().stats[kStatHp].current = 100;
    Step();
    Press(kDecide);
    Press(kDecide); // stays
    // With no enemy near, the list is wait, skill, items, so two steps down reach the items.
    Move(kDown, 2);
    Press(kDecide); // もちもの
    ASSERT_EQ(stage.state, kStageItem);
    Step();
    TakeSounds();
    Press(kDecide); // the herb
    ASSERT_EQ(stage.subState, 3);
    Press(kDecide); // on Hero's own cell
    EXPECT_EQ(TakeSounds(), (Sounds{kSeDecide, kSeRecovery}));
    // The herb's 30 on top of 100, with nothing cut off; one of the three herbs is gone.
    EXPECT_EQ(Hero().stats[kStatHp].current, 130);
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 2);
    EXPECT_EQ(stage.state, kStageActionDone);
}

TEST_F(StageSceneTest, AutomaticTurnEndStartsTheEnemyPhaseOnceEveryAllyHasActed)
{
    GameSystem.autoTurnEnd = 1;
    // The one-second pause with the map shown is slept on a test clock.
    platform::VirtualClock clock;
    platform::SetClockForTesting(&clock);
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    // Only Hero is deployed, so a single wait means that all allies have acted.
    DeployHeroAndStart();
    Step();
    Press(kDecide);
    Press(kDecide);
    Press(kDecide); // たいき
    ASSERT_EQ(stage.state, kStageActionDone);
    Step();
    EXPECT_EQ(stage.state, kStageNextEnemy);
    EXPECT_EQ(stage.side, kPhaseEnemy);
    EXPECT_EQ(Hero().acted, 0);
    // The pause is the only time that passes on this clock; stepping frames adds nothing to it.
    EXPECT_EQ(clock.NowMs(), 1000u);
    platform::SetClockForTesting(nullptr);
}

TEST_F(StageSceneTest, TheRetreatLeavesForTheWorldMap)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    Move(kDown, 6);
    Press(kDecide);
    ASSERT_EQ(stage.state, kStageRetreat);
    Step();
    EXPECT_EQ(Cursor().row, 1); // "やっぱりやめる" first
    Press(kDecide);
    EXPECT_EQ(stage.state, kStageDeployMenu);
    // The cursor is still on the retreat row after the refusal, so one press asks again.
    Press(kDecide);
    Step();
    Move(kUp);
    Press(kDecide);
    EXPECT_EQ(CurrentProgress.retreatFlag, 1);
    EXPECT_EQ(stage.state, kStageExit);
    EXPECT_EQ(gSceneManager.next, kSceneWorldMap);
    // The scene change is only requested at first; it has taken place once the leaving stage
    // reaches state -1.
    ASSERT_TRUE(RunUntilState(-1));
    EXPECT_EQ(gSceneManager.current, kSceneWorldMap);
    // Unlike the hand-over to a battle, where keep is 1, the stage is not kept for a return.
    EXPECT_EQ(gSceneManager.keep, 0);
}

} // namespace
} // namespace stage_test

namespace stage_test {
namespace {

TEST_F(StageSceneTest, AHealSkillRestoresANeighbourPaysItsCostAndRefusesAFullTarget)
{
    Hero().LearnSkill(kHealSkill);
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndAide();
    // The attack is started by hand because DeployHeroAndStart would deploy Hero alone.
    Move(kDown, 5);
    Press(kDecide);
    Move(kUp);
    Press(kDecide);
    ASSERT_EQ(stage.state, kStageMapCursor);
    // Leaves room for the heal, which is refused on a unit with nothing to get back.
    Aide().stats[kStatHp].current = 10;
    const int32_t sp = Hero().stats[kStatSp].current;

    Step();
    Move(kDown); // the view centre is Aide's cell; Hero stands below
    Press(kDecide);
    ASSERT_EQ(stage.actingUnit, &Hero());
    Press(kDecide); // stays
    // One step below the wait entry, as no enemy is near.
    Move(kDown);
    Press(kDecide); // スキル
    ASSERT_EQ(stage.state, kStageSkill);
    Step();
    EXPECT_EQ(Cursor().row, 0); // the first heal skill
    TakeSounds();
    Press(kDecide);
    ASSERT_EQ(stage.subState, 3);
    Press(kDecide); // Hero has all HP and SP it can get back
    Move(kUp);
    Press(kDecide); // Aide
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeError, kSeRecovery}));
    // Checks only that the heal had an effect and stayed within the maximum, not the exact amount.
    EXPECT_GT(Aide().stats[kStatHp].current, 10);
    EXPECT_LE(Aide().stats[kStatHp].current, Aide().stats[kStatHp].base);
    // Paid once, 5 SP: the refused try on Hero's own cell cost nothing.
    EXPECT_EQ(Hero().stats[kStatSp].current, sp - SkillTable[kHealSkill].spCost);
    EXPECT_EQ(stage.state, kStageActionDone);
}

TEST_F(StageSceneTest, TheTerrainButtonTogglesTheSavedTerrainWindow)
{
    StageScene& stage = MakeScene();
    ASSERT_TRUE(RunUntilState(kStageDeployMenu));
    DeployHeroAndStart();
    // The value of a new GameProgress; the two presses below take it from 1 to 0 and back.
    ASSERT_EQ(CurrentProgress.terrainWindowFlag, 1);
    Step();
    TakeSounds();
    Press(kTerrain);
    EXPECT_EQ(CurrentProgress.terrainWindowFlag, 0);
    Press(kTerrain);
    EXPECT_EQ(CurrentProgress.terrainWindowFlag, 1);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeDecide}));
    EXPECT_EQ(stage.state, kStageMapCursor);
}

} // namespace
} // namespace stage_test
