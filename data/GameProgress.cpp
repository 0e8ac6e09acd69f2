/*
 * Keeps the state of a running game: money, items, shops, fallen units, flags, variables and music
 * names. Load and Save share one order of lists and both end up in Normalise or start from it,
 * which fits the data to the item table and the world map, so those have to be loaded first.
 * Companions are copied between templates, companionShop, PartyList and fallenList; a party slot
 * is free when its class is 0, and every way into the party goes through FirstEmptyPartySlot.
 */
#include "data/GameProgress.h"

#include "data/ItemRecord.h"
#include "data/ValueOperations.h"
#include "data/WorldMap.h"

#include <algorithm>

namespace {

// A list that must have exactly size entries: padded with 0, the surplus dropped.
void FitIntList(Vector<int32_t>& list, int size)
{
    list.resize(static_cast<std::size_t>(size), 0);
}

template <typename Record>
bool LoadFreshList(DataFile& file, Vector<Record>& list)
{
    list.clear();
    return LoadRecordList(file, list);
}

// Gives the lowest free slot, or -1 when the party is full. The search is bounded by the list's
// real size as well as the slot count.
int FirstEmptyPartySlot()
{
    for (int slot = 0; slot < kPartySlotCount && slot < static_cast<int>(PartyList.size()); ++slot)
        if (PartyList[slot].classId == 0)
            return slot;
    return -1;
}

// Finds the entry by address, not by id, because several offers or fallen units can share an id. A
// pointer from outside the list erases nothing.
template <typename Record>
void EraseEntry(Vector<Record>& list, const Record* entry)
{
    const auto at = std::find_if(list.begin(), list.end(), [entry](const Record& element) { return &element == entry; });
    if (at != list.end())
        list.erase(at);
}

} // namespace

GameProgress::GameProgress()
{
    Clear();
    terrainWindowFlag = 1;
    // The lists are still empty at this point, so flags[0] exists only after this call.
    FitFixedLists();
    flags[0] = 1;
}

void GameProgress::RegisterFields(int32_t version)
{
    ClearFieldLists();
    AddField(&money);
    AddField(&scoutPoints);
    AddField(&worldMapX);
    AddField(&worldMapY);
    AddField(&clearFlagIndex);
    // Steps over the stored link; Load sets the real one to null.
    if (Stores(version, 85))
        AddLinkPlaceholder();
    AddField(&lap);
    if (Stores(version, 324)) {
        AddField(&facing);
        AddField(&retreatFlag);
        AddField(&previousPointX);
        AddField(&previousPointY);
    }
    if (Stores(version, 100))
        AddField(&terrainWindowFlag);
    AddField(&lastSaveSlot);
    AddField(&difficulty);
    if (Stores(version, 77))
        AddStrings(bgmNames, kBgmSlotCount);
}

// Returns false at the first list that fails, leaving the rest unread and nothing fitted.
bool GameProgress::Load(DataFile& file)
{
    const int32_t version = file.Version();
    if (!LoadBody(file) || !LoadFreshList(file, inventory))
        return false;
    if (Stores(version, 103) && !LoadFreshList(file, shopGoods))
        return false;
    if (!LoadFreshList(file, companionShop) || !LoadFreshList(file, fallenList) || !LoadIntList(file, reserved) ||
        !LoadIntList(file, flags) || !LoadIntList(file, variables))
        return false;
    currentStageLink = nullptr;
    // Later code indexes these lists by fixed ranges (flags from events and the world map,
    // variables 0..255), so a file with other sizes is fitted rather than trusted.
    FitFixedLists();
    // Files before 324 do not store these four, so values from an earlier game would otherwise
    // stay in place.
    if (!Stores(version, 324)) {
        facing = 0;
        retreatFlag = 0;
        previousPointX = 0;
        previousPointY = 0;
    }
    // Older files get flag 0 switched on, as in a new game.
    if (!Stores(version, 421))
        flags[0] = 1;
    Normalise();
    return true;
}

bool GameProgress::Save(DataFile& file)
{
    Normalise();
    SaveBody(file);
    SaveRecordList(file, inventory);
    SaveRecordList(file, shopGoods);
    SaveRecordList(file, companionShop);
    SaveRecordList(file, fallenList);
    SaveIntList(file, reserved);
    SaveIntList(file, flags);
    SaveIntList(file, variables);
    return true;
}

void GameProgress::FitFixedLists()
{
    FitIntList(reserved, kReservedCount);
    FitIntList(flags, kFlagCount);
    FitIntList(variables, kVariableCount);
}

void GameProgress::Normalise()
{
    // Each coordinate is tested alone: on a map 30 wide and 20 high with its start at 3,4, a
    // stored 40,5 becomes 3,5.
    if (worldMapX >= GameWorldMap.width)
        worldMapX = GameWorldMap.startX;
    if (worldMapY >= GameWorldMap.height)
        worldMapY = GameWorldMap.startY;
    // The inventory gets exactly one entry per item record, while the shop's goods are only cut
    // when there are more of them than items.
    inventory.resize(ItemTable.size());
    if (shopGoods.size() > ItemTable.size())
        shopGoods.resize(ItemTable.size());
    FitFixedLists();
}

