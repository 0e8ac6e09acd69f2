// Progress operations: companions, shop goods, music names, the next lap.
#include "data/GameProgress.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"
#include "tests/support/SaveFixtures.h"

#include <gtest/gtest.h>

namespace {

using save_test::GameDataTest;

// Flag 0 is already 1 in a default-constructed progress, before any lap is started or file loaded;
// the lists have their full length from the start, so indexing them needs no prior setup.
TEST_F(GameDataTest, NewProgressHasItsFixedListsAndFlagZero)
{
    const GameProgress progress;
    EXPECT_EQ(progress.flags.size(), static_cast<std::size_t>(kFlagCount));
    EXPECT_EQ(progress.variables.size(), static_cast<std::size_t>(kVariableCount));
    EXPECT_EQ(progress.reserved.size(), static_cast<std::size_t>(kReservedCount));
    EXPECT_EQ(progress.flags[0], 1);
    EXPECT_EQ(progress.terrainWindowFlag, 1);
}

// Filling the party relies on AddUnitToParty answering 1 for each free slot; the call after that
// must answer 0 and replace nobody.
TEST_F(GameDataTest, AddUnitToAFullPartyChangesNothing)
{
    for (int i = 0; i < kPartySlotCount; ++i)
        ASSERT_EQ(AddUnitToParty(FriendTemplates[1]), 1);
    // A copy of the name, not a reference, so the later comparison would notice an overwritten
    // last slot.
    const std::string lastName = PartyList[63].name;
    EXPECT_EQ(AddUnitToParty(FriendTemplates[2]), 0);
    EXPECT_EQ(PartyList[63].name, lastName);
    EXPECT_EQ(CountOccupiedUnits(PartyList), kPartySlotCount);
}

// HireUnit takes a pointer into companionShop and changes that same list, so the pointer should
// not be used after the call. An ordinary offer is erased, while one with staysOnOffer set remains
// as a single entry.
TEST_F(GameDataTest, HiringTakesTheOfferOrRenewsIt)
{
    CurrentProgress.AddToCompanionShop(FriendTemplates[2]);
    ASSERT_EQ(CurrentProgress.HireUnit(&CurrentProgress.companionShop[0]), 1);
    EXPECT_TRUE(CurrentProgress.companionShop.empty());
    EXPECT_EQ(PartyList[0].id, 2);

    FriendTemplates[2].staysOnOffer = 1;
    CurrentProgress.AddToCompanionShop(FriendTemplates[2]);
    // Renaming the offer tells the two copies apart: the hired unit keeps "changed", while the
    // offer left in the shop is made anew from the template and reads "mage" again.
    CurrentProgress.companionShop[0].name = "changed";
    ASSERT_EQ(CurrentProgress.HireUnit(&CurrentProgress.companionShop[0]), 1);
    ASSERT_EQ(CurrentProgress.companionShop.size(), 1u);
    EXPECT_EQ(CurrentProgress.companionShop[0].name, "mage");
    EXPECT_EQ(PartyList[1].name, "changed");
    EXPECT_EQ(CurrentProgress.HireUnit(nullptr), 0);
}

TEST_F(GameDataTest, FallenCompanionsAreRevivedIntoTheParty)
{
    AddUnitToParty(FriendTemplates[1]);
    PartyList[0].defeated = 1;
    FriendUnit empty;
    // A classId of 0 stands for an empty slot, which the fallen list refuses.
    empty.classId = 0;
    EXPECT_EQ(CurrentProgress.AddToFallenList(empty), 0);
    ASSERT_EQ(CurrentProgress.AddToFallenList(PartyList[0]), 1);
    // Emptying slot 0 lets the revived unit land there again, where the checks look for it.
    // Reviving also clears the defeated mark and takes the unit off the fallen list.
    PartyList[0] = empty;
    ASSERT_EQ(CurrentProgress.ReviveUnit(&CurrentProgress.fallenList[0]), 1);
    EXPECT_TRUE(CurrentProgress.fallenList.empty());
    EXPECT_EQ(PartyList[0].name, "hero");
    EXPECT_EQ(PartyList[0].defeated, 0);
}

// The count handed in is not kept: item 2 comes in with 1 and is stored with 9, item 1 comes in
// with 5 and is stored with 99. Adding item 2 again answers 0 and leaves two entries.
TEST_F(GameDataTest, ShopGoodsAreKnownOnceAndSortedById)
{
    EXPECT_EQ(CurrentProgress.AddShopGoods(ItemSlot(2, 1)), 1);
    EXPECT_EQ(CurrentProgress.AddShopGoods(ItemSlot(1, 5)), 1);
    EXPECT_EQ(CurrentProgress.AddShopGoods(ItemSlot(2, 3)), 0);
    ASSERT_EQ(CurrentProgress.shopGoods.size(), 2u);
    EXPECT_EQ(CurrentProgress.shopGoods[0].count, 9); // item 2 stacks to 9
    CurrentProgress.SortShopGoods();
    EXPECT_EQ(CurrentProgress.shopGoods[0].itemId, 1);
    EXPECT_EQ(CurrentProgress.shopGoods[0].count, 99);
}

// The lap counter goes from 0 to 1 and the position returns to the start of the world map, while
// flag 0 is 1 again after the flags are cleared.
TEST_F(GameDataTest, NextLapClearsEveryFlagButFlagZero)
{
    CurrentProgress.flags[17] = 1;
    CurrentProgress.flags[999] = 1;
    CurrentProgress.worldMapX = 3;
    CurrentProgress.BeginNextLap();
    EXPECT_EQ(CurrentProgress.lap, 1);
    EXPECT_EQ(CurrentProgress.flags[0], 1);
    EXPECT_EQ(CurrentProgress.flags[17], 0);
    EXPECT_EQ(CurrentProgress.flags[999], 0);
    EXPECT_EQ(CurrentProgress.worldMapX, GameWorldMap.startX);
    EXPECT_EQ(CurrentProgress.worldMapY, GameWorldMap.startY);
}

TEST_F(GameDataTest, MusicNamesComeFromTheSystemData)
{
    GameSystem.bgmNames[kBgmSlotTitle] = "bgm\\Title.ogg";
    CurrentProgress.SetBgmNames(GameSystem.bgmNames);
    EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotTitle], "bgm\\Title.ogg");
    // There are four music names, so index 4 is one past the last; the call has to be harmless,
    // and the valid slot set next must still take its name.
    CurrentProgress.SetBgmName(4, "x");
    CurrentProgress.SetBgmName(kBgmSlotStage, "bgm\\Stage.ogg");
    EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotStage], "bgm\\Stage.ogg");
}

// Of the fixture's templates just number 2 is marked for the shop, hence a single offer.
TEST_F(GameDataTest, StockingTheShopOffersTheTemplatesMarkedForIt)
{
    CurrentProgress.StockCompanionShop();
    ASSERT_EQ(CurrentProgress.companionShop.size(), 1u);
    EXPECT_EQ(CurrentProgress.companionShop[0].id, 2);
}

} // namespace
