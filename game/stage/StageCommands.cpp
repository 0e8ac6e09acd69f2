// The 18 event commands, run on the event thread one step at a time: each returns 0 while its
// command is in progress (it runs again in the next step) and nonzero when it is finished. Sounds
// and the stage music are never started here; they go to the game thread as requests.
#include "data/ValueOperations.h"
#include "game/EventPageRunner.h"
#include "game/battle/BattleMath.h"
#include "game/stage/EventMatching.h"
#include "game/stage/StageScene.h"

#include "base/Report.h"
#include "data/EventEffects.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "game/SceneManager.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Cp932.h"

#include <algorithm>

namespace {

// The message window over the stage.
constexpr int kMessageX = 80;
constexpr int kMessageY = 366;
constexpr int kMessageWidth = 480;
constexpr int kMessageHeight = 64;

// Which cells a map-chip command changes, and the land index that means any land.
constexpr int kMapChipAnyLand = -1;
// Cursor targets of command 3.
enum CursorTarget : int32_t { kCursorEventCell = 0, kCursorLeader = 1, kCursorGroupAnchor = 2, kCursorCell = 3 };
// The stat command 10 changes.
enum StatusTarget : int32_t { kStatusHp = 0, kStatusSp = 1 };

constexpr uint16_t kDecideButton = 1;

// Without a current runner the request is dropped silently.
void PostRequest(int kind, int value)
{
    if (EventPageRunner* runner = CurrentEventPageRunner())
        runner->PostRequest(kind, value, 0);
}

bool InsideMap(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < CurrentStage.width && y < CurrentStage.height;
}

// Null for an index the stage does not have. The pointer goes into CurrentStage's own list, so it
// is good only while that list is unchanged.
const PositionGroup* GroupAt(int32_t index)
{
    return CurrentStage.positionGroups.IsValidIndex(index) ? &CurrentStage.positionGroups[index] : nullptr;
}

// A party member leaving through command 15 leaves the map first.
void TakePartyUnitOffMap(FriendUnit& unit)
{
    // The grid holds plain pointers, so the unit's cells are emptied before it leaves the party.
    // That call leaves the unit's flags alone, hence the separate onMap reset, which also runs
    // when no stage scene is current.
    if (StageScene* stage = CurrentStageScene())
        stage->RemoveUnitFromGrid(&unit);
    unit.onMap = 0;
}

} // namespace

int StageScene::CmdNone()
{
    return 1;
}

int StageScene::CmdMessage()
{
    // Tested before drawing: the step that sees the button requests the sound and finishes without
    // drawing the window again.
    if ((InputStates[0].buttonBits & kDecideButton) != 0) {
        PostRequest(kRequestPlaySound, kSeMessage);
        return 1;
    }
    DrawBackground();
    DrawUnits();
    // An act without a string parameter shows an empty window instead of reading past the list.
    const char* text = currentAct->stringParams.IsValidIndex(0) ? currentAct->stringParams[0].text.c_str() : "";
    gfx::Fonts[0].TextOutFrame(&gfx::BackBuffer, kMessageX, kMessageY, kMessageWidth, kMessageHeight, text, 0);
    return 0;
}

int StageScene::CmdWait()
{
    // Set up once, in the first step. This relies on commandProgress being 0 when the command
    // begins; it is not reset here.
    if (commandProgress == 0) {
        waitCounter = 0;
        waitLength = currentAct->Param(0);
        commandProgress = 1;
    }
    // The length counts sixtieths of a second and is converted to steps at the current frame rate:
    // 90 at rate 30 gives 90 * 30 / 60 = 45. The product is 64-bit so a long wait cannot overflow,
    // and a rate below 1 counts as 1. The division rounds down, so a length of 1 at rate 30 gives
    // 0 and finishes at once, as does a negative length.
    const int64_t frames = static_cast<int64_t>(waitLength) * std::max(gSceneManager.frameRate, 1) / 60;
    if (waitCounter >= frames)
        return 1;
    ++waitCounter;
    DrawBackground();
    DrawUnits();
    return 0;
}

