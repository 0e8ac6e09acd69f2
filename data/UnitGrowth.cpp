// How a unit's numbers come about and change: generation from its class with the random growth,
// levels by experience with hundredths carried between levels, skill learning, the effective
// stats with equipment. Every draw goes through UnitRand in the order the rules give; the order
// is part of the game. Sums are formed in 64 bits and then clamped, so no value from a file can
// overflow them.
#include "data/Unit.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/NumberConversion.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/UnitProgress.h"
#include "data/UnitRandom.h"
#include "data/ValueOperations.h"

#include <algorithm>

namespace {

int32_t ClampInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int32_t MaxLevelOf(const ClassRecord& unitClass)
{
    return std::clamp(unitClass.maxLevel, 1, kMaxUnitLevel);
}

} // namespace

// The order fixes which random number goes where: the name, then the class generation, then the
// fractions that SetLevel draws afresh. The level is set aside because GenerateFromClass starts
// again at 1.
void Unit::Regenerate()
{
    const int32_t keptLevel = level;
    if (randomName != 0)
        PickRandomName();
    const int counter = enemySide != 0 ? 0 : CurrentUnitProgress().ScoutPoints();
    GenerateFromClass(randomGrowth, counter);
    level = keptLevel;
    SetLevel(keptLevel);
}

// Builds the unit at level 1 in steps that feed each other: start and end values, an even gain per
// level, random bonus hundredths on top, aptitudes, then the skills those make learnable. classId
// must be a valid index into ClassTable.
void Unit::GenerateFromClass(int growRandomly, int counter)
{
    const ClassRecord& unitClass = ClassTable[classId];
    level = 1;
    if (GameSystem.scoutEnabled == 0)
        counter = 0;

    for (int s = 0; s < kStatCount; ++s) {
        // An own end value without an own start value is ignored.
        const bool own = ownStart[s] != 0;
        start[s] = own ? ownStart[s] : unitClass.startStats[s];
        const int32_t givenEnd = own ? ownEnd[s] : unitClass.endStats[s];
        // No end value means no growth: the end equals the start, and endGiven 0 also keeps random
        // bonus points away from the stat.
        end[s] = givenEnd != 0 ? givenEnd : start[s];
        endGiven[s] = givenEnd != 0 ? 1 : 0;
        stats[s].base = start[s];
    }

    maxLevel = MaxLevelOf(unitClass);
    for (Vector<int32_t>& list : gain)
        list.resize(static_cast<std::size_t>(maxLevel), 0);
    InitGrowthFractions();

    for (int s = 0; s < kStatCount; ++s) {
        // Hundredths per level, rounded: from 10 to 45 with maxLevel 31 is 3500 / 30 + 0.5 =
        // 117.17, so 117. A maxLevel of 1 has no step to divide by.
        const int32_t perLevel =
            maxLevel == 1 ? 0 : CheckedFtol((static_cast<double>(end[s]) - start[s]) * 100 / (maxLevel - 1) + 0.5);
        for (int32_t L = 1; L < maxLevel; ++L)
            gain[s][L] = perLevel;
    }

    if (growRandomly != 0) {
        const int total = UnitRandRange(GameSystem.bonusPointsMin, GameSystem.bonusPointsMax);
        int32_t points = CheckedFtol(total + counter * GameSystem.bonusPointsPerScout);
        if (GameSystem.bonusPointsCapped != 0 && points > GameSystem.bonusPointsMax)
            points = GameSystem.bonusPointsMax;
        // T x 100 is an integer; the product is then formed left to right in double, as the
        // rounding of the result depends on it (T 9, weight 0.3: 10 per draw, not 9).
        const double pointsTimes100 = static_cast<double>(static_cast<int64_t>(points) * 100);
        int64_t bonus[kStatCount] = {};
        for (int draw = 0; draw < 27; ++draw) {
            const int s = UnitRand() % kStatCount;
            // A draw that hits a stat without an end value is spent; its share of the points is
            // not moved elsewhere.
            if (endGiven[s] == 1)
                bonus[s] += CheckedFtol(pointsTimes100 * GameSystem.bonusWeight[s] * (1.0 / 27));
        }
        if (maxLevel > 1)
            for (int s = 0; s < kStatCount; ++s)
                for (int64_t hundredth = 0; hundredth < bonus[s]; ++hundredth) {
                    // Each hundredth draws its own level. With maxLevel 20 that is 1 to 19, the
                    // entries a level-up reads; the test for maxLevel > 1 keeps the divisor above
                    // 0.
                    const int32_t L = UnitRand() % (maxLevel - 1) + 1;
                    gain[s][L] = ClampInt32(int64_t{gain[s][L]} + 1);
                }
    }

    aptitude = unitClass.aptitude;

    if (randomSkills != 0) {
        if (enemySide == 0) {
            int points = UnitRandRange(GameSystem.aptitudePointsMin, GameSystem.aptitudePointsMax);
            points = CheckedFtol(points + counter * GameSystem.aptitudePointsPerScout);
            if (GameSystem.aptitudePointsCapped != 0 && points > GameSystem.aptitudePointsMax)
                points = GameSystem.aptitudePointsMax;
            // Without skill kinds there is nothing to add a point to (and nothing to draw).
            const int kinds = static_cast<int>(GameSystem.skillKinds.size());
            if (kinds > 0)
                for (int i = 0; i < points; ++i) {
                    const int k = UnitRand() % kinds;
                    aptitude[k] = ClampInt32(int64_t{aptitude[k]} + 1);
                }
        }
        for (int skill = 1; skill < static_cast<int>(SkillTable.size()); ++skill) {
            const SkillRecord& record = SkillTable[skill];
            const int32_t a = aptitude[record.kindIndex];
            if (a == 0)
                continue;
            if (!UnitRandPercent(int64_t{a} * record.learnChancePerAptitude + record.learnChance))
                continue;
            const int drawn = UnitRandRange(record.learnLevelMin, record.learnLevelMax);
            // Drawn 10, aptitude 3 and drop 2 give level 4. The floor of 2 keeps a drawn skill out
            // of LearnSkillsUpTo(1) below, so it comes with a level-up at the earliest.
            const int32_t learnAt = std::max(CheckedFtol(drawn - a * record.learnLevelDrop), 2);
            learnableSkills.push_back(LearnableSkill(skill, learnAt));
        }
    }

    // One slot per record, skill 0 included, so every distinct skill finds a free slot. Skills
    // known before are dropped.
    skillSlots.assign(SkillTable.size(), SkillSlot{});
    LearnSkillsUpTo(1);
    RecomputeStats();
}

