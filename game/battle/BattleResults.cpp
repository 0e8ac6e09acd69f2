// The end of a battle: recovery of the units still standing, the friendly unit's experience and
// level-ups, and the result pages.
#include "base/TextFormat.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleMath.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

// An equipment or land value of the pool: a percentage of its maximum when so flagged.
int PoolValue(int value, int percentFlag, int maximum)
{
    // A flagged value of 10 with a maximum of 85 gives 8.5, rounded to 9.
    return percentFlag != 0 ? PercentRound(maximum, value) : value;
}

// Each piece of equipment and the land are rounded separately before they are added, so two 10
// percent items on a maximum of 85 give 18, not 17. The sum may be negative.
int RecoveryAmount(const BattleUnit& battleUnit, const LandRecord& land, int stat)
{
    const int maximum = battleUnit.stats[stat].max;
    int64_t amount = 0;
    for (const ItemSlot& slot : battleUnit.equipment) {
        const ItemRecord& item = ItemTable[slot.itemId];
        amount += PoolValue(item.statValue[stat], item.valuesArePercent, maximum);
    }
    amount += PoolValue(land.statModifier[stat], land.statsArePercent, maximum);
    return ClampTo(amount, INT32_MIN, INT32_MAX);
}

} // namespace

void ApplyRecovery(BattleUnit& battleUnit, const LandRecord& land)
{
    BattleStat& hp = battleUnit.stats[kStatHp];
    BattleStat& sp = battleUnit.stats[kStatSp];
    // HP stops at 1, so a negative recovery cannot fell a standing unit, while SP may reach 0. The
    // inner max keeps the upper bound from falling below the lower one.
    hp.current = ClampTo(int64_t{hp.current} + RecoveryAmount(battleUnit, land, kStatHp), 1, std::max(hp.max, 1));
    sp.current = ClampTo(int64_t{sp.current} + RecoveryAmount(battleUnit, land, kStatSp), 0, std::max(sp.max, 0));
}

// Changes more than it returns: both battle units, the friendly record and scoutPoints are updated
// in place, so it must run once per battle. Recovery comes before experience, so level-up gains
// are added to the recovered HP and SP.
BattleResults BuildResults(BattleState& state, int experiencePercent, int32_t& scoutPoints)
{
    BattleResults results;
    BattleUnit& friendly = state.units[kFriendlyUnit];
    BattleUnit& enemy = state.units[kEnemyUnit];
    // The friendly unit is tested first; if both have fallen, only its line is shown.
    if (friendly.defeated != 0)
        MessageListPrintf(results.pages, platform::Sjis("%sはしんだ…"), friendly.name.c_str());
    else if (enemy.defeated != 0)
        MessageListPrintf(results.pages, platform::Sjis("%sをたおした！"), enemy.name.c_str());

    const LandRecord& land = LandTable[state.land];
    for (BattleUnit& unit : state.units) {
        if (unit.defeated == 0)
            ApplyRecovery(unit, land);
    }
    Unit* record = friendly.unit;
    // Both units have had their recovery by now; only experience and levels are skipped.
    if (friendly.defeated != 0 || record == nullptr)
        return results;

    const int enemyLevel = enemy.unit != nullptr ? enemy.unit->level : 0;
    // The defeat flag is reduced to 0 or 1 because other non-zero values count as defeated too. A
    // gain of 15 at 150 percent is 22.5 and becomes 23.
    int ex = std::max(PercentRound(record->ExperienceGain(enemyLevel, enemy.defeated != 0 ? 1 : 0), experiencePercent), 0);
    // At the level cap the page is still shown, with a gain of 0.
    if (record->level >= record->maxLevel)
        ex = 0;
    record->ex = ClampTo(int64_t{record->ex} + ex, INT32_MIN, INT32_MAX);
    results.experience = ex;
    MessageListPrintf(results.pages, platform::Sjis("EXを%dかくとく！"), ex);

    // ApplyExperience changes the record in place, so level, skill count and base stats are noted
    // first to find the differences afterwards.
    const int oldLevel = record->level;
    const int oldSkills = record->CountSkills();
    int32_t oldBase[kStatCount];
    for (int k = 0; k < kStatCount; ++k)
        oldBase[k] = record->stats[k].base;
    record->ApplyExperience();
    const int gained = record->level - oldLevel;
    results.levelsGained = std::max(gained, 0);
    if (gained > 0) {
        int gain[kStatCount];
        for (int k = 0; k < kStatCount; ++k)
            gain[k] = record->stats[k].base - oldBase[k];
        std::string page;
        StrPrintf(page, platform::Sjis("%sのLVが%dあがった！\n"), friendly.name.c_str(), gained);
        // The earlier text is passed back in as the first argument, so the level line stays in
        // front of the stat table.
        StrPrintf(page,
                  platform::Sjis("%sHP   + %d  SP   + %d\nこうげき + %d  まもり  + %d\nまりょく + %d  ていこう + %d\n"
                                 "わざ   + %d  はんのう + %d\nはやさ  + %d\n"),
                  page.c_str(), gain[0], gain[1], gain[2], gain[3], gain[4], gain[5], gain[6], gain[7], gain[8]);
        if (record->CountSkills() > oldSkills)
            StrPrintf(page, platform::Sjis("%sあらたにスキルをおぼえた！"), page.c_str());
        // The text goes through %s so that a percent sign in a name is not read as a format.
        MessageListPrintf(results.pages, "%s", page.c_str());
        // One scout point for each level gained, held within the limits.
        scoutPoints = ClampTo(int64_t{scoutPoints} + gained, kScoutPointsMin, kScoutPointsMax);
        BattleStat& hp = friendly.stats[kStatHp];
        BattleStat& sp = friendly.stats[kStatSp];
        const int newHp = record->stats[kStatHp].base;
        const int newSp = record->stats[kStatSp].base;
        // The current value rises by the growth of the base: 20 HP with a base going from 40 to 45
        // becomes 25. The new base is the ceiling.
        hp.current = ClampTo(int64_t{hp.current} + newHp - oldBase[kStatHp], 1, std::max(newHp, 1));
        sp.current = ClampTo(int64_t{sp.current} + newSp - oldBase[kStatSp], 0, std::max(newSp, 0));
    }
    return results;
}
