/*
 * Runs the map screen as a small state machine over MenuCursorStack, whose bottom entry is the
 * player's map cell and whose pushed entry is the row chosen in the confirmation. Init restores
 * the cell from CurrentProgress and renders the map, Start fades in, and then StateCursor and
 * StateConfirm hand over to each other through state. Both work on activeEntry_, which
 * FindPointAndEntry must refresh after the cursor has moved. Results leave through
 * CurrentProgress, which has to be filled in before LeaveTo, and Exit fades out and clears the
 * stack.
 */
#include "game/WorldMapScene.h"

#include "base/MessageBoxes.h"
#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/ValueOperations.h"
#include "data/WorldMap.h"
#include "game/MapCursor.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "game/SceneManager.h"
#include "game/SceneMusic.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

constexpr int kBackgroundSurface = 11;
constexpr int kChipSurface = 9;
constexpr int kIconSurface = 10;
constexpr int kAccessorySurface = 6;
constexpr int kMapImageSurface = 22;
// Loaded by the table's own names; the background picture is named by the world map.
constexpr int kSheets[] = {kChipSurface, kIconSurface, kAccessorySurface, menu::kWindowSheet, kMapImageSurface};
constexpr int kWorldMapTrack = 1;
constexpr int kFieldChannel = 0;
constexpr int kKeyed = 1;
constexpr int kCell = 32;
// 20 cells of 32 dots fill the 640 width and 15 fill the 480 height.
constexpr int kViewColumns = 20;
constexpr int kViewRows = 15;
// The cursor's cell within the view.
constexpr int kCursorColumn = 9;
// 9 * 32 = 288 and 7 * 32 = 224 are kCursorX and kCursorY, so cell and screen position must change
// together.
constexpr int kCursorRow = 7;
constexpr int kCursorFrameLength = 40;

// The numbers follow the order in which the constructor adds the handlers.
enum WorldMapState { kStateCursor = 1, kStateConfirm = 2 };
enum Facing { kFacingDown = 0, kFacingUp = 1, kFacingLeft = 2, kFacingRight = 3 };

gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

bool OnMap(int x, int y) { return x >= 0 && y >= 0 && x < GameWorldMap.width && y < GameWorldMap.height; }

} // namespace

WorldMapScene::WorldMapScene() : Scene(kSceneWorldMap)
{
    BeginStateTable();
    AddState(&WorldMapScene::StateCursor);
    AddState(&WorldMapScene::StateConfirm);
    EndStateTable();
}

WorldMapScene::~WorldMapScene()
{
    // Not in kSheets, because it is loaded under the map's own file name, so it needs its own
    // release.
    gfx::DDReleaseSurface(Sheet(kBackgroundSurface));
    for (int number : kSheets)
        gfx::DDReleaseSurface(Sheet(number));
}

// The entries are tried in list order, so one with conditions has to stand before an unconditional
// one. With two entries requiring flag 5 and flag 0, the second is returned until flag 5 is set.
// The result points into the point's own list and is valid only while that list stays unchanged.
WorldMapStage* WorldMapScene::ActiveStage(WorldMapPoint* point)
{
    if (point == nullptr)
        return nullptr;
    const GameProgress& progress = CurrentProgress;
    for (WorldMapStage& entry : point->stages) {
        if (entry.requiredFlag > 0 && progress.flags[entry.requiredFlag] == 0)
            continue;
        // Index 0 means no test, so variable 0 cannot serve as a condition.
        if (entry.variableIndex != 0 &&
            CompareInt(progress.variables[entry.variableIndex], entry.value, entry.comparison) == 0)
            continue;
        return &entry;
    }
    return nullptr;
}

int WorldMapScene::IsCleared(const WorldMapStage* entry)
{
    if (entry == nullptr)
        return 0;
    return CurrentProgress.flags[entry->clearFlag] != 0 ? 1 : 0;
}

int WorldMapScene::NeedsDecide(const WorldMapStage* entry)
{
    if (entry == nullptr)
        return 0;
    // A cleared stage must not open by itself, or walking across its point would stop the player
    // each time.
    return entry->confirmOnDecide != 0 ? 1 : IsCleared(entry);
}

