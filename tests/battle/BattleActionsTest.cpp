// The execution of battle actions with scripted draws: a whole short battle draw for draw, the
// heal skill, medicine, guard and a clamped critical; skills whose data the rules refuse or mend.
#include "tests/battle/BattleFixture.h"

#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "platform/Cp932.h"

#include <string>
#include <vector>

namespace battle_test {
namespace {

// Whether text ends on a whole Shift-JIS character (no lead byte without its trail byte).
bool EndsOnWholeCharacter(const std::string& text)
{
    // The index moves by whole characters. A trail byte is skipped unread, since its value may
    // itself lie in a lead range. A lead byte in last place takes the index to size + 1, so the
    // comparison at the end fails.
    std::size_t i = 0;
    while (i < text.size()) {
        // Plain char may be signed, and 0x81 would then be negative and match neither lead range.
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
        i += lead ? 2 : 1;
    }
    return i == text.size();
}

// Adds the experience settings and one weapon that the worked numbers below rest on. The base
// SetUp runs first, so these values are laid over its own.
class WorkedBattleTest : public BattleTest {
protected:
    void SetUp() override
    {
        BattleTest::SetUp();
        GameSystem.expBase = 10;
        GameSystem.expPerLevel = 2.0;
        GameSystem.expDefeatFactor = 1.5;
        ItemRecord& weapon = AddItem(kItemWeapon);
        weapon.hit = 90;
        weapon.critical = 5;
        weaponId_ = weapon.id;
    }
    int weaponId_ = 0;
};

// Level 5 against level 8 with equal speeds: F attacks in round 5, E misses in 10, F defeats E
// with a critical in 15. The eight draws are the whole battle: any draw taken in another order
// or left out shifts every result after it.
TEST_F(WorkedBattleTest, AShortBattleTakesEightDrawsInTheirOrder)
{
    // The stat line gives current and maximum HP, current and maximum SP, then attack, defence,
    // magic, resistance, two further stats and speed last. F deals 50 - 30 = 20 before the spread,
    // and E deals 40 - 20 = 20.
    FriendUnit ally = MakeFriend("F", 5, {100, 100, 0, 0, 50, 20, 0, 0, 20, 15, 10});
    ally.equipment[0] = ItemSlot(weaponId_, 1);
    // 10 short of a level: the 24 EX won make 114, which leaves level 6 with 14.
    ally.ex = 90;
    // Gains are looked up by the level being left and count in hundredths: 200 gives + 2 HP and
    // 100 gives + 1 attack on the results page.
    ally.gain[kStatHp][5] = 200;
    ally.gain[kStatAttack][5] = 100;
    EnemyUnit enemy = MakeEnemy("E", 8, {45, 45, 0, 0, 40, 30, 0, 0, 12, 10, 10});
    // The record's default rule: attack, priority 1, weight 10.
    ASSERT_EQ(enemy.battleCommands.size(), 1u);
    EXPECT_EQ(enemy.battleCommands[0].kind, kRuleAttack);
    EXPECT_EQ(enemy.battleCommands[0].weight, 10);

    BattleState state;
    SetUpBattle(state, ally, enemy, true, 0);
    // A roll is the draw + 1, compared with <=. The draws fall into 3, 50, 20 for F's first
    // attack, 123 and 80 for E's choice and miss, and 10, 14, 0 for the last attack. The script
    // starts after SetUpBattle, so the counts cover only what follows.
    DrawScript draws({3, 50, 20, 123, 80, 10, 14, 0});

    // Round 5: F attacks. 4 <= 140 hits, 51 > 15 is no critical, 20 % 21 + 90 = 110 % of 20.
    ASSERT_EQ(AdvanceToTurn(state), 1);
    EXPECT_EQ(state.round, 5);
    state.action = {kActionAttack, 0, 0};
    // PreviewAction reads state.action, which has to be set first. The hit chance comes back as
    // 140, not cut to 100, and the amount is the one before critical and spread.
    const HitResult preview = PreviewAction(state);
    EXPECT_EQ(preview.hit, 140);
    EXPECT_EQ(preview.critical, 15);
    EXPECT_EQ(preview.amount, 20);
    EXPECT_EQ(draws.Count(), 0); // a preview never draws
    BattleOutcome outcome = ExecuteAction(state);
    EXPECT_TRUE(outcome.hit);
    EXPECT_FALSE(outcome.critical);
    EXPECT_EQ(outcome.popups[kEnemyUnit].value, 22);
    EXPECT_EQ(outcome.popups[kEnemyUnit].kind, kPopupDamage);
    EXPECT_FALSE(outcome.popups[kFriendlyUnit].active);
    EXPECT_EQ(state.units[kEnemyUnit].Current(kStatHp), 23);
    EXPECT_EQ(draws.Count(), 3);
    // The calling order after each action: SettleDefeats first, then EndOfAction, which tells
    // whether another turn or the results come next.
    SettleDefeats(state);
    EXPECT_EQ(EndOfAction(state), AfterAction::NextTurn);

    // Round 10: E's rule takes 123 % 10 = 3 (no quick rule, so no quick draw), then 81 > 75
    // misses.
    ASSERT_EQ(AdvanceToTurn(state), 2);
    EXPECT_EQ(state.round, 10);
    const BattleAction chosen = ChooseEnemyAction(state, kEnemyUnit);
    EXPECT_EQ(chosen.type, kActionAttack);
    EXPECT_EQ(draws.Count(), 4);
    const HitResult enemyPreview = PreviewAction(state);
    EXPECT_EQ(enemyPreview.hit, 75);
    EXPECT_EQ(enemyPreview.critical, 0);
    EXPECT_EQ(enemyPreview.amount, 20);
    outcome = ExecuteAction(state);
    EXPECT_FALSE(outcome.hit);
    EXPECT_TRUE(outcome.popups[kFriendlyUnit].active);
    EXPECT_EQ(outcome.popups[kFriendlyUnit].kind, kPopupMiss);
    // A miss ends after the hit draw: the count goes from 4 to 5, with no critical or spread draw.
    // If a miss took those too, the script would be out of step for round 15.
    EXPECT_EQ(draws.Count(), 5);
    SettleDefeats(state);
    EXPECT_EQ(EndOfAction(state), AfterAction::NextTurn);

    // Round 15: 11 hits, 15 <= 15 is a critical with its sound, 90 % of 40 is 36.
    ASSERT_EQ(AdvanceToTurn(state), 1);
    EXPECT_EQ(state.round, 15);
    state.action = {kActionAttack, 0, 0};
    outcome = ExecuteAction(state);
    EXPECT_TRUE(outcome.critical);
    EXPECT_EQ(outcome.sounds, std::vector<int>{9});
    // The popup shows the full 36 although E had only 23 HP left; the HP itself stops at 0.
    EXPECT_EQ(outcome.popups[kEnemyUnit].value, 36);
    EXPECT_EQ(state.units[kEnemyUnit].Current(kStatHp), 0);
    // ExecuteAction only marks the defeat with 1. SettleDefeats raises it to 2, the value that
    // WriteBack later hands to the enemy's record.
    EXPECT_EQ(state.units[kEnemyUnit].defeated, 1);
    SettleDefeats(state);
    EXPECT_EQ(state.units[kEnemyUnit].defeated, 2);
    EXPECT_EQ(EndOfAction(state), AfterAction::Results);
    EXPECT_EQ(draws.Count(), 8);

    // Results: (8 - 5) x 2 + 10 = 16, x 1.5 for the defeat = 24; 90 + 24 EX is level 6.
    int32_t scoutPoints = 3;
    // scoutPoints is passed in and changed by the call, here from 3 to 4. The new level and EX are
    // in ally before any WriteBack.
    const BattleResults results = BuildResults(state, 100, scoutPoints);
    ASSERT_EQ(results.pages.size(), 3u);
    EXPECT_EQ(results.pages[0], platform::Sjis("Eをたおした！"));
    EXPECT_EQ(results.pages[1], platform::Sjis("EXを24かくとく！"));
    EXPECT_EQ(results.pages[2], platform::Sjis("FのLVが1あがった！\nHP   + 2  SP   + 0\nこうげき + 1  まもり  + 0\n"
                                               "まりょく + 0  ていこう + 0\nわざ   + 0  はんのう + 0\nはやさ  + 0\n"));
    EXPECT_EQ(results.experience, 24);
    EXPECT_EQ(results.levelsGained, 1);
    EXPECT_EQ(ally.level, 6);
    EXPECT_EQ(ally.ex, 14);
    EXPECT_EQ(scoutPoints, 4);
    // The level's + 2 HP is added to the battle unit, and WriteBack below carries the 102 into the
    // ally's record.
    EXPECT_EQ(state.units[kFriendlyUnit].Current(kStatHp), 102);
    EXPECT_EQ(draws.Count(), 8); // the results take no draws

    GameProgress progress;
    std::vector<Unit*> removed;
    // Collects the units that WriteBack wants removed, by address, so the check can tell that it
    // is the enemy's own record and that the ally is not reported.
    const auto remove = [&](Unit& unit) { removed.push_back(&unit); };
    WriteBack(state.units[kFriendlyUnit], 0, progress, remove);
    WriteBack(state.units[kEnemyUnit], 0, progress, remove);
    EXPECT_EQ(ally.stats[kStatHp].current, 102);
    EXPECT_EQ(ally.defeated, 0);
    EXPECT_EQ(enemy.defeated, 2);
    EXPECT_EQ(enemy.stats[kStatHp].current, 0);
    EXPECT_EQ(removed, std::vector<Unit*>{&enemy});
    EXPECT_TRUE(progress.fallenList.empty());
}

// One action by the friendly unit with the given draws, in a battle set up at its first turn.
class ActionTest : public BattleTest {
protected:
    // Builds both units and the battle afresh, so a test may call it once per case. Anything set
    // on the battle's units or on state_ must come after it. Both units are level 1, and the
    // friendly unit has to get the first turn.
    void Begin(const StatLine& friendStats, const StatLine& enemyStats)
    {
        ally_ = MakeFriend("F", 1, friendStats);
        enemy_ = MakeEnemy("E", 1, enemyStats);
        SetUpBattle(state_, ally_, enemy_, true, 0);
        ASSERT_EQ(AdvanceToTurn(state_), 1);
    }
    // The acting unit is the one state_.playerTurn names: 1 for the friendly unit, 0 for the
    // enemy. The script lives for this one action, so expectedDraws counts nothing else.
    // SettleDefeats is not called, so a felled unit stays at defeated 1.
    BattleOutcome Run(BattleAction action, std::vector<int> draws, int expectedDraws)
    {
        state_.action = action;
        DrawScript script(std::move(draws));
        BattleOutcome outcome = ExecuteAction(state_);
        EXPECT_EQ(script.Count(), expectedDraws);
        return outcome;
    }
    BattleUnit& Friend() { return state_.units[kFriendlyUnit]; }
    BattleUnit& Foe() { return state_.units[kEnemyUnit]; }

