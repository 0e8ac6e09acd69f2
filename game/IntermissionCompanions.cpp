// The intermission's companion screens: hiring from the companion shop, reviving the fallen and
// releasing a party member for money.
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "game/IntermissionScene.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "game/views/ItemSlotViews.h"
#include "game/views/UnitViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

constexpr int kKeyed = 1;
constexpr int kCandidateRows = 2;
constexpr int kCandidateSpacing = 200;
constexpr int kCandidateTop = 128;
constexpr int kSubMenuX = 264;
constexpr int kReleaseMenuX = 272;
constexpr int kSubMenuY = 320;
constexpr int kPriceX = 264;
// Measured from the status window's top, so the price moves with the window.
constexpr int kPriceY = IntermissionLayout::kStatus.y + 165;
constexpr int kMaxSkillRows = 10;
constexpr int kTitleY = 16;

void DrawPrice(int x, int y, int price)
{
    gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, x, y, 0, 0, "%d S", price);
}

} // namespace

// What sets hiring apart from reviving: the list, how an entry is priced, what deciding does, and
// the texts. list is a reference to the live list in the game progress, so changes made by the
// action show at once. The lines of subMenu must stay in the order of the switch in
// RunCompanionScreen: skills, action, back.
struct IntermissionScene::CompanionScreen {
    Vector<FriendUnit>& list;
    int (FriendUnit::*price)() const;
    int (GameProgress::*action)(FriendUnit*);
    const char* title;
    const char* subMenu;
};

// Called each frame with a freshly built description; what lasts between frames is in subState,
// selected_ and the list tops.
void IntermissionScene::StateHire()
{
    RunCompanionScreen({CurrentProgress.companionShop, &FriendUnit::HirePrice, &GameProgress::HireUnit,
                        platform::Sjis("やといたいなかまをえらんでください"),
                        platform::Sjis("スキルをみる\nやとう\nもどる")});
}

void IntermissionScene::StateRevive()
{
    RunCompanionScreen({CurrentProgress.fallenList, &FriendUnit::RevivePrice, &GameProgress::ReviveUnit,
                        platform::Sjis("ふっかつさせたいなかまをえらんでください"),
                        platform::Sjis("スキルをみる\nふっかつ\nもどる")});
}

