// The shop run frame by frame: buying under the money and the stack limit, selling at the sell
// price under the money limit, the refusals and the ways out.
#include "tests/between-stages/BetweenFixture.h"

#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "game/Shop.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

#include <gtest/gtest.h>

namespace between_test {
namespace {

// Drives a Shop one frame at a time and checks its state, the sounds played, the money and the
// inventory between frames. Key presses go through Step, which runs the shop once, and OpenList
// brings it from the top menu into the buy or sell list. Money, inventory, item prices and the
// cursor stack are globals, so tests that loop over cases put back what the previous case changed
// before they open the list again. Sounds pile up until TakeSounds fetches them, so it is called
// just before the key press whose sound matters.
class ShopTest : public BetweenStagesTest {
protected:
    void SetUp() override
    {
        BetweenStagesTest::SetUp();
        ItemSlotList goods;
        // Goods row 0 is the herb, which costs 100 in the buying cases; row 1 is the keepsake with
        // price 0. The cases refer to the goods by these row numbers.
        goods.push_back(ItemSlot(kHerb, 99));
        goods.push_back(ItemSlot(kKeepsake, 99));
        shop.SetGoods(goods);
    }
    // One frame of the shop; true when it reported that the player left.
    bool Frame(std::uint16_t dirs = 0, std::uint16_t buttons = 0)
    {
        // Run is called inside the callback given to Step, so its result is carried out through
        // this captured variable.
        int left = 0;
        Step(dirs, buttons, [&] { left = shop.Run(); });
        return left != 0;
    }
    // From the top menu into the list of row 0 (buy) or 1 (sell), on list row listRow.
    void OpenList(int menuRow, int listRow)
    {
        // An idle frame first, so that a shop that has just been reset is in its top menu before
        // the keys arrive.
        Frame();
        for (int i = 0; i < menuRow; ++i)
            Frame(kDown);
        Frame(0, kDecide);
        for (int i = 0; i < listRow; ++i)
            Frame(kDown);
        // Drops the cursor and decide sounds of the way in, so that a test sees just those of its
        // own key presses.
        TakeSounds();
    }

