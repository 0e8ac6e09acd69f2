// The board's stage set-up, the unit grid, placement and the map cursor.
#include "game/stage/StageBoard.h"

#include "base/Report.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "game/stage/BoardScratch.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "platform/Cp932.h"

#include <algorithm>

// Sets every cell to 0, so earlier contents are lost even when the size stays the same. Negative
// sizes become an empty grid.
void BoardGrid::Resize(int32_t width, int32_t height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    values_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
}

void BoardGrid::Fill(int32_t value)
{
    std::fill(values_.begin(), values_.end(), value);
}

StageBoard::StageBoard() : groupFlags(kEnemyGroupCount, 0), scratch_(std::make_unique<BoardScratch>())
{
    // Group 0 is on from the start. Enemies of the other groups stay inactive until their flag is
    // set.
    groupFlags[0] = 1;
}

// Defined here, where BoardScratch.h is included, because deleting the scratch object needs its
// full type.
StageBoard::~StageBoard() = default;

// Must run before units are placed: it empties the unit grid and gives the four value grids the
// same size, which the bounds test in IsInside stands for.
void StageBoard::SizeToStage()
{
    width_ = std::max(CurrentStage.width, 0);
    height_ = std::max(CurrentStage.height, 0);
    units_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), nullptr);
    for (BoardGrid* grid : {&moveGrid, &threatGrid, &attackGrid, &distanceGrid})
        grid->Resize(width_, height_);
}

void StageBoard::PlaceEnemiesAtStart()
{
    for (EnemyUnit* enemy : enemies) {
        if (enemy == nullptr)
            continue;
        // Reporting does not skip the enemy. IsGroupOn below is false for an invalid group, so the
        // enemy ends up off the map.
        if (!IsValidEnemyGroup(enemy->enemyGroup))
            ReportError(platform::Sjis("敵 %s のグループ %d は 0～100 の外なので出撃しません"), enemy->name.c_str(),
                        enemy->enemyGroup);
        if (IsInside(enemy->x, enemy->y) && IsGroupOn(enemy)) {
            enemy->onMap = 1;
            units_[static_cast<std::size_t>(enemy->y) * width_ + enemy->x] = enemy;
        } else {
            enemy->onMap = 0;
        }
    }
}

void StageBoard::ResolveDeploymentArea()
{
    // A stage may name a group that does not exist. The pointer is then null, and the two
    // functions below answer for that case.
    CurrentStage.deploymentArea = CurrentStage.PositionGroupAt(CurrentStage.deploymentGroup);
    if (CurrentStage.deploymentArea == nullptr)
        ReportError(platform::Sjis("出撃位置のグループ %d がないので、出撃できるマスはありません"),
                    CurrentStage.deploymentGroup);
}

const Vector<MapPoint>& StageBoard::DeploymentCells() const
{
    // Returns a reference, so the fallback has to be a member that outlives the call, not a
    // temporary.
    return CurrentStage.deploymentArea != nullptr ? CurrentStage.deploymentArea->cells : noDeploymentGroup_.cells;
}

MapPoint StageBoard::DeploymentAnchor() const
{
    if (CurrentStage.deploymentArea == nullptr)
        return MapPoint{0, 0};
    return MapPoint{CurrentStage.deploymentArea->anchorX, CurrentStage.deploymentArea->anchorY};
}

bool StageBoard::IsInside(int32_t x, int32_t y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_;
}

bool StageBoard::IsUnitActive(const Unit* unit) const
{
    if (unit == nullptr || unit->onMap == 0 || unit->defeated != 0)
        return false;
    // Groups matter for enemies only. A player unit's group number is not looked at.
    return unit->enemySide == 0 || IsGroupOn(unit);
}

bool StageBoard::CanAct(const Unit* unit, int32_t phaseSide) const
{
    if (!IsUnitActive(unit) || unit->acted != 0)
        return false;
    return unit->enemySide == 0 ? phaseSide == kPhasePlayer : phaseSide == kPhaseEnemy;
}

