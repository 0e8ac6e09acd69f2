/*
 * Resets the global progress for a new game, lets the start event fill it, then records in the
 * shop the goods that event offers.
 */
#include "game/NewGame.h"

#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/EventEffects.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"

#include <string>

void StartNewGame()
{
    // Class 0 alone marks a party slot as empty; the unit's other fields stay as they were.
    for (FriendUnit& slot : PartyList)
        slot.classId = 0;
    CurrentProgress.money = 0;
    CurrentProgress.scoutPoints = 1;
    // New slots are empty, surplus ones go, the others keep what they hold.
    CurrentProgress.inventory.resize(ItemTable.size(), ItemSlot(0, 0));
    CurrentProgress.worldMapX = GameWorldMap.startX;
    CurrentProgress.worldMapY = GameWorldMap.startY;
    CurrentProgress.lap = 0;
    CurrentProgress.StockCompanionShop();
    CurrentProgress.SetBgmNames(GameSystem.bgmNames);
    CurrentProgress.difficulty = GameSystem.difficultyStart;
    // Comes after the resets, which would otherwise wipe the money and goods the event gives.
    RunStartEvent();
    RecordStartingGoods();
}

void RecordStartingGoods()
{
    if (StartEvent.pages.empty())
        return;
    bool added = false;
    for (const EventAct& act : StartEvent.pages[0].acts) {
        if (act.code != kEventShop || act.m_nValParam.empty() || act.m_nValParam[0] == 0)
            continue;
        for (const EventItemRef& goods : act.itemRefs)
            if (ItemTable.IsValidIndex(goods.itemId) && goods.itemId != 0)
                added = CurrentProgress.AddShopGoods(ItemSlot(goods.itemId, 1)) != 0 || added;
    }
    if (added)
        CurrentProgress.SortShopGoods();
}
