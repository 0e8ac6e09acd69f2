// The battle scene from outside: its states, menus, sounds, pages and write-back.
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SystemData.h"
#include "game/SceneManager.h"
#include "media/graphics/DisplayDevice.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "tests/battle-scene/BattleSceneFixture.h"

#include <string>
#include <vector>

namespace battle_scene_test {
namespace {

using platform::Sjis;

// The friendly unit reaches its first turn after five rounds, and reaching the menu counts as one
// turn begun.
TEST_F(BattleSceneTest, AttackerActsFirstInRoundFiveOfTheDefaultTimeline)
{
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    EXPECT_EQ(battle->Battle().round, 5);
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].turnsBegun, 1);
    // These are also the menu rows from top to bottom, which later tests reach by pressing down:
    // attack, skill, quick skill and item.
    EXPECT_EQ(battle->Commands(), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(BattleSceneTest, DefaultTimelineTicksAreDrawnAtTheirRounds)
{
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleNextTurn));
    Step(); // a frame of the turn wait, at round 0, after the fade
    const platform::XrgbFrame frame = game.Present();
    // Friendly forecast ticks (sheet cell 528) in rounds 5, 15, 25; the enemy's (544) in 10, 20.
    for (int x : {162, 347, 532}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(effects_test::Rgb(frame, x, 40), effects_test::FilledColour(game.mode, 100));
        EXPECT_EQ(effects_test::Rgb(frame, x + 3, 71), effects_test::FilledColour(game.mode, 100));
    }
    // Rounds are 18.5 pixels apart, starting near 69.5: round 5 falls on 162, round 10 on 254.5
    // and round 20 on 439.5, drawn at 255 and 440. The different colour tells the enemy's ticks
    // from the friendly ones.
    for (int x : {255, 440}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(effects_test::Rgb(frame, x, 40), effects_test::FilledColour(game.mode, 64));
    }
    // The round pointer stands on round 0.
    EXPECT_EQ(effects_test::Rgb(frame, 70, 50), effects_test::FilledColour(game.mode, 255));
}

TEST_F(BattleSceneTest, AHalvingLandEndsTheBattleAfterFourteenRounds)
{
    // Set before StartBattle so that the battle is built with this land.
    host->request.land = kShortLand;
    StartBattle();
    EXPECT_EQ(battle->Battle().roundLimit, 14);
    std::vector<int> friendlyTurns;
    std::vector<int> enemyTurns;
    // The step limit ends the test if the battle never reaches its results.
    for (int i = 0; i < 20000 && battle->state != kBattleResults; ++i) {
        // Turns are recognised by the change of state across one step. Leaving the turn wait for
        // the menu is a friendly turn, leaving it for the automatic action an enemy one.
        const int before = battle->state;
        Step(before == kBattleCommandMenu || before == kBattleAttackTarget ? kDecide : 0);
        if (before == kBattleNextTurn && battle->state == kBattleCommandMenu)
            friendlyTurns.push_back(battle->Battle().round);
        if (before == kBattleNextTurn && battle->state == kBattleAutomaticAction)
            enemyTurns.push_back(battle->Battle().round);
        draw = 99; // every roll below 100 % misses, so nobody falls
    }
    // With 14 rounds only the ticks at 5 and 10 are reached; the friendly unit's next one, at 15,
    // lies beyond the end.
    EXPECT_EQ(friendlyTurns, (std::vector<int>{5}));
    EXPECT_EQ(enemyTurns, (std::vector<int>{10}));
    EXPECT_EQ(battle->state, kBattleResults);
}

// The flags are the system's command list in order, and the commands are the codes the menu should
// then offer.
struct CommandListCase {
    const char* name;
    std::vector<int> flags;
    std::vector<int> commands;
};

class CommandListTest : public BattleSceneTest, public ::testing::WithParamInterface<CommandListCase> {};

// A set flag among the first four offers its own index, so 0, 1, 0, 1 gives commands 1 and 3.
// Entries past the fourth are ignored, missing ones count as disabled, and an empty result is
// replaced by command 4.
TEST_P(CommandListTest, OnlyTheFourStandardEntriesCountAndNoneLeavesTheAutomaticAction)
{
    // The fixture already supplies a list, so it is emptied first and refilled before the battle
    // reads it.
    GameSystem.battleCommands.clear();
    for (int flag : GetParam().flags)
        GameSystem.battleCommands.push_back(IntEntry(flag));
    StartBattle();
    EXPECT_EQ(battle->Commands(), GetParam().commands);
}

