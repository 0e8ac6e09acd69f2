// Heal skills and medicines used on the stage map.
#include "game/stage/MapActions.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "data/Unit.h"
#include "data/UnitProgress.h"
#include "data/ValueOperations.h"
#include "game/battle/BattleMath.h"
#include "game/stage/StageBoard.h"

#include <algorithm>

namespace {

// Gives null for a missing slot or an id outside the table, so callers need one pointer test. A
// record with id 0 can still come back, and CanUseHealSkill rejects it.
const SkillRecord* SkillOf(const SkillSlot* slot)
{
    return slot != nullptr && SkillTable.IsValidIndex(slot->skillId) ? &SkillTable[slot->skillId] : nullptr;
}

const ItemRecord* ItemOf(const ItemSlot* slot)
{
    return slot != nullptr && ItemTable.IsValidIndex(slot->itemId) ? &ItemTable[slot->itemId] : nullptr;
}

// The side a skill or item affects, 0 the player's and 1 the enemy's, holds the target.
bool IsOnAffectedSide(const Unit& target, int affectedSide)
{
    return (affectedSide == 0 && target.enemySide == 0) || (affectedSide == 1 && target.enemySide != 0);
}

// Shared by the target test and the actual use, so the amount that was judged helpful is the
// amount applied.
int SkillHealAmount(const Unit& user, const SkillRecord& skill)
{
    return HealAmount(user.stats[kStatMagic].current, skill.powerBonus, skill.statValue[0]);
}

int ClampedAdd(int32_t current, int64_t amount, int32_t low, int32_t high)
{
    // The sum is made in 64 bits and cannot overflow: 90 + 30 with a maximum of 100 gives 100.
    // Raising high to at least low keeps the range valid when a unit's maximum is below the lower
    // bound.
    return ClampTo(int64_t{current} + amount, low, std::max(low, high));
}

} // namespace

bool HealWouldHelp(const Unit& target, int64_t hp, int64_t sp)
{
    const UnitStat& hpStat = target.stats[kStatHp];
    const UnitStat& spStat = target.stats[kStatSp];
    // HP and SP are judged separately. A skill that restores 20 HP and no SP does not help a unit
    // at 40 of 40 HP, even if its SP is low.
    return (hp > 0 && hpStat.current < hpStat.base) || (sp > 0 && spStat.current < spStat.base);
}

int CanUseHealSkill(const Unit* user, const SkillSlot* slot)
{
    const SkillRecord* skill = SkillOf(slot);
    if (user == nullptr || skill == nullptr || skill->id == 0 || skill->skillKind != kSkillHeal)
        return 0;
    return skill->spCost <= user->stats[kStatSp].current ? 1 : 0;
}

int IsSkillTargetValid(const StageBoard& board, const Unit* target, const Unit* user, const SkillSlot* slot)
{
    const SkillRecord* skill = SkillOf(slot);
    if (user == nullptr || skill == nullptr || !board.IsUnitActive(target))
        return 0;
    // TestSide turns the user's side into the side affected, so the same skill works for player
    // units and enemies. A result other than 0 or 1 matches no target.
    if (!IsOnAffectedSide(*target, skill->TestSide(user->enemySide)))
        return 0;
    // The question of whether it would restore anything applies to heals. Other skills pass on
    // activity and side alone.
    if (skill->skillKind != kSkillHeal)
        return 1;
    return HealWouldHelp(*target, SkillHealAmount(*user, *skill), skill->statValue[1]) ? 1 : 0;
}

int UseSkillOnMap(const StageBoard& board, Unit* target, Unit* user, const SkillSlot* slot)
{
    // Both tests run again here, so a refused use costs no SP. They also guarantee that the user,
    // the target and the skill record exist for the lines below.
    if (CanUseHealSkill(user, slot) == 0 || IsSkillTargetValid(board, target, user, slot) == 0)
        return 0;
    const SkillRecord& skill = *SkillOf(slot);
    UnitStat& sp = user->stats[kStatSp];
    // The cost is widened before it is negated, and the result is held between 0 and the maximum.
    sp.current = ClampedAdd(sp.current, -int64_t{skill.spCost}, 0, sp.base);
    // A skill with hit 0 has no chance of its own and uses that of the user's weapon.
    const int chance = skill.hit != 0 ? skill.hit : user->GetWeaponHit();
    ApplyRecovery(target, SkillHealAmount(*user, skill), skill.statValue[1], chance, skill.critical, skill.attribute);
    return 1;
}