// A start of 50 makes the carried hundredths round to the nearest whole point; a friend with
// random growth starts anywhere from 0 to 90.
void Unit::InitGrowthFractions()
{
    for (int32_t& value : fraction)
        value = (enemySide != 0 || randomGrowth == 0) ? 50 : UnitRand() % 91;
}

// Replays all growth from level 1 instead of stepping from the present level: for level 5, ex
// becomes 400 and ApplyExperience performs four level-ups. Skills already in slots stay, even when
// the new level is lower.
void Unit::SetLevel(int newLevel)
{
    const int32_t L = std::min(newLevel, maxLevel);
    InitGrowthFractions();
    for (int s = 0; s < kStatCount; ++s)
        stats[s].base = start[s];
    level = 1;
    // SetLevel(0) leaves EX -100, which no level-up takes.
    ex = ClampInt32(int64_t{L} * 100 - 100);
    ApplyExperience();
}

void Unit::ApplyExperience()
{
    if (level >= maxLevel) {
        level = maxLevel;
        ex = 0;
        return;
    }
    if (ex < 100) {
        RecomputeStats();
        return;
    }
    while (true) {
        for (int s = 0; s < kStatCount; ++s) {
            // Read before ++level, as entry L covers the step from L to L + 1. Fraction 50 and
            // gain 117 make 167: the base rises by 1 and 67 is carried.
            const int64_t f = int64_t{fraction[s]} + gain[s][level];
            int64_t base = stats[s].base;
            if (f >= 0) {
                base += f / 100;
                fraction[s] = static_cast<int32_t>(f % 100);
            } else {
                // Kept as it always was: f = -100 lowers the base by 2 and leaves 100.
                base += f / 100 - 1;
                fraction[s] = static_cast<int32_t>(f % 100 + 100);
            }
            stats[s].base = ClampStat(base);
        }
        ++level;
        ex -= 100;
        LearnSkillsUpTo(level);
        // Another round at maxLevel would read past the end of the gain lists.
        if (level >= maxLevel)
            break;
        if (ex < 100) {
            RecomputeStats();
            return;
        }
    }
    ex = 0;
    level = maxLevel;
    // Rounded gains can miss the end value: 10 to 11 with maxLevel 301 gives 0 hundredths per
    // level, and only this step brings the 11.
    if (randomGrowth == 0)
        for (int s = 0; s < kStatCount; ++s)
            stats[s].base = ClampStat(end[s]);
    RecomputeStats();
}

int Unit::LearnSkill(int32_t skillId)
{
    if (skillId == 0)
        return 0;
    for (const SkillSlot& slot : skillSlots)
        if (slot.skillId == skillId)
            return 0;
    for (SkillSlot& slot : skillSlots)
        if (slot.skillId == 0) {
            slot.skillId = skillId;
            return 1;
        }
    return 0;
}