int StageScene::CmdMoveCursor()
{
    int32_t x = 0;
    int32_t y = 0;
    switch (currentAct->Param(0)) {
    case kCursorEventCell:
        x = currentEvent->x;
        y = currentEvent->y;
        break;
    case kCursorLeader:
        // With no active leader the cursor stays where it is and the event goes on.
        if (IsUnitActive(leader) == 0)
            return 1;
        x = leader->x;
        y = leader->y;
        break;
    case kCursorGroupAnchor: {
        const PositionGroup* group = GroupAt(currentAct->Param(1));
        if (group == nullptr)
            return 1;
        x = group->anchorX;
        y = group->anchorY;
        break;
    }
    case kCursorCell:
        x = currentAct->Param(2);
        y = currentAct->Param(3);
        break;
    default:
        return 1;
    }
    // A cell outside the map is no cursor target.
    if (InsideMap(x, y))
        SetCursor(MenuCursorStack.current, x, y);
    // A refused cell also counts as finished; returning 0 would run the command again in every
    // step.
    return 1;
}

int StageScene::CmdEnemyGroup()
{
    const int32_t group = currentAct->Param(0);
    const int32_t value = currentAct->Param(1);
    if (!enemyGroupFlags.IsValidIndex(group)) {
        ReportPrintf(platform::Sjis("敵グループ %d はありません（0～100）"), static_cast<int>(group));
        return 1;
    }
    const int32_t old = enemyGroupFlags[group];
    enemyGroupFlags[group] = value;
    // Writing the value the flag already has must not place enemies again that are already
    // standing on the map.
    if (old == value)
        return 1;
    for (EnemyUnit* enemy : enemies) {
        // Group 0 is left out: its flag may change, but its enemies are neither removed nor placed
        // here. Defeated enemies and those with a position outside the map are skipped too.
        if (enemy == nullptr || enemy->defeated != 0 || enemy->enemyGroup == 0 || enemy->enemyGroup != group ||
            !InsideMap(enemy->x, enemy->y))
            continue;
        if (value == 0) {
            // Both are needed, since clearing the grid leaves the flag set. The position is not
            // changed here, so switching the group on later searches from that cell.
            enemy->onMap = 0;
            RemoveUnitFromGrid(enemy);
        } else if (PlaceUnitNear(enemy, enemy->x, enemy->y) != 0) {
            // Only an enemy that found a cell is on the map; one without would share a cell.
            enemy->onMap = 1;
        }
    }
    return 1;
}

int StageScene::CmdEventVariable()
{
    ApplyOperation(&currentEvent->eventVariable, currentAct->Param(1), currentAct->Param(0), kVariableMin, kVariableMax);
    return 1;
}

int StageScene::CmdVariable()
{
    return EventCmd_Variable(*currentAct);
}

int StageScene::CmdMapChip()
{
    const int32_t land = currentAct->Param(1);
    const int32_t newLand = currentAct->Param(2);
    // Changes one cell if it passes the land filter. With land 3 and newLand 7, a cell of 3
    // becomes 7 and a cell of 5 stays; with land -1 both become 7. Cells outside the map are
    // skipped, so the cases below pass coordinates unchecked.
    auto change = [&](int32_t x, int32_t y) {
        if (!InsideMap(x, y))
            return;
        // A reference into the live stage, so range walks started afterwards read the new terrain.
        int32_t& cell = CurrentStage.cells[CurrentStage.CellIndex(x, y)];
        if (land == kMapChipAnyLand || cell == land)
            cell = newLand;
    };
    switch (currentAct->Param(0)) {
    case kAreaWholeMap:
        for (int32_t y = 0; y < CurrentStage.height; ++y)
            for (int32_t x = 0; x < CurrentStage.width; ++x)
                change(x, y);
        break;
    case kAreaEventCell:
        change(currentEvent->x, currentEvent->y);
        break;
    case kAreaPositionGroup:
        // A group the stage does not have changes nothing.
        if (const PositionGroup* group = GroupAt(currentAct->Param(3)))
            for (const MapPoint& point : group->cells)
                change(point.x, point.y);
        break;
    default:
        break;
    }
    return 1;
}