bool StageBoard::IsOpponent(const Unit* a, const Unit* b) const
{
    // The two units are not treated alike: a must be active, while b just has to exist and be on
    // the other side.
    return IsUnitActive(a) && b != nullptr && a->enemySide != b->enemySide;
}

bool StageBoard::IsGroupOn(const Unit* unit) const
{
    return unit != nullptr && IsValidEnemyGroup(unit->enemyGroup) && groupFlags.IsValidIndex(unit->enemyGroup) &&
           groupFlags[unit->enemyGroup] != 0;
}

std::optional<MapPoint> StageBoard::FindLeaderCell() const
{
    // Searches the grid row by row from the top, not the list of allies, so a leader who has not
    // been placed is not found.
    for (int32_t y = 0; y < height_; ++y)
        for (int32_t x = 0; x < width_; ++x) {
            const Unit* unit = UnitAt(x, y);
            if (unit != nullptr && unit->enemySide == 0 && unit->leader != 0)
                return MapPoint{x, y};
        }
    return std::nullopt;
}

Unit* StageBoard::UnitAt(int32_t x, int32_t y) const
{
    // Cells are stored row by row: with a width of 20, cell (3, 2) is at index 2 * 20 + 3 = 43.
    return IsInside(x, y) ? units_[static_cast<std::size_t>(y) * width_ + x] : nullptr;
}

Unit* StageBoard::UnitAtCursor(const MenuCursor& cursor) const
{
    return cursor.current != nullptr ? UnitAt(cursor.current->col, cursor.current->row) : nullptr;
}

// Writes the new cell without clearing the old one or asking who stands there. MoveUnit and
// DeployAt see to both before they call it.
bool StageBoard::PlaceUnitAt(Unit* unit, int32_t x, int32_t y)
{
    if (unit == nullptr || !IsInside(x, y))
        return false;
    unit->x = x;
    unit->y = y;
    // Called after the coordinates are set, so that a held event can follow its carrier to the new
    // cell.
    unit->MoveHeldEvent();
    units_[static_cast<std::size_t>(y) * width_ + x] = unit;
    return true;
}

bool StageBoard::MoveUnit(Unit* unit, int32_t x, int32_t y, const BoardGrid* grid)
{
    if (unit == nullptr || !IsInside(x, y))
        return false;
    // With a grid given, the cell's value must be positive. A null grid lifts that limit.
    if (grid != nullptr && grid->At(x, y) <= 0)
        return false;
    const Unit* there = UnitAt(x, y);
    // Finding the unit itself on the cell is allowed, so a move that stays in place succeeds. The
    // refusals all come before the first change to the grid.
    if (there != nullptr && there != unit)
        return false;
    // A unit that is not on its recorded cell (placed nowhere, or overwritten there) leaves the
    // unit standing there in place.
    if (UnitAt(unit->x, unit->y) == unit)
        units_[static_cast<std::size_t>(unit->y) * width_ + unit->x] = nullptr;
    return PlaceUnitAt(unit, x, y);
}

bool StageBoard::TakeOffGrid(Unit* unit)
{
    if (unit == nullptr)
        return false;
    // Searches by pointer instead of trusting the unit's coordinates. A unit that is not found
    // keeps its onMap value.
    const auto cell = std::find(units_.begin(), units_.end(), unit);
    if (cell == units_.end())
        return false;
    unit->onMap = 0;
    *cell = nullptr;
    return true;
}

void StageBoard::RemoveUnitFromGrid(const Unit* unit)
{
    if (unit == nullptr)
        return;
    // Clears every cell that points to the unit and, unlike TakeOffGrid, leaves onMap alone. The
    // cast just matches the grid's element type, and the unit is not written to.
    std::replace(units_.begin(), units_.end(), const_cast<Unit*>(unit), static_cast<Unit*>(nullptr));
}

