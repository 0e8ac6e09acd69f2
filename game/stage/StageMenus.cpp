// The stage's menus before and between actions: deployment (deploy, swap, remove, view the map),
// the objectives view with its targets, and the status-and-skills view of a unit.
#include "game/stage/StageScene.h"

#include "data/GameProgress.h"
#include "data/SystemData.h"
#include "game/MenuWindows.h"
#include "game/PartyGrid.h"
#include "game/views/ItemSlotViews.h"
#include "game/views/UnitViews.h"
#include "media/graphics/DisplayDevice.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kStatusListRows = 10;
constexpr int kDescriptionAbove = 24;
// The same height as the first heading in DrawObjectives. A list takes six cursor rows and the
// headings stand 96 pixels apart, so the cursor meets the texts only while six menu rows make 96
// pixels.
constexpr int kObjectivesOriginY = 104;

// Tests one button bit of the first input slot; in these menus 0 decides and 1 cancels.
bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

// The reference belongs to the level that is on top now; after a Push or Pop, call this again
// instead of keeping it.
CursorEntry& Top() { return *MenuCursorStack.current; }

// The level below the top (the top itself with one level).
const CursorEntry& Below() { return MenuCursorStack.previous != nullptr ? *MenuCursorStack.previous : Top(); }

// Counts line breaks plus one: "a\nb" gives 2, an empty text 0. A break at the very end counts as
// one more line.
int DescriptionLines(const std::string& text)
{
    if (text.empty())
        return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

// Writes the positions of the enabled entries and returns how many there are: values 0, 1, 0, 1
// give ids 1 and 3, count 2. Entries from capacity onwards are ignored.
int StageScene::BuildMenuIds(const Vector<IntEntry>& enabled, int32_t* ids, int capacity)
{
    int count = 0;
    for (int i = 0; i < static_cast<int>(enabled.size()) && i < capacity; ++i)
        if (enabled[i].value != 0)
            ids[count++] = i;
    // With nothing enabled, entry 0 is offered anyway, so a menu has at least one row; ids must
    // therefore have room for one.
    if (count == 0)
        ids[count++] = 0;
    return count;
}

void StageScene::StateDeployMenu()
{
    InputState& input = InputStates[0];
    MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kDeployMenu.x, StageLayout::kDeployMenu.y, 0,
                             menu::kRowHeight, 1, deployMenuCount);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    // Cancel does nothing here: the deployment ends only by starting or by the retreat.
    if (Triggered(0)) {
        PlaySystemSe(kSeDecide);
        EnterMenuEntry(deployMenuIds, deployMenuCount, kStageDeploy);
        return;
    }
    DrawDeployScreen();
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

// Step 1 chooses a unit in the party grid and step 2 chooses its cell on the map. The grid cursor
// stays on the level below during step 2, so cancelling there returns to the same unit.
void StageScene::StateDeploy()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        Top() = CursorEntry{};
        subState = 1;
    }
    if (subState == 1) {
        MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kPartyGrid.x, StageLayout::kPartyGrid.y,
                                 kPartyGridCell, kPartyGridCell, kPartyGridColumns, kPartyGridColumns);
        DSPlayCursorSe(&input.dirBits, 3, kSeCursor);
        // Follows the grid cursor each frame for the status window. Step 2 does not pass here, so
        // the unit then stays the one that was decided on.
        selectedUnit = GetPartyUnitAtCursor(Top());
        if (Triggered(0)) {
            if (selectedUnit == nullptr) {
                PlaySystemSe(kSeError);
            } else {
                PlaySystemSe(kSeDecide);
                MenuCursorStack.Push(0);
                CursorToViewCenter(MenuCursorStack.current);
                subState = 2;
                return;
            }
        } else if (Triggered(1)) {
            CancelTo(kStageDeployMenu);
            return;
        }
        DrawDeployScreen();
        // The deploy menu's own cursor is on level 0 and stays visible while the grid has the
        // active one.
        menu::DrawChoiceCursor(&gfx::BackBuffer, MenuCursorStack.Level(0));
        DrawUnitStatus(selectedUnit);
        DrawMapCursorAt(Top().x, Top().y);
        return;
    }
    // The cell for the chosen unit; the state stays so that it can be placed elsewhere again.
    MoveMapCursor(&input);
    if (Triggered(0)) {
        // The sound follows the result of DeployAt, so a refused cell is heard as an error.
        PlaySystemSe(DeployAt(selectedUnit, MapPoint{Top().col, Top().row}) != 0 ? kSeDecide : kSeError);
    } else if (Triggered(1)) {
        // Keeps the state and goes back to step 1; the level popped is the one pushed for the map
        // cursor.
        CancelTo(state, 1);
        return;
    }
    DrawCursorMap(&input, nullptr, &board.DeploymentCells());
}