// Shared flow of both screens: sub-state 1 lists the candidates, 2 asks what to do with the chosen
// one, 3 shows its skills. Each step deeper pushes a cursor level and each step back pops one. A
// frame that handles a decision or a cancel returns before drawing.
void IntermissionScene::RunCompanionScreen(const CompanionScreen& screen)
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        // The list starts at its top, and a pointer left by another screen is dropped before
        // anything can use it. The code then falls through to sub-state 1 in the same frame.
        listTop_ = 0;
        selected_ = nullptr;
        subState = 1;
    }
    if (subState == 1) {
        // Only the entries that exist are shown and can be chosen; an empty list shows none.
        const int total = static_cast<int>(screen.list.size());
        // One entry gives one visible row, five give two.
        const int visible = std::min(kCandidateRows, total);
        InputState& input = InputStates[0];
        MenuCursorStack.MoveList(&input.dirBits, 1, &listTop_, kCandidateTop, kCandidateSpacing, 0, visible, total, 1,
                                 nullptr);
        DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
        if (ButtonPressed(0)) {
            // The cursor's row is the index in the whole list, not the place on the screen;
            // drawing adds listTop_ instead.
            const int row = MenuCursorStack.current->row;
            // Deciding on an empty list ends here with the error sound.
            if (!screen.list.IsValidIndex(row)) {
                PlaySystemSe(kSeError);
                return;
            }
            PlaySystemSe(kSeDecide);
            // Points into the list itself, so it becomes stale once the list is changed.
            selected_ = &screen.list[row];
            MenuCursorStack.Push(0);
            subState = 2;
            return;
        }
        if (CancelledToMenu())
            return;
        ClearScreen();
        for (int i = 0; i < visible; ++i) {
            // Guards against a top that was set for a longer list: with two entries left and
            // listTop_ at 1, the second row would ask for index 2.
            if (!screen.list.IsValidIndex(listTop_ + i))
                break;
            const FriendUnit& unit = screen.list[listTop_ + i];
            DrawStatusWindow(unit, &gfx::BackBuffer, 24, 64 + kCandidateSpacing * i, 1);
            // An entry without a class still gets its status window, but no price.
            if (unit.classId != 0)
                DrawPrice(menu::kCentred, 229 + kCandidateSpacing * i, (unit.*screen.price)());
        }
        gfx::Fonts[0].TextOutFrame(&gfx::BackBuffer, menu::kCentred, kTitleY, 0, 0, screen.title, 0);
        if (visible > 0) {
            const CursorEntry& cursor = *MenuCursorStack.current;
            gfx::DDBlt(&gfx::BackBuffer, cursor.x, cursor.y, 32, 32,
                       &gfx::SurfaceTable[static_cast<std::size_t>(menu::kAccessorySheet)], 0, 0, kKeyed);
        }
        return;
    }
    // The steps below all use the selected unit, so without one the screen closes.
    if (selected_ == nullptr) {
        ReturnToMenu();
        return;
    }
    if (subState == 2) {
        MoveOnRows(kSubMenuX, kSubMenuY, 3);
        if (ButtonPressed(0)) {
            switch (MenuCursorStack.current->row) {
            case 0:
                PlaySystemSe(kSeDecide);
                secondListTop_ = 0;
                MenuCursorStack.Push(0);
                subState = 3;
                return;
            case 1: {
                // The price is taken before the action, which renews or removes the entry.
                const int price = (selected_->*screen.price)();
                // The tests stop at the first that fails, so the action runs only when the money
                // suffices and the party has a free slot. With a price of 300 and 299 in hand it
                // is not called. An action returning 0 counts as refused, and the question stays
                // open.
                if (CurrentProgress.money < price || CountOccupiedUnits(PartyList) >= kPartySlotCount ||
                    (CurrentProgress.*screen.action)(selected_) == 0) {
                    PlaySystemSe(kSeError);
                    return;
                }
                // Paid only after the action has succeeded, so a refusal costs nothing.
                CurrentProgress.AddMoney(-static_cast<int64_t>(price));
                PlaySystemSe(kSeClear);
                // The action may have removed or renewed the entry, so the pointer is dropped
                // before the list is shown again.
                selected_ = nullptr;
                BackTo(1);
                return;
            }
            default:
                PlaySystemSe(kSeDecide);
                BackTo(1);
                return;
            }
        }
        if (CancelledBackTo(1))
            return;
        ClearScreen();
        DrawStatusWindow(*selected_, &gfx::BackBuffer, IntermissionLayout::kStatus.x, IntermissionLayout::kStatus.y, 1);
        DrawPrice(kPriceX, kPriceY, (selected_->*screen.price)());
        menu::DrawCentredQuestion(&gfx::BackBuffer, kSubMenuY, screen.subMenu);
        DrawRowCursor();
        return;
    }
    // The candidate's skills, to look at only.
    const int total = static_cast<int>(selected_->skillSlots.size());
    // Set before DrawSkillScreen, which reads visibleRows_ for the number of rows to draw.
    visibleRows_ = std::min(kMaxSkillRows, total);
    MoveOnList(&secondListTop_, IntermissionLayout::kSkillList.x, IntermissionLayout::kSkillList.y + menu::kRowHeight,
               visibleRows_, total, nullptr);
    if (ButtonPressed(0)) {
        // Nothing can be chosen here; the press makes its sound and the sub-state stays.
        PlaySystemSe(kSeDecide);
        return;
    }
    if (CancelledBackTo(2))
        return;
    DrawSkillScreen(*selected_, secondListTop_);
    DrawPrice(kPriceX, kPriceY, (selected_->*screen.price)());
    DrawRowCursor();
}

// Sub-state 1 picks a member on the party grid and 2 asks for confirmation. A released unit's slot
// is emptied in place rather than erased, so the other members keep their grid cells.
void IntermissionScene::StateRelease()
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        subState = 1;
    }
    if (subState == 1) {
        // A second press of the decide button therefore goes back instead of releasing the unit.
        RunUnitPick(1); // the question opens on "もどる"
        return;
    }
    if (selected_ == nullptr) {
        ReturnToMenu();
        return;
    }
    MoveOnRows(kReleaseMenuX, kSubMenuY, 2);
    if (ButtonPressed(0)) {
        if (MenuCursorStack.current->row != 0) {
            PlaySystemSe(kSeDecide);
            BackTo(1);
            return;
        }
        // The leader stays, so that a stage can always be entered.
        if (selected_->noRelease != 0 || selected_->leader != 0) {
            PlaySystemSe(kSeError);
            return;
        }
        PlaySystemSe(kSeClear);
        // The order matters: the value is read while the unit is still intact, and its equipment
        // is taken off before Reset wipes the record.
        CurrentProgress.AddMoney(selected_->ReleaseValue());
        selected_->UnequipAll();
        selected_->Reset();
        // Class 0 marks a slot without a unit, whatever Reset leaves in the field.
        selected_->classId = 0;
        // The slot is empty now, so the next pick has to set the pointer again.
        selected_ = nullptr;
        BackTo(1);
        return;
    }
    if (CancelledBackTo(1))
        return;
    ClearScreen();
    DrawStatusWindow(*selected_, &gfx::BackBuffer, IntermissionLayout::kStatus.x, IntermissionLayout::kStatus.y, 1);
    if (selected_->classId != 0)
        DrawPrice(kPriceX, kPriceY, selected_->ReleaseValue());
    menu::DrawCentredQuestion(&gfx::BackBuffer, kSubMenuY, platform::Sjis("ほうしゅつ\nもどる"));
    DrawRowCursor();
}