void WorldMapScene::Init()
{
    SetSceneMusic(kWorldMapTrack, kFieldChannel, CurrentProgress.bgmNames[kBgmSlotWorldMap].c_str());
    // The background picture is optional: a missing one leaves surface 11 empty.
    const bool loaded = gfx::DDLoadSurfaceAs(gfx::SurfaceTable.data(), kBackgroundSurface,
                                             GameWorldMap.backgroundPicture.c_str()) &&
                        gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), kSheets, static_cast<int>(std::size(kSheets)));
    if (!loaded)
        platform::RequestCloseAfterFailure();
    for (int i = 0; i < static_cast<int>(PartyList.size()) && i < kPartySlotCount; ++i)
        PartyList[i].ResetForStage();

    // The order matters from here: the lookup reads the stack, the view is derived from the
    // cursor, and the rendering needs the view.
    MenuCursorStack.Clear();
    CursorEntry& cursor = *MenuCursorStack.current;
    cursor.col = CurrentProgress.worldMapX;
    cursor.row = CurrentProgress.worldMapY;
    cursor.x = kCursorX;
    cursor.y = kCursorY;
    UpdateView(cursor);
    facing_ = CurrentProgress.facing;
    FindPointAndEntry();
    // Before the first step there is no earlier cell, so refusing a stage that opens at the start
    // leaves the cursor where it is.
    savedCursor_ = cursor;
    RenderMap(Sheet(kMapImageSurface));
    renderedX_ = viewX_;
    renderedY_ = viewY_;
    rendered_ = true;
    holdCell_ = false;
    subState = 0;
}

