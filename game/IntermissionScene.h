#pragma once
// The menu between stages, in which the player looks after the party before the sortie to the
// world map: status (swap grid cells, reorder a unit's skills), equipment, the leader, the shop,
// hiring and reviving companions, releasing a unit for money, reordering the inventory, saving,
// the difficulty and quitting. The game data decides which of the twelve entries the menu offers.
//
// Every screen starts on a fresh cursor level and returns to the menu by popping it, so the menu
// keeps its row. The party and the game progress are changed in place; only "セーブ" writes a file.
#include "data/ItemSlot.h"
#include "game/Scene.h"
#include "game/Shop.h"
#include "media/input/InputState.h"

#include <cstdint>

class FriendUnit;
struct CursorEntry;

// The difficulty after one key pulse within 0..maximum: up +1 and down -1, right +10 and left -10
// (stopping at the ends), each wrapping round from the end it stands on.
[[nodiscard]] int NextDifficulty(int difficulty, std::uint16_t pulses, int maximum);

enum IntermissionMenuEntry {
    kEntryStatus = 0,
    kEntryEquip = 1,
    kEntryLeader = 2,
    kEntryShop = 3,
    kEntryHire = 4,
    kEntryRevive = 5,
    kEntryRelease = 6,
    kEntryItems = 7,
    kEntrySave = 8,
    kEntrySortie = 9,
    kEntryDifficulty = 10,
    kEntryQuit = 11,
};
inline constexpr int kIntermissionEntryCount = 12;

// The places of the scene's windows.
struct IntermissionPosition {
    int x;
    int y;
};
namespace IntermissionLayout {
inline constexpr IntermissionPosition kMenu{64, 192};
inline constexpr IntermissionPosition kPartyGrid{208, 192};
inline constexpr IntermissionPosition kMoney{16, 460};
inline constexpr IntermissionPosition kStatus{16, 16};
inline constexpr IntermissionPosition kSkillList{216, 240};
inline constexpr IntermissionPosition kCandidates{216, 240};
inline constexpr IntermissionPosition kInventory{216, 48};
inline constexpr IntermissionPosition kSaveList{152, 32};
} // namespace IntermissionLayout

class IntermissionScene final : public Scene {
public:
    IntermissionScene();
    ~IntermissionScene() override;

    void Run() override { RunFrame(kButtonDecide | kButtonCancel); }
    void Init() override;
    void Start() override;
    void Exit() override;

    // The enabled entries in menu order.
    [[nodiscard]] int EntryCount() const { return entryCount_; }
    // The entry on a menu row; -1 for a row the menu does not have.
    [[nodiscard]] int EntryAt(int row) const { return row >= 0 && row < entryCount_ ? entries_[row] : -1; }
    [[nodiscard]] const Shop& ShopWindow() const { return shop_; }

private:
    void StateMenu();
    void StateStatus();
    void StateEquip();
    void StateLeader();
    void StateShop();
    void StateHire();
    void StateRevive();
    void StateRelease();
    void StateItems();
    void StateSave();
    void StateSortie();
    void StateDifficulty();
    void StateQuit();

    // Hiring and reviving differ only in the list, the price, the action and their texts.
    struct CompanionScreen;
    void RunCompanionScreen(const CompanionScreen& screen);

    void ReturnToMenu();
    // Button 1 pressed: the cancel sound and back to the menu.
    bool CancelledToMenu();
    // Back one cursor level to a sub-state of the same screen (CancelledBackTo: when button 1 was
    // pressed, with the cancel sound).
    void BackTo(int previousSubState);
    bool CancelledBackTo(int previousSubState);
    // Button 1 pressed with the cancel sound, on a screen that picks two places to swap: the first
    // pick dropped (back to firstSubState), or without one back to the menu.
    bool CancelledPair(bool second, int firstSubState);
    // One frame of choosing a party unit on the grid: the unit chosen opens sub-state 2 on a new
    // cursor level at that row; cancel goes back to the menu.
    void RunUnitPick(int openRow);
    // Decide in a list whose rows change places in pairs: the first row waits on a copied cursor
    // level (pickSubState), the second swaps with it and the list goes on (listSubState).
    template <class Slot>
    void DecideSwapRow(Vector<Slot>& rows, bool second, int listSubState, int pickSubState);
    // A grid step over the party's 8 x 8 cells with the cursor sound on both axes.
    void MoveOnGrid();
    // A list step with the cursor sound; the indicator (a lower level) follows the scrolling.
    void MoveOnList(int* top, int x, int y, int visible, int total, CursorEntry* indicator);
    // A menu of rows 16 apart at (x, y) with the cursor sound on vertical moves.
    void MoveOnRows(int x, int y, int rows);

    void DrawScreen();
    void DrawMenu();
    // The back buffer filled with colour 16 and the money window.
    void ClearScreen();
    // The status window of the unit in the grid cell under the cursor.
    void DrawStatusAtCursor();
    // The menu's chosen row and the grid cursor: the screens that start on the grid.
    void DrawGridChoice();
    // The menu screen with the status under the grid cursor, the menu's row and the grid cursor.
    void DrawGridScreen();
    void DrawMenuChoice();
    void DrawGridCursor(const CursorEntry& at, int sourceX);
    void DrawRowCursor();
    void DrawSkillScreen(const FriendUnit& unit, int top);

    int entryCount_ = 0;
    int entries_[kIntermissionEntryCount] = {};
    int listTop_ = 0;
    int secondListTop_ = 0;
    int visibleRows_ = 0;
    FriendUnit* selected_ = nullptr;
    ItemSlotList candidates_;
    Shop shop_;
    int difficultyOnEntry_ = 0;
};
