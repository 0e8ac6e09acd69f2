/*
 * Runs the shop as a state machine: top menu, then a buy or sell list, then a quantity question,
 * with each deeper level pushing a cursor level and each way back popping it. StateList sets
 * listRows and selected, which the quantity step and the drawing methods rely on, so it has to run
 * before them. Each state handles input first and draws last; a frame that changes state returns
 * before drawing. Goods and money change hands only in StateQuantity.
 */
#include "game/Shop.h"

#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "game/MenuWindows.h"
#include "game/views/CatalogueViews.h"
#include "game/views/ItemSlotViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kBackgroundColour = 16;
constexpr int kMenuX = 296;
constexpr int kMenuY = 272;
constexpr int kInfoX = 240;

// Gives nullptr for no selection or an id outside ItemTable; StateQuantity then reckons with a
// price of 0 and, when buying, a limit of 0.
const ItemRecord* RecordOf(const ItemSlot* slot)
{
    if (slot == nullptr || !ItemTable.IsValidIndex(slot->itemId))
        return nullptr;
    return &ItemTable[slot->itemId];
}

// Accepts a low above high, which std::clamp does not allow; StateQuantity passes 1 and 0 when
// nothing is held.
int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// One step of the quantity keys, the first that applies: up +1, down -1, left -10, right +10.
int QuantityStep(std::uint16_t pulses)
{
    // Only one direction counts per frame, so up and right together give +1, not +11.
    if ((pulses & kDirUp) != 0)
        return 1;
    if ((pulses & kDirDown) != 0)
        return -1;
    if ((pulses & kDirLeft) != 0)
        return -10;
    if ((pulses & kDirRight) != 0)
        return 10;
    return 0;
}

} // namespace

void Shop::SetGoods(const ItemSlotList& list)
{
    goods = list;
    state = kShopEnter;
    // The old pointer may refer to an entry of the replaced list; StateList sets it afresh before
    // it is used again.
    selected = nullptr;
}

void Shop::SetOwner(Background background, bool cancelLeaves)
{
    background_ = std::move(background);
    cancelLeaves_ = cancelLeaves;
}

void Shop::PlaySound(int id) { PlaySystemSe(id); }

int Shop::Run()
{
    // Entering takes no frame of its own: the top menu runs at once.
    if (state == kShopEnter)
        state = kShopMenu;
    int left = 0;
    switch (state) {
    case kShopMenu:
        StateMenu(left);
        break;
    case kShopBuyList:
        StateList(goods, true);
        break;
    case kShopBuyQuantity:
        StateQuantity(true);
        break;
    case kShopSellList:
        StateList(CurrentProgress.inventory, false);
        break;
    case kShopSellQuantity:
        StateQuantity(false);
        break;
    // An unknown state draws nothing this frame and goes on at the top menu in the next.
    default:
        state = kShopMenu;
        break;
    }
    return left;
}

void Shop::StateMenu(int& left)
{
    InputState& input = InputStates[0];
    MenuCursorStack.MoveGrid(&input.dirBits, kMenuX, kMenuY, 0, 16, 1, 3);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (ButtonPressed(0)) {
        switch (MenuCursorStack.current->row) {
        case 0:
            // With no goods the buy list stays closed; the break leads on to the drawing below, so
            // the menu remains visible.
            if (goods.empty()) {
                PlaySound(kSeError);
                break;
            }
            PlaySound(kSeDecide);
            listTop = 0;
            // The new cursor level leaves the menu's row untouched beneath it, ready for the Pop
            // on the way back.
            MenuCursorStack.Push(0);
            state = kShopBuyList;
            return;
        case 1:
            PlaySound(kSeDecide);
            listTop = 0;
            MenuCursorStack.Push(0);
            state = kShopSellList;
            return;
        default:
            PlaySound(kSeDecide);
            // Resets the state before reporting the exit, so the next Run begins at the top menu
            // again.
            state = kShopEnter;
            left = 1;
            return;
        }
    } else if (ButtonPressed(1) && cancelLeaves_) {
        PlaySound(kSeCancel);
        state = kShopEnter;
        left = 1;
        return;
    }
    DrawBackground();
    menu::DrawCentredQuestion(&gfx::BackBuffer, kMenuY, platform::Sjis("かう\nうる\nでる"));
    menu::DrawMenuCursor(&gfx::BackBuffer, *MenuCursorStack.current);
}

void Shop::StateList(ItemSlotList& list, bool buying)
{
    InputState& input = InputStates[0];
    const int total = static_cast<int>(list.size());
    // A list of 4 entries shows 4 rows, one of 40 shows 15 and scrolls through listTop.
    listRows = std::min(kMaxListRows, total);
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop, kListY + 16, 16, kListX, listRows, total, 1, nullptr);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
    const int row = MenuCursorStack.current->row;
    // The cursor's row counts from the start of the whole list, not from listTop. An empty list
    // leaves selected null.
    selected = list.IsValidIndex(row) ? &list[row] : nullptr;
    if (ButtonPressed(0)) {
        const ItemRecord* record = RecordOf(selected);
        // Anything can be bought; only a held item with a price can be sold.
        const bool allowed = buying ? selected != nullptr
                                    : selected != nullptr && selected->HasItem() && record != nullptr && record->price != 0;
        if (!allowed) {
            PlaySound(kSeError);
        } else {
            // Each question starts at 1; StateQuantity lowers it to 0 where not even one can be
            // bought.
            quantity = 1;
            PlaySound(kSeDecide);
            MenuCursorStack.Push(0);
            state = buying ? kShopBuyQuantity : kShopSellQuantity;
            return;
        }
    } else if (ButtonPressed(1)) {
        PlaySound(kSeCancel);
        MenuCursorStack.Pop(1);
        state = kShopMenu;
        return;
    }
    DrawBackground();
    DrawList(buying);
    DrawInfo();
    menu::DrawMenuCursor(&gfx::BackBuffer, *MenuCursorStack.current);
}