// The name of each case becomes the suffix of its test, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lists, CommandListTest,
                         ::testing::Values(CommandListCase{"AllDisabled", {0, 0, 0, 0}, {4}},
                                           CommandListCase{"SkillAndItem", {0, 1, 0, 1}, {1, 3}},
                                           CommandListCase{"ShortAndDisabled", {0, 0}, {4}},
                                           CommandListCase{"Empty", {}, {4}},
                                           CommandListCase{"SixEnabled", {1, 1, 1, 1, 1, 1}, {0, 1, 2, 3}}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(BattleSceneTest, TheEmptyCommandOfAnAllDisabledListAttacksAutomatically)
{
    for (IntEntry& entry : GameSystem.battleCommands)
        entry.value = 0;
    StartBattle();
    // The menu state is entered even though no standard command is enabled; it takes a decide to
    // go on from there.
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    // Drops the sounds made so far, so the check at the end sees only what the decide caused.
    TakeSounds();
    Step(kDecide);
    EXPECT_EQ(battle->state, kBattleAutomaticAction);
    // The decide only changes the state. The attack itself is chosen one step later, with the
    // friendly unit as its actor.
    Step();
    EXPECT_EQ(battle->state, kBattleActionAnimation);
    EXPECT_EQ(battle->Battle().action.type, kActionAttack);
    EXPECT_EQ(battle->Battle().ActorIndex(), kFriendlyUnit);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide}));
}

TEST_F(BattleSceneTest, CancelLeavesTheTargetForTheMenuWhichItselfIgnoresCancel)
{
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    Step(kCancel);
    EXPECT_EQ(battle->state, kBattleCommandMenu);
    Step(kDecide);
    EXPECT_EQ(battle->state, kBattleAttackTarget);
    Step();
    EXPECT_EQ(battle->Battle().hitResult.target, kEnemyUnit);
    // Clears the decide sound of entering the target choice, which leaves the cancel sound alone
    // in the list.
    TakeSounds();
    Step(kCancel);
    EXPECT_EQ(battle->state, kBattleCommandMenu);
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeCancel}));
}

TEST_F(BattleSceneTest, AQuickSkillGivesTheSameUnitTheMenuAgainOnceATurn)
{
    // The skill has to be in a slot before the battle starts, or the quick list has no row for it.
    ally.skillSlots[kQuickGuard].skillId = kQuickGuard;
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    Step(0, kDown);
    Step(0, kDown);
    Step(kDecide); // クイック
    ASSERT_EQ(battle->state, kBattleQuickSkillList);
    Step();
    Step(0, kDown); // the guard's row
    Step(kDecide);
    // The first decide picks the skill and the second confirms its target.
    Step(kDecide); // on itself
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    ASSERT_TRUE(RunUntilState(kBattleEndOfAction));
    Step();
    EXPECT_EQ(battle->state, kBattleCommandMenu);
    const BattleUnit& unit = battle->Battle().units[kFriendlyUnit];
    // Still one turn begun and still round 5: the menu came back within the same turn, with the
    // guard already in effect.
    EXPECT_EQ(unit.turnsBegun, 1);
    EXPECT_EQ(unit.guard, 5);
    EXPECT_EQ(battle->Battle().round, 5);
    TakeSounds();
    Step(0, kDown);
    Step(0, kDown);
    Step(kDecide);
    // Asking for the quick list a second time gives the decide sound, then the error sound, and
    // the menu stays. The two cursor moves add nothing to the list.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeDecide, kSeError}));
    EXPECT_EQ(battle->state, kBattleCommandMenu);
}

TEST_F(BattleSceneTest, TheItemListOpensOnTheFirstMedicineRowAndRefusesWhatIsNotMedicine)
{
    // 20 of 60 leaves room for the whole heal, so the result checked below is not cut off at the
    // maximum.
    ally.stats[kStatHp].current = 20;
    CurrentProgress.inventory[0] = ItemSlot(kKeepsake, 1);
    CurrentProgress.inventory[1] = ItemSlot(kHerb, 2);
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    for (int i = 0; i < 3; ++i)
        Step(0, kDown);
    Step(kDecide); // もちもの
    ASSERT_EQ(battle->state, kBattleItemList);
    Step();
    Step(0, kUp); // the keepsake
    TakeSounds();
    Step(kDecide);
    // Only the error sound is heard and the list stays open, so one step down returns to the herb.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeError}));
    Step(0, kDown);
    Step(kDecide);
    Step(kDecide);
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    ASSERT_TRUE(RunUntilState(kBattleMessages));
    // 30 % of 60 is 18, of which the battle's heal rate gives half.
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].stats[kStatHp].current, 29);
    // The herb leaves the stock as soon as it is used, while the unit's own values are written
    // back only when the battle ends.
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 1);
}