// True for a deployment cell on the board that is empty or holds a unit of the player's side.
// StateSwap tests both of its cells with it.
bool StageScene::IsDeployableCell(const CursorEntry& cell) const
{
    const MapPoint point{cell.col, cell.row};
    if (!board.IsInside(point.x, point.y) || PositionGroupContainsPoint(point, board.DeploymentCells()) == 0)
        return false;
    const Unit* there = board.UnitAtPoint(point);
    return there == nullptr || there->enemySide == kUnitPlayerSide;
}

void StageScene::EnterMenuEntry(const int32_t* ids, int count, int firstState)
{
    // Keeps the row inside the list even if the menu has become shorter. A count of 0 gives row 0,
    // so ids[0] must be readable.
    const int row = std::clamp(Top().row, 0, std::max(count - 1, 0));
    // The id is an offset from firstState: with ids 0 and 3, row 1 leads to firstState + 3. The
    // states of a menu must therefore be numbered in the order of its ids.
    const int next = ids[row] + firstState;
    // The objectives view returns to the menu it was opened from.
    if (next == kStageDeployObjectives || next == kStageMapObjectives) {
        savedState = state;
        savedSubState = subState;
    }
    // The new level keeps the menu's cursor below it; ReturnTo takes the level off again.
    MenuCursorStack.Push(0);
    state = next;
    subState = 0;
}

void StageScene::DrawDeployScreen()
{
    DrawStage();
    DrawPartyGrid(&gfx::BackBuffer, StageLayout::kPartyGrid.x, StageLayout::kPartyGrid.y, 1);
    DrawMoneyWindow(&gfx::BackBuffer, StageLayout::kMoneyWindow.x, StageLayout::kMoneyWindow.y);
    DrawDeployMenu();
}

// The common picture of the states with a map cursor: stage, cursor, the unit under it and the
// terrain. input is needed only for the terrain window's button, so frames that return before this
// call do not toggle it.
void StageScene::DrawCursorMap(InputState* input, const BoardGrid* range, const Vector<MapPoint>* area)
{
    DrawStage(range, area);
    DrawMapCursor();
    DrawUnitStatus(UnitAtCursor(MenuCursorStack.current));
    DrawTerrainInfo(input);
}

// Undoes one Push and sets both state and subState, so the next state starts at the step the
// caller names.
void StageScene::ReturnTo(int nextState, int nextSubState)
{
    MenuCursorStack.Pop(1);
    state = nextState;
    subState = nextSubState;
}

void StageScene::CancelTo(int nextState, int nextSubState)
{
    PlaySystemSe(kSeCancel);
    ReturnTo(nextState, nextSubState);
}

// True tells the caller to return at once, because the cursor stack and subState have changed. The
// decide sound is played even over an empty cell.
bool StageScene::DecideOpensStatusView()
{
    PlaySystemSe(kSeDecide);
    if (UnitAtCursor(MenuCursorStack.current) == nullptr)
        return false;
    OpenStatusView();
    return true;
}

// The callers must keep subState 2 for the status view. The pushed level carries the skill list's
// cursor, and the map cursor below it still points at the unit.
void StageScene::OpenStatusView()
{
    listTop = 0;
    MenuCursorStack.Push(0);
    subState = 2;
}

void StageScene::RunStatusViewBelow(const Vector<MapPoint>* overlay, int backSubState)
{
    // The unit is looked up each frame from the map cursor on the level below, since the top level
    // now moves through the skills.
    if (RunStatusView(UnitAtCursor(&Below()), overlay) == kStatusViewCancel) {
        MenuCursorStack.Pop(1);
        subState = backSubState;
    }
}

