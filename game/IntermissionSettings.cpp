// The intermission's screens about the game itself: saving into one of the 99 slots, the
// difficulty and quitting.
#include "base/MessageBoxes.h"
#include "base/ProcessFlags.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/SystemData.h"
#include "game/IntermissionScene.h"
#include "game/MenuWindows.h"
#include "game/views/SaveSlotViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"
#include "platform/WinConstants.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kBackgroundColour = 16;
// Upper limit only: StateSave shows fewer rows when the slot list is shorter.
constexpr int kMaxSaveRows = 20;
constexpr int kQuestionX = 272;
constexpr int kQuestionY = 400;
constexpr int kDifficultyCursorX = 296;
constexpr int kDifficultyCursorY = 240;
constexpr int kQuitX = 240;
constexpr int kQuitY = 224;

} // namespace

// One direction acts per call, tested in the order up, down, right, left. Wrapping needs a start
// on the end itself: with a maximum of 25, right from 20 stops at 25 and the next right gives 0;
// left from 7 stops at 0 and the next left gives 25. Without a pulse the value comes back as it
// is, even above the maximum.
int NextDifficulty(int difficulty, std::uint16_t pulses, int maximum)
{
    const int d = difficulty;
    const int m = maximum;
    if ((pulses & kDirUp) != 0)
        return d >= m ? 0 : d + 1;
    if ((pulses & kDirDown) != 0)
        return d <= 0 ? m : d - 1;
    if ((pulses & kDirRight) != 0)
        return d >= m ? 0 : std::min(d + 10, m);
    if ((pulses & kDirLeft) != 0)
        return d <= 0 ? m : std::max(d - 10, 0);
    return d;
}

// Sub-state 0 sets up and falls through into the list within the same frame; 1 is the list and 2
// the question over it, on a cursor level of its own. The branches that leave a sub-state return
// before anything is drawn.
void IntermissionScene::StateSave()
{
    if (subState == 0) {
        // A stored slot outside 0..kSaveSlotCount - 1 would put the cursor on a row that does not
        // exist, so it is pulled to the nearer end.
        const int row = std::clamp(static_cast<int>(CurrentProgress.lastSaveSlot), 0, kSaveSlotCount - 1);
        *MenuCursorStack.current = CursorEntry{};
        MenuCursorStack.current->row = row;
        ScanSaveSlots(SaveSlotList);
        visibleRows_ = std::min(kMaxSaveRows, static_cast<int>(SaveSlotList.size()));
        listTop_ = row;
        subState = 1;
    }
    const int total = static_cast<int>(SaveSlotList.size());
    if (subState == 1) {
        MoveOnList(&listTop_, IntermissionLayout::kSaveList.x, IntermissionLayout::kSaveList.y + menu::kRowHeight,
                   visibleRows_, total, nullptr);
        if (ButtonPressed(0)) {
            PlaySystemSe(kSeDecide);
            // The push keeps the chosen slot's row on the level below, where sub-state 2 reads it
            // through previous.
            MenuCursorStack.Push(0);
            MenuCursorStack.current->row = 1; // opens on "もどる"
            subState = 2;
            return;
        }
        if (CancelledToMenu())
            return;
        ClearScreen();
        DrawSaveSlotList(&gfx::BackBuffer, IntermissionLayout::kSaveList.x, IntermissionLayout::kSaveList.y,
                         SaveSlotList, listTop_, visibleRows_);
        DrawRowCursor();
        return;
    }
    MoveOnRows(kQuestionX, kQuestionY, 2);
    const bool decided = ButtonPressed(0);
    if (decided && MenuCursorStack.current->row == 0) {
        const int slot = MenuCursorStack.previous->row;
        // Set before the call, so CurrentProgress already names this slot while SaveGame runs.
        CurrentProgress.lastSaveSlot = slot;
        // The old file stays whole when the save fails; the player hears and reads that it did.
        if (SaveGame(slot) == 1) {
            PlaySystemSe(kSeClear);
        } else {
            PlaySystemSe(kSeError);
            std::string path;
            SaveSlotFileName(path, slot);
            ErrorBoxF(platform::Sjis("%s の書き込みに失敗しました"), path.c_str());
        }
        BackTo(1);
        return;
    }
    // A decide that gets this far stands on row 1, since row 0 has returned above; it differs from
    // cancel only in its sound.
    if (decided || ButtonPressed(1)) {
        PlaySystemSe(decided ? kSeDecide : kSeCancel);
        BackTo(1);
        return;
    }
    ClearScreen();
    DrawSaveSlotList(&gfx::BackBuffer, IntermissionLayout::kSaveList.x, IntermissionLayout::kSaveList.y, SaveSlotList,
                     listTop_, visibleRows_);
    menu::DrawCentredQuestion(&gfx::BackBuffer, kQuestionY, platform::Sjis("セーブする\nもどる"));
    // The level below still holds the slot's row, so this marks the slot while DrawRowCursor marks
    // the answer.
    menu::DrawChoiceCursor(&gfx::BackBuffer, *MenuCursorStack.previous);
    DrawRowCursor();
}

void IntermissionScene::StateDifficulty()
{
    CursorEntry& cursor = *MenuCursorStack.current;
    if (subState == 0) {
        cursor = CursorEntry{};
        // The screen edits CurrentProgress directly, so cancel needs this copy to undo the change.
        difficultyOnEntry_ = CurrentProgress.difficulty;
        subState = 1;
    }
    cursor.x = kDifficultyCursorX;
    cursor.y = kDifficultyCursorY;
    // Runs before the buttons are read, so a pulse in the same frame as decide still counts. The
    // lower bound of 0 matters for a negative difficultyMax: with -1, down from 0 would otherwise
    // give -1.
    CurrentProgress.difficulty =
        NextDifficulty(CurrentProgress.difficulty, InputStates[0].dirBits, std::max(0, GameSystem.difficultyMax));
    if (ButtonPressed(0)) {
        PlaySystemSe(kSeDecide);
        ReturnToMenu();
        return;
    }
    if (ButtonPressed(1)) {
        PlaySystemSe(kSeCancel);
        CurrentProgress.difficulty = difficultyOnEntry_;
        ReturnToMenu();
        return;
    }
    gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
    gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, menu::kCentred, menu::kCentred, 0, 0,
                           platform::Sjis("なんいどのへんこう\n　　　　%d"), CurrentProgress.difficulty);
    DrawRowCursor();
}

void IntermissionScene::StateQuit()
{
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        MenuCursorStack.current->row = 1; // opens on "やっぱりやめる"
        subState = 1;
    }
    MoveOnRows(kQuitX, kQuitY, 2);
    if (ButtonPressed(0)) {
        PlaySystemSe(kSeDecide);
        // WM_CLOSE is only posted, not handled here: the scene keeps its state and cursor level
        // until the window's message loop gets to it.
        if (MenuCursorStack.current->row == 0)
            platform::PostMessage(MainHwnd.load(), platform::WM_CLOSE, 0, 0);
        else
            ReturnToMenu();
        return;
    }
    if (CancelledToMenu())
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, kBackgroundColour);
    gfx::Fonts[0].TextOutFrame(&gfx::BackBuffer, menu::kCentred, menu::kCentred, 0, 0,
                               platform::Sjis("ゲームしゅうりょう\nやっぱりやめる"), menu::kQuestionMargin);
    DrawRowCursor();
}