    // The battle units keep a link to these records, as WriteBack reaches them from the battle
    // unit alone, so the records have to live as long as state_.
    FriendUnit ally_;
    EnemyUnit enemy_;
    BattleState state_;
};

TEST_F(ActionTest, AHealSkillTakesHitAndCriticalDrawsAndDoublesOnACritical)
{
    SkillRecord& heal = AddBattleSkill(kSkillHeal, kTargetSelf);
    heal.powerBonus = 15;
    heal.spCost = 4;
    struct Case {
        int criticalChance, criticalDraw, healed;
    };
    // With chance 0 even the lowest roll, 1, is no critical; with chance 100 even the highest,
    // 100, is one. The critical doubles the rounded 28 to 56, not the unrounded 27.5 to 55.
    const Case cases[] = {{0, 0, 28}, {100, 99, 56}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "critical " << c.criticalChance);
        heal.critical = c.criticalChance;
        Begin({60, 200, 10, 10, 0, 0, 40, 0, 0, 0, 10}, {50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 10});
        state_.action = {kActionSkill, heal.id, 0};
        const HitResult preview = PreviewAction(state_);
        EXPECT_EQ(preview.target, kFriendlyUnit);
        // Healing is a negative amount in the preview, while the popup shows it as a positive
        // value of kind kPopupHeal. The 55 is magic 40 + power bonus 15.
        EXPECT_EQ(preview.amount, -28); // HealAmount 55, halved away from zero
        EXPECT_EQ(preview.hit, 100);
        // A hit of 100 always hits, yet its draw is still taken.
        const BattleOutcome outcome = Run(state_.action, {99, c.criticalDraw}, 2);
        EXPECT_TRUE(outcome.hit);
        EXPECT_TRUE(outcome.sounds.empty()); // a heal's critical is silent
        EXPECT_EQ(outcome.popups[kFriendlyUnit].value, c.healed);
        EXPECT_EQ(outcome.popups[kFriendlyUnit].kind, kPopupHeal);
        EXPECT_EQ(Friend().Current(kStatHp), 60 + c.healed);
        EXPECT_EQ(outcome.spPaid, 4);
        EXPECT_EQ(Friend().Current(kStatSp), 6);
    }
}

TEST_F(ActionTest, MedicineHealsItsUserAndIsUsedUpOnlyOnAHit)
{
    ItemRecord& medicine = AddItem(kItemMedicine);
    medicine.valuesArePercent = 1;
    medicine.statValue[kStatHp] = 30;
    medicine.statValue[kStatAttack] = 10; // 10 % of 40
    medicine.hit = 50;
    stock_.items[medicine.id] = 2;

    Begin({100, 200, 0, 0, 40, 0, 0, 0, 0, 0, 10}, {50, 50, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    BattleOutcome outcome = Run({kActionItem, 0, medicine.id}, {60}, 1); // 61 > 50
    EXPECT_FALSE(outcome.hit);
    EXPECT_TRUE(outcome.popups[kFriendlyUnit].active);
    EXPECT_EQ(outcome.popups[kFriendlyUnit].kind, kPopupMiss);
    // A miss reports no item and leaves both the stock of 2 and the user's HP as they were.
    EXPECT_EQ(outcome.itemUsed, 0);
    EXPECT_EQ(stock_.items[medicine.id], 2);
    EXPECT_EQ(Friend().Current(kStatHp), 100);

    // The same battle goes on without a new Begin. Draw 49 rolls 50, which still hits at a chance
    // of 50, and 99 rolls 100 and is no critical.
    outcome = Run({kActionItem, 0, medicine.id}, {49, 99}, 2);
    EXPECT_TRUE(outcome.hit);
    EXPECT_EQ(outcome.popups[kFriendlyUnit].value, 30); // 30 % of 200 is 60, halved
    EXPECT_EQ(outcome.popups[kFriendlyUnit].kind, kPopupHeal);
    EXPECT_FALSE(outcome.popups[kEnemyUnit].active);
    EXPECT_EQ(Friend().Current(kStatHp), 130);
    // Only the HP part is halved: the attack gets the full 10 % of 40, which is 4.
    EXPECT_EQ(Friend().Current(kStatAttack), 44);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{platform::Sjis("F の こうげき + 4")});
    EXPECT_EQ(outcome.itemUsed, medicine.id);
    EXPECT_EQ(stock_.items[medicine.id], 1);

    // Anything but medicine is refused without a draw.
    ItemRecord& sword = AddItem(kItemWeapon);
    outcome = Run({kActionItem, 0, sword.id}, {}, 0);
    EXPECT_FALSE(outcome.dispatched);
}

TEST_F(ActionTest, GuardTakesItsAmountOffAndZeroDamageStillShows)
{
    SkillRecord& guard = AddBattleSkill(kSkillGuard, kTargetSelf);
    guard.powerBonus = 15;
    guard.critical = 50;
    Begin({100, 100, 0, 0, 10, 0, 0, 0, 0, 0, 10}, {100, 100, 0, 0, 10, 0, 0, 0, 0, 0, 10});
    // The enemy guards.
    state_.playerTurn = 0;
    // The skill targets its user, so with playerTurn at 0 the guard goes to the enemy. Draw 99
    // rolls 100, above the chance of 50, and the guard stays at the plain 15.
    BattleOutcome outcome = Run({kActionSkill, guard.id, 0}, {0, 99}, 2);
    EXPECT_EQ(Foe().guard, 15);
    EXPECT_FALSE(outcome.popups[kEnemyUnit].active); // no HP change, no popup

    // Guard 15 against an attack of 10: no damage, yet the spread is drawn and 0 is shown.
    state_.playerTurn = 1;
    // 10 - 0 defence - 15 guard would be -5; the amount stops at 0, so a strong guard never turns
    // an attack into healing.
    EXPECT_EQ(PreviewAction(state_).amount, 0);
    outcome = Run({kActionAttack, 0, 0}, {0, 99, 5}, 3);
    EXPECT_TRUE(outcome.popups[kEnemyUnit].active);
    EXPECT_EQ(outcome.popups[kEnemyUnit].value, 0);
    EXPECT_EQ(outcome.popups[kEnemyUnit].kind, kPopupDamage);
    EXPECT_EQ(Foe().Current(kStatHp), 100);

    // A critical doubles the guard added.
    state_.playerTurn = 0;
    // Draw 0 rolls 1 and is a critical. The 30 is added to the 15 already there, so guards used
    // before the unit's next turn pile up.
    Run({kActionSkill, guard.id, 0}, {0, 0}, 2);
    EXPECT_EQ(Foe().guard, 15 + 30);

    // The guard lasts until the guarded unit's own next turn.
    BeginUnitTurn(state_, kEnemyUnit);
    EXPECT_EQ(Foe().guard, 0);
}

TEST_F(ActionTest, ACriticalOf600IsClampedTo999)
{
    ItemRecord& weapon = AddItem(kItemWeapon);
    weapon.critical = 100;
    Begin({100, 100, 0, 0, 600, 0, 0, 0, 0, 0, 10}, {999, 999, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    // Equipped on the battle unit after Begin, as Begin builds the units anew without a weapon.
    Friend().equipment[0] = ItemSlot(weapon.id, 1);
    EXPECT_EQ(PreviewAction(state_).amount, 600);
    // The doubled 600 is 1200 and the lowest spread makes it 1080. The clamp comes last, and the
    // enemy's 999 HP are just used up.
    const BattleOutcome outcome = Run({kActionAttack, 0, 0}, {0, 0, 0}, 3); // 1200 x 90 %
    EXPECT_TRUE(outcome.critical);
    EXPECT_EQ(outcome.popups[kEnemyUnit].value, 999);
    EXPECT_EQ(Foe().Current(kStatHp), 0);
    EXPECT_EQ(Foe().defeated, 1);
}

TEST_F(ActionTest, AttackSkillsAndSupportAmounts)
{
    struct Case {
        const char* name;
        int32_t kind;
        int32_t hpValue; // the skill's HP change
        int expectedAmount;
        int expectedHp; // the enemy's HP after a hit without a critical
        int expectedDraws;
    };
    // Worked out, weapon is 50 - 30 + 15 = 35 and magic 40 - 25 = 15. For support the preview
    // keeps the full 150, but the HP goes from 100 to 1 and the popup shows the 99 really lost.
    const Case cases[] = {
        // Attack 50 against defence 30, -15 HP change adds 15; spread draw 10 of 90..110 is 100 %.
        {"weapon", kSkillWeaponAttack, -15, 35, 65, 3},
        // Magic 40 against resistance 25.
        {"magic", kSkillMagicAttack, 0, 15, 85, 3},
        // A support skill with a negative HP change hurts, never below 1 HP, not randomised.
        {"support", kSkillSupport, -150, 150, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkillRecord& skill = AddBattleSkill(c.kind, kTargetOpponent);
        skill.statValue[kStatHp] = c.hpValue;
        skill.statValue[kStatDefence] = -5;
        Begin({100, 100, 0, 0, 50, 0, 40, 0, 0, 0, 10}, {100, 100, 0, 0, 0, 30, 0, 25, 0, 0, 10});
        state_.action = {kActionSkill, skill.id, 0};
        EXPECT_EQ(PreviewAction(state_).amount, c.expectedAmount);
        // Each case is offered three draws; the expected count shows that support leaves the
        // spread draw untaken.
        const BattleOutcome outcome = Run(state_.action, {0, 99, 10}, c.expectedDraws);
        EXPECT_EQ(Foe().Current(kStatHp), c.expectedHp);
        EXPECT_EQ(outcome.popups[kEnemyUnit].value, 100 - c.expectedHp);
        EXPECT_EQ(outcome.popups[kEnemyUnit].kind, kPopupDamage);
        // The defence falls from 30 to 25 only after the damage is worked out. Were it lowered
        // first, the weapon skill would take 40 HP instead of 35.
        EXPECT_EQ(Foe().Current(kStatDefence), 25);
        EXPECT_EQ(outcome.messages, std::vector<std::string>{platform::Sjis("E の まもり - 5")});
        EXPECT_EQ(Foe().defeated, 0);
    }
}

TEST_F(ActionTest, HarmFromASupportSkillNeverShowsANegativeLoss)
{
    // A unit that came into the battle without HP is raised to 1 by this route and loses none.
    SkillRecord& skill = AddBattleSkill(kSkillSupport, kTargetOpponent);
    skill.statValue[kStatHp] = -30;
    Begin({100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10}, {0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    const BattleOutcome outcome = Run({kActionSkill, skill.id, 0}, {0, 99}, 2);
    EXPECT_TRUE(outcome.popups[kEnemyUnit].active);
    // The HP goes from 0 to the floor of 1, so the loss would be 0 - 1 = -1; the popup shows 0
    // instead.
    EXPECT_EQ(outcome.popups[kEnemyUnit].value, 0);
    EXPECT_EQ(Foe().Current(kStatHp), 1);
}

TEST_F(ActionTest, AMissedSkillCostsSpOnlyWhenTheSettingSaysSo)
{
    SkillRecord& skill = AddBattleSkill(kSkillMagicAttack, kTargetOpponent);
    skill.spCost = 7;
    skill.hit = 50;
    for (const int freeOnMiss : {1, 0}) {
        SCOPED_TRACE(testing::Message() << "failedSkillFree " << freeOnMiss);
        Begin({100, 100, 20, 20, 0, 0, 0, 0, 0, 0, 10}, {100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10});
        state_.params.failedSkillFree = freeOnMiss;
        // Draw 99 rolls 100, above the chance of 50. One draw is all a miss takes, whichever way
        // the SP setting stands.
        const BattleOutcome outcome = Run({kActionSkill, skill.id, 0}, {99}, 1);
        EXPECT_FALSE(outcome.hit);
        EXPECT_EQ(outcome.popups[kEnemyUnit].kind, kPopupMiss);
        EXPECT_EQ(outcome.spPaid, freeOnMiss != 0 ? 0 : 7);
    }
}

TEST_F(ActionTest, ASkillOfAnUnknownKindIsNeverDispatched)
{
    // One kind below the known ones and two above. The unit has 20 SP for a cost of 1, so a
    // refusal cannot come from a lack of SP.
    for (const int32_t kind : {-1, 7, 1000}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        SkillRecord& skill = AddBattleSkill(kind, kTargetOpponent);
        skill.spCost = 1;
        Begin({100, 100, 20, 20, 50, 0, 0, 0, 0, 0, 10}, {100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10});
        EXPECT_FALSE(CanUseSkill(Friend(), skill.id, 0));
        EXPECT_FALSE(CanUseSkill(Friend(), skill.id, 1));
        const BattleOutcome outcome = Run({kActionSkill, skill.id, 0}, {}, 0);
        EXPECT_FALSE(outcome.dispatched);
        EXPECT_EQ(outcome.spPaid, 0);
        EXPECT_EQ(Foe().Current(kStatHp), 100);
    }
    // Ids outside the table are refused alike.
    EXPECT_FALSE(CanUseSkill(Friend(), -3, 0));
    EXPECT_FALSE(CanUseSkill(Friend(), static_cast<int>(SkillTable.size()), 0));
    // ExecuteAction checks the id itself and does not rely on the caller having asked CanUseSkill.
    // The table's size is the first id past its end.
    EXPECT_FALSE(Run({kActionSkill, static_cast<int>(SkillTable.size()), 0}, {}, 0).dispatched);
}

TEST_F(ActionTest, AUnitEffectAimedAtTimeOrTerrainRollsAndPaysButChangesNoUnit)
{
    for (const int32_t kind : {kSkillWeaponAttack, kSkillMagicAttack, kSkillHeal, kSkillGuard, kSkillSupport}) {
        for (const int32_t target : {kTargetTime, kTargetTerrain}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " target " << target);
            SkillRecord& skill = AddBattleSkill(kind, target);
            skill.spCost = 3;
            skill.powerBonus = 20;
            // The HP and attack changes are there to show up if the skill reached a unit after
            // all. The enemy starts at 80 of 100 HP, so healing would be seen on it as well as
            // harm.
            skill.statValue[kStatHp] = -10;
            skill.statValue[kStatAttack] = 5;
            Begin({100, 100, 20, 20, 50, 10, 50, 10, 0, 0, 10}, {80, 100, 0, 0, 50, 10, 50, 10, 0, 0, 10});
            state_.action = {kActionSkill, skill.id, 0};
            const HitResult preview = PreviewAction(state_);
            EXPECT_EQ(preview.target, kNoUnit);
            EXPECT_EQ(preview.amount, 0);
            // Only the hit and critical draws are taken, even by the two attack kinds, which take
            // a third for the spread when they have a unit to strike.
            const BattleOutcome outcome = Run(state_.action, {0, 0}, 2);
            EXPECT_TRUE(outcome.hit);
            EXPECT_FALSE(outcome.popups[kFriendlyUnit].active);
            EXPECT_FALSE(outcome.popups[kEnemyUnit].active);
            EXPECT_TRUE(outcome.messages.empty());
            EXPECT_EQ(outcome.spPaid, 3);
            EXPECT_EQ(Friend().Current(kStatHp), 100);
            EXPECT_EQ(Foe().Current(kStatHp), 80);
            EXPECT_EQ(Friend().guard, 0);
            EXPECT_EQ(Foe().guard, 0);
            EXPECT_EQ(Friend().Current(kStatAttack), 50);
            EXPECT_EQ(Foe().Current(kStatAttack), 50);
        }
    }
}

TEST_F(ActionTest, StatChangeLinesAreBoundedAndCutAtAWholeCharacter)
{
    SkillRecord& skill = AddBattleSkill(kSkillSupport, kTargetSelf);
    skill.statValue[kStatSpeed] = 3;
    // The change stops at 0 SP, yet it still gets its line, so two messages are expected.
    skill.statValue[kStatSp] = -500; // SP stops at 0
    std::string longName;
    // The character takes two bytes in Shift-JIS, so the name alone is 200 bytes and already
    // longer than a whole line may be.
    while (longName.size() < 200)
        longName += platform::Sjis("剣");
    Begin({100, 100, 40, 40, 0, 0, 0, 0, 0, 0, 10}, {100, 100, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    Friend().name = longName;
    const BattleOutcome outcome = Run({kActionSkill, skill.id, 0}, {0, 99}, 2);
    ASSERT_EQ(outcome.messages.size(), 2u);
    for (const std::string& line : outcome.messages) {
        // A line holds at most 111 bytes. With two-byte characters the 111th byte would be a lead
        // byte without its trail byte, so the cut falls at 110, after 55 characters. The lower
        // bound of 109 shows that no more than needed is dropped.
        EXPECT_LE(line.size(), 111u);
        EXPECT_TRUE(EndsOnWholeCharacter(line));
        EXPECT_GE(line.size(), 109u);
    }
    EXPECT_EQ(state_.messages, outcome.messages);
    EXPECT_EQ(Friend().Current(kStatSp), 0);
    EXPECT_EQ(Friend().Current(kStatSpeed), 13);
}

TEST_F(ActionTest, TerrainSkillSwapsTheLandAndItsRoundLimit)
{
    LandTable.resize(3);
    LandTable[1].statsArePercent = 1;
    LandTable[1].statModifier[kStatAttack] = 20;
    LandTable[2].battleEffect = kLandEffectBattleTimePercent;
    LandTable[2].battleEffectValue = 50;
    SkillRecord& skill = AddBattleSkill(kSkillTerrain, kTargetTerrain);
    // Begin is called once and the six uses below share the 20 SP; at 2 each they need 12.
    skill.spCost = 2;
    Begin({100, 100, 20, 20, 50, 0, 0, 0, 0, 0, 10}, {100, 100, 0, 0, 40, 0, 0, 0, 0, 0, 10});

    // For a terrain skill powerBonus is the land's index + 1. A terrain skill takes the hit draw
    // alone, with none for a critical.
    skill.powerBonus = 2; // land 1
    BattleOutcome outcome = Run({kActionSkill, skill.id, 0}, {0}, 1);
    EXPECT_TRUE(outcome.landChanged);
    EXPECT_FALSE(outcome.roundLimitChanged);
    EXPECT_EQ(state_.land, 1);
    // 20 % on top of 50 is 60, and on the enemy's 40 it is 48: the land works on both units.
    EXPECT_EQ(Friend().Current(kStatAttack), 60);
    EXPECT_EQ(Foe().Current(kStatAttack), 48);

    skill.powerBonus = 3; // land 2 halves the battle; land 1's modifiers come off
    outcome = Run({kActionSkill, skill.id, 0}, {0}, 1);
    EXPECT_TRUE(outcome.roundLimitChanged);
    // Half of the whole battle's 27 rounds is 13.5, rounded up to 14.
    EXPECT_EQ(state_.roundLimit, 14);
    EXPECT_EQ(Friend().Current(kStatAttack), 50);
    EXPECT_EQ(Foe().Current(kStatAttack), 40);

    skill.powerBonus = 1; // back to land 0 and the whole battle
    outcome = Run({kActionSkill, skill.id, 0}, {0}, 1);
    // The limit is worked out again from the whole battle, not from the 14 in force, so the 27
    // comes back in full.
    EXPECT_EQ(state_.roundLimit, 27);
    EXPECT_TRUE(outcome.roundLimitChanged);

    // These would be the lands -1, 3 and -8 in a table of three. The SP is still paid, and land 0
    // from the use before stays in place.
    for (const int32_t bonus : {0, 4, -7}) { // no such land: a hit that changes nothing
        skill.powerBonus = bonus;
        outcome = Run({kActionSkill, skill.id, 0}, {0}, 1);
        EXPECT_TRUE(outcome.hit);
        EXPECT_FALSE(outcome.landChanged);
        EXPECT_EQ(outcome.spPaid, 2);
        EXPECT_EQ(state_.land, 0);
    }
}

} // namespace
} // namespace battle_test
