#pragma once
// Skills and items used on the stage map: only heal skills and medicines can be used there, on a
// unit of the side they help, and only when they would restore something. The enemy plans use the
// same tests for their heals. Amounts are computed in 64-bit and clamped to the unit's range.
#include <cstdint>

class StageBoard;
class Unit;
class SkillSlot;
class ItemSlot;
class ItemRecord;

// The slot holds a heal skill whose SP cost the user can pay.
[[nodiscard]] int CanUseHealSkill(const Unit* user, const SkillSlot* slot);
// The target is active and on the side the skill affects, and a heal would restore something.
[[nodiscard]] int IsSkillTargetValid(const StageBoard& board, const Unit* target, const Unit* user,
                                     const SkillSlot* slot);
// Pays the SP and rolls the recovery; 1 when used (also when the roll failed).
int UseSkillOnMap(const StageBoard& board, Unit* target, Unit* user, const SkillSlot* slot);

// The slot holds a medicine (the unit is not looked at; the battle's item menu asks the same).
[[nodiscard]] int IsItemUsable(const Unit* unit, const ItemSlot* slot);
// The target is active and on the user's side, and a medicine would restore something.
[[nodiscard]] int IsItemTargetValid(const StageBoard& board, const Unit* target, const Unit* user,
                                    const ItemSlot* slot);
// Takes one of the item from the party stock and rolls the recovery; 1 when used (the item is
// gone also when the roll failed).
int UseItemOnMap(const StageBoard& board, Unit* target, Unit* user, const ItemSlot* slot);

// HP and SP a medicine restores on the target: its values, or percentages of the target's
// maximums rounded half away from zero.
struct RecoveryAmounts {
    int32_t hp = 0;
    int32_t sp = 0;
};
[[nodiscard]] RecoveryAmounts MapItemAmounts(const ItemRecord& item, const Unit& target);

// Restoring hp and sp would change something: a positive amount of a value below its maximum.
[[nodiscard]] bool HealWouldHelp(const Unit& target, int64_t hp, int64_t sp);

// The chance roll, the attribute's resistance of the target's class, the double roll (HP only),
// then HP kept within 1..maximum and SP within 0..maximum. 0 when the chance roll failed.
int ApplyRecovery(Unit* target, int32_t hp, int32_t sp, int32_t chance, int32_t doubleChance, int32_t attribute);
