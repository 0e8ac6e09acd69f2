/*
 * Runs the intermission: a menu of the enabled entries and one scene state per entry, each
 * stepping itself through subState. StateMenu turns the chosen entry into a state number, so the
 * state table must follow the entry order. MenuCursorStack mirrors the nesting, with the menu at
 * the bottom, and a screen has to pop what it pushed before the menu runs again. selected_,
 * candidates_ and the list tops carry choices from frame to frame. Most states read input first
 * and return without drawing once something was decided or cancelled.
 */
#include "game/IntermissionScene.h"

#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "game/SceneManager.h"
#include "game/SceneMusic.h"
#include "game/views/ItemSlotViews.h"
#include "game/views/UnitViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <utility>

namespace {

// The window sheet, the symbols, the accessory sheet with the cursors, the faces, the map chips
// and the map figures.
constexpr int kSceneImages[] = {2, 5, 6, 7, 12, 13};
constexpr int kWorldMapTrack = 1;
constexpr int kFieldChannel = 0;
constexpr int kBackgroundColour = 16;
constexpr int kKeyed = 1;
constexpr int kMenuWidth = 112;
constexpr int kMaxSkillRows = 10;
constexpr int kMaxInventoryRows = 20;
constexpr int kThirdButton = 2;

// A screen's state is its entry number plus 2, because the menu is state 1 and the screens follow
// it.
enum IntermissionState { kStateMenu = 1, kStateSortie = 2 + kEntrySortie };

// The names of the twelve entries.
const char* const kEntryNames[kIntermissionEntryCount] = {
    platform::Sjis("ステータス"), platform::Sjis("そうび"),   platform::Sjis("リーダー"),
    platform::Sjis("おみせ"),     platform::Sjis("やとう"),   platform::Sjis("ふっかつ"),
    platform::Sjis("ほうしゅつ"), platform::Sjis("もちもの"), platform::Sjis("セーブ"),
    platform::Sjis("しゅつげき"), platform::Sjis("なんいど"), platform::Sjis("しゅうりょう"),
};

// Looks up a surface by its image number, the same numbers that kSceneImages lists.
gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

// The description row above a list at layout position y.
int DescriptionY(int listY) { return listY - 24; }

} // namespace

// The order of the AddState calls fixes the state numbers: the menu is 1 and the twelve screens
// are 2 to 13 in entry order. Moving or inserting a line makes menu entries open the wrong screen.
IntermissionScene::IntermissionScene() : Scene(kSceneIntermission)
{
    BeginStateTable();
    AddState(&IntermissionScene::StateMenu);
    AddState(&IntermissionScene::StateStatus);
    AddState(&IntermissionScene::StateEquip);
    AddState(&IntermissionScene::StateLeader);
    AddState(&IntermissionScene::StateShop);
    AddState(&IntermissionScene::StateHire);
    AddState(&IntermissionScene::StateRevive);
    AddState(&IntermissionScene::StateRelease);
    AddState(&IntermissionScene::StateItems);
    AddState(&IntermissionScene::StateSave);
    AddState(&IntermissionScene::StateSortie);
    AddState(&IntermissionScene::StateDifficulty);
    AddState(&IntermissionScene::StateQuit);
    EndStateTable();
    // The intermission's shop shows over the plain fill, and cancel at its top leaves it.
    shop_.SetOwner(nullptr, true);
}

IntermissionScene::~IntermissionScene()
{
    // Releases the same list that Init loads, so an image added there is covered here as well.
    for (int number : kSceneImages)
        gfx::DDReleaseSurface(Sheet(number));
}

// Prepares a visit: music, images, the list of enabled entries, the party's map flags and an empty
// cursor stack.
void IntermissionScene::Init()
{
    SetSceneMusic(kWorldMapTrack, kFieldChannel, CurrentProgress.bgmNames[kBgmSlotWorldMap].c_str());
    // A failed load asks the program to close but does not stop Init, so the members below are
    // still set up for the frames until then.
    if (!gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), kSceneImages, static_cast<int>(std::size(kSceneImages))))
        platform::RequestClose();
    // A list shorter than twelve counts the missing entries as disabled.
    entryCount_ = 0;
    // entries_ is packed without gaps. If only entries 0 and 2 are enabled, it holds 0 and 2 and
    // entryCount_ is 2, so menu row 1 means entry 2.
    const int stored = static_cast<int>(GameSystem.intermissionMenu.size());
    for (int entry = 0; entry < kIntermissionEntryCount; ++entry)
        if (entry < stored && GameSystem.intermissionMenu[entry].value != 0)
            entries_[entryCount_++] = entry;
    // Keeps the menu from having no rows: StateMenu clamps the row to entryCount_ - 1, which must
    // not fall below 0.
    if (entryCount_ == 0)
        entries_[entryCount_++] = kEntryStatus;
    for (FriendUnit& unit : PartyList)
        unit.ClearMapFlags();
    MenuCursorStack.Clear();
    subState = 0;
}