int StageScene::CmdEventGraphic()
{
    currentPage->graphic = currentAct->Param(0);
    return 1;
}

int StageScene::CmdBgm()
{
    // The change comes before the request, so it is already made when the game thread restarts the
    // music. Other slots are changed without a restart.
    EventCmd_ChangeBgm(*currentAct);
    if (currentAct->Param(0) == kBgmSlotStage)
        PostRequest(kRequestRestartStageMusic, 0);
    return 1;
}

int StageScene::CmdStatus()
{
    Vector<Unit*> targets;
    // Nonzero takes the units already matched for the event; zero evaluates a condition of the
    // command's own from parameters 1 to 3.
    if (currentAct->Param(0) != 0)
        targets = matchedUnits;
    else
        EvalCondition(&targets, triggerUnit, currentEvent, currentAct->Param(1), currentAct->Param(2),
                      currentAct->Param(3));
    const int32_t stat = currentAct->Param(4);
    if (stat != kStatusHp && stat != kStatusSp)
        return 1;
    for (Unit* target : targets) {
        UnitStat& entry = target->stats[stat == kStatusHp ? kStatHp : kStatSp];
        int64_t amount = currentAct->Param(5);
        // Parameter 5 is then a percentage of the stat's base, not of its current value: base 80
        // with 25 gives 20.
        if (currentAct->Param(6) != 0)
            amount = PercentRound(entry.base, currentAct->Param(5));
        // HP stops at 1, so this command cannot defeat a unit, while SP may fall to 0. With 10 HP,
        // an amount of -50 leaves 1. The base is the upper limit for both.
        AddClamped(&entry.current, amount, stat == kStatusHp ? 1 : 0, entry.base);
    }
    return 1;
}

int StageScene::CmdMoney()
{
    return EventCmd_Money(*currentAct);
}

int StageScene::CmdItems()
{
    return EventCmd_Items(*currentAct);
}

int StageScene::CmdShop()
{
    if (commandProgress == 0) {
        // This cursor level belongs to the shop and is paired with the Pop after its last step.
        MenuCursorStack.Push(0);
        ItemSlotList goods;
        for (const EventItemRef& ref : currentAct->itemRefs)
            if (ref.itemId >= 0 && static_cast<std::size_t>(ref.itemId) < ItemTable.size())
                goods.push_back(ItemSlot(ref.itemId, 99));
        // The shop keeps this callback over many steps and it captures this, so the scene must
        // outlive the shop's run.
        shop.SetOwner(
            [this] {
                DrawBackground();
                DrawUnits();
            },
            false);
        shop.SetGoods(goods);
        // Nonzero also records the goods in the player's progress, sorted once after the last is
        // added.
        if (currentAct->Param(0) != 0) {
            for (const ItemSlot& item : goods)
                CurrentProgress.AddShopGoods(item);
            CurrentProgress.SortShopGoods();
        }
        // Without this the next step would push another cursor level and set the shop up afresh.
        commandProgress = 1;
    }
    if (shop.Run() == 0)
        return 0;
    MenuCursorStack.Pop(1);
    return 1;
}

int StageScene::CmdCompanionShop()
{
    return EventCmd_CompanionShop(*currentAct);
}

int StageScene::CmdParty()
{
    // Handed over as a callback, since ApplyPartyChange receives only the act and not the scene.
    return ApplyPartyChange(*currentAct, TakePartyUnitOffMap);
}

int StageScene::CmdStageClear()
{
    // Only records the result; the command itself ends nothing. CmdGameOver writes the same
    // member, so the later of the two wins.
    eventResult = kEventResultClear;
    return 1;
}

int StageScene::CmdGameOver()
{
    eventResult = kEventResultGameOver;
    return 1;
}
