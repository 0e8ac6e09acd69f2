// Heal skills and medicines on the map: which can be used, on whom, how much they restore, and
// the recovery roll with its resistance and double roll.
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "game/stage/MapActions.h"
#include "tests/stage-board/BoardFixture.h"

namespace {

using namespace board_test;
using unit_test::DrawScript;

// Draws for RandPercent: draw d succeeds for a chance of d + 1 or more.
constexpr int kRollAnything = 0;
// A draw of 99 fails for any chance below 100. Given as the second draw, it keeps the double roll
// from succeeding.
constexpr int kRollOnlyCertain = 99;

// Exercises the actions a unit can take on the map outside battle, from the question whether a
// skill or item can be used, through the check of its target, to paying for it and restoring HP
// and SP. The actions receive only slots, which hold ids, so tests change an effect by editing the
// table records through Heal() and Herb(). Recovery takes its random numbers in a fixed order,
// first the chance roll and then the double roll, and DrawScript supplies them in that order.
// Skills are paid for with the user's SP, medicines from the party's stock.
class MapActionsTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        SkillRecord& heal = AddSkill(0, kSkillHeal);
        heal.effectTarget = kTargetSelf;
        heal.spCost = 4;
        heal.statValue[0] = 5;
        heal.hit = 100;
        heal_ = SkillSlot(heal.id);
        SkillRecord& fire = AddSkill(0, kSkillMagicAttack);
        fire.effectTarget = kTargetOpponent;
        fire_ = SkillSlot(fire.id);
        ItemRecord& herb = AddItem(kItemMedicine);
        herb.statValue[0] = 30;
        herb.hit = 100;
        herb_ = ItemSlot(herb.id, 3);
        ItemRecord& sword = AddItem(1);
        sword_ = ItemSlot(sword.id, 1);
        // This stock is what using a medicine takes from and checks, not the count given to the
        // slot above.
        stock_.items[herb_.itemId] = 3;
        // Resistance is a percentage of the restored amount, so 100 for each attribute leaves
        // amounts unscaled until a test lowers one.
        ClassTable[kWalker].resistance.assign(GameSystem.attributes.size(), 100);
    }
    // Looks the record up by id at each call, so an edit made here is what the next map action
    // reads through the slot.
    SkillRecord& Heal() { return SkillTable[heal_.skillId]; }
    ItemRecord& Herb() { return ItemTable[herb_.itemId]; }
    static void SetHp(Unit& unit, int32_t current, int32_t maximum)
    {
        unit.stats[kStatHp].current = current;
        // A stat's base serves as its maximum, which recovery clamps to and percentages are taken
        // of.
        unit.stats[kStatHp].base = maximum;
    }
    static void SetSp(Unit& unit, int32_t current, int32_t maximum)
    {
        unit.stats[kStatSp].current = current;
        unit.stats[kStatSp].base = maximum;
    }

    SkillSlot heal_, fire_;
    ItemSlot herb_, sword_;
    unit_test::TestStock stock_;
};

TEST_F(MapActionsTest, OnlyAHealSkillTheUserCanPayForIsUsedOnTheMap)
{
    FriendUnit& cleric = AddAlly(1, 1);
    SetSp(cleric, 4, 10);
    EXPECT_EQ(CanUseHealSkill(&cleric, &heal_), 1) << "the cost exactly";
    SetSp(cleric, 3, 10);
    EXPECT_EQ(CanUseHealSkill(&cleric, &heal_), 0);
    SetSp(cleric, 10, 10);
    EXPECT_EQ(CanUseHealSkill(&cleric, &fire_), 0) << "not a heal";
    // An id of 0, an id without a record and a null slot are all answered with 0, so callers need
    // not check a slot first.
    const SkillSlot none(0);
    const SkillSlot unknown(99);
    EXPECT_EQ(CanUseHealSkill(&cleric, &none), 0);
    EXPECT_EQ(CanUseHealSkill(&cleric, &unknown), 0);
    EXPECT_EQ(CanUseHealSkill(&cleric, nullptr), 0);
}