void GameProgress::Reset()
{
    Clear();
    // Has to come before the write to flags[0], which needs the list at its full length.
    FitFixedLists();
    flags[0] = 1;
    terrainWindowFlag = 1;
}

int32_t GameProgress::GetItemCount(int32_t itemId) const
{
    return ItemList::Count(inventory, itemId);
}

int GameProgress::AddItem(int32_t itemId, int32_t count)
{
    return ItemList::AddCount(inventory, itemId, count);
}

int GameProgress::FindItemIndexByType(int32_t itemKind) const
{
    return ItemList::FindKind(inventory, itemKind);
}

void GameProgress::GetItemsOfType(ItemSlotList& out, int32_t itemKind, int addEmpty) const
{
    ItemList::FilterByKind(out, inventory, itemKind, addEmpty);
}

// Returns 0 when the item is already on sale, so goods added here are not listed twice. The count
// in the passed slot is ignored; 99 is used instead.
int GameProgress::AddShopGoods(const ItemSlot& item)
{
    if (ItemList::Find(shopGoods, item.itemId) != -1)
        return 0;
    shopGoods.push_back(ItemSlot());
    return ItemList::AddCount(shopGoods, item.itemId, 99);
}

void GameProgress::SortShopGoods()
{
    std::stable_sort(shopGoods.begin(), shopGoods.end(),
                     [](const ItemSlot& a, const ItemSlot& b) { return a.itemId < b.itemId; });
}

void GameProgress::AddMoney(int64_t delta)
{
    // Added in 64 bits, so a large change cannot overflow before the limits apply: 100 with a
    // change of -250 gives 0.
    money = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(money) + delta, 0, kMoneyMax));
}

int GameProgress::AddToCompanionShop(const FriendUnit& unit)
{
    if (unit.classId == 0)
        return 0;
    // Works on a copy, so generating the offer leaves the template as it was.
    FriendUnit offer = unit;
    offer.Regenerate();
    companionShop.push_back(std::move(offer));
    return 1;
}

// Appends to what is already on offer. Template 0 is refused for its class even if its flag is
// set.
void GameProgress::StockCompanionShop()
{
    for (const FriendUnit& unitTemplate : FriendTemplates)
        if (unitTemplate.offeredAtStart != 0)
            AddToCompanionShop(unitTemplate);
}

// The entry must point into companionShop. Returns 0 with nothing changed when it is null or the
// party is full; the price is not taken here.
int GameProgress::HireUnit(FriendUnit* shopEntry)
{
    const int slot = FirstEmptyPartySlot();
    if (shopEntry == nullptr || slot < 0)
        return 0;
    // Copied before the entry is erased or renewed. After an erase the caller's pointer no longer
    // refers to the hired unit.
    PartyList[slot] = *shopEntry;
    if (shopEntry->staysOnOffer == 0) {
        EraseEntry(companionShop, shopEntry);
        return 1;
    }
    // The offer stays: renewed from its template, so the shop shows a newly generated companion.
    for (const FriendUnit& unitTemplate : FriendTemplates)
        if (unitTemplate.id == shopEntry->id) {
            *shopEntry = unitTemplate;
            break;
        }
    // When no template has the id, the old offer itself is generated anew.
    shopEntry->Regenerate();
    return 1;
}

// Changes the caller's unit, not just the stored copy: it comes back without equipment and with HP
// and SP restored.
int GameProgress::AddToFallenList(FriendUnit& unit)
{
    if (unit.classId == 0)
        return 0;
    unit.UnequipAll();
    unit.RestoreHpSp();
    fallenList.push_back(unit);
    return 1;
}

int GameProgress::ReviveUnit(FriendUnit* fallenEntry)
{
    const int slot = FirstEmptyPartySlot();
    if (fallenEntry == nullptr || slot < 0)
        return 0;
    // The copy has to precede the erase, as fallenEntry points into fallenList. Only the party's
    // copy has its defeated mark cleared.
    PartyList[slot] = *fallenEntry;
    PartyList[slot].defeated = 0;
    EraseEntry(fallenList, fallenEntry);
    return 1;
}

void GameProgress::SetBgmNames(const std::string (&names)[kBgmSlotCount])
{
    for (int slot = 0; slot < kBgmSlotCount; ++slot)
        bgmNames[slot] = names[slot];
}

void GameProgress::SetBgmName(int32_t slot, const std::string& musicName)
{
    if (slot >= 0 && slot < kBgmSlotCount)
        bgmNames[slot] = musicName;
}

// Resets the flags and the map position only; money, items, companions and variable values carry
// over into the next lap.
void GameProgress::BeginNextLap()
{
    ++lap;
    std::fill(flags.begin(), flags.end(), 0);
    FitFixedLists();
    flags[0] = 1;
    worldMapX = GameWorldMap.startX;
    worldMapY = GameWorldMap.startY;
}

// Returns 0 when no slot is free, which ApplyPartyChange takes as its signal to stop. The copy is
// generated before it enters the slot, so the template stays unchanged.
int AddUnitToParty(const FriendUnit& unitTemplate)
{
    const int slot = FirstEmptyPartySlot();
    if (slot < 0)
        return 0;
    FriendUnit unit = unitTemplate;
    unit.Regenerate();
    PartyList[slot] = std::move(unit);
    return 1;
}
