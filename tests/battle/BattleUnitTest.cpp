// The battle unit: its copy of a unit, the land modifiers, the write-back and the fallen list;
// the command menu's list and the effect colour values the rules accept.
#include "tests/battle/BattleFixture.h"

#include "data/GameProgress.h"
#include "data/ItemRecord.h"

#include <vector>

namespace battle_test {
namespace {

// Checks the copy of a unit that a battle works on, from loading to writing back, and two small
// rule sets of the battle screen. LoadFrom takes a unit's effective stats and keeps a pointer to
// it, SetUpBattle loads both sides and adds the land's modifiers, and WriteBack returns HP, SP and
// the defeat mark to the unit. Whatever else changes in the copy is lost after the battle. The
// command list and the effect colours need no units and are tested on plain values.
TEST_F(BattleTest, LoadingCopiesTheUnitWithItsEffectiveStatsAsMaximum)
{
    ItemRecord& sword = AddItem(kItemWeapon);
    sword.hit = 70;
    sword.critical = 8;
    sword.attribute = 1;
    FriendUnit ally = MakeFriend("F", 4, {30, 80, 5, 20, 50, 20, 10, 10, 10, 10, 10});
    // For the stats after HP and SP, the battle's maximum comes from the unit's current value and
    // not from its base of 50. It is cut to 999 on loading.
    ally.stats[kStatAttack].current = 1500; // beyond the battle's range
    ally.equipment[0] = ItemSlot(sword.id, 1);
    ally.leader = 1;
    EnemyUnit enemy = MakeEnemy("E", 2, {45, 45, 0, 0, 40, 30, 0, 0, 12, 10, 10});

    BattleUnit unit;
    LoadFrom(unit, ally);
    // The copy points back at the unit itself, so the unit must stay in place for as long as the
    // battle uses it.
    EXPECT_EQ(unit.unit, &ally);
    EXPECT_EQ(unit.name, "F");
    EXPECT_EQ(unit.side, 0);
    EXPECT_EQ(unit.leader, 1);
    EXPECT_EQ(unit.classId, 1);
    // HP and SP load a current value apart from the maximum, so a wounded unit enters the battle
    // wounded.
    EXPECT_EQ(unit.stats[kStatHp].current, 30);
    EXPECT_EQ(unit.stats[kStatHp].max, 80);
    EXPECT_EQ(unit.stats[kStatSp].current, 5);
    EXPECT_EQ(unit.stats[kStatSp].max, 20);
    EXPECT_EQ(unit.stats[kStatAttack].current, 999);
    EXPECT_EQ(unit.stats[kStatAttack].max, 999);
    EXPECT_EQ(unit.stats[kStatDefence].max, 20);
    // Hit, critical and attribute come from the equipped weapon. Without one the hit base is 90
    // and the critical base 0, as the enemy below shows.
    EXPECT_EQ(unit.HitBase(), 70);
    EXPECT_EQ(unit.CriticalBase(), 8);
    EXPECT_EQ(unit.WeaponAttribute(), 1);
    EXPECT_TRUE(unit.commandRules.empty());
    EXPECT_EQ(unit.skills.size(), ally.skillSlots.size());

    unit.RestoreHpSp();
    EXPECT_EQ(unit.stats[kStatHp].current, 80);
    EXPECT_EQ(unit.stats[kStatSp].current, 20);

    BattleUnit foe;
    LoadFrom(foe, enemy);
    EXPECT_EQ(foe.side, 1);
    EXPECT_EQ(foe.HitBase(), 90); // no weapon
    EXPECT_EQ(foe.CriticalBase(), 0);
    EXPECT_EQ(foe.commandRules.size(), enemy.battleCommands.size());
}

TEST_F(BattleTest, LandModifiersComeOffWhenTheLandChanges)
{
    LandTable.resize(3);
    LandTable[1].statsArePercent = 1;
    LandTable[1].statModifier[kStatAttack] = 20;
    LandTable[1].statModifier[kStatHp] = 50; // recovery only, not a battle modifier
    LandTable[2].statModifier[kStatDefence] = -30;
    LandTable[2].statModifier[kStatSpeed] = 995;
    FriendUnit ally = MakeFriend("F", 1, {40, 40, 0, 0, 50, 20, 0, 0, 0, 0, 10});
    BattleUnit unit;
    LoadFrom(unit, ally);

    // No earlier land is passed, so nothing is taken off first. 20 % of 50 adds 10 attack.
    ApplyLandModifiers(unit, LandTable[1], nullptr);
    EXPECT_EQ(unit.Current(kStatAttack), 60);
    EXPECT_EQ(unit.Current(kStatHp), 40);
    // The earlier land has to be passed to be taken off. The 10 points come off again and attack
    // returns to 50; counting 20 % of the current 60 would take 12 and leave 48.
    ApplyLandModifiers(unit, LandTable[2], &LandTable[1]);
    EXPECT_EQ(unit.Current(kStatAttack), 50);
    EXPECT_EQ(unit.Current(kStatDefence), 0); // clamped at 0
    EXPECT_EQ(unit.Current(kStatSpeed), 999); // clamped at 999
    ApplyLandModifiers(unit, LandTable[0], &LandTable[2]);
    // Taking off -30 adds 30 to the clamped 0, so defence ends above its original 20. Speed goes
    // from 999 down to 4 in the same way, not back to 10.
    EXPECT_EQ(unit.Current(kStatDefence), 30); // the clamp is not undone
    EXPECT_EQ(unit.Current(kStatSpeed), 4);
}

TEST_F(BattleTest, SetUpGivesThePhaseSideTheFirstGaugeAndAppliesTheLand)
{
    LandTable[0].statModifier[kStatAttack] = 5;
    BattleParams params;
    // The two start gauges belong to the first and the second side, not to friend and enemy. In
    // the enemy's phase the 700 goes to the enemy.
    params.gaugeStart[0] = 700;
    params.gaugeStart[1] = 100;
    FriendUnit ally = MakeFriend("F", 1, {40, 40, 0, 0, 50, 20, 0, 0, 0, 0, 10});
    EnemyUnit enemy = MakeEnemy("E", 1, {40, 40, 0, 0, 30, 20, 0, 0, 0, 0, 10});
    // Both battles load the same two units. Attack is 55 and 35 each time, which shows that the
    // land changes only the battle's copies.
    for (const bool playerPhase : {true, false}) {
        SCOPED_TRACE(playerPhase ? "player's phase" : "enemy's phase");
        BattleState state;
        SetUpBattle(state, ally, enemy, playerPhase, 0, params);
        const int first = playerPhase ? kFriendlyUnit : kEnemyUnit;
        // The other side is found as 1 - first, which needs the two unit indices to be 0 and 1.
        EXPECT_EQ(state.firstSide, first);
        EXPECT_EQ(state.units[first].first, 1);
        EXPECT_EQ(state.units[1 - first].first, 0);
        EXPECT_EQ(state.units[first].gauge, 700);
        EXPECT_EQ(state.units[1 - first].gauge, 100);
        EXPECT_EQ(state.round, 0);
        EXPECT_EQ(state.roundLimit, 27);
        EXPECT_EQ(state.units[kFriendlyUnit].Current(kStatAttack), 55);
        EXPECT_EQ(state.units[kEnemyUnit].Current(kStatAttack), 35);
        EXPECT_EQ(state.units[first].PendingTurns(), 3); // rounds 3, 13, 23
    }
}

class WriteBackTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        Begin();
    }
    // Also called within a test to start over, since a write-back may empty the friend's slot and
    // adds to both lists. All of them have to be fresh before the next round of checks.
    void Begin()
    {
        ally_ = MakeFriend("F", 3, {40, 80, 7, 20, 50, 20, 0, 0, 0, 0, 10});
        enemy_ = MakeEnemy("E", 2, {45, 45, 0, 0, 40, 30, 0, 0, 12, 10, 10});
        SetUpBattle(state_, ally_, enemy_, true, 0);
        progress_ = GameProgress();
        removed_.clear();
    }
    void WriteBoth(int fallenRecover)
    {
        // Notes the address of each unit reported for removal and leaves the unit alone, so the
        // checks can still read it afterwards.
        const auto remove = [this](Unit& unit) { removed_.push_back(&unit); };
        WriteBack(state_.units[kFriendlyUnit], fallenRecover, progress_, remove);
        WriteBack(state_.units[kEnemyUnit], fallenRecover, progress_, remove);
    }
    FriendUnit ally_;
    EnemyUnit enemy_;
    BattleState state_;
    GameProgress progress_;
    std::vector<Unit*> removed_;
};