TEST_F(BattleSceneTest, AMissedMedicineStaysInTheStockAndShowsTheMissImage)
{
    // With a hit rate below 100 the herb can miss; the table is changed before the battle starts.
    ItemTable[kHerb].hit = 50;
    draw = 99; // the roll of 100 misses 50 %
    ally.stats[kStatHp].current = 20;
    CurrentProgress.inventory[0] = ItemSlot(kHerb, 2);
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    for (int i = 0; i < 3; ++i)
        Step(0, kDown);
    Step(kDecide); // もちもの, opened on the herb
    Step();
    Step(kDecide);
    Step(kDecide);
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    ASSERT_TRUE(RunUntilState(kBattleDamagePopups));
    EXPECT_TRUE(battle->Popup(kFriendlyUnit).active);
    EXPECT_EQ(battle->Popup(kFriendlyUnit).kind, kPopupMiss);
    EXPECT_FALSE(battle->Popup(kEnemyUnit).active);
    // A miss costs nothing: both herbs remain and the hit points stay at 20. The popup appears on
    // the friendly unit because the medicine was aimed at it.
    EXPECT_EQ(CurrentProgress.GetItemCount(kHerb), 2);
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].stats[kStatHp].current, 20);
}

TEST_F(BattleSceneTest, AWeaponPlaysItsOwnSoundAndABareHandTheSystemAttackSound)
{
    // The first equipment slot is the one the attack takes its weapon sound from.
    ally.equipment[0] = ItemSlot(kSword, 1);
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    Step(kDecide);
    Step(kDecide);
    TakeSounds();
    ASSERT_TRUE(RunUntilState(kBattleDamagePopups));
    EXPECT_EQ(LastBattleActionSoundFile(), "wave\\sword.wav");
    // The weapon's file replaces the system attack sound, so no effect number is recorded beside
    // it.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{}));
    // The enemy has no weapon.
    ASSERT_TRUE(RunUntilState(kBattleActionAnimation));
    // Waits for the enemy's animation first, because the battle is still showing the popups of the
    // friendly strike and the next wait must not settle for those.
    ASSERT_TRUE(RunUntilState(kBattleDamagePopups));
    EXPECT_EQ(LastBattleActionSoundFile(), "");
    EXPECT_EQ(TakeSounds(), (std::vector<int>{kSeAttack}));
}

TEST_F(BattleSceneTest, ASkillWithoutASoundFileIsSilent)
{
    ally.skillSlots[kQuickGuard].skillId = kQuickGuard;
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    Step(0, kDown);
    Step(kDecide); // スキル
    Step();
    Step(0, kDown);
    Step(kDecide);
    Step(kDecide);
    TakeSounds();
    ASSERT_TRUE(RunUntilState(kBattleDamagePopups));
    EXPECT_EQ(LastBattleActionSoundFile(), "");
    // An attack without a file of its own falls back to the system attack sound, but a skill does
    // not.
    EXPECT_EQ(TakeSounds(), (std::vector<int>{}));
}

TEST_F(BattleSceneTest, ADefeatedEnemyGivesTheDefeatAndExperiencePagesAndLeavesTheMap)
{
    // The first row is the friendly unit and the second the enemy, each beginning with current and
    // maximum hit points. The winning side gets 90 as its fifth value against the enemy's 20.
    SetUnits({60, 60, 10, 10, 90, 10, 10, 10, 10, 10, 10}, {30, 30, 0, 0, 20, 10, 10, 10, 10, 10, 10});
    StartBattle();
    ASSERT_TRUE(PlayUntilState(kBattleResults));
    // Stops the test before the two pages below are indexed.
    ASSERT_GE(battle->ResultPages().size(), 2u);
    EXPECT_EQ(battle->ResultPages()[0], Sjis("とうぞくをたおした！"));
    // Searching backwards from position 0 can match only at the start, so this checks the opening
    // of the page and leaves the amount open.
    EXPECT_EQ(battle->ResultPages()[1].rfind(Sjis("EXを"), 0), 0u);
    EXPECT_TRUE(RunToTheEnd());
    // The outcome is written to the map units at the end: 2 for the one that fell and 0 for the
    // survivor.
    EXPECT_EQ(enemy.defeated, 2);
    EXPECT_EQ(host->removed, (std::vector<Unit*>{&enemy}));
    EXPECT_EQ(ally.defeated, 0);
    EXPECT_EQ(gSceneManager.current, kSceneStage);
    EXPECT_EQ(gSceneManager.previous, kSceneBattle);
    EXPECT_EQ(gSceneManager.keep, 0);
}

