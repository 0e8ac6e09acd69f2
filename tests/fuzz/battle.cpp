// Whole battles from arbitrary bytes: battle settings, lands, skills, medicine, two units, the
// enemy's command rules with their conditions, the friendly unit's choices and every draw come
// from the input. Each battle runs as the battle scene runs it, to its results and write-back.
// Whatever the bytes, no crash, no undefined behaviour, no index outside a table, every value in
// its range, and the battle ends: by a defeat or by its round limit.
#include "data/ClassRecord.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/UnitProgress.h"
#include "data/UnitRandom.h"
#include "game/battle/BattleCore.h"
#include "platform/CloseRequest.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

namespace {

inline constexpr int kLands = 3;
inline constexpr int kSkills = 8; // rules also name ids outside the table
inline constexpr int kItems = 4;
inline constexpr int kAttributes = 3;
// Highest level a unit here can have. The gain lists get kMaxLevel + 1 entries, so a level of 12
// is itself a valid index.
inline constexpr int kMaxLevel = 12;

// Stands in for the player's progress while a battle runs; the entry point installs it through
// SetUnitProgress. Only the item counts vary with the input, while scout points and difficulty
// stay 0.
class Stock final : public UnitProgress {
public:
    [[nodiscard]] int32_t GetItemCount(int32_t itemId) const override
    {
        // Looks up with find because operator[] would add an entry and cannot be used in a const
        // method; an id without an entry counts as 0.
        const auto found = items.find(itemId);
        return found == items.end() ? 0 : found->second;
    }
    // An absent id starts at 0 before delta is added. Nothing is clamped here, so the count is
    // simply the sum of the deltas.
    void AddItem(int32_t itemId, int32_t delta) override { items[itemId] += delta; }
    [[nodiscard]] int32_t ScoutPoints() const override { return 0; }
    [[nodiscard]] int32_t Difficulty() const override { return 0; }
    std::map<int32_t, int32_t> items;
};

// A plain function rather than assert, so the checks also hold in a build with NDEBUG; the trap
// ends the process and the fuzzer keeps the input.
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// Both ends are included and low must not be above high. Once the input is used up it returns low,
// so a short input still gives complete tables and units.
int32_t Small(FuzzedDataProvider& in, int32_t low, int32_t high)
{
    return in.ConsumeIntegralInRange<int32_t>(low, high);
}

// Runs for every input, since the tables are globals that outlive a battle. The order of the draws
// gives the input bytes their meaning: a draw added or moved changes what existing corpus files
// stand for.
void MakeTables(FuzzedDataProvider& in)
{
    GameSystem.SetDefaults();
    // The attribute list gets its size before the classes call FitKindLists, and resistance[0..2]
    // is written only after that call; keep this order.
    GameSystem.attributes.resize(kAttributes);
    GameSystem.skillKinds.resize(1);
    GameSystem.itemKinds.resize(1);
    GameSystem.expBase = Small(in, -20, 50);
    GameSystem.expPerLevel = Small(in, -5, 5);
    // Drawn in tenths, so 25 gives 2.5. Dividing by 10.0 keeps the fraction, and no draw can give
    // a NaN or an infinity.
    GameSystem.expDefeatFactor = Small(in, 0, 30) / 10.0;
    GameSystem.fallenRecover = Small(in, 0, 1);
    BattleParams& p = GameSystem.battle;
    p.roundLimit = Small(in, 0, 60);
    p.gaugeStart[0] = Small(in, -500, 3500);
    p.gaugeStart[1] = Small(in, -500, 3500);
    p.speedWeight[0] = Small(in, -50, 300);
    p.speedWeight[1] = Small(in, -50, 300);
    p.secondWaitsForFirst = Small(in, 0, 1);
    p.speedOffset = Small(in, -20, 20);
    p.hitCoefficient = Small(in, -100, 100) / 10.0;
    p.criticalCoefficient = Small(in, -100, 100) / 10.0;
    p.attackCoefficient = Small(in, -30, 30) / 10.0;
    p.defenceCoefficient = Small(in, -30, 30) / 10.0;
    // The two ends are drawn apart, so the minimum can lie above the maximum, for example 200 and
    // -10; the damage roll has to cope with that.
    p.damageRandomMin = Small(in, -50, 250);
    p.damageRandomMax = Small(in, -50, 250);
    p.healPercent = Small(in, -100, 300);
    p.failedSkillFree = Small(in, 0, 2);

    ClassTable.resize(3);
    for (int c = 0; c < 3; ++c) {
        ClassRecord& job = ClassTable[c];
        job.id = c;
        job.maxLevel = kMaxLevel;
        job.expRate = Small(in, 0, 300);
        job.FitKindLists();
        for (int a = 0; a < kAttributes; ++a)
            job.resistance[a] = Small(in, -200, 300);
    }

    LandTable.resize(kLands);
    for (LandRecord& land : LandTable) {
        land.statsArePercent = Small(in, 0, 1);
        for (int32_t& value : land.statModifier)
            value = Small(in, -120, 120);
        land.battleEffect = Small(in, 0, 2);
        land.battleEffectValue = Small(in, -50, 300);
    }

    SkillTable.resize(kSkills);
    for (int id = 0; id < kSkills; ++id) {
        SkillRecord& skill = SkillTable[id];
        // Record 0 keeps id 0 without using a draw. Each other record gets either its own index or
        // 0, so the id cannot be taken to equal the position in the table.
        skill.id = id == 0 ? 0 : Small(in, 0, 1) != 0 ? id : 0;
        skill.skillKind = Small(in, -1, 8);
        skill.effectTarget = Small(in, -1, 4);
        skill.attribute = Small(in, 0, kAttributes - 1);
        skill.hit = Small(in, -50, 250);
        skill.critical = Small(in, -50, 150);
        skill.powerBonus = Small(in, -40, 120);
        skill.spCost = Small(in, -5, 40);
        skill.quick = Small(in, 0, 1);
        for (int32_t& value : skill.statValue)
            value = Small(in, -1200, 1200);
    }

    ItemTable.resize(kItems);
    for (int id = 0; id < kItems; ++id) {
        ItemRecord& item = ItemTable[id];
        item.id = id;
        // Item 0 is fixed as medicine with all stat values 0; the other items draw their kind and
        // values.
        item.itemKind = id == 0 ? kItemMedicine : Small(in, 0, 3);
        item.attribute = Small(in, 0, kAttributes - 1);
        item.valuesArePercent = Small(in, 0, 1);
        item.hit = Small(in, -50, 250);
        item.critical = Small(in, -50, 150);
        for (int32_t& value : item.statValue)
            value = id == 0 ? 0 : Small(in, -300, 300);
        item.stackLimit = 99;
    }
}

void MakeStats(FuzzedDataProvider& in, Unit& unit)
{
    // Base and equipped values reach 1100, above the 999 that CheckState allows, so the limit is
    // put to the test as soon as the battle is set up. For HP and SP, a base of 300 allows a
    // current value up to 300, a base of 1100 only up to 999.
    for (int k = 0; k < kStatCount; ++k) {
        UnitStat& stat = unit.stats[k];
        stat.index = k;
        stat.base = Small(in, 0, 1100);
        // HP and SP never above their maximum; the other stats' equipped values anywhere.
        stat.current = Small(in, 0, k == kStatHp || k == kStatSp ? std::min(stat.base, 999) : 1100);
    }
    for (int k = 0; k < kStatCount; ++k) {
        unit.gain[k].assign(kMaxLevel + 1, 0);
        for (int32_t& gain : unit.gain[k])
            gain = Small(in, -150, 400);
        unit.fraction[k] = 50;
    }
    unit.level = Small(in, 1, kMaxLevel);
    unit.maxLevel = kMaxLevel;
    unit.ex = Small(in, 0, 99);
    unit.skillSlots.resize(kSkills);
    // A slot holds the skill id equal to its own index or 0, so a unit never has the same nonzero
    // skill twice.
    for (int id = 0; id < kSkills; ++id)
        unit.skillSlots[id].skillId = Small(in, 0, 1) != 0 ? id : 0;
    // Any of the four items may land in either slot, whatever its kind.
    unit.equipment[0] = ItemSlot(Small(in, 0, kItems - 1), 1);
    unit.equipment[1] = ItemSlot(Small(in, 0, kItems - 1), 1);
}

// Side, variable and comparison can each come out as -1, so evaluating a condition has to cope
// with negative codes.
ConditionRecord MakeCondition(FuzzedDataProvider& in)
{
    ConditionRecord condition;
    condition.side = Small(in, -1, 2);
    condition.variable = Small(in, -1, 16);
    condition.operand = Small(in, -10, 1000);
    condition.comparison = Small(in, -1, 6);
    condition.percent = Small(in, 0, 1);
    return condition;
}

// A count of 0 leaves the enemy without rules, and ChooseEnemyAction is still called for it.
void MakeRules(FuzzedDataProvider& in, EnemyUnit& enemy)
{
    enemy.battleCommands.clear();
    const int count = Small(in, 0, 5);
    for (int i = 0; i < count; ++i) {
        BattleCommandRule rule;
        rule.kind = Small(in, -1, 3);
        // The table holds ids 0 to 7, so -1, 8 and 9 name no skill.
        rule.skillId = Small(in, -1, kSkills + 1);
        rule.priority = Small(in, -3, 4);
        // Weights may be negative, so the sum over the rules that apply can be zero or less.
        rule.weight = Small(in, -20, 60);
        const int conditions = Small(in, 0, 3);
        for (int c = 0; c < conditions; ++c)
            rule.conditions.push_back(MakeCondition(in));
        enemy.battleCommands.push_back(rule);
    }
}

// Every value of the battle within its range. After the results a level-up may have raised the
// friendly unit's HP and SP to its record's new maximum.
void CheckState(const BattleState& state, bool afterResults = false)
{
    // A terrain skill may shorten the battle below the round reached; it then ends at once.
    int longest = 0;
    // Takes the longest limit over all lands, not just the current one. With limits of 20, 35 and
    // 10, a battle in round 30 that moves to the third land has round 30 against a limit of 10,
    // and 35 still accepts it.
    for (const LandRecord& land : LandTable)
        longest = std::max(longest, RoundLimitOn(land, state.params));
    Check(state.roundLimit >= 0 && state.roundLimit <= longest);
    Check(state.round >= 0 && state.round <= longest);
    Check(state.land >= 0 && state.land < kLands);
    for (const BattleUnit& unit : state.units) {
        for (const BattleStat& stat : unit.stats)
            Check(stat.current >= 0 && stat.current <= 999);
        // A level-up changes the unit record, not the battle's copy of the maximum. With a battle
        // maximum of 40 and a new base of 46, a current HP of 46 passes only for the friendly unit
        // and only after the results.
        const bool grown = afterResults && unit.side == 0 && unit.unit != nullptr;
        const int maxHp =
            grown ? std::max(unit.stats[kStatHp].max, unit.unit->stats[kStatHp].base) : unit.stats[kStatHp].max;
        const int maxSp =
            grown ? std::max(unit.stats[kStatSp].max, unit.unit->stats[kStatSp].base) : unit.stats[kStatSp].max;
        // The bound for HP is at least 1, so a unit whose maximum is 0 may still stand with 1 HP;
        // for SP the bound is at least 0.
        Check(unit.stats[kStatHp].current <= std::max(maxHp, 1));
        Check(unit.stats[kStatSp].current <= std::max(maxSp, 0));
        Check(unit.defeated >= 0 && unit.defeated <= 2);
        Check(unit.quickActions <= kQuickActionLimit);
    }
    for (const std::string& line : state.messages)
        Check(line.size() <= 111);
}

void CheckOutcome(const BattleOutcome& outcome)
{
    // The value of an inactive popup is not looked at, so it may hold anything.
    for (const PopupRequest& popup : outcome.popups) {
        if (popup.active)
            Check(popup.value >= 0 && popup.value <= 999);
    }
}

// The friendly unit's command: attack, a skill, a quick skill, medicine or the automatic choice,
// as the player could pick them (unusable skills and items are refused by the menus).
void ChooseFriendlyAction(FuzzedDataProvider& in, BattleState& state, const Stock& stock)
{
    BattleUnit& friendly = state.units[kFriendlyUnit];
    // Both draws are made whatever the command. A command that is refused falls through to the
    // last branch: command 2 with quickUsed already set ends as a plain attack.
    const int command = Small(in, 0, 4);
    const int id = Small(in, -1, kSkills + 1);
    // The id may be -1, 8 or 9, so CanUseSkill is what keeps an id outside the table from reaching
    // the action.
    if (command == 1 && CanUseSkill(friendly, id, 0)) {
        state.action = {kActionSkill, id, 0};
    } else if (command == 2 && friendly.quickUsed == 0 && CanUseSkill(friendly, id, 1)) {
        // Marked before the action runs, so another quick skill is refused for as long as the mark
        // stands.
        friendly.quickUsed = 1;
        state.action = {kActionQuickSkill, id, 0};
    } else if (command == 3) {
        const int itemId = Small(in, 1, kItems - 1);
        if (ItemTable[itemId].itemKind == kItemMedicine && stock.GetItemCount(itemId) > 0)
            state.action = {kActionItem, 0, itemId};
        else
            state.action = {kActionAttack, 0, 0};
    } else if (command == 4) {
        // The automatic choice uses the enemy's routine on the friendly unit; it is expected to
        // set state.action itself.
        ChooseEnemyAction(state, kFriendlyUnit);
    } else {
        state.action = {kActionAttack, 0, 0};
    }
}

} // namespace