TEST_F(WriteBackTest, ADefeatedFriendGoesToTheFallenListUnlessTheGameKeepsIt)
{
    for (const int fallenRecover : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "fallenRecover " << fallenRecover);
        // The run before this one has already emptied the friend's class and filled the lists, so
        // each setting needs its own battle.
        Begin();
        BattleUnit& friendly = state_.units[kFriendlyUnit];
        friendly.stats[kStatHp].current = 0;
        friendly.stats[kStatSp].current = 3;
        friendly.stats[kStatAttack].current = 1; // stat changes are not written back
        friendly.defeated = 2;
        WriteBoth(fallenRecover);
        EXPECT_EQ(ally_.defeated, 2);
        EXPECT_EQ(ally_.stats[kStatHp].current, 0);
        EXPECT_EQ(ally_.stats[kStatSp].current, 3);
        EXPECT_EQ(ally_.stats[kStatAttack].current, 50);
        // The defeated friend is reported for removal under both settings; only the fallen list
        // and the emptied slot depend on fallenRecover.
        EXPECT_EQ(removed_, std::vector<Unit*>{&ally_});
        EXPECT_EQ(enemy_.defeated, 0);
        if (fallenRecover == 0) {
            ASSERT_EQ(progress_.fallenList.size(), 1u);
            EXPECT_EQ(progress_.fallenList[0].name, "F");
            // The copy has to be taken before the slot is cleared, or the list would hold a unit
            // with class 0.
            EXPECT_EQ(progress_.fallenList[0].classId, 1); // the copy keeps its class
            EXPECT_EQ(ally_.classId, 0); // the party slot is emptied
        } else {
            EXPECT_TRUE(progress_.fallenList.empty());
            EXPECT_EQ(ally_.classId, 1);
        }
    }
}

