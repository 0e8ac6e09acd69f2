// A new game: the progress set up for a fresh start, then the start event's first page.
#include "data/Event.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"
#include "game/NewGame.h"
#include "platform/CloseRequest.h"

#include <gtest/gtest.h>

namespace {

// Builds an act from its code and whole-number parameters and leaves the rest at its defaults. In
// these tests code 11 adds money, 12 gives an item and a number of it, and 13 is a shop.
EventAct Act(int code, std::initializer_list<int32_t> ints)
{
    EventAct act;
    act.code = code;
    act.m_nValParam.assign(ints.begin(), ints.end());
    return act;
}

// The new game reads and writes global tables, so they are given small known contents before a
// test and the start event is emptied again afterwards.
class NewGameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::ResetCloseRequestForTesting();
        // Four records with ids 0 to 3. The length matters, because a new game makes the inventory
        // one slot per record.
        ItemTable.assign(4, ItemRecord{});
        for (int i = 0; i < 4; ++i) {
            ItemTable[i].id = i;
            ItemTable[i].stackLimit = 99;
        }
        GameWorldMap.SetDefaults();
        GameWorldMap.startX = 3;
        GameWorldMap.startY = 4;
        GameSystem.SetDefaults();
        GameSystem.difficultyStart = 2;
        GameSystem.bgmNames[3] = "bgm\\Title.ogg";
        CurrentProgress.Reset();
        PartyList.assign(64, FriendUnit{});
        StartEvent.pages.clear();
    }
    void TearDown() override
    {
        StartEvent.pages.clear();
        platform::ResetCloseRequestForTesting();
    }
};

// The progress is first filled with leftovers so that a value which is merely left alone would
// show. Money goes from 77 back to 0 and then up by 500 twice to 1000, which also proves that the
// shop act between the two does not end the page.
TEST_F(NewGameTest, TheProgressStartsFreshAndTheStartEventsFirstPageRuns)
{
    CurrentProgress.money = 77;
    CurrentProgress.scoutPoints = 30;
    CurrentProgress.lap = 2;
    // Six slots are cut to four, the number of item records. Slot 1 lies within the four, so its
    // five of item 2 remain, and act 12 then adds two of item 3.
    CurrentProgress.inventory.assign(6, ItemSlot(0, 0));
    CurrentProgress.inventory[1] = ItemSlot(2, 5);
    PartyList[5].classId = 1;
    StartEvent.pages.resize(2);
    StartEvent.pages[0].acts.push_back(Act(11, {500}));
    StartEvent.pages[0].acts.push_back(Act(13, {1}));  // the shop: no effect at a new game
    StartEvent.pages[0].acts.push_back(Act(11, {500}));
    StartEvent.pages[0].acts.push_back(Act(12, {3, 2}));
    StartEvent.pages[1].acts.push_back(Act(11, {9999})); // later pages never run

    StartNewGame();

    EXPECT_EQ(CurrentProgress.money, 1000);
    EXPECT_EQ(CurrentProgress.scoutPoints, 1);
    EXPECT_EQ(CurrentProgress.lap, 0);
    EXPECT_EQ(CurrentProgress.worldMapX, 3);
    EXPECT_EQ(CurrentProgress.worldMapY, 4);
    EXPECT_EQ(CurrentProgress.difficulty, 2);
    EXPECT_EQ(CurrentProgress.bgmNames[3], "bgm\\Title.ogg");
    ASSERT_EQ(CurrentProgress.inventory.size(), 4u) << "one slot per item record";
    EXPECT_EQ(ItemList::Count(CurrentProgress.inventory, 2), 5) << "slots that stay keep their items";
    EXPECT_EQ(ItemList::Count(CurrentProgress.inventory, 3), 2);
    for (const FriendUnit& slot : PartyList)
        EXPECT_EQ(slot.classId, 0);
    EXPECT_FALSE(platform::CloseWasRequested());
}

// The first run has no page to read and must leave the money at 0. In the second the codes 99 and
// -1 are passed over without ending the page, so the act after them still brings 40.
TEST_F(NewGameTest, AStartEventWithoutPagesOrWithUnknownCodesIsHarmless)
{
    StartNewGame();
    EXPECT_EQ(CurrentProgress.money, 0);
    StartEvent.pages.resize(1);
    StartEvent.pages[0].acts.push_back(Act(99, {1}));
    StartEvent.pages[0].acts.push_back(Act(-1, {1}));
    StartEvent.pages[0].acts.push_back(Act(11, {40}));
    StartNewGame();
    EXPECT_EQ(CurrentProgress.money, 40);
    EXPECT_FALSE(platform::CloseWasRequested());
}

// The goods from several shop acts are gathered into one list without doubles, ordered by item id
// and not by when they were met. The acts list 3 and 1, then 1 and 9, and the result is 1, 3.
TEST_F(NewGameTest, TheStartEventsShopActsMakeTheirGoodsKnownInItemOrder)
{
    // The first parameter decides whether the goods are remembered: 1 records them and 0 does not,
    // which is why item 2 is absent from the result.
    const auto shop = [](int record, std::initializer_list<int32_t> items) {
        EventAct act = Act(13, {record});
        for (int32_t id : items) {
            EventItemRef goods;
            goods.itemId = id;
            act.itemRefs.push_back(goods);
        }
        return act;
    };
    StartEvent.pages.resize(1);
    StartEvent.pages[0].acts.push_back(shop(1, {3, 1}));
    StartEvent.pages[0].acts.push_back(shop(0, {2}));    // shown only, not recorded
    StartEvent.pages[0].acts.push_back(shop(1, {1, 9})); // a known item once; no item 9
    StartNewGame();
    ASSERT_EQ(CurrentProgress.shopGoods.size(), 2u);
    EXPECT_EQ(CurrentProgress.shopGoods[0].itemId, 1);
    EXPECT_EQ(CurrentProgress.shopGoods[1].itemId, 3);
}

} // namespace
