/*
 * Finds, counts, adds and filters the items of a slot list, and names the fields a skill or item
 * slot stores. Count and AddCount both rely on Find, so the first slot holding an id is the one
 * that matters. Stack limits and kinds come from ItemTable, which must be loaded before counts
 * change or kinds are compared.
 */
#include "data/ItemSlot.h"

#include "data/ItemRecord.h"

#include <algorithm>

void SkillSlot::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&skillId);
}

void ItemSlot::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&itemId);
    AddField(&count);
}

namespace {

int32_t KindOf(int32_t itemId)
{
    return ItemTable[itemId].itemKind;
}

// The callers add in 64 bits, so a large delta saturates: 95 + 10 under a limit of 99 gives 99,
// and 3 - 5 gives 0.
int32_t ClampedCount(int64_t value, int32_t itemId)
{
    // A damaged stack limit below 0 holds nothing rather than making the range empty.
    const int64_t limit = std::max<int32_t>(ItemTable[itemId].stackLimit, 0);
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, limit));
}

} // namespace

namespace ItemList {

int Find(const ItemSlotList& list, int32_t itemId)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[static_cast<int>(i)].itemId == itemId)
            return static_cast<int>(i);
    return -1;
}

int32_t Count(const ItemSlotList& list, int32_t itemId)
{
    const int index = Find(list, itemId);
    return index < 0 ? 0 : list[index].count;
}

int FindKind(const ItemSlotList& list, int32_t kind)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (KindOf(list[static_cast<int>(i)].itemId) == kind)
            return static_cast<int>(i);
    // An empty list ends here too, so 0 alone does not prove a match.
    return 0;
}

int AddCount(ItemSlotList& list, int32_t itemId, int32_t delta)
{
    if (itemId == 0)
        return 0;
    if (delta == 0)
        return 1;
    int index = Find(list, itemId);
    if (delta > 0) {
        if (index < 0) {
            const auto empty = std::find_if(list.begin(), list.end(), [](const ItemSlot& slot) { return slot.IsEmpty(); });
            if (empty == list.end())
                return 0;
            index = static_cast<int>(empty - list.begin());
            list[index].itemId = itemId;
            list[index].count = 0;
        }
        list[index].count = ClampedCount(static_cast<int64_t>(list[index].count) + delta, itemId);
        return 1;
    }
    if (index < 0)
        return 0;
    ItemSlot& slot = list[index];
    slot.count = ClampedCount(static_cast<int64_t>(slot.count) + delta, itemId);
    // Clearing the id makes the slot empty again, so a later addition can take it.
    if (slot.count <= 0)
        slot.itemId = 0;
    return 1;
}

void FilterByKind(ItemSlotList& destination, const ItemSlotList& source, int32_t kind, int addEmpty)
{
    // Built aside, so destination may be the same list as source.
    ItemSlotList filtered;
    for (const ItemSlot& slot : source)
        if (KindOf(slot.itemId) == kind)
            filtered.push_back(slot);
    if (addEmpty != 0)
        filtered.push_back(ItemSlot{});
    destination = std::move(filtered);
}

} // namespace ItemList