// Step 1 picks the first cell and step 2 the second; then the contents of the two are exchanged.
// After a swap or a cancel the state goes back to step 1 for another pair.
void StageScene::StateSwap()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    MoveMapCursor(&input);
    if (subState == 1) {
        if (Triggered(0)) {
            if (!IsDeployableCell(Top())) {
                PlaySystemSe(kSeError);
            } else {
                PlaySystemSe(kSeDecide);
                MenuCursorStack.Push(1);
                subState = 2;
                return;
            }
        } else if (Triggered(1)) {
            CancelTo(kStageDeployMenu);
            return;
        }
        DrawCursorMap(&input, nullptr, &board.DeploymentCells());
        return;
    }
    // The second cell; the level below remembers the first.
    if (Triggered(0)) {
        if (!IsDeployableCell(Top())) {
            PlaySystemSe(kSeError);
        } else {
            PlaySystemSe(kSeDecide);
            const MapPoint first{Below().col, Below().row};
            const MapPoint second{Top().col, Top().row};
            // Both units are read before either is placed, because the first DeployAt changes the
            // board. Either may be null, since an empty deployment cell is accepted.
            Unit* a = UnitAtPoint(first);
            Unit* b = UnitAtPoint(second);
            DeployAt(b, first);
            DeployAt(a, second);
            MenuCursorStack.Pop(2);
            subState = 1;
            return;
        }
    } else if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(2);
        subState = 1;
        return;
    }
    DrawCursorMap(&input, nullptr, &board.DeploymentCells());
    DrawCellMarker(Below().col, Below().row);
}

// Takes player units off the board one at a time and stays in the state, so several can be removed
// in a row. An empty cell or another side's unit gives the error sound.
void StageScene::StateRemove()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    MoveMapCursor(&input);
    if (Triggered(0)) {
        Unit* unit = UnitAtCursor(MenuCursorStack.current);
        if (unit != nullptr && unit->enemySide == kUnitPlayerSide) {
            PlaySystemSe(kSeDecide);
            TakeOffGrid(unit);
        } else {
            PlaySystemSe(kSeError);
        }
    } else if (Triggered(1)) {
        CancelTo(kStageDeployMenu);
        return;
    }
    DrawCursorMap(&input, nullptr, &board.DeploymentCells());
}

void StageScene::StateViewMap()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    // Must come before MoveMapCursor: while the status view is open, the direction keys belong to
    // its list and the map must stay still.
    if (subState == 2) {
        RunStatusViewBelow(&board.DeploymentCells(), 1);
        return;
    }
    MoveMapCursor(&input);
    if (Triggered(0)) {
        if (DecideOpensStatusView())
            return;
    } else if (Triggered(1)) {
        CancelTo(kStageDeployMenu);
        return;
    }
    DrawCursorMap(&input, nullptr, &board.DeploymentCells());
}

// One frame of the status view: moves the list, draws it and reports open, decide or cancel. It
// does not touch the cursor levels or the state; the caller closes the view on cancel. A null unit
// gives an empty list.
int StageScene::RunStatusView(Unit* unit, const Vector<MapPoint>* overlay)
{
    InputState& input = InputStates[0];
    const int total = unit != nullptr ? static_cast<int>(unit->skillSlots.size()) : 0;
    listRows = std::min(total, kStatusListRows);
    // The list moves down by one row height per line of the unit's description, so a two-line
    // description lowers it by two rows.
    const int listY = StageLayout::kSkillList.y + menu::kRowHeight * (unit != nullptr ? DescriptionLines(unit->description) : 0);
    MenuCursorStack.MoveList(&input.dirBits, 1, &listTop, listY + menu::kRowHeight, menu::kRowHeight,
                             StageLayout::kSkillList.x, listRows, total, 1, nullptr);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        // Leaves before anything is drawn, so a frame that cancels shows no picture from here.
        return kStatusViewCancel;
    }
    const int result = Triggered(0) ? kStatusViewDecide : kStatusViewOpen;
    DrawStage(nullptr, overlay);
    DrawUnitStatus(unit);
    if (unit != nullptr) {
        DrawSkillList(*unit, &gfx::BackBuffer, StageLayout::kSkillList.x, listY, listTop, listRows);
        // The check covers a unit without skills, where the cursor row points at nothing.
        if (unit->skillSlots.IsValidIndex(Top().row))
            DrawDescription(unit->skillSlots[Top().row], &gfx::BackBuffer, 16, listY - kDescriptionAbove);
    }
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
    return result;
}

bool StageScene::BuildObjectiveRows()
{
    // Rows left from an earlier opening are cleared first, since only filled rows are written
    // below.
    std::fill(std::begin(objectiveRows), std::end(objectiveRows), nullptr);
    const Vector<PositionSpec>* lists[3] = {&CurrentStage.victoryConditions, &CurrentStage.defeatConditions,
                                            &CurrentStage.otherConditions};
    bool any = false;
    for (int list = 0; list < 3; ++list)
        for (int i = 0; i < 4 && i < static_cast<int>(lists[list]->size()); ++i) {
            // Each list owns six rows: its heading, four conditions and a gap. The second defeat
            // condition (list 1, i 1) goes to row 8, and rows 0, 6 and 12 stay null for the
            // headings. The pointers lead into CurrentStage's lists, so they hold only while those
            // lists are unchanged.
            objectiveRows[1 + 6 * list + i] = &(*lists[list])[i];
            any = true;
        }
    return any;
}