bool StageBoard::DeployAt(Unit* unit, const MapPoint& point)
{
    if (!IsInside(point.x, point.y) || !PositionGroupContainsPoint(point, DeploymentCells()))
        return false;
    Unit* there = UnitAtPoint(point);
    // An enemy standing on a deployment cell can be neither replaced nor cleared away.
    if (there != nullptr && there->enemySide != 0)
        return false;
    // Deploying no unit means emptying the cell, and an already empty cell counts as success.
    if (unit == nullptr) {
        if (there != nullptr)
            TakeOffGrid(there);
        return true;
    }
    // The previous occupant leaves the map and is not swapped to the newcomer's old cell.
    if (there != nullptr && there != unit)
        TakeOffGrid(there);
    if (unit->onMap != 0)
        TakeOffGrid(unit);
    // Set after TakeOffGrid, which resets it to 0 for a unit that was already deployed.
    unit->onMap = 1;
    return PlaceUnitAt(unit, point.x, point.y);
}

void StageBoard::AttachEventsToHolders()
{
    // The holders are cleared first, because the pass below skips events that already have one.
    for (Event& event : CurrentStage.events)
        event.holder = nullptr;
    auto attach = [this](auto& units) {
        for (Event& event : CurrentStage.events) {
            if (event.heldFlag == 0 || event.holder != nullptr)
                continue;
            for (Unit* unit : units) {
                // Matches by coordinates, not through the grid, so units that are not on the map
                // can receive an event too.
                if (unit != nullptr && unit->x == event.x && unit->y == event.y) {
                    unit->heldEvent = &event;
                    event.holder = unit;
                    break;
                }
            }
        }
    };
    // Player units come first: where a player unit and an enemy share an event's cell, the player
    // unit becomes the holder.
    attach(allies);
    attach(enemies);
}

bool StageBoard::SetCursor(MenuCursor& cursor, int32_t x, int32_t y)
{
    if (cursor.current == nullptr || !IsInside(x, y))
        return false;
    cursor.current->col = x;
    cursor.current->row = y;
    CenterView(*cursor.current);
    // The cursor keeps one fixed place on the screen, and the map view moves beneath it.
    cursor.current->x = kMapCursorPixelX;
    cursor.current->y = kMapCursorPixelY;
    return true;
}

void StageBoard::CenterView(const CursorEntry& entry)
{
    // The view is not held to the map's edges: at column 0, viewX is -kViewCursorColumn.
    viewX = entry.col - kViewCursorColumn;
    viewY = entry.row - kViewCursorRow;
}

void StageBoard::CursorToViewCenter(MenuCursor& cursor)
{
    if (cursor.current == nullptr)
        return;
    // The reverse of CenterView: the cell is worked out from the view. The result is not checked
    // against the board.
    cursor.current->col = viewX + kViewCursorColumn;
    cursor.current->row = viewY + kViewCursorRow;
    cursor.current->x = kMapCursorPixelX;
    cursor.current->y = kMapCursorPixelY;
}

void StageBoard::MoveMapCursor(MenuCursor& cursor, const InputState& input)
{
    // An empty map is refused because the clamps below would get an upper bound of -1, under their
    // lower bound of 0.
    if (cursor.current == nullptr || width_ <= 0 || height_ <= 0)
        return;
    CursorEntry& entry = *cursor.current;
    // Holding the button of bit 2 moves the cursor three cells at a time.
    const int32_t step = (input.buttonBits & (1u << 2)) != 0 ? 3 : 1;
    int64_t x = entry.col;
    int64_t y = entry.row;
    // Left wins if both left and right are set. The vertical pair is tested on its own, so
    // diagonal moves work.
    if ((input.dirBits & kDirLeft) != 0)
        x -= step;
    else if ((input.dirBits & kDirRight) != 0)
        x += step;
    if ((input.dirBits & kDirUp) != 0)
        y -= step;
    else if ((input.dirBits & kDirDown) != 0)
        y += step;
    // A long step stops at the edge: with a width of 20, column 18 plus 3 gives 21, which becomes
    // 19.
    entry.col = static_cast<int32_t>(std::clamp<int64_t>(x, 0, width_ - 1));
    entry.row = static_cast<int32_t>(std::clamp<int64_t>(y, 0, height_ - 1));
    CenterView(entry);
    entry.x = kMapCursorPixelX;
    entry.y = kMapCursorPixelY;
}