// Repeats each frame until the fade-in reports its end. Only then does the menu state begin, so no
// menu input is handled during the fade.
void IntermissionScene::Start()
{
    DrawScreen();
    // Placed from the row number, since no cursor movement has run yet to work out a screen
    // position.
    menu::DrawMenuCursor(&gfx::BackBuffer, IntermissionLayout::kMenu.x,
                         IntermissionLayout::kMenu.y + menu::kRowHeight * MenuCursorStack.current->row);
    if (gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        state = kStateMenu;
}

// Draws the plain menu screen under the fade-out and returns early until the fade has ended. The
// cursor stack is emptied before CompleteExit, so levels left open by a screen do not outlive the
// scene.
void IntermissionScene::Exit()
{
    DrawScreen();
    if (!gfx::DDFadeOut(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
    MenuCursorStack.Clear();
    CompleteExit();
}

// ---- shared pieces -------------------------------------------------------------------------

void IntermissionScene::ReturnToMenu()
{
    // Pops a single level, the one StateMenu pushed on opening the screen, which puts the cursor
    // back on the menu's row.
    MenuCursorStack.Pop(1);
    state = kStateMenu;
    // 0 makes the next screen begin with its own setup step.
    subState = 0;
}

// True means the state has already changed, so the caller must return at once without drawing.
bool IntermissionScene::CancelledToMenu()
{
    if (!ButtonPressed(1))
        return false;
    PlaySystemSe(kSeCancel);
    ReturnToMenu();
    return true;
}

// One step back inside a screen: the cursor of the step before becomes current again, with the row
// it had.
void IntermissionScene::BackTo(int previousSubState)
{
    MenuCursorStack.Pop(1);
    subState = previousSubState;
}

bool IntermissionScene::CancelledBackTo(int previousSubState)
{
    if (!ButtonPressed(1))
        return false;
    PlaySystemSe(kSeCancel);
    BackTo(previousSubState);
    return true;
}

// Cancel for screens that swap two choices. With a first choice waiting it gives up only that
// choice and stays on the screen; without one it closes the screen.
bool IntermissionScene::CancelledPair(bool second, int firstSubState)
{
    if (!ButtonPressed(1))
        return false;
    PlaySystemSe(kSeCancel);
    if (second) {
        MenuCursorStack.Pop(2);
        subState = firstSubState;
    } else {
        ReturnToMenu();
    }
    return true;
}

// The unit pick shared by the equipment and release screens. It always continues in sub-state 2
// with the unit in selected_, so a screen using it must keep its second step there. openRow is the
// row on which that step's cursor starts.
void IntermissionScene::RunUnitPick(int openRow)
{
    MoveOnGrid();
    if (ButtonPressed(0)) {
        FriendUnit* unit = GetPartyUnitAtCursor(*MenuCursorStack.current);
        // An empty cell is refused and the pick goes on.
        if (unit == nullptr) {
            PlaySystemSe(kSeError);
            return;
        }
        PlaySystemSe(kSeDecide);
        selected_ = unit;
        MenuCursorStack.Push(0);
        // Set after the push, because current is now the new level; before it, the grid cursor
        // would have been moved.
        MenuCursorStack.current->row = openRow;
        subState = 2;
        return;
    }
    if (CancelledToMenu())
        return;
    DrawGridScreen();
}

void IntermissionScene::MoveOnGrid()
{
    InputState& input = InputStates[0];
    // The column count is passed for the rows too, so the party grid is square.
    MenuCursorStack.MoveGrid(&input.dirBits, IntermissionLayout::kPartyGrid.x, IntermissionLayout::kPartyGrid.y,
                             kPartyGridCell, kPartyGridCell, kPartyGridColumns, kPartyGridColumns);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
}

// Moves through a list of total rows of which visible are shown, scrolling through *top. indicator
// is the cursor of a first choice waiting on the level below, or null when there is none.
void IntermissionScene::MoveOnList(int* top, int x, int y, int visible, int total, CursorEntry* indicator)
{
    InputState& input = InputStates[0];
    MenuCursorStack.MoveList(&input.dirBits, 1, top, y, menu::kRowHeight, x, visible, total, 1, indicator);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
}

// A grid of one column, hence the horizontal step of 0.
void IntermissionScene::MoveOnRows(int x, int y, int rows)
{
    InputState& input = InputStates[0];
    MenuCursorStack.MoveGrid(&input.dirBits, x, y, 0, menu::kRowHeight, 1, rows);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
}

void IntermissionScene::DrawScreen()
{
    // The fill covers the whole back buffer, so it has to come before the windows.
    gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
    DrawMenu();
    DrawPartyGrid(&gfx::BackBuffer, IntermissionLayout::kPartyGrid.x, IntermissionLayout::kPartyGrid.y, 0);
    DrawMoneyWindow(&gfx::BackBuffer, IntermissionLayout::kMoney.x, IntermissionLayout::kMoney.y);
}

// Translates the packed entries_ into names. Only the first entryCount_ pointers are set, so that
// same count has to go to the window.
void IntermissionScene::DrawMenu()
{
    const char* names[kIntermissionEntryCount];
    for (int i = 0; i < entryCount_; ++i)
        names[i] = kEntryNames[entries_[i]];
    menu::DrawMenuWindow(&gfx::BackBuffer, IntermissionLayout::kMenu.x, IntermissionLayout::kMenu.y, kMenuWidth, names,
                         static_cast<std::size_t>(entryCount_));
}

// The base for screens that replace the menu and the party grid; those that keep both visible
// start from DrawScreen.
void IntermissionScene::ClearScreen()
{
    gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
    DrawMoneyWindow(&gfx::BackBuffer, IntermissionLayout::kMoney.x, IntermissionLayout::kMoney.y);
}

void IntermissionScene::DrawStatusAtCursor()
{
    // The grid position is turned into a party index and tested, as a cell may have no slot behind
    // it.
    const int slot = PartyGridSlot(*MenuCursorStack.current);
    if (PartyList.IsValidIndex(slot))
        DrawStatusWindow(PartyList[slot], &gfx::BackBuffer, IntermissionLayout::kStatus.x,
                         IntermissionLayout::kStatus.y, 1);
}

// One press of the decide button in a list whose rows can be swapped, used for skills and for the
// inventory. The first press pushes a level, which leaves the first row in
// MenuCursorStack.previous. The second swaps both rows and goes back to listSubState: row 2 and
// then row 5 exchanges elements 2 and 5.
template <class Slot>
void IntermissionScene::DecideSwapRow(Vector<Slot>& rows, bool second, int listSubState, int pickSubState)
{
    PlaySystemSe(kSeDecide);
    if (!second) {
        MenuCursorStack.Push(1);
        subState = pickSubState;
        return;
    }
    // Both rows are read before the pop, which takes the second level away.
    const int a = MenuCursorStack.previous->row;
    const int b = MenuCursorStack.current->row;
    // The same row twice changes nothing, and the index tests cover an empty list, where the
    // cursor has no element under it.
    if (a != b && rows.IsValidIndex(a) && rows.IsValidIndex(b))
        std::swap(rows[a], rows[b]);
    MenuCursorStack.Pop(2);
    subState = listSubState;
}

void IntermissionScene::DrawMenuChoice()
{
    // The menu is the bottom level while any screen is open.
    if (MenuCursorStack.Depth() > 1)
        menu::DrawChoiceCursor(&gfx::BackBuffer, MenuCursorStack.Level(0));
}

// sourceX picks the picture on the accessory sheet: 0 for the moving cursor, 32 for a first cell
// that waits for its partner.
void IntermissionScene::DrawGridCursor(const CursorEntry& at, int sourceX)
{
    gfx::DDBlt(&gfx::BackBuffer, at.x, at.y, kPartyGridCell, kPartyGridCell, Sheet(menu::kAccessorySheet), sourceX, 32,
               kKeyed);
}

void IntermissionScene::DrawGridChoice()
{
    DrawMenuChoice();
    DrawGridCursor(*MenuCursorStack.current, 0);
}

// The cursors are drawn last so that the windows do not cover them.
void IntermissionScene::DrawGridScreen()
{
    DrawScreen();
    DrawStatusAtCursor();
    DrawGridChoice();
}

void IntermissionScene::DrawRowCursor() { menu::DrawMenuCursor(&gfx::BackBuffer, *MenuCursorStack.current); }

// Also serves the companion screens. The caller must have set visibleRows_ for this unit
// beforehand.
void IntermissionScene::DrawSkillScreen(const FriendUnit& unit, int top)
{
    ClearScreen();
    DrawStatusWindow(unit, &gfx::BackBuffer, IntermissionLayout::kStatus.x, IntermissionLayout::kStatus.y, 1);
    DrawSkillList(unit, &gfx::BackBuffer, IntermissionLayout::kSkillList.x, IntermissionLayout::kSkillList.y, top,
                  visibleRows_);
    // The row counts from the start of the whole list, not from top. A unit without skills gets no
    // description.
    const int row = MenuCursorStack.current->row;
    if (unit.skillSlots.IsValidIndex(row))
        DrawDescription(unit.skillSlots[row], &gfx::BackBuffer, 16, DescriptionY(IntermissionLayout::kSkillList.y));
}

// ---- the menu ------------------------------------------------------------------------------

void IntermissionScene::StateMenu()
{
    MoveOnRows(IntermissionLayout::kMenu.x, IntermissionLayout::kMenu.y, entryCount_);
    if (ButtonPressed(0)) {
        // The row becomes an index into entries_. Init leaves at least one entry, so the clamp's
        // upper bound is 0 or more.
        const int row = std::clamp(static_cast<int>(MenuCursorStack.current->row), 0, entryCount_ - 1);
        const int entry = entries_[row];
        // With nobody to hire or revive the screen is not opened at all; the menu stays and makes
        // the error sound.
        if ((entry == kEntryHire && CurrentProgress.companionShop.empty()) ||
            (entry == kEntryRevive && CurrentProgress.fallenList.empty())) {
            PlaySystemSe(kSeError);
            return;
        }
        PlaySystemSe(kSeDecide);
        // Entry 3, for example, becomes state 5, the shop.
        state = entry + 2;
        subState = 0;
        // Gives the screen a cursor of its own while the menu's row is kept on the level below.
        MenuCursorStack.Push(0);
        return;
    }
    if (ButtonPressed(1)) {
        // Cancelling the menu is the sortie.
        PlaySystemSe(kSeCancel);
        // No cursor level is pushed here, unlike when the entry is chosen; the sortie state only
        // leaves the scene, and Exit clears the stack.
        state = kStateSortie;
        subState = 0;
        return;
    }
    DrawScreen();
    DrawRowCursor();
}

// ---- status: swap grid cells, reorder a unit's skills --------------------------------------

void IntermissionScene::StateStatus()
{
    CursorEntry& cursor = *MenuCursorStack.current;
    // Sub-states 1 and 2 pick a first and a second grid cell; 3 and 4 do the same with the rows of
    // a unit's skill list.
    if (subState == 0) {
        cursor = CursorEntry{};
        listTop_ = 0;
        subState = 1;
    }
    if (subState == 1 || subState == 2) {
        MoveOnGrid();
        const bool second = subState == 2;
        if (ButtonPressed(0)) {
            if (!second) {
                PlaySystemSe(kSeDecide);
                // The first cell stays on the level below, where the next press finds it as
                // previous.
                MenuCursorStack.Push(1);
                subState = 2;
                return;
            }
            const CursorEntry& first = *MenuCursorStack.previous;
            const CursorEntry& now = *MenuCursorStack.current;
            // Choosing the same cell twice opens that unit's skills instead of swapping. If the
            // cell is empty, the screen returns to the first pick.
            if (first.col == now.col && first.row == now.row) {
                listTop_ = 0;
                if (FriendUnit* unit = GetPartyUnitAtCursor(now)) {
                    PlaySystemSe(kSeDecide);
                    selected_ = unit;
                    // The stack now holds the menu, both cell picks and the skill list.
                    MenuCursorStack.Push(0);
                    subState = 3;
                } else {
                    PlaySystemSe(kSeError);
                    BackTo(1);
                }
                return;
            }
            // Another cell: the two slots change places, an empty one included.
            PlaySystemSe(kSeDecide);
            // Both slots are worked out before the pop, since first and now refer to levels of the
            // cursor stack.
            const int a = PartyGridSlot(first);
            const int b = PartyGridSlot(now);
            if (PartyList.IsValidIndex(a) && PartyList.IsValidIndex(b))
                std::swap(PartyList[a], PartyList[b]);
            MenuCursorStack.Pop(2);
            subState = 1;
            return;
        }
        if (CancelledPair(second, 1))
            return;
        DrawScreen();
        DrawStatusAtCursor();
        DrawMenuChoice();
        if (second)
            DrawGridCursor(*MenuCursorStack.previous, 32);
        DrawGridCursor(*MenuCursorStack.current, 0);
        return;
    }
    // The skill steps need a unit; without one the screen closes.
    if (selected_ == nullptr) {
        ReturnToMenu();
        return;
    }
    // The selected unit's skills; in sub-state 4 the first one chosen waits on the level below.
    const bool second = subState == 4;
    const int total = static_cast<int>(selected_->skillSlots.size());
    // A unit with 4 skills shows 4 rows, one with 15 shows 10 and scrolls.
    visibleRows_ = std::min(kMaxSkillRows, total);
    MoveOnList(&listTop_, IntermissionLayout::kSkillList.x, IntermissionLayout::kSkillList.y + menu::kRowHeight,
               visibleRows_, total, second ? MenuCursorStack.previous : nullptr);
    if (ButtonPressed(0)) {
        // The skills are swapped in the unit itself, so the new order lasts beyond this screen.
        DecideSwapRow(selected_->skillSlots, second, 3, 4);
        return;
    }
    if (ButtonPressed(1)) {
        PlaySystemSe(kSeCancel);
        if (second) {
            MenuCursorStack.Pop(2);
            subState = 3;
        } else {
            // Two levels are left at once, the skill list and the second cell pick, so that
            // sub-state 1 is back on the cursor it began with. A single pop would leave one level
            // too many when the screen closes.
            MenuCursorStack.Pop(1);
            MenuCursorStack.Pop(1);
            subState = 1;
        }
        return;
    }
    DrawSkillScreen(*selected_, listTop_);
    if (second)
        menu::DrawChoiceCursor(&gfx::BackBuffer, *MenuCursorStack.previous);
    DrawRowCursor();
}

// ---- equipment -----------------------------------------------------------------------------

void IntermissionScene::StateEquip()
{
    constexpr int kSlotRowsX = IntermissionLayout::kStatus.x;
    constexpr int kSlotRowsY = IntermissionLayout::kStatus.y + 128;
    // Sub-state 1 picks the unit, 2 the equipment slot and 3 the item for it.
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        listTop_ = 0;
        subState = 1;
    }
    if (subState == 1) {
        // The slot step opens on row 0, the weapon.
        RunUnitPick(0);
        return;
    }
    if (selected_ == nullptr) {
        ReturnToMenu();
        return;
    }
    if (subState == 2) {
        // Row 0 the weapon, row 1 the other equipment.
        MoveOnRows(kSlotRowsX, kSlotRowsY, 2);
        // slot indexes the unit's equipment, so it is held to the two rows that exist.
        const int slot = std::clamp(static_cast<int>(MenuCursorStack.current->row), 0, 1);
        if (ButtonPressed(0)) {
            PlaySystemSe(kSeDecide);
            // The candidates are gathered once, when the list opens, and the following frames work
            // on that copy of the choice until the list is opened again.
            CurrentProgress.GetItemsOfType(candidates_, slot == 0 ? kItemWeapon : kItemEquipment, 1);
            listTop_ = 0;
            // From here on the slot's row is read from the level below.
            MenuCursorStack.Push(0);
            subState = 3;
            return;
        }
        if (CancelledBackTo(1))
            return;
        // The third button takes the slot's item off (held, it tries again every frame).
        if (ButtonPressed(kThirdButton)) {
            PlaySystemSe(selected_->Unequip(slot) != 0 ? kSeDecide : kSeError);
            return;
        }
        ClearScreen();
        DrawStatusWindow(*selected_, &gfx::BackBuffer, IntermissionLayout::kStatus.x, IntermissionLayout::kStatus.y, 1);
        DrawDescription(selected_->equipment[slot], &gfx::BackBuffer, 16,
                        DescriptionY(IntermissionLayout::kCandidates.y));
        DrawRowCursor();
        return;
    }
    // The inventory's items for the slot, and "そうびをはずす" for none.
    const int slot = std::clamp(static_cast<int>(MenuCursorStack.previous->row), 0, 1);
    const int total = static_cast<int>(candidates_.size());
    visibleRows_ = std::min(kMaxSkillRows, total);
    MoveOnList(&listTop_, IntermissionLayout::kCandidates.x, IntermissionLayout::kCandidates.y + menu::kRowHeight,
               visibleRows_, total, nullptr);
    // Read after MoveOnList, so a movement and a decision in the same frame act on the new row.
    const int row = MenuCursorStack.current->row;
    if (ButtonPressed(0)) {
        // The index test comes first because it guards the element access. When Equip returns 0
        // the list stays open for another choice; on success the slot step is shown again.
        if (candidates_.IsValidIndex(row) && selected_->Equip(slot, candidates_[row]) != 0) {
            PlaySystemSe(kSeEquip);
            BackTo(2);
        } else {
            PlaySystemSe(kSeError);
        }
        return;
    }
    if (CancelledBackTo(2))
        return;
    ClearScreen();
    DrawStatusWindow(*selected_, &gfx::BackBuffer, IntermissionLayout::kStatus.x, IntermissionLayout::kStatus.y, 1);
    DrawItemSlotList(&gfx::BackBuffer, IntermissionLayout::kCandidates.x, IntermissionLayout::kCandidates.y,
                     candidates_, listTop_, visibleRows_, 1, 0, nullptr, platform::Sjis("そうびをはずす"));
    if (candidates_.IsValidIndex(row))
        DrawDescription(candidates_[row], &gfx::BackBuffer, 16, DescriptionY(IntermissionLayout::kCandidates.y));
    // Marks the slot being filled while the cursor moves through the items.
    menu::DrawChoiceCursor(&gfx::BackBuffer, *MenuCursorStack.previous);
    DrawRowCursor();
}

// ---- leader, shop, items, sortie -----------------------------------------------------------

void IntermissionScene::StateLeader()
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        subState = 1;
    }
    MoveOnGrid();
    if (ButtonPressed(0)) {
        PlaySystemSe(kSeDecide);
        FriendUnit* unit = GetPartyUnitAtCursor(*MenuCursorStack.current);
        // An empty cell ends here, before any flag is touched, so the present leader stays.
        if (unit == nullptr) {
            PlaySystemSe(kSeError);
            return;
        }
        // The flag is cleared on the whole party before it is set on one unit, which leaves
        // exactly one leader.
        for (FriendUnit& member : PartyList)
            member.leader = 0;
        unit->leader = 1;
        ReturnToMenu();
        return;
    }
    if (CancelledToMenu())
        return;
    DrawGridScreen();
}

