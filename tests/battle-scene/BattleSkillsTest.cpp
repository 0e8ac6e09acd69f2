// Skills that move the battle's time, change its land or show stat-change lines, seen from the
// scene: the states that follow, the round, the background and the message line.
#include "platform/Cp932.h"
#include "tests/battle-scene/BattleSceneFixture.h"

namespace battle_scene_test {
namespace {

using platform::Sjis;

// The first menu opens in round 5. Going back to round 0 lets the clock run to the same unit
// again, and turnsBegun at 2 tells that the second menu belongs to a new turn, not to the one that
// used the skill.
TEST_F(BattleSceneTest, TurningTimeBackOnTheFirstActionGivesTheUnitAnotherTurnInRoundZero)
{
    ally.skillSlots[kTimeBack].skillId = kTimeBack;
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    ASSERT_EQ(battle->Battle().round, 5);
    UseSkill(kTimeBack, false);
    // The menu has to be left before the wait below, or RunUntilState could stop on the menu of
    // the turn just played.
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    // The effect sits over the timeline.
    EXPECT_EQ(battle->Effect().x, 256);
    EXPECT_EQ(battle->Effect().y, -8);
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    EXPECT_EQ(battle->Battle().round, 0);
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].turnsBegun, 2);
}

TEST_F(BattleSceneTest, AQuickTimeSkipPastTheEndBringsTheResultsAtOnce)
{
    ally.skillSlots[kTimeSkip].skillId = kTimeSkip;
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    UseSkill(kTimeSkip, true);
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    // Stepped by hand instead of with RunUntilState, so that a command menu or a next turn on the
    // way fails at once. The loop also ends after 2000 frames, which is why the state is checked
    // again below it.
    for (int i = 0; i < 2000 && battle->state != kBattleResults; ++i) {
        ASSERT_NE(battle->state, kBattleCommandMenu);
        ASSERT_NE(battle->state, kBattleNextTurn);
        Step();
    }
    EXPECT_EQ(battle->state, kBattleResults);
    // The skip stops on the limit itself and does not carry the round past it.
    EXPECT_EQ(battle->Battle().round, battle->Battle().roundLimit);
}

TEST_F(BattleSceneTest, ATerrainSkillLoadsTheNewLandsBackgroundAndShortensTheBattle)
{
    ally.skillSlots[kToTheFort].skillId = kToTheFort;
    StartBattle();
    // Checked before the skill is used, so that the fort picture later can only come from the
    // change of land.
    ASSERT_EQ(battle->BackgroundFile(), "bmp\\back\\Back_Grass.bmp");
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    UseSkill(kToTheFort, false);
    ASSERT_EQ(battle->state, kBattleActionAnimation);
    EXPECT_EQ(battle->Effect().x, 256);
    EXPECT_EQ(battle->Effect().y, 204);
    ASSERT_TRUE(RunUntilState(kBattleDamagePopups));
    EXPECT_EQ(battle->Battle().land, kShortLand);
    EXPECT_EQ(battle->BackgroundFile(), "bmp\\back\\Back_Fort.bmp");
    EXPECT_EQ(battle->Battle().roundLimit, 14);
}

TEST_F(BattleSceneTest, AStatChangeLineStaysSeventyFramesAfterAOneFrameGap)
{
    ally.skillSlots[kBoost].skillId = kBoost;
    StartBattle();
    ASSERT_TRUE(RunUntilState(kBattleCommandMenu));
    UseSkill(kBoost, false);
    ASSERT_TRUE(RunUntilState(kBattleMessages));
    ASSERT_EQ(battle->Battle().messages.size(), 1u);
    EXPECT_EQ(battle->Battle().messages[0], Sjis("セラ の こうげき + 5"));
    int frames = 0;
    // The first frame of the state is already reached here, so frames counts the steps until it is
    // left, including the one that leaves it. The bound of 500 turns a line that never goes away
    // into a failed count instead of an endless loop.
    while (battle->state == kBattleMessages && frames < 500) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 70);
    EXPECT_EQ(battle->Battle().units[kFriendlyUnit].stats[kStatAttack].current, 35);
}

} // namespace
} // namespace battle_scene_test