TEST_F(MapActionsTest, AHealTargetIsAnActiveUnitOfTheUsersSideThatTheHealHelps)
{
    FriendUnit& cleric = AddAlly(1, 1);
    FriendUnit& hero = AddAlly(1, 2);
    EnemyUnit& raider = AddEnemy(2, 1);
    struct Row {
        const char* what;
        int32_t hp, sp, healHp, healSp;
        int expected;
    };
    // The HP amount also depends on the user's magic, which is not zeroed here. A value of -100
    // keeps it below zero, so that SP alone decides in the last two rows.
    const Row rows[] = {
        {"HP missing", 5, 10, 5, 0, 1},
        {"full HP and SP", 10, 10, 5, 5, 0},
        {"only SP restored, SP missing", 10, 5, -100, 5, 1},
        {"only SP restored, SP full", 5, 10, -100, 5, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetHp(hero, row.hp, 10);
        SetSp(hero, row.sp, 10);
        Heal().statValue[0] = row.healHp;
        Heal().statValue[1] = row.healSp;
        EXPECT_EQ(IsSkillTargetValid(board_, &hero, &cleric, &heal_), row.expected);
    }
    // The last row left the HP value at -100. With it restored and the raider wounded, only the
    // side can be the reason for the refusal.
    Heal().statValue[0] = 5;
    SetHp(raider, 1, 10);
    EXPECT_EQ(IsSkillTargetValid(board_, &raider, &cleric, &heal_), 0) << "the other side";
    SetHp(hero, 1, 10);
    hero.defeated = 1;
    EXPECT_EQ(IsSkillTargetValid(board_, &hero, &cleric, &heal_), 0) << "not active";
    // An enemy's heal helps enemies.
    EXPECT_EQ(IsSkillTargetValid(board_, &raider, &raider, &heal_), 1);
    // Other kinds are valid on the side they affect.
    EXPECT_EQ(IsSkillTargetValid(board_, &raider, &cleric, &fire_), 1);
}

TEST_F(MapActionsTest, UsingAHealPaysTheSpAndRestoresHealAmountEvenWhenTheRollFails)
{
    FriendUnit& cleric = AddAlly(1, 1);
    FriendUnit& hero = AddAlly(1, 2);
    SetSp(cleric, 10, 10);
    // With magic at 0 the restored amount is exactly the skill's HP value.
    cleric.stats[kStatMagic].current = 0;
    SetHp(hero, 2, 20);
    {
        // Each script lives in its own block, so it has ended before the next one starts.
        DrawScript draws({kRollAnything, kRollOnlyCertain});
        EXPECT_EQ(UseSkillOnMap(board_, &hero, &cleric, &heal_), 1);
        EXPECT_EQ(draws.Count(), 2);
    }
    EXPECT_EQ(cleric.stats[kStatSp].current, 6);
    EXPECT_EQ(hero.stats[kStatHp].current, 2 + 5) << "magic 0, bonus 0: the HP value";

    // A hit of 0 takes the user's weapon hit (90 without a weapon): a draw of 95 misses.
    Heal().hit = 0;
    {
        // One draw is enough, since a failed chance roll ends the recovery before the double roll.
        // The call still returns 1 and the SP drops from 6 to 2: the result says the skill was
        // used, not that it healed.
        DrawScript draws({95});
        EXPECT_EQ(UseSkillOnMap(board_, &hero, &cleric, &heal_), 1);
    }
    EXPECT_EQ(cleric.stats[kStatSp].current, 2);
    EXPECT_EQ(hero.stats[kStatHp].current, 7);
    // Not enough SP left: refused, nothing paid.
    EXPECT_EQ(UseSkillOnMap(board_, &hero, &cleric, &heal_), 0);
    EXPECT_EQ(cleric.stats[kStatSp].current, 2);
}

TEST_F(MapActionsTest, OnlyMedicinesAreUsableAndTheUnitIsNotLookedAt)
{
    EXPECT_EQ(IsItemUsable(nullptr, &herb_), 1);
    EXPECT_EQ(IsItemUsable(nullptr, &sword_), 0);
    const ItemSlot none(0, 0);
    const ItemSlot unknown(77, 1);
    EXPECT_EQ(IsItemUsable(nullptr, &none), 0);
    EXPECT_EQ(IsItemUsable(nullptr, &unknown), 0);
    EXPECT_EQ(IsItemUsable(nullptr, nullptr), 0);
}

TEST_F(MapActionsTest, AMedicineIsUsedUpEvenWhenItsRollFails)
{
    FriendUnit& hero = AddAlly(1, 1);
    FriendUnit& tobi = AddAlly(1, 2);
    EnemyUnit& raider = AddEnemy(2, 1);
    SetHp(tobi, 1, 15);
    // The raider is wounded too, so its refusal comes from its side and not from full HP.
    SetHp(raider, 1, 15);
    EXPECT_EQ(IsItemTargetValid(board_, &raider, &hero, &herb_), 0) << "a player's medicine helps the player's side";
    EXPECT_EQ(IsItemTargetValid(board_, &tobi, &hero, &herb_), 1);

    // Unlike the heal skill, a medicine with a hit of 0 does not fall back on the weapon's hit:
    // even a draw of 0, which passes for a chance of 1, fails.
    Herb().hit = 0;
    {
        DrawScript draws({kRollAnything});
        EXPECT_EQ(UseItemOnMap(board_, &tobi, &hero, &herb_), 1);
    }
    EXPECT_EQ(stock_.items[herb_.itemId], 2);
    EXPECT_EQ(tobi.stats[kStatHp].current, 1);

    // 30 % of 15 is 4.5: 5.
    Herb().hit = 100;
    Herb().valuesArePercent = 1;
    {
        DrawScript draws({kRollAnything, kRollOnlyCertain});
        EXPECT_EQ(UseItemOnMap(board_, &tobi, &hero, &herb_), 1);
    }
    EXPECT_EQ(tobi.stats[kStatHp].current, 6);
    EXPECT_EQ(stock_.items[herb_.itemId], 1);

    // The party no longer holds it: nothing happens, nothing is taken.
    stock_.items[herb_.itemId] = 0;
    EXPECT_EQ(UseItemOnMap(board_, &tobi, &hero, &herb_), 0);
    EXPECT_EQ(stock_.items[herb_.itemId], 0);
    EXPECT_EQ(tobi.stats[kStatHp].current, 6);
}

TEST_F(MapActionsTest, MedicineAmountsArePlainValuesOrPercentagesRoundedHalfAway)
{
    FriendUnit& hero = AddAlly(1, 1);
    SetHp(hero, 1, 15);
    // SP is at 0, so a percentage of the current value would give 0. The expected 4 shows that the
    // maximum of 7 is used.
    SetSp(hero, 0, 7);
    Herb().statValue[0] = 30;
    Herb().statValue[1] = 50;
    // 30 is returned although the maximum is 15: the amounts are not limited here, clamping is
    // left to the recovery.
    EXPECT_EQ(MapItemAmounts(Herb(), hero).hp, 30);
    EXPECT_EQ(MapItemAmounts(Herb(), hero).sp, 50);
    Herb().valuesArePercent = 1;
    // 30 % of 15 is 4.5, and 5 tells rounding half away from rounding half to even, which would
    // give 4. The 3.5 below becomes 4 either way.
    EXPECT_EQ(MapItemAmounts(Herb(), hero).hp, 5);
    EXPECT_EQ(MapItemAmounts(Herb(), hero).sp, 4) << "3.5";
}

TEST_F(MapActionsTest, HealWouldHelpAPositiveAmountOfAValueBelowItsMaximum)
{
    FriendUnit& hero = AddAlly(1, 1);
    struct Row {
        int32_t hp, sp;
        int64_t healHp, healSp;
        bool helps;
    };
    // Amount and missing points must belong to the same value. In the last row HP gets 5 but is
    // full, and SP is missing but gets 0, so nothing helps.
    const Row rows[] = {
        {9, 10, 1, 0, true},   {10, 10, 1, 1, false}, {10, 9, 0, 1, true},
        {9, 9, 0, 0, false},   {9, 9, -5, -5, false}, {10, 9, 5, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.hp << "/" << row.sp << " + " << row.healHp << "/" << row.healSp);
        SetHp(hero, row.hp, 10);
        SetSp(hero, row.sp, 10);
        EXPECT_EQ(HealWouldHelp(hero, row.healHp, row.healSp), row.helps);
    }
}

TEST_F(MapActionsTest, RecoveryRollsThenResistsThenDoublesHpAndClamps)
{
    FriendUnit& hero = AddAlly(1, 1);
    ClassTable[kWalker].resistance[1] = 50;
    struct Row {
        const char* what;
        int32_t hp, sp, chance, doubleChance, attribute;
        std::vector<int> draws;
        int result;
        int32_t hpAfter, spAfter;
    };
    // Resistance truncates where percentages round: 50 % of 7 is 3.5, taken as 3, so 5 becomes 8.
    // Doubling turns 2 HP into 4, giving 9, while SP gets its plain 2, giving 7.
    const Row rows[] = {
        {"the chance roll fails", 5, 5, 50, 0, 0, {50}, 0, 5, 5},
        {"attribute 0 is never scaled", 5, 5, 100, 0, 0, {0, 0}, 1, 10, 10},
        {"half, truncated", 7, 7, 100, 0, 1, {0, 0}, 1, 8, 8},
        {"the double roll doubles HP only", 2, 2, 100, 100, 0, {0, 0}, 1, 9, 7},
        {"kept within the maximums", 500, 500, 100, 0, 0, {0, 0}, 1, 20, 20},
        {"HP kept at 1 or more, SP at 0 or more", -500, -500, 100, 0, 0, {0, 0}, 1, 1, 0},
        {"an attribute past the class's list", 7, 7, 100, 0, 5, {0, 0}, 1, 12, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetHp(hero, 5, 20);
        SetSp(hero, 5, 20);
        DrawScript draws(row.draws);
        EXPECT_EQ(ApplyRecovery(&hero, row.hp, row.sp, row.chance, row.doubleChance, row.attribute), row.result);
        EXPECT_EQ(hero.stats[kStatHp].current, row.hpAfter);
        EXPECT_EQ(hero.stats[kStatSp].current, row.spAfter);
        // A failed chance roll uses one draw and a successful one uses two, even when the double
        // chance is 0. Skipping that second draw would shift the random numbers that follow.
        EXPECT_EQ(draws.Count(), static_cast<int>(row.draws.size()));
    }
}

} // namespace