// Each input is one battle. Tables, stock, units and rules are drawn first; then NextTurn names
// the actor, who chooses and executes actions until EndOfAction passes the turn on or asks for the
// results. The results are then built and written back to the two local units.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The request is state of the whole process and is checked at the end, so it has to start
    // clear for each input.
    platform::ResetCloseRequestForTesting();
    MakeTables(in);
    Stock stock;
    for (int id = 1; id < kItems; ++id)
        stock.items[id] = Small(in, 0, 3);
    // The installed pointer refers to a local object, so the previous one is put back before this
    // function returns.
    UnitProgress* previousStock = SetUnitProgress(&stock);

    FriendUnit ally;
    ally.name = "F";
    ally.classId = Small(in, 1, 2);
    ally.enemySide = 0;
    ally.randomGrowth = 0;
    MakeStats(in, ally);
    EnemyUnit enemy;
    enemy.name = "E";
    enemy.classId = Small(in, 1, 2);
    MakeStats(in, enemy);
    MakeRules(in, enemy);
    const bool playerPhase = Small(in, 0, 1) != 0;
    const int land = Small(in, 0, kLands - 1);
    const int experiencePercent = Small(in, -50, 200);

    // The draws come from the rest of the input; once it is used up every draw is 0.
    ScopedUnitRandomSource draws([&in] { return in.ConsumeIntegralInRange<int>(0, 32767); });

    BattleState state;
    SetUpBattle(state, ally, enemy, playerPhase, land);
    CheckState(state);
    // A generous bound on the timeline's steps: at most kStalledTurnLimit turns without time
    // moving on, each followed by at most a whole battle's rounds.
    const long long rounds = state.roundLimit + 2;
    // With a round limit of 10, rounds is 12 and the bound is (kStalledTurnLimit + 2) * 12 * (12 +
    // kQuickActionLimit). The 2LL makes the whole product 64-bit.
    const long long stepLimit = (kStalledTurnLimit + 2LL) * rounds * (rounds + kQuickActionLimit);
    long long steps = 0;
    bool over = false;
    while (!over) {
        // Steps are counted in this loop and in the inner one, so a battle that never ends in
        // either becomes a trap instead of a hang.
        Check(++steps <= stepLimit);
        const int result = NextTurn(state);
        BuildTurnSchedule(state, 0);
        CheckState(state);
        // On 0 nobody acts and time goes on; 3 ends the battle; 1 gives the turn to the friendly
        // unit and any other value to the enemy.
        if (result == 0)
            continue;
        if (result == 3)
            break;
        const int actor = result == 1 ? kFriendlyUnit : kEnemyUnit;
        BeginUnitTurn(state, actor);
        // An actor who may act again stays in this loop, without a new NextTurn or BeginUnitTurn.
        for (bool again = true; again;) {
            Check(++steps <= stepLimit);
            // The friendly unit's commands and the battle's random draws come from the same input,
            // so one more draw inside the battle shifts every later command.
            if (actor == kFriendlyUnit)
                ChooseFriendlyAction(in, state, stock);
            else
                ChooseEnemyAction(state, kEnemyUnit);
            (void)PreviewAction(state);
            const BattleOutcome outcome = ExecuteAction(state);
            CheckOutcome(outcome);
            SettleDefeats(state);
            CheckState(state);
            const AfterAction after = EndOfAction(state);
            again = after == AfterAction::SameActorAgain;
            // Results ends both loops, because again is false in that case too.
            over = after == AfterAction::Results;
        }
    }

    int32_t scoutPoints = Small(in, 1, 1000);
    const BattleResults results = BuildResults(state, experiencePercent, scoutPoints);
    for (const std::string& page : results.pages)
        Check(page.size() <= 255);
    Check(scoutPoints >= 1 && scoutPoints <= 1000);
    Check(results.experience >= 0);
    CheckState(state, true);
    GameProgress progress;
    int removed = 0;
    // The units are locals, so there is nothing to delete and the callback only counts.
    const auto remove = [&removed](Unit&) { ++removed; };
    WriteBack(state.units[kFriendlyUnit], GameSystem.fallenRecover, progress, remove);
    WriteBack(state.units[kEnemyUnit], GameSystem.fallenRecover, progress, remove);
    // CheckState lets a battle unit hold 1 as well; after the write-back the unit record may only
    // hold 0 or 2.
    Check(ally.defeated == 0 || ally.defeated == 2);
    Check(enemy.defeated == 0 || enemy.defeated == 2);
    // No table was read outside its range.
    Check(!platform::CloseWasRequested());
    SetUnitProgress(previousStock);
    return 0;
}