void IntermissionScene::StateShop()
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        listTop_ = 0;
        // The goods are handed over once per visit, in the setup step, not in each frame.
        shop_.SetGoods(CurrentProgress.shopGoods);
        subState = 1;
    }
    // The shop does its own input and drawing. A result other than 0 means it was left, and the
    // level StateMenu pushed is then popped.
    if (shop_.Run() != 0)
        ReturnToMenu();
}

void IntermissionScene::StateItems()
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        listTop_ = 0;
        subState = 1;
    }
    // A reference, so swapping rows reorders the party's real inventory.
    ItemSlotList& inventory = CurrentProgress.inventory;
    // Sub-state 1 moves through the list; 2 has a first row waiting on the cursor level below.
    const bool second = subState == 2;
    const int total = static_cast<int>(inventory.size());
    // Taken from the size in each frame, up to 20 rows; an empty inventory gives 0.
    visibleRows_ = std::min(kMaxInventoryRows, total);
    MoveOnList(&listTop_, IntermissionLayout::kInventory.x, IntermissionLayout::kInventory.y + menu::kRowHeight,
               visibleRows_, total, second ? MenuCursorStack.previous : nullptr);
    if (ButtonPressed(0)) {
        DecideSwapRow(inventory, second, 1, 2);
        return;
    }
    // In sub-state 2 this drops only the waiting row; in sub-state 1 it closes the screen.
    if (CancelledPair(second, 1))
        return;
    ClearScreen();
    DrawItemSlotList(&gfx::BackBuffer, IntermissionLayout::kInventory.x, IntermissionLayout::kInventory.y, inventory,
                     listTop_, visibleRows_, 1, 0, nullptr, nullptr);
    // Read after the movement above, so the description belongs to the row the cursor now stands
    // on.
    const int row = MenuCursorStack.current->row;
    if (inventory.IsValidIndex(row))
        DrawDescription(inventory[row], &gfx::BackBuffer, 16, DescriptionY(IntermissionLayout::kInventory.y));
    if (second)
        menu::DrawChoiceCursor(&gfx::BackBuffer, *MenuCursorStack.previous);
    DrawRowCursor();
}

// Reached from the menu entry with a pushed cursor level and from cancel without one; both are
// fine, as this state does not use the cursor.
void IntermissionScene::StateSortie() { LeaveTo(kSceneWorldMap); }