void WorldMapScene::Start()
{
    // Drawn on each call, because Start returns early until the fade reports its end; only then
    // does the state change.
    DrawFrame();
    if (!gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    // Back from a retreat onto a stage not cleared: the cursor returns to the cell it came from.
    if (activeEntry_ != nullptr && activeEntry_->kind == kWorldStage && CurrentProgress.retreatFlag != 0) {
        CurrentProgress.retreatFlag = 0;
        // Only the cell is set here; the next MoveCursor looks up the point again and scrolls the
        // view to it.
        if (IsCleared(activeEntry_) == 0) {
            MenuCursorStack.current->col = CurrentProgress.previousPointX;
            MenuCursorStack.current->row = CurrentProgress.previousPointY;
        }
    }
    state = kStateCursor;
}

void WorldMapScene::FindPointAndEntry()
{
    currentPoint_ = FindPointAtCursor(GameWorldMap, MenuCursorStack);
    activeEntry_ = ActiveStage(currentPoint_);
}

// Cell (0, 0) gives the origin (-9, -7). The origin is not clamped, which keeps the cursor in its
// place at the map's edges.
void WorldMapScene::UpdateView(const CursorEntry& cursor)
{
    viewX_ = cursor.col - kCursorColumn;
    viewY_ = cursor.row - kCursorRow;
}

// Takes the step first, then judges the cell reached and undoes the step if it is blocked. One
// direction counts per frame, tested in the order left, right, up, down, so there are no diagonal
// steps.
void WorldMapScene::MoveCursor(MenuCursor& menuCursor, const InputState& input)
{
    CursorEntry& cursor = *menuCursor.current;
    const std::uint16_t pulses = input.dirBits;
    // Noted only when a direction comes in, so that idle frames keep the cell from before the last
    // step for LeaveConfirmation and for the return from a retreat.
    if ((pulses & (kDirLeft | kDirRight | kDirUp | kDirDown)) != 0) {
        CurrentProgress.previousPointX = cursor.col;
        CurrentProgress.previousPointY = cursor.row;
        savedCursor_ = cursor;
    }
    if ((pulses & kDirLeft) != 0) {
        facing_ = kFacingLeft;
        cursor.col = std::max(0, cursor.col - 1);
    } else if ((pulses & kDirRight) != 0) {
        facing_ = kFacingRight;
        // On a map 10 wide, column 9 stays put: min(9, 10) = 9. The clamps also keep the chip
        // lookup below inside the map.
        cursor.col = std::min(GameWorldMap.width - 1, cursor.col + 1);
    } else if ((pulses & kDirUp) != 0) {
        facing_ = kFacingUp;
        cursor.row = std::max(0, cursor.row - 1);
    } else if ((pulses & kDirDown) != 0) {
        facing_ = kFacingDown;
        cursor.row = std::min(GameWorldMap.height - 1, cursor.row + 1);
    }
    FindPointAndEntry();
    // A point with an active stage or road can always be entered; a wall never; elsewhere the chip says.
    const bool blocked = activeEntry_ != nullptr
                             ? activeEntry_->kind == kWorldWall
                             : GameWorldMap.chips[GameWorldMap.cells[GameWorldMap.CellIndex(cursor.col, cursor.row)]]
                                       .impassable != 0;
    if (blocked) {
        // Only the position is taken back; facing_ stays turned toward the obstacle.
        cursor = savedCursor_;
    } else {
        UpdateView(cursor);
        CurrentProgress.facing = facing_;
        // The whole view is drawn again only when its origin differs from that of the image
        // already held.
        if (!rendered_ || viewX_ != renderedX_ || viewY_ != renderedY_) {
            RenderMap(Sheet(kMapImageSurface));
            renderedX_ = viewX_;
            renderedY_ = viewY_;
            rendered_ = true;
        }
    }
    cursor.x = kCursorX;
    cursor.y = kCursorY;
}

void WorldMapScene::StateCursor()
{
    InputState& input = InputStates[0];
    MoveCursor(MenuCursorStack, input);
    DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
    // MoveCursor looked up the cell it tried. After a blocked step the cursor stands elsewhere,
    // and activeEntry_ would still be the entry of the wall.
    FindPointAndEntry();
    CursorEntry& cursor = *MenuCursorStack.current;
    if (holdCell_ && (cursor.col != heldX_ || cursor.row != heldY_))
        holdCell_ = false;

    if (activeEntry_ != nullptr && activeEntry_->kind == kWorldStage) {
        // A new stage opens on being stepped on; one marked for confirmation, or cleared but
        // replayable, waits for decide; one cleared and not replayable does not open at all.
        const bool opensByItself = NeedsDecide(activeEntry_) == 0 && !holdCell_;
        const bool opensOnDecide =
            ButtonPressed(0) && (activeEntry_->replayable != 0 || IsCleared(activeEntry_) == 0);
        if (opensByItself || opensOnDecide) {
            // Stored before the push, which makes another entry current.
            CurrentProgress.worldMapX = cursor.col;
            CurrentProgress.worldMapY = cursor.row;
            MenuCursorStack.Push(0);
            subState = 0;
            state = kStateConfirm;
            return; // nothing is drawn in this frame
        }
    }
    if (ButtonPressed(1)) {
        PlaySystemSe(kSeCancel);
        CurrentProgress.worldMapX = cursor.col;
        CurrentProgress.worldMapY = cursor.row;
        LeaveTo(kSceneIntermission);
        return;
    }
    DrawFrame();
}

// subState 0 loads the stage once and runs on into 1, the two-row menu, in the same frame; 2 holds
// the message about the missing leader.
void WorldMapScene::StateConfirm()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        PlaySystemSe(kSeDecide);
        const char* file = activeEntry_ != nullptr ? activeEntry_->stageFile.c_str() : "";
        stageLoaded_ = LoadCurrentStage(file) == 1;
        if (!stageLoaded_)
            ErrorBoxF(platform::Sjis("ステージファイル %s が読み込めません！"), file);
        MenuCursorStack.current->row = 1; // "やっぱりやめる" preselected
        subState = 1;
    }
    if (subState == 1) {
        // The rows start 16 dots below kConfirmY because the first line of the text is the name.
        MenuCursorStack.MoveGrid(&input.dirBits, kConfirmX, kConfirmY + 16, 0, 16, 1, 2);
        DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
        if (ButtonPressed(0)) {
            PlaySystemSe(kSeDecide);
            // After a failed load the first row acts as a refusal, so the stage scene does not
            // start with a different stage in memory.
            if (MenuCursorStack.current->row == 0 && stageLoaded_) {
                if (FindLeaderIndex() == -1) {
                    PlaySystemSe(kSeError);
                    subState = 2;
                    return;
                }
                CurrentProgress.facing = facing_;
                // activeEntry_ was not null when StateCursor came here, and nothing in this state
                // changes it.
                CurrentProgress.currentStageLink = activeEntry_;
                CurrentProgress.clearFlagIndex = activeEntry_->clearFlag;
                LeaveTo(kSceneStage);
                return;
            }
            LeaveConfirmation();
            return;
        }
        if (ButtonPressed(1)) {
            PlaySystemSe(kSeCancel);
            LeaveConfirmation();
            return;
        }
        DrawFrame();
        // After a failed load the stage in memory is another one: the entry's file names it.
        const char* name = stageLoaded_ ? CurrentStage.name.c_str()
                                        : (activeEntry_ != nullptr ? activeEntry_->stageFile.c_str() : "");
        gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, kConfirmX, kConfirmY, 480, 48,
                               platform::Sjis("%s\n このステージにいどむ\n やっぱりやめる\n"), name);
        menu::DrawMenuCursor(&gfx::BackBuffer, *MenuCursorStack.current);
        return;
    }
    // No leader in the party: the message stays until decide.
    if (ButtonPressed(0)) {
        PlaySystemSe(kSeDecide);
        LeaveConfirmation();
        return;
    }
    DrawFrame();
    gfx::Fonts[0].TextOutFrame(&gfx::BackBuffer, menu::kCentred, menu::kCentred, 0, 0,
                               platform::Sjis("リーダーがいません！"), 0);
}