TEST_F(WriteBackTest, SurvivorsKeepTheirPlaceWithHpAndSpWrittenBack)
{
    state_.units[kFriendlyUnit].stats[kStatHp].current = 12;
    state_.units[kEnemyUnit].stats[kStatHp].current = 0;
    state_.units[kEnemyUnit].defeated = 2;
    // The mark is written for survivors too, so a value left from before the battle cannot make a
    // living unit count as defeated.
    ally_.defeated = 1; // a stale value is overwritten
    WriteBoth(0);
    EXPECT_EQ(ally_.defeated, 0);
    EXPECT_EQ(ally_.stats[kStatHp].current, 12);
    EXPECT_EQ(ally_.classId, 1);
    EXPECT_EQ(enemy_.defeated, 2);
    EXPECT_EQ(enemy_.classId, 2); // an enemy never goes to the fallen list
    EXPECT_TRUE(progress_.fallenList.empty());
    // Only the defeated enemy is reported for removal; the surviving friend is not.
    EXPECT_EQ(removed_, std::vector<Unit*>{&enemy_});
}

TEST(BattleCommands, TheMenuReadsFourEntriesAndFallsBackToTheAutomaticAction)
{
    struct Case {
        std::vector<int32_t> flags;
        std::vector<int> expected;
    };
    // The expected values are the positions of the enabled entries among the first four, in order.
    // An entry counts as enabled when it is not 0, so -3 enables position 2. The list is never
    // empty: with nothing enabled it holds the automatic action alone.
    const Case cases[] = {
        {{1, 1, 1, 1}, {0, 1, 2, 3}},
        {{1, 0, 0, 1}, {0, 3}},
        {{0, 0, 0, 0}, {kAutomaticCommand}},
        {{}, {kAutomaticCommand}}, // a missing entry is disabled
        {{0, 1}, {1}},
        {{0, 0}, {kAutomaticCommand}}, // not "quick": the automatic action
        {{1, 1, 1, 1, 1, 1}, {0, 1, 2, 3}}, // at most four
        {{0, 0, 0, 0, 1, 1}, {kAutomaticCommand}}, // entries past the fourth are not read
        {{0, 0, -3, 0}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags.size() << " entries");
        Vector<IntEntry> commands;
        for (const int32_t flag : c.flags)
            commands.emplace_back(flag);
        EXPECT_EQ(BattleCommandList(commands), c.expected);
    }
}

TEST(EffectColours, ValuesOutsideTheTableCountAsNoneAndTheCycleStaysInItsRange)
{
    // The range reaches past both ends of the valid values 0 to 7, so -1 and 8 are covered as
    // well; both give 0.
    for (int value = -3; value <= 12; ++value)
        EXPECT_EQ(EffectColourAnimation(value), value >= 0 && value <= 7 ? value : 0) << value;
    int step = 0;
    std::vector<int> steps;
    // Seventeen steps pass the wrap from 7 to 0 twice and go one step further.
    for (int i = 0; i < 17; ++i) {
        step = NextColourCycleStep(step);
        steps.push_back(step);
    }
    // The parentheses keep the commas of the braced list from being read as separate arguments of
    // the macro.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 1}));
    // A step outside 0 to 7 restarts the cycle at 0 and is not counted on from where it stands.
    EXPECT_EQ(NextColourCycleStep(9), 0);
    EXPECT_EQ(NextColourCycleStep(-4), 0);
}

} // namespace
} // namespace battle_test
