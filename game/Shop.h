#pragma once
// The buy-and-sell window. The intermission opens it with the goods the game has made known, a
// stage event with the goods it lists. The owner sets the goods and the background to draw under
// the window, then calls Run once per frame until it reports that the player has left. Buying
// adds items under each item's stack limit and takes the money; selling gives the sell price.
// Money stays within 0 to 999999.
//
// On a stage Run is called on the event thread; its sounds then go to the game thread through
// the request list (PlaySystemSe routes them).
#include "data/ItemSlot.h"

#include <functional>

enum ShopState {
    kShopEnter = 0,
    kShopMenu = 1,
    kShopBuyList = 2,
    kShopBuyQuantity = 3,
    kShopSellList = 4,
    kShopSellQuantity = 5,
};

class Shop {
public:
    using Background = std::function<void()>;

    // The top-left corner of both item lists; the other parts are placed from it.
    static constexpr int kListX = 192;
    static constexpr int kListY = 64;
    static constexpr int kMaxListRows = 15;

    // Copies the goods (only their item ids matter) and opens at the top menu.
    void SetGoods(const ItemSlotList& list);
    // What shows under the window: the intermission's fill (the default), or the stage's map and
    // units. cancelLeaves: the cancel button at the top menu leaves the shop (the intermission);
    // on a stage only "でる" does.
    void SetOwner(Background background, bool cancelLeaves);

    // One frame; 1 when the player has left the shop (the next opening starts at the top menu).
    int Run();

    // The system sound id: played here, or queued for the game thread while an event page runs.
    static void PlaySound(int id);

    ShopState state = kShopEnter;
    int listTop = 0;
    int listRows = 0;
    ItemSlotList goods;
    ItemSlot* selected = nullptr;
    int quantity = 0;

private:
    void StateMenu(int& left);
    void StateList(ItemSlotList& list, bool buying);
    void StateQuantity(bool buying);
    void DrawBackground() const;
    void DrawList(bool buying) const;
    void DrawInfo() const;

    Background background_;
    bool cancelLeaves_ = true;
};