void Shop::StateQuantity(bool buying)
{
    InputState& input = InputStates[0];
    // A grid of a single cell pins the cursor to the second line of the question: with 5 rows the
    // box starts at y 240 and the cursor stands at 256.
    MenuCursorStack.MoveGrid(&input.dirBits, kInfoX, 176 + 16 * listRows, 0, 0, 1, 1);
    const ItemRecord* record = RecordOf(selected);
    const int32_t itemId = selected != nullptr ? selected->itemId : 0;
    const int held = CurrentProgress.GetItemCount(itemId);
    const int64_t price = record == nullptr ? 0 : (buying ? record->price : record->SellPrice());

    const int step = QuantityStep(input.dirBits);
    if (buying) {
        // With a stack limit of 10 and 7 held, 3 more fit. Holding more than the limit gives 0,
        // not a negative number.
        const int limit = std::max(0, (record != nullptr ? record->stackLimit : 0) - held);
        if (step != 0)
            quantity = Clamp(quantity + step, 0, limit);
        // Runs even without a key press, since the starting quantity of 1 may already exceed the
        // limit.
        quantity = Clamp(quantity, 0, limit);
        // With 1000 money and a price of 300, a quantity of 5 would cost 1500 and drops to 3. The
        // test for price 0 also guards the division.
        if (price != 0 && CurrentProgress.money < price * quantity)
            quantity = std::min(static_cast<int>(CurrentProgress.money / price), limit);
    } else {
        if (step != 0)
            quantity = Clamp(quantity + step, 1, held);
        // The keys stop at 1, but with none held this brings the quantity down to 0.
        quantity = Clamp(quantity, 0, held);
    }
    // The price is 64 bits wide, so the product is too and does not overflow an int.
    const int64_t total = price * quantity;

    if (ButtonPressed(0)) {
        if (buying && quantity <= 0) {
            PlaySound(kSeError);
        } else if (CurrentProgress.AddItem(itemId, buying ? quantity : -quantity) == 0) {
            // Nothing changed hands (no free slot, or the item is gone).
            PlaySound(kSeError);
        } else {
            PlaySound(kSeTrade);
            CurrentProgress.AddMoney(buying ? -total : total);
            MenuCursorStack.Pop(1);
            state = buying ? kShopBuyList : kShopSellList;
            return;
        }
    } else if (ButtonPressed(1)) {
        PlaySound(kSeCancel);
        MenuCursorStack.Pop(1);
        state = buying ? kShopBuyList : kShopSellList;
        return;
    }
    DrawBackground();
    DrawList(buying);
    DrawInfo();
    const char* format = buying ? platform::Sjis("いくつかう？\n %2dコ %6dS") : platform::Sjis("いくつうる？\n %2dコ %6dS");
    gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, kInfoX, 160 + 16 * listRows, 0, 0, format, quantity,
                           static_cast<int>(total));
    // The previous level is the list's cursor; its icon marks the chosen row while the active
    // cursor stands at the question.
    if (MenuCursorStack.previous != nullptr)
        menu::DrawChoiceCursor(&gfx::BackBuffer, *MenuCursorStack.previous);
    menu::DrawMenuCursor(&gfx::BackBuffer, *MenuCursorStack.current);
}

void Shop::DrawBackground() const
{
    if (background_)
        background_();
    else
        gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
}

void Shop::DrawList(bool buying) const
{
    if (buying)
        DrawItemSlotList(&gfx::BackBuffer, kListX, kListY, goods, listTop, listRows, 0, 1,
                         platform::Sjis("    しょうひん"), nullptr);
    else
        DrawItemSlotList(&gfx::BackBuffer, kListX, kListY, CurrentProgress.inventory, listTop, listRows, 1, 2, nullptr,
                         nullptr);
}

void Shop::DrawInfo() const
{
    // The boxes below the list move with its length: with 15 rows the description is at y 340, the
    // money at 360, the held count at 380 and the quantity question at 400.
    if (selected != nullptr)
        DrawDescription(*selected, &gfx::BackBuffer, 16, 100 + 16 * listRows);
    gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, kInfoX, 120 + 16 * listRows, 0, 0, "%dS",
                           CurrentProgress.money);
    const int held = selected != nullptr ? CurrentProgress.GetItemCount(selected->itemId) : 0;
    gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, kInfoX, 140 + 16 * listRows, 0, 0,
                           platform::Sjis("%dコもっています"), held);
}