class FriendlyDefeatTest : public BattleSceneTest, public ::testing::WithParamInterface<int> {};

// Runs once for each value of fallenRecover. The unit leaves the map in both runs; the setting
// decides only whether it also leaves the party.
TEST_P(FriendlyDefeatTest, OnlyTheDeathPageAndTheUnitLeavesTheMapAndThePartyUnlessRecovered)
{
    GameSystem.fallenRecover = GetParam();
    SetUnits({5, 60, 10, 10, 10, 10, 10, 10, 10, 10, 10}, {30, 40, 0, 0, 90, 10, 10, 10, 10, 10, 10});
    // The enemy goes from 30 to 34, below its maximum of 40, so the full modifier shows.
    LandTable[kPlainLand].statModifier[kStatHp] = 4; // recovery after the battle
    StartBattle(false); // the enemy's phase: it strikes first
    ASSERT_TRUE(RunUntilState(kBattleResults));
    EXPECT_EQ(battle->ResultPages(), (std::vector<std::string>{Sjis("セラはしんだ…")}));
    // The enemy still standing recovers by the land; the fallen unit does not.
    EXPECT_EQ(battle->Battle().units[kEnemyUnit].stats[kStatHp].current, 34);
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].stats[kStatHp].current, 0);
    // Taken before the write-back, to show that a defeat brings the unit no experience.
    const int ex = ally.ex;
    EXPECT_TRUE(RunToTheEnd());
    EXPECT_EQ(ally.ex, ex);
    EXPECT_EQ(ally.defeated, 2);
    EXPECT_EQ(ally.stats[kStatHp].current, 0);
    EXPECT_EQ(host->removed, (std::vector<Unit*>{&ally}));
    // Without recovery the class is cleared and the unit is entered in the fallen list under its
    // name. With it the class stays and the list remains empty.
    if (GetParam() == 0) {
        EXPECT_EQ(ally.classId, 0);
        ASSERT_EQ(CurrentProgress.fallenList.size(), 1u);
        EXPECT_EQ(CurrentProgress.fallenList[0].name, ally.name);
    } else {
        EXPECT_EQ(ally.classId, kHeroClass);
        EXPECT_TRUE(CurrentProgress.fallenList.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(FallenRecover, FriendlyDefeatTest, ::testing::Values(0, 1));

TEST_F(BattleSceneTest, ABattleWithoutARequestAsksToCloseAndKeepsRunningSafely)
{
    host->request = BattleRequest{};
    StartBattle();
    EXPECT_TRUE(platform::CloseWasRequested());
    // Pressing decide on every second frame would push any open menu forward, so 300 frames show
    // that no outcome is written and no unit is removed.
    for (int i = 0; i < 300; ++i)
        Step(i % 2 == 0 ? kDecide : 0);
    EXPECT_EQ(ally.defeated, 0);
    EXPECT_TRUE(host->removed.empty());
}

TEST_F(BattleSceneTest, TheTestPlayRestoreKeyFillsTheRunningBattlesFriendlyUnit)
{
    ally.stats[kStatHp].current = 7;
    ally.stats[kStatSp].current = 1;
    StartBattle();
    // A reference to the battle's own copy of the unit, so the checks below see what the restore
    // changes.
    BattleUnit& unit = battle->Battle().units[kFriendlyUnit];
    // The battle copied the lowered value at its start; without this the later 60 would prove
    // nothing.
    ASSERT_EQ(unit.stats[kStatHp].current, 7);
    battle->RestoreFriendlyHpSp();
    EXPECT_EQ(unit.stats[kStatHp].current, 60);
    EXPECT_EQ(unit.stats[kStatSp].current, 10);
    EXPECT_EQ(ally.stats[kStatHp].current, 7); // written back only at the end
}

} // namespace
} // namespace battle_scene_test
