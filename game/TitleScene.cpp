/*
 * Shows the title picture and leads from its three-entry menu to a new game, a saved game or the
 * end of the program. Start fades in, StateMenu and StateLoadList take input, and Exit fades out;
 * both ways into the game go through LeaveTo. The load list works on its own cursor level and uses
 * subState to scan the save slots once per visit.
 */
#include "game/TitleScene.h"

#include "base/ProcessFlags.h"
#include "data/GameProgress.h"
#include "data/SaveFiles.h"
#include "data/SystemData.h"
#include "game/NewGame.h"
#include "game/SceneManager.h"
#include "game/SceneMusic.h"
#include "game/views/SaveSlotViews.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/WinConstants.h"

#include <algorithm>

namespace {

// The title picture, the title word sheet, the accessory sheet with the cursors, the window sheet.
constexpr int kTitleImages[] = {3, 4, 6, 2};
constexpr int kPictureSurface = 3;
constexpr int kWordSurface = 4;
constexpr int kAccessorySurface = 6;
constexpr int kKeyed = 1;
constexpr int kMaxListRows = 20;
constexpr int kTitleTrack = 0;
constexpr int kFieldChannel = 0;

enum TitleChoice { kNewGame = 0, kContinue = 1, kEnd = 2 };
enum TitleState { kStateMenu = 1, kStateLoadList = 2 };

gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

} // namespace

TitleScene::TitleScene() : Scene(kSceneTitle)
{
    // The order of the AddState calls must match TitleState: Start takes index 0, so StateMenu is
    // 1, StateLoadList 2 and Exit 3.
    BeginStateTable();
    AddState(&TitleScene::StateMenu);
    AddState(&TitleScene::StateLoadList);
    EndStateTable();
}

TitleScene::~TitleScene()
{
    // The surfaces live as long as the scene, because Exit still draws with them during the
    // fade-out.
    for (int number : kTitleImages)
        gfx::DDReleaseSurface(Sheet(number));
}

void TitleScene::Init()
{
    SetSceneMusic(kTitleTrack, kFieldChannel, GameSystem.bgmNames[3].c_str());
    // A failed load only requests the close; Init still completes, so the menu entries and cursor
    // are set up either way.
    if (!gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), kTitleImages, 4))
        platform::RequestCloseAfterFailure();
    entryCount_ = 3;
    entryIds_[0] = kNewGame;
    entryIds_[1] = kContinue;
    entryIds_[2] = kEnd;
    subState = 0;
    MenuCursorStack.Clear();
}

void TitleScene::DrawScreen()
{
    gfx::DDBlt(&gfx::BackBuffer, 0, 0, 640, 480, Sheet(kPictureSurface), 0, 0, 0);
    // The word sheet holds two pictures: its top 64 lines go across the screen, and the 96 lines
    // below them are the menu words, 32 for each entry.
    gfx::DDBlt(&gfx::BackBuffer, 0, 16, 640, 64, Sheet(kWordSurface), 0, 0, kKeyed);
    gfx::DDBlt(&gfx::BackBuffer, 240, 360, 160, 96, Sheet(kWordSurface), 0, 64, kKeyed);
}

void TitleScene::Start()
{
    DrawScreen();
    // Called once per frame until it reports the end of the fade; only then does the menu take
    // input.
    if (gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        state = kStateMenu;
}

void TitleScene::StateMenu()
{
    InputState& input = InputStates[0];
    // The cursor column lies 32 pixels left of the words at x 240, and the step of 32 matches
    // their height, so row 2 is at y 424.
    MenuCursorStack.MoveGrid(&input.dirBits, 208, 360, 0, 32, 1, entryCount_);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (ButtonPressed(0)) {
        PlaySystemSe(kSeDecide);
        // Keeps the index within the filled part of entryIds_.
        const int row = std::clamp(static_cast<int>(MenuCursorStack.current->row), 0, entryCount_ - 1);
        switch (entryIds_[row]) {
        case kNewGame:
            // Has to finish before the scene is left, so that the intermission finds the new
            // progress in place.
            StartNewGame();
            LeaveTo(kSceneIntermission);
            break;
        case kContinue:
            MenuCursorStack.Push(0);
            state = kStateLoadList;
            subState = 0;
            break;
        default:
            // PostMessage returns at once, so this frame ends normally and the window handles the
            // close later.
            platform::PostMessage(MainHwnd.load(), platform::WM_CLOSE, 0, 0);
            break;
        }
        return; // nothing is drawn in this frame
    }
    DrawScreen();
    const CursorEntry& cursor = *MenuCursorStack.current;
    gfx::DDBlt(&gfx::BackBuffer, cursor.x, cursor.y, 32, 32, Sheet(kAccessorySurface), 0, 0, kKeyed);
}

void TitleScene::StateLoadList()
{
    InputState& input = InputStates[0];
    // True only in the first frame of a visit. Scanning here and not below avoids going through
    // the save slots in every frame.
    if (subState == 0) {
        *MenuCursorStack.current = CursorEntry{};
        listTop_ = 0;
        subState = 1;
        ScanSaveSlots(SaveSlotList);
    }
    const int slotCount = static_cast<int>(SaveSlotList.size());
    listRows_ = std::min(kMaxListRows, slotCount);
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop_, kListY + 16, 16, kListX, listRows_, slotCount, 1, nullptr);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
    if (ButtonPressed(0)) {
        const int slot = MenuCursorStack.current->row;
        // Covers both an empty list and a slot without a save; the screen stays open in either
        // case.
        if (!SaveSlotList.IsValidIndex(slot) || SaveSlotList[slot].usedFlag == 0) {
            PlaySystemSe(kSeError);
            return;
        }
        // A slot whose file vanished or no longer reads since the scan stays in the list.
        if (LoadGame(slot) != 1) {
            PlaySystemSe(kSeError);
            // The fresh scan brings the list up to date; its row count follows at the start of the
            // next frame.
            ScanSaveSlots(SaveSlotList);
            return;
        }
        PlaySystemSe(kSeDecide);
        // Set only after a successful load, so a failed one doesn't change the remembered slot.
        CurrentProgress.lastSaveSlot = slot;
        LeaveTo(kSceneIntermission);
        return;
    }
    if (ButtonPressed(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(1);
        state = kStateMenu;
        // Back to 0 so that the next visit scans again and starts at the top of the list.
        subState = 0;
        return;
    }
    DrawScreen();
    DrawSaveSlotList(&gfx::BackBuffer, kListX, kListY, SaveSlotList, listTop_, listRows_);
    const CursorEntry& cursor = *MenuCursorStack.current;
    gfx::DDBlt(&gfx::BackBuffer, cursor.x, cursor.y, 16, 16, Sheet(kAccessorySurface), 64, 0, kKeyed);
}

void TitleScene::Exit()
{
    DrawScreen();
    if (!gfx::DDFadeOut(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, 16);
    // Leaving from the load list skips its Pop, so the extra cursor level is dropped here before
    // the next scene starts.
    MenuCursorStack.Clear();
    // Uses the default kRelease: keep becomes 0 and the manager deletes this scene at the switch.
    CompleteExit();
}