EnemyUnit* StageScene::EnemyOfPlacement(int32_t placementIndex) const
{
    for (EnemyUnit* enemy : enemies)
        if (enemy != nullptr && enemy->placementIndex == placementIndex)
            return enemy;
    return nullptr;
}

// Finds the cell the cursor should jump to. A known kind whose target is not available now, such
// as an inactive enemy, gives the cell at the view's cursor position. Other kinds give no value,
// and the caller then leaves the cursor where it is.
std::optional<MapPoint> StageScene::ObjectiveTarget(const PositionSpec& condition) const
{
    const MapPoint viewCentre{viewX + kViewCursorColumn, viewY + kViewCursorRow};
    switch (condition.kind) {
    case kPositionLeader:
        return IsUnitActive(leader) != 0 ? MapPoint{leader->x, leader->y} : viewCentre;
    case kPositionEnemy: {
        const EnemyUnit* enemy = EnemyOfPlacement(condition.placementIndex);
        return IsUnitActive(enemy) != 0 ? MapPoint{enemy->x, enemy->y} : viewCentre;
    }
    case kPositionGroup:
        if (const PositionGroup* group = CurrentStage.PositionGroupAt(condition.group))
            return MapPoint{group->anchorX, group->anchorY};
        return viewCentre;
    case kPositionCell:
        return board.IsInside(condition.x, condition.y) ? MapPoint{condition.x, condition.y} : viewCentre;
    default:
        return std::nullopt;
    }
}

// Step 1 is the list, step 3 the map with the chosen condition's target, and step 2 the status
// view opened from that map. Step 2 returns to step 3, and cancelling step 3 returns to the list.
void StageScene::StateObjectives()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        noConditions = BuildObjectiveRows() ? 0 : 1;
        selectedCondition = nullptr;
        Top() = CursorEntry{};
        subState = 1;
    }
    // Worked out anew each frame from the selected condition; a second group of 0 means no area is
    // marked.
    const PositionGroup* secondGroup = selectedCondition != nullptr && selectedCondition->secondGroup != 0
                                           ? CurrentStage.PositionGroupAt(selectedCondition->secondGroup)
                                           : nullptr;
    const Vector<MapPoint>* overlay = secondGroup != nullptr ? &secondGroup->cells : nullptr;
    if (subState == 1) {
        MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kObjectives.x, kObjectivesOriginY, 0, menu::kRowHeight,
                                 1, kObjectiveRowCount);
        DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
        // noConditions guards the skipping: with no filled row the cursor would move on every
        // frame and never settle.
        if (noConditions == 0 && objectiveRows[Top().row] == nullptr) {
            // Empty rows are passed over, one a frame, the way the cursor was going.
            const bool up = (input.dirHistory & kDirUp) != 0;
            // Adding the count less one steps back without going negative: from row 0 upwards the
            // result is the last row.
            Top().row = (Top().row + (up ? kObjectiveRowCount - 1 : 1)) % kObjectiveRowCount;
            // The row was changed by hand, not by MoveGrid, so the pixel position has to be
            // brought into line as well.
            Top().y = kObjectivesOriginY + menu::kRowHeight * Top().row;
        } else if (Triggered(0) && noConditions == 0) {
            // Not null here, since the branch above has taken the empty rows.
            selectedCondition = objectiveRows[Top().row];
            if (!selectedCondition->IsSpecified()) {
                PlaySystemSe(kSeError);
            } else {
                PlaySystemSe(kSeDecide);
                MenuCursorStack.Push(0);
                if (const std::optional<MapPoint> target = ObjectiveTarget(*selectedCondition))
                    SetCursor(MenuCursorStack.current, target->x, target->y);
                subState = 3;
                return;
            }
        } else if (Triggered(1)) {
            // savedState and savedSubState were stored by EnterMenuEntry, so the view returns to
            // whichever menu opened it.
            CancelTo(savedState, savedSubState);
            return;
        }
        DrawStage();
        DrawObjectives();
        menu::DrawMenuCursor(&gfx::BackBuffer, Top());
        return;
    }
    if (subState == 2) {
        RunStatusViewBelow(overlay, 3);
        return;
    }
    // The condition's target on the map.
    MoveMapCursor(&input);
    if (Triggered(0)) {
        if (DecideOpensStatusView())
            return;
    } else if (Triggered(1)) {
        CancelTo(state, 1);
        return;
    }
    DrawCursorMap(&input, nullptr, overlay);
}
