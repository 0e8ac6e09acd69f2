#pragma once
// The state of one game in play apart from the party: money, scout points, the item stock, the
// goods shops have made known, the companion shop and the fallen companions, the world-map
// position, the flags and variables events test and change, the lap, the difficulty and the four
// music names. With the 64 party slots of PartyList it is what a save file holds (SaveFiles.h).
#include "data/DataRecord.h"
#include "data/FriendUnit.h"
#include "data/ItemSlot.h"

#include <cstdint>
#include <string>

class WorldMapStage;

inline constexpr int kPartySlotCount = 64;
inline constexpr int kReservedCount = 64;
inline constexpr int kFlagCount = 1000;
inline constexpr int kVariableCount = 256;
inline constexpr int32_t kScoutPointsMin = 1;
inline constexpr int32_t kScoutPointsMax = 1000;

// Music slots of the four names.
enum BgmSlot : int32_t { kBgmSlotStage = 0, kBgmSlotBattle = 1, kBgmSlotWorldMap = 2, kBgmSlotTitle = 3 };
inline constexpr int kBgmSlotCount = 4;

class GameProgress : public DataRecord {
public:
    GameProgress();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    // Fits the cursor to the world map and the item lists to the item table; gives the flag,
    // variable and reserved lists their fixed sizes.
    void Normalise();
    // Fields 0 and strings empty, the fixed lists at their sizes, flag 0 set, terrain window on.
    void Reset();

    // Items (the party stock).
    [[nodiscard]] int32_t GetItemCount(int32_t itemId) const;
    int AddItem(int32_t itemId, int32_t count);
    [[nodiscard]] int FindItemIndexByType(int32_t itemKind) const;
    void GetItemsOfType(ItemSlotList& out, int32_t itemKind, int addEmpty) const;
    int AddShopGoods(const ItemSlot& item);
    void SortShopGoods();

    // Money changes clamp to 0..999999, computed wide so that no amount wraps around.
    void AddMoney(int64_t delta);

    // Companions.
    int AddToCompanionShop(const FriendUnit& unit);
    void StockCompanionShop();
    int HireUnit(FriendUnit* shopEntry);
    int AddToFallenList(FriendUnit& unit);
    int ReviveUnit(FriendUnit* fallenEntry);

    void SetBgmNames(const std::string (&names)[kBgmSlotCount]);
    // A slot outside 0..3 names no music and changes nothing.
    void SetBgmName(int32_t slot, const std::string& musicName);
    void BeginNextLap();

    Vector<FriendUnit> companionShop;
    Vector<FriendUnit> fallenList;
    Vector<int32_t> reserved;
    int32_t money = 0;
    int32_t scoutPoints = 0;
    ItemSlotList inventory;
    ItemSlotList shopGoods;
    int32_t worldMapX = 0;
    int32_t worldMapY = 0;
    int32_t clearFlagIndex = 0;
    // The world-map entry being played; run time only (its four stored bytes mean nothing).
    WorldMapStage* currentStageLink = nullptr;
    Vector<int32_t> flags;
    Vector<int32_t> variables;
    int32_t lap = 0;
    int32_t facing = 0;
    int32_t retreatFlag = 0;
    int32_t previousPointX = 0;
    int32_t previousPointY = 0;
    int32_t terrainWindowFlag = 1;
    int32_t lastSaveSlot = 0;
    int32_t difficulty = 0;
    std::string bgmNames[kBgmSlotCount];

private:
    void FitFixedLists();
};

// The game in play.
extern GameProgress CurrentProgress;
// The 64 party slots; class id 0 is an empty slot.
extern Vector<FriendUnit> PartyList;

// A regenerated copy of the template in the first empty party slot; 0 when the party is full.
int AddUnitToParty(const FriendUnit& unitTemplate);
