#pragma once
// Units, the party stock and the shop refer to skills and items through these slots. An item
// list is a Vector of item slots in display order; its operations keep every count within the
// item's stack limit. Drawing is in data/ItemSlotDrawing.cpp.
#include "data/DataRecord.h"

#include <cstdint>

class SkillSlot : public DataRecord {
public:
    SkillSlot() { RegisterFields(CurrentDataVersion); }
    explicit SkillSlot(int32_t skill) : skillId(skill) { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t skillId = 0; // 0 = no skill
};

class ItemSlot : public DataRecord {
public:
    ItemSlot() { RegisterFields(CurrentDataVersion); }
    ItemSlot(int32_t item, int32_t amount) : itemId(item), count(amount) { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    // An item is there: an id and a count above 0. (A slot (5, 0) holds nothing, yet is not empty.)
    [[nodiscard]] bool HasItem() const { return itemId != 0 && count > 0; }
    [[nodiscard]] bool IsEmpty() const { return itemId == 0 && count == 0; }

    int32_t itemId = 0; // 0 = no item
    int32_t count = 0;
};

using ItemSlotList = Vector<ItemSlot>;

namespace ItemList {

// Index of the first slot holding itemId, -1 when none does.
[[nodiscard]] int Find(const ItemSlotList& list, int32_t itemId);
// The count of that slot, 0 when none.
[[nodiscard]] int32_t Count(const ItemSlotList& list, int32_t itemId);
// Index of the first slot whose item (empty slots count as item 0) is of itemKind kind; 0 when
// none is, the same answer as a match in slot 0.
[[nodiscard]] int FindKind(const ItemSlotList& list, int32_t kind);
// Adds delta of itemId under the item's stack limit: the first slot holding it, else the first
// empty slot. The surplus above the limit is lost (and the call still succeeds). A removal that
// empties a slot frees it. 0 for item 0, for a removal of an item not held, and when no slot is
// free.
int AddCount(ItemSlotList& list, int32_t itemId, int32_t delta);
// destination := the source slots whose item is of kind (in order), and one empty slot when
// addEmpty.
void FilterByKind(ItemSlotList& destination, const ItemSlotList& source, int32_t kind, int addEmpty);

} // namespace ItemList