void WorldMapScene::LeaveConfirmation()
{
    // Undoes the push from StateCursor, so that current is the map cell again before it is
    // written.
    MenuCursorStack.Pop(1);
    CursorEntry& cursor = *MenuCursorStack.current;
    // Opened by stepping onto the point: back to the cell before the step.
    if (NeedsDecide(activeEntry_) == 0)
        cursor = savedCursor_;
    // The held cell is the one after the return. When the scene started on a stage point this is
    // the point itself, which would otherwise open again in the next frame.
    holdCell_ = true;
    heldX_ = cursor.col;
    heldY_ = cursor.row;
    subState = 0;
    state = kStateCursor;
}

// Returns early until the fade has ended, so the stack is cleared and the exit completed only
// once.
void WorldMapScene::Exit()
{
    DrawFrame();
    if (!gfx::DDFadeOut(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, 16);
    MenuCursorStack.Clear();
    CompleteExit();
}

void WorldMapScene::DrawFrame()
{
    gfx::DDBlt(&gfx::BackBuffer, 0, 0, 640, 480, Sheet(kMapImageSurface), 0, 0, 0);
    DrawCursor();
}

void WorldMapScene::DrawCursor()
{
    // Counted in frames, not scaled by the frame rate: 40 frames per picture.
    ++cursorCounter_;
    // Counts 1 to 40 show the first picture and 41 to 80 the one 32 dots to its right; at 80 the
    // counter returns to 0.
    const int offset = cursorCounter_ > kCursorFrameLength ? kCell : 0;
    if (cursorCounter_ >= 2 * kCursorFrameLength)
        cursorCounter_ = 0;
    static constexpr int kSource[4][2] = {{0, 128}, {64, 128}, {64, 160}, {0, 160}};
    // A facing outside 0 to 3 falls back to down, so that kSource is not read past its ends.
    const int f = facing_ >= 0 && facing_ < 4 ? facing_ : kFacingDown;
    gfx::DDBlt(&gfx::BackBuffer, kCursorX, kCursorY, kCell, kCell, Sheet(kAccessorySurface), kSource[f][0] + offset,
               kSource[f][1], kKeyed);
}

// The fill in DrawBackground erases the previous image and must come first; the chips then cover
// the picture, and the icons the chips.
void WorldMapScene::RenderMap(gfx::SD* target)
{
    DrawBackground(target);
    DrawChips(target);
    DrawIcons(target);
}

// At most one of each pair of offsets is above 0: viewX_ -9 places the picture at x 288, while
// viewX_ 3 reads it from x 96.
void WorldMapScene::DrawBackground(gfx::SD* target) const
{
    gfx::DDBoxFill(target, 0, 0, 640, 480, static_cast<std::uint32_t>(GameWorldMap.backgroundColour));
    if (GameWorldMap.backgroundPictureOn == 0)
        return;
    // Picture pixel (0, 0) lies on map cell (0, 0).
    gfx::DDBlt(target, std::max(-viewX_, 0) * kCell, std::max(-viewY_, 0) * kCell, 640, 480, Sheet(kBackgroundSurface),
               std::max(viewX_, 0) * kCell, std::max(viewY_, 0) * kCell, 0);
}

void WorldMapScene::DrawChips(gfx::SD* target) const
{
    gfx::DDBltBatchBegin(0);
    for (int i = 0; i < kViewRows; ++i)
        for (int j = 0; j < kViewColumns; ++j) {
            const int x = viewX_ + j;
            const int y = viewY_ + i;
            // Near an edge the view reaches beyond the map; those cells have no chip and keep the
            // background.
            if (!OnMap(x, y))
                continue;
            // The sheet is five pictures wide: picture 7 is column 2, row 1, at (64, 32).
            const int p = GameWorldMap.chips[GameWorldMap.cells[GameWorldMap.CellIndex(x, y)]].picture;
            gfx::DDBlt(target, j * kCell, i * kCell, kCell, kCell, Sheet(kChipSurface), (p % 5) * kCell,
                       (p / 5) * kCell, kKeyed);
        }
    gfx::DDBltBatchEnd();
}

void WorldMapScene::DrawIcons(gfx::SD* target) const
{
    gfx::DDBltBatchBegin(0);
    for (WorldMapPoint& point : GameWorldMap.points) {
        if (point.x < viewX_ || point.x > viewX_ + kViewColumns - 1 || point.y < viewY_ ||
            point.y > viewY_ + kViewRows - 1)
            continue;
        // The icon belongs to the entry active now, so a point whose entries are all skipped shows
        // none.
        const WorldMapStage* entry = ActiveStage(&point);
        if (entry == nullptr)
            continue;
        gfx::DDBlt(target, (point.x - viewX_) * kCell, (point.y - viewY_) * kCell, kCell, kCell, Sheet(kIconSurface),
                   IsCleared(entry) != 0 ? kCell : 0, entry->iconRow * kCell, kKeyed);
    }
    gfx::DDBltBatchEnd();
}