int IsItemUsable(const Unit* /*unit*/, const ItemSlot* slot)
{
    const ItemRecord* item = ItemOf(slot);
    return item != nullptr && item->id != 0 && item->itemKind == kItemMedicine ? 1 : 0;
}

int IsItemTargetValid(const StageBoard& board, const Unit* target, const Unit* user, const ItemSlot* slot)
{
    const ItemRecord* item = ItemOf(slot);
    if (user == nullptr || item == nullptr || !board.IsUnitActive(target))
        return 0;
    if (!IsOnAffectedSide(*target, ItemRecord::TestSide(user->enemySide)))
        return 0;
    if (item->itemKind != kItemMedicine)
        return 1;
    return HealWouldHelp(*target, item->statValue[0], item->statValue[1]) ? 1 : 0;
}

int UseItemOnMap(const StageBoard& board, Unit* target, Unit* user, const ItemSlot* slot)
{
    if (IsItemUsable(user, slot) == 0 || IsItemTargetValid(board, target, user, slot) == 0)
        return 0;
    const ItemRecord& item = *ItemOf(slot);
    // A medicine the party no longer holds cannot be used (the list may be stale).
    UnitProgress& stock = CurrentUnitProgress();
    if (stock.GetItemCount(item.id) <= 0)
        return 0;
    // The item is taken after the last refusal, so a return of 0 leaves the stock as it was.
    stock.AddItem(item.id, -1);
    const RecoveryAmounts amounts = MapItemAmounts(item, *target);
    ApplyRecovery(target, amounts.hp, amounts.sp, item.hit, item.critical, item.attribute);
    return 1;
}

RecoveryAmounts MapItemAmounts(const ItemRecord& item, const Unit& target)
{
    if (item.valuesArePercent == 0)
        return {item.statValue[0], item.statValue[1]};
    // A medicine of 25 percent on a maximum of 90 gives 22.5, which becomes 23. The base is the
    // maximum, not the current value.
    return {PercentRound(target.stats[kStatHp].base, item.statValue[0]),
            PercentRound(target.stats[kStatSp].base, item.statValue[1])};
}

int ApplyRecovery(Unit* target, int32_t hp, int32_t sp, int32_t chance, int32_t doubleChance, int32_t attribute)
{
    // The chance is rolled before anything else, so a miss leaves the target untouched.
    if (target == nullptr || !RandPercent(chance))
        return 0;
    int64_t hpGain = hp;
    int64_t spGain = sp;
    // Attribute 0 means none, and a class outside the table also skips resistance.
    if (attribute != 0 && ClassTable.IsValidIndex(target->classId)) {
        // An attribute the class has no resistance entry for leaves the amounts as they are.
        const Vector<int32_t>& resistance = ClassTable[target->classId].resistance;
        if (resistance.IsValidIndex(attribute)) {
            hpGain = ApplyClassResistance(hp, attribute, resistance);
            spGain = ApplyClassResistance(sp, attribute, resistance);
        }
    }
    // Doubling comes after resistance and leaves SP alone: 40 HP reduced to 20 by resistance
    // becomes 40 again. The 64-bit gain has room for it.
    if (RandPercent(doubleChance))
        hpGain *= 2;
    UnitStat& hpStat = target->stats[kStatHp];
    UnitStat& spStat = target->stats[kStatSp];
    // The lower bound of 1 means that even a negative gain cannot bring HP to 0 here, while SP may
    // reach 0.
    hpStat.current = ClampedAdd(hpStat.current, hpGain, 1, hpStat.base);
    spStat.current = ClampedAdd(spStat.current, spGain, 0, spStat.base);
    return 1;
}
