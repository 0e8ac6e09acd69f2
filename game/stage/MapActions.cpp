// Heal skills and medicines used on the stage map.
#include "game/stage/MapActions.h"

#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/ItemSlot.h"
#include "data/Unit.h"
#include "game/stage/StageBoard.h"

int CanUseHealSkill(const Unit* /*user*/, const SkillSlot* /*slot*/) { return 0; }
int IsSkillTargetValid(const StageBoard& /*board*/, const Unit* /*target*/, const Unit* /*user*/, const SkillSlot* /*slot*/) { return 0; }
int UseSkillOnMap(const StageBoard& /*board*/, Unit* /*target*/, Unit* /*user*/, const SkillSlot* /*slot*/) { return 0; }
int IsItemUsable(const Unit* /*unit*/, const ItemSlot* slot)
{
    // A stock of none cannot be used even though its slot names the item.
    if (slot == nullptr || !slot->HasItem() || !ItemTable.IsValidIndex(slot->itemId))
        return 0;
    const ItemRecord& item = ItemTable[slot->itemId];
    return item.id != 0 && item.itemKind == kItemMedicine ? 1 : 0;
}
int IsItemTargetValid(const StageBoard& /*board*/, const Unit* /*target*/, const Unit* /*user*/, const ItemSlot* /*slot*/) { return 0; }
int UseItemOnMap(const StageBoard& /*board*/, Unit* /*target*/, Unit* /*user*/, const ItemSlot* /*slot*/) { return 0; }
RecoveryAmounts MapItemAmounts(const ItemRecord& /*item*/, const Unit& /*target*/) { return {}; }
bool HealWouldHelp(const Unit& /*target*/, int64_t /*hp*/, int64_t /*sp*/) { return false; }
int ApplyRecovery(Unit* /*target*/, int32_t /*hp*/, int32_t /*sp*/, int32_t /*chance*/, int32_t /*doubleChance*/, int32_t /*attribute*/) { return 0; }