    Shop shop;
};

TEST_F(ShopTest, BuyingStopsAtWhatTheMoneyAndTheStackLimitAllow)
{
    struct Case {
        const char* what;
        int money, held, goodsRow;
        std::vector<std::uint16_t> keys;
        int quantity, moneyAfter, heldAfter;
        int sound; // of the decide
    };
    // Up and Down change the quantity by 1, Right and Left by 10, and the result is cut to the
    // limits. With 1000 money at 100 each, the first Right reaches 10 and the second changes
    // nothing. With 97 held, 99 - 97 = 2 can be bought for 200. At price 0 money sets no limit, so
    // ten steps of Right are cut to 99 and the eleventh stays there.
    const Case cases[] = {
        {"money 250 buys 2", 250, 0, 0, {kUp, kUp, kUp, kUp, kUp}, 2, 50, 2, kSeTrade},
        {"ten at a time, cut to the money", 1000, 0, 0, {kRight, kRight}, 10, 0, 10, kSeTrade},
        {"97 held of 99", 100000, 97, 0, {kUp, kUp, kUp, kRight}, 2, 100000 - 200, 99, kSeTrade},
        {"99 held", 100000, 99, 0, {kUp}, 0, 100000, 99, kSeError},
        {"down to 0", 1000, 0, 0, {kUp, kDown, kDown, kLeft}, 0, 1000, 0, kSeError},
        {"price 0 goes to the stack limit for nothing", 0, 0, 1, {kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight, kRight}, 99, 0, 99, kSeTrade},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProgress.money = c.money;
        CurrentProgress.inventory.assign(kItemCount, ItemSlot());
        const int item = shop.goods[c.goodsRow].itemId;
        if (c.held > 0)
            CurrentProgress.AddItem(item, c.held);
        // The previous case ended inside the list or the quantity window and left its cursors on
        // the shared stack. Clearing them and setting the goods again lets OpenList start from the
        // top menu.
        MenuCursorStack.Clear();
        shop.SetGoods(shop.goods);
        OpenList(0, c.goodsRow);
        ASSERT_EQ(shop.state, kShopBuyList);
        Frame(0, kDecide);
        ASSERT_EQ(shop.state, kShopBuyQuantity);
        for (std::uint16_t key : c.keys)
            Frame(key);
        EXPECT_EQ(shop.quantity, c.quantity);
        TakeSounds();
        Frame(0, kDecide);
        // Compares the whole list, so the decide must play exactly one sound.
        EXPECT_EQ(TakeSounds(), std::vector<int>{c.sound});
        EXPECT_EQ(CurrentProgress.money, c.moneyAfter);
        EXPECT_EQ(CurrentProgress.GetItemCount(item), c.heldAfter);
        // A trade returns to the list; a refused quantity of 0 keeps the quantity window open.
        EXPECT_EQ(shop.state, c.sound == kSeTrade ? kShopBuyList : kShopBuyQuantity);
    }
}

TEST_F(ShopTest, SellingPaysTheSellPriceUpToTheMoneyLimit)
{
    struct Case {
        const char* what;
        int item, price, held, money;
        std::vector<std::uint16_t> keys;
        int moneyAfter, heldAfter;
    };
    // Half of 105 is 52.5, rounded to 53 for each item before multiplying: 3 * 53 = 159, whereas
    // rounding the total would give 158. In the second case Right is cut to the 3 held, Left to 1,
    // and Down stays at 1, so one sword is sold for 53. In the third, 999990 + 50 is cut to 999999
    // and the herb is still given up; with no keys pressed the quantity is already 1.
    const Case cases[] = {
        {"3 at 105 and 50 %", kSword, 105, 3, 0, {kUp, kUp, kUp}, 159, 0},
        {"not more than held, not fewer than 1", kSword, 105, 3, 0, {kRight, kLeft, kDown}, 53, 2},
        {"the money limit", kHerb, 100, 1, 999990, {}, 999999, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurrentProgress.money = c.money;
        // With the inventory blanked, the one item added next is expected in row 0 of the sell
        // list, where OpenList puts the cursor.
        CurrentProgress.inventory.assign(kItemCount, ItemSlot());
        CurrentProgress.AddItem(c.item, c.held);
        ItemTable[c.item].price = c.price;
        MenuCursorStack.Clear();
        shop.SetGoods(shop.goods);
        OpenList(1, 0);
        ASSERT_EQ(shop.state, kShopSellList);
        Frame(0, kDecide);
        ASSERT_EQ(shop.state, kShopSellQuantity);
        for (std::uint16_t key : c.keys)
            Frame(key);
        TakeSounds();
        Frame(0, kDecide);
        EXPECT_EQ(TakeSounds(), std::vector<int>{kSeTrade});
        EXPECT_EQ(CurrentProgress.money, c.moneyAfter);
        EXPECT_EQ(CurrentProgress.GetItemCount(c.item), c.heldAfter);
        // The shop returns to the sell list even when the last item of the stack was sold.
        EXPECT_EQ(shop.state, kShopSellList);
    }
}

TEST_F(ShopTest, RefusalsAndTheWaysOut)
{
    CurrentProgress.AddItem(kKeepsake, 1); // price 0: cannot be sold
    shop.SetGoods(ItemSlotList());
    // The decide is handled in the very first frame after the reset. With no goods the buy list
    // does not open and the shop stays in the menu.
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError}) << "no goods to buy";
    EXPECT_EQ(shop.state, kShopMenu);

    OpenList(1, 0);
    ASSERT_EQ(shop.state, kShopSellList);
    Frame(0, kDecide);
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeError}) << "an empty slot";
    // The sell list shows inventory slots including empty ones: row 0 was just refused as empty,
    // and here the keepsake lies kKeepsake rows down.
    for (int i = 0; i < kKeepsake; ++i)
        Frame(kDown);
    Frame(0, kDecide);
    EXPECT_EQ(shop.state, kShopSellList) << "price 0";
    Frame(0, kCancel);
    EXPECT_EQ(shop.state, kShopMenu);
    // Leaving the list removes its cursor from the stack, so the menu's own entry is on top again
    // with its row unchanged.
    EXPECT_EQ(MenuCursorStack.Depth(), 1);
    EXPECT_EQ(MenuCursorStack.current->row, 1) << "back on うる";

    // Cancel at the top leaves only when the owner says so; でる always does.
    shop.SetOwner(nullptr, false);
    EXPECT_FALSE(Frame(0, kCancel));
    shop.SetOwner(nullptr, true);
    EXPECT_TRUE(Frame(0, kCancel));
    // Leaving puts the shop back into its enter state, so the same object can be run again, as the
    // next frames do.
    EXPECT_EQ(shop.state, kShopEnter);
    Frame(kDown);
    TakeSounds();
    EXPECT_TRUE(Frame(0, kDecide));
    EXPECT_EQ(TakeSounds(), std::vector<int>{kSeDecide});
}

TEST_F(ShopTest, TheOwnersBackgroundIsDrawnUnderTheWindow)
{
    int drawn = 0;
    // The callback refers to the local counter, so the shop must not be run once this test body
    // has returned.
    shop.SetOwner([&] { ++drawn; }, false);
    Frame();
    // This decide opens the list. The frames before and after it draw the background once each,
    // which makes 2.
    Frame(0, kDecide);
    Frame();
    EXPECT_EQ(drawn, 2) << "not in the frame that changes the state";
}

} // namespace
} // namespace between_test