void Unit::LearnSkillsUpTo(int upTo)
{
    Vector<LearnableSkill> kept;
    // Learning never touches the learnable list, so walking a copy keeps the order of the rules.
    const Vector<LearnableSkill> entries = learnableSkills;
    for (const LearnableSkill& entry : entries) {
        if (entry.skillId == 0)
            continue;
        if (entry.level > upTo) {
            kept.push_back(entry);
            continue;
        }
        // The result is not needed: an entry that is due leaves the list even when the skill was
        // known already.
        LearnSkill(entry.skillId);
    }
    learnableSkills = std::move(kept);
}

void Unit::RecomputeStats()
{
    // This covers HP and SP as well, so a recompute also refills them.
    for (UnitStat& stat : stats)
        stat.current = stat.base;
    for (const ItemSlot& slot : equipment) {
        const ItemRecord& item = ItemTable[slot.itemId];
        for (int s = kStatHp; s <= kStatSp; ++s) {
            stats[s].base = ClampStat(stats[s].base);
            stats[s].current = ClampStat(stats[s].current);
        }
        for (int s = kStatAttack; s < kStatCount; ++s) {
            // Percentages are taken from base, not from current, so two items of 25 percent on
            // base 80 give 120 and do not compound.
            int64_t value = item.statValue[s];
            if (item.valuesArePercent != 0)
                value = RoundHalfAway(static_cast<double>(stats[s].base) * item.statValue[s] / 100);
            stats[s].current = ClampStat(int64_t{stats[s].current} + value);
        }
    }
}

void Unit::RestoreHpSp()
{
    stats[kStatHp].current = stats[kStatHp].base;
    stats[kStatSp].current = stats[kStatSp].base;
}

void Unit::ApplyPercentModifiers(const int32_t percent[kStatCount])
{
    for (int s = 0; s < kStatCount; ++s) {
        // Stats the unit sets itself are left alone.
        if (ownStart[s] != 0)
            continue;
        // Overwrites base, so a second call works on the result of the first: 120 percent turns 50
        // into 60, then 72. SetLevel starts from the unmodified values again.
        stats[s].base = ClampStat(RoundHalfAway(static_cast<double>(stats[s].base) * percent[s] / 100));
    }
    RecomputeStats();
}

int Unit::ExperienceGain(int opponentLevel, int opponentDefeated) const
{
    // With 5 per level and a base of 30, a level 10 unit gets 40 for a level 12 opponent; an
    // expRate of 150 makes that 60.
    int32_t t = CheckedFtol(static_cast<double>(int64_t{opponentLevel} - level) * GameSystem.expPerLevel + GameSystem.expBase);
    if (opponentDefeated != 0)
        t = CheckedFtol(t * GameSystem.expDefeatFactor);
    const int64_t r = int64_t{t} * ClassTable[classId].expRate / 100;
    return r < 0 ? 0 : ClampInt32(r);
}

int Unit::Equip(int slot, const ItemSlot& item)
{
    if (slot < 0 || slot > 1)
        return 0;
    UnitProgress& progress = CurrentUnitProgress();
    ItemSlot& target = equipment[slot];
    const int32_t old = target.itemId;
    // The old item must fit back into the stock; if not, the call is refused before anything has
    // changed. Item id 0 as the new item just empties the slot.
    if (old != 0 && progress.GetItemCount(old) >= ItemTable[old].stackLimit)
        return 0;
    if (old != 0)
        progress.AddItem(old, 1);
    target.itemId = item.itemId;
    target.count = item.itemId == 0 ? 0 : 1;
    if (item.itemId != 0)
        progress.AddItem(item.itemId, -1);
    RecomputeStats();
    return 1;
}

int Unit::Unequip(int slot)
{
    if (slot < 0 || slot > 1)
        return 0;
    UnitProgress& progress = CurrentUnitProgress();
    ItemSlot& target = equipment[slot];
    // Also for an empty slot, looked up as item 0.
    if (progress.GetItemCount(target.itemId) >= ItemTable[target.itemId].stackLimit)
        return 0;
    progress.AddItem(target.itemId, 1);
    target.itemId = 0;
    target.count = 0;
    RecomputeStats();
    return 1;
}

void Unit::UnequipAll()
{
    // The results are ignored, so a slot whose item does not fit the stock stays filled while the
    // other is still tried.
    Unequip(0);
    Unequip(1);
}

int Unit::GetWeaponHit() const
{
    return equipment[0].itemId == 0 ? 90 : ItemTable[equipment[0].itemId].hit;
}
