// The stage's life cycle and turn flow: Init, the fade in and the return from a battle, the start
// of the attack, the player phase's cursor, move and actions, the map menu's turn end, the enemy
// phase, the battle hand-over, the stage clear and the game over.
#include "game/stage/StageScene.h"

#include "base/MessageBoxes.h"
#include "data/GameProgress.h"
#include "data/SystemData.h"
#include "data/WorldMap.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "game/SceneMusic.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/Clock.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kStageTrack = 2;
constexpr int kFieldChannel = 0;
constexpr int kWordSheet = 20;
constexpr int kKeyed = 1;
// The surfaces the stage draws from; released when the stage ends.
constexpr int kStageSheets[] = {2, 5, 6, 7, 12, 13, 15, 20};
constexpr int kClearCounterStart = 240;
constexpr int kGameOverCounterStart = 200;
constexpr int kBannerX = 160;
constexpr int kBannerY = 176;
constexpr int kBannerW = 320;
constexpr int kBannerH = 128;
constexpr int kRewardY = 320;
constexpr int kAttackChoiceX = 248;
constexpr int kChoiceX = 256;
constexpr int kChoiceY = 224;
constexpr std::uint32_t kAutoTurnEndPauseMs = 1000;

bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

CursorEntry& Top() { return *MenuCursorStack.current; }

} // namespace

StageScene::StageScene() : Scene(kSceneStage)
{
    BeginStateTable();
    AddState(&StageScene::StateDeployMenu);     // 1
    AddState(&StageScene::StateDeploy);         // 2
    AddState(&StageScene::StateSwap);           // 3
    AddState(&StageScene::StateRemove);         // 4
    AddState(&StageScene::StateViewMap);        // 5
    AddState(&StageScene::StateObjectives);     // 6
    AddState(&StageScene::StateAttackStart);    // 7
    AddState(&StageScene::StateRetreat);        // 8
    AddState(&StageScene::StateMapCursor);      // 9
    AddState(&StageScene::StateMove);           // 10
    AddState(&StageScene::StateSpecialCommand); // 11
    AddState(&StageScene::StateAttackTarget);   // 12
    AddState(&StageScene::StateActionDone);     // 13
    AddState(&StageScene::StateSkill);          // 14
    AddState(&StageScene::StateItem);           // 15
    AddState(&StageScene::StateMapMenu);        // 16
    AddState(&StageScene::StateSearch);         // 17
    AddState(&StageScene::StateObjectives);     // 18
    AddState(&StageScene::StatePartyItems);     // 19
    AddState(&StageScene::StateTurnEnd);        // 20
    AddState(&StageScene::StateBattle);         // 21
    AddState(&StageScene::StateNextEnemy);      // 22
    AddState(&StageScene::StateEnemyActs);      // 23
    AddState(&StageScene::StateEventThread);    // 24
    AddState(&StageScene::StateUnused);         // 25
    AddState(&StageScene::StateUnused);         // 26
    AddState(&StageScene::StateStageClear);     // 27
    AddState(&StageScene::StateGameOver);       // 28
    EndStateTable();                            // 29

    const CommandHandler handlers[kCommandCount] = {
        &StageScene::CmdNone,         &StageScene::CmdMessage,       &StageScene::CmdWait,
        &StageScene::CmdMoveCursor,   &StageScene::CmdEnemyGroup,    &StageScene::CmdEventVariable,
        &StageScene::CmdVariable,     &StageScene::CmdMapChip,       &StageScene::CmdEventGraphic,
        &StageScene::CmdBgm,          &StageScene::CmdStatus,        &StageScene::CmdMoney,
        &StageScene::CmdItems,        &StageScene::CmdShop,          &StageScene::CmdCompanionShop,
        &StageScene::CmdParty,        &StageScene::CmdStageClear,    &StageScene::CmdGameOver,
    };
    for (int code = 0; code < kCommandCount; ++code)
        commandHandlers[code] = handlers[code];

    const int32_t clearIndex = CurrentProgress.clearFlagIndex;
    replayFlag = clearIndex == 0 ? 1 : (CurrentProgress.flags.IsValidIndex(clearIndex) ? CurrentProgress.flags[clearIndex] : 0);
}

StageScene::~StageScene()
{
    for (int number : kStageSheets)
        gfx::DDReleaseSurface(&gfx::SurfaceTable[static_cast<std::size_t>(number)]);
}

void StageScene::Run()
{
    // Decide, cancel and the terrain-window button.
    RunFrame(11);
}

void StageScene::Init()
{
    const char* music = GameSystem.bgmNames[kBgmSlotStage].c_str();
    if (!CurrentStage.musicFile.empty()) {
        CurrentProgress.SetBgmName(kBgmSlotStage, CurrentStage.musicFile);
        music = CurrentStage.musicFile.c_str();
    }
    SetSceneMusic(kStageTrack, kFieldChannel, music);
    if (!gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), kStageSheets, static_cast<int>(std::size(kStageSheets))))
        OutOfMemory();

    deployMenuCount = BuildMenuIds(GameSystem.deployMenu, deployMenuIds, static_cast<int>(std::size(deployMenuIds)));
    actionMenuEnabledCount =
        BuildMenuIds(GameSystem.actionMenu, actionMenuEnabledIds, static_cast<int>(std::size(actionMenuEnabledIds)));
    mapMenuCount = BuildMenuIds(GameSystem.mapMenu, mapMenuIds, static_cast<int>(std::size(mapMenuIds)));

    board.SizeToStage();
    leader = nullptr;
    for (FriendUnit& unit : PartyList) {
        unit.ClearAllFlags();
        unit.heldEvent = nullptr;
        if (unit.classId != 0 && unit.leader != 0)
            leader = &unit;
    }

    LoadStageEnemies(enemyUnits, enemies, CurrentStage.enemyPlacements,
                     [](int32_t index) -> const PositionGroup* { return CurrentStage.PositionGroupAt(index); });
    for (EnemyUnit& enemy : enemyUnits)
        enemy.heldEvent = nullptr;
    board.PlaceEnemiesAtStart();

    board.ResolveDeploymentArea();
    const MapPoint anchor = board.DeploymentAnchor();
    SetCursor(MenuCursorStack.current, anchor.x, anchor.y);
    MenuCursorStack.Clear();
}

void StageScene::Start()
{
    DrawBackground();
    DrawUnits();
    if (!gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    if (gSceneManager.previous != kSceneBattle) {
        if (FireTrigger(nullptr, kTimingStageStart) != 0)
            return;
        MenuCursorStack.Clear();
        state = kStageDeployMenu;
        subState = 0;
        return;
    }

    // Back from a battle: the stage's music again, then the after-battle timings in order until
    // one ends the stage.
    ResumeSceneMusic(kStageTrack, kFieldChannel);
    MenuCursorStack.Clear();
    Unit* ally = battleRequest.ally;
    Unit* enemy = battleRequest.enemy;
    if (FireTrigger(actingUnit, kTimingAfterBattle) != 0 || FireTrigger(actingUnit, kTimingHolderAfterBattle) != 0)
        return;
    if (enemy != nullptr && enemy->defeated != 0) {
        if (FireTrigger(actingUnit, kTimingAllyWon) != 0 || FireTrigger(actingUnit, kTimingHolderAllyWon) != 0)
            return;
    } else if (ally != nullptr && ally->defeated != 0) {
        if (ally->leader != 0 && FireTrigger(actingUnit, kTimingLeaderLost) != 0)
            return;
        if (FireTrigger(actingUnit, kTimingAllyLost) != 0 || FireTrigger(actingUnit, kTimingHolderAllyLost) != 0)
            return;
    }
    subState = 0;
    if (side == kPhaseEnemy) {
        if (FireActionEnd(enemy) != 0)
            return;
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    if (IsUnitActive(ally) != 0)
        SetCursor(MenuCursorStack.current, ally->x, ally->y);
    if (GameSystem.actAgainAfterDefeat != 0 && enemy != nullptr && enemy->defeated != 0)
        actAgainPending = 1;
    state = kStageActionDone;
}

void StageScene::Exit()
{
    DrawBackground();
    DrawUnits();
    if (!gfx::DDFadeOut(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, 16);
    // To the world map the stage ends; to a battle it stays alive and resumes in Start.
    CompleteExit(gSceneManager.next == kSceneWorldMap ? AfterExit::kRelease : AfterExit::kKeepAlive);
}

int StageScene::RunChoice(const char* text, int cursorX)
{
    InputState& input = InputStates[0];
    MenuCursorStack.MoveGrid(&input.dirBits, cursorX, kChoiceY, 0, menu::kRowHeight, 1, 2);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(0)) {
        PlaySystemSe(kSeDecide);
        return Top().row == 0 ? 0 : 1;
    }
    if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        return 1;
    }
    DrawStage();
    menu::DrawCentredQuestion(&gfx::BackBuffer, menu::kCentred, text);
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
    return -1;
}

void StageScene::StateAttackStart()
{
    if (subState == 0) {
        if (!board.FindLeaderCell()) {
            PlaySystemSe(kSeError);
            subState = 1;
        } else {
            Top().col = 0;
            Top().row = 1;
            subState = 2;
        }
    }
    if (subState == 1) {
        if (Triggered(0)) {
            PlaySystemSe(kSeDecide);
            MenuCursorStack.Pop(1);
            state = kStageDeployMenu;
            subState = 0;
            return;
        }
        DrawStage();
        gfx::Fonts[0].TextOutFrame(&gfx::BackBuffer, menu::kCentred, menu::kCentred, 0, 0,
                                   platform::Sjis("リーダーをはいちしてください！"), 0);
        return;
    }
    const int choice = RunChoice(platform::Sjis("こうりゃくかいし\nやっぱりやめる"), kAttackChoiceX);
    if (choice < 0)
        return;
    if (choice == 1) {
        MenuCursorStack.Pop(1);
        state = kStageDeployMenu;
        subState = 0;
        return;
    }
    allies.clear();
    for (FriendUnit& unit : PartyList)
        if (unit.onMap != 0)
            allies.push_back(&unit);
    AttachEventsToHolders();
    if (FireTurnStart(kTurnPlayer) != 0)
        return;
    state = kStageMapCursor;
    subState = 0;
}

void StageScene::StateRetreat()
{
    if (subState == 0) {
        Top().col = 0;
        Top().row = 1;
        subState = 1;
    }
    const int choice = RunChoice(platform::Sjis("ひきかえす\nやっぱりやめる"), kChoiceX);
    if (choice < 0)
        return;
    if (choice == 0) {
        CurrentProgress.retreatFlag = 1;
        LeaveTo(kSceneWorldMap);
        return;
    }
    MenuCursorStack.Pop(1);
    state = kStageDeployMenu;
    subState = 0;
}

void StageScene::StateMapCursor()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        MenuCursorStack.Clear();
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    if (subState == 1) {
        MoveMapCursor(&input);
        actingUnit = UnitAtCursor(MenuCursorStack.current);
        const bool active = IsUnitActive(actingUnit) != 0;
        if (Triggered(0)) {
            if (!active) {
                PlaySystemSe(kSeDecide);
                MenuCursorStack.Push(0);
                state = kStageMapMenu;
                subState = 0;
                return;
            }
            if (actingUnit->enemySide != kUnitPlayerSide) {
                PlaySystemSe(kSeDecide);
                ComputeMoveRange(actingUnit, actingUnit->x, actingUnit->y);
                MenuCursorStack.Push(1);
                subState = 3;
                return;
            }
            if (CanAct(actingUnit) == 0) {
                PlaySystemSe(kSeError);
            } else {
                PlaySystemSe(kSeDecide);
                ComputeMoveRange(actingUnit, actingUnit->x, actingUnit->y);
                MenuCursorStack.Push(1);
                state = kStageMove;
                subState = 0;
                return;
            }
        } else if (Triggered(1)) {
            PlaySystemSe(kSeDecide);
            if (active) {
                listTop = 0;
                MenuCursorStack.Push(0);
                subState = 2;
                return;
            }
        }
        DrawStage();
        DrawMapCursor();
        DrawUnitStatus(actingUnit);
        DrawTerrainInfo(&input);
        return;
    }
    if (subState == 2) {
        if (RunStatusView(actingUnit, nullptr) == kStatusViewCancel) {
            MenuCursorStack.Pop(1);
            subState = 1;
        }
        return;
    }
    // An enemy's movement range.
    if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(2);
        subState = 1;
        return;
    }
    DrawStage(&movementGrid);
    DrawTerrainInfo(&input);
    DrawMapCursor();
}

void StageScene::StateMove()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        CursorToViewCenter(MenuCursorStack.current);
        subState = 1;
    }
    if (subState == 1) {
        MoveMapCursor(&input);
        if (Triggered(0)) {
            PlaySystemSe(kSeDecide);
            if (MoveUnit(actingUnit, Top().col, Top().row, &movementGrid) == 0) {
                PlaySystemSe(kSeError);
            } else {
                MenuCursorStack.Push(0);
                BuildActionMenu(actingUnit);
                subState = 2;
                return;
            }
        } else if (Triggered(1)) {
            PlaySystemSe(kSeCancel);
            MenuCursorStack.Pop(1);
            state = kStageMapCursor;
            subState = 0;
            return;
        }
        DrawStage(&movementGrid);
        DrawTerrainInfo(&input);
        DrawMapCursor();
        return;
    }
    // The action menu of the unit where it now stands.
    const int count = static_cast<int>(actionMenu.size());
    MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kActionMenu.x, StageLayout::kActionMenu.y, 0,
                             menu::kRowHeight, 1, count);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(0)) {
        const int row = Top().row;
        // An empty menu (nothing enabled is offered here) refuses the choice.
        if (row < 0 || row >= count) {
            PlaySystemSe(kSeError);
        } else {
            PlaySystemSe(kSeDecide);
            state = static_cast<int>(actionMenu[static_cast<std::size_t>(row)]) + kStageSpecialCommand;
            subState = 0;
            MenuCursorStack.Push(0);
            return;
        }
    } else if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(1);
        if (MenuCursorStack.previous != nullptr) {
            const CursorEntry before = *MenuCursorStack.previous;
            MoveUnit(actingUnit, before.col, before.row, &movementGrid);
            Top() = before;
            CenterView(MenuCursorStack.current);
        }
        subState = 1;
        return;
    }
    DrawStage();
    DrawUnitStatus(actingUnit);
    DrawActionMenu();
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

void StageScene::StateSpecialCommand()
{
    if (FireTrigger(actingUnit, kTimingPlayerSpecialCommand) != 0 ||
        FireTrigger(actingUnit, kTimingHolderSpecialCommand) != 0)
        return;
    state = kStageActionDone;
    subState = 0;
}

void StageScene::StateAttackTarget()
{
    InputState& input = InputStates[0];
    if (subState == 0) {
        Top() = CursorEntry{};
        ComputeAttackRange(actingUnit->x, actingUnit->y, 1);
        SetCursor(MenuCursorStack.current, actingUnit->x, actingUnit->y);
        subState = 3;
    }
    MoveMapCursor(&input);
    targetUnit = UnitAtCursor(MenuCursorStack.current);
    if (Triggered(0)) {
        if (targetUnit != nullptr && attackGrid.At(Top().col, Top().row) != 0 && IsUnitActive(targetUnit) != 0 &&
            targetUnit->enemySide != actingUnit->enemySide) {
            PlaySystemSe(kSeDecide);
            battleRequest = BattleRequest{actingUnit, targetUnit, TerrainAt(targetUnit->x, targetUnit->y)};
            state = kStageBattle;
            subState = 0;
            return;
        }
        PlaySystemSe(kSeError);
    } else if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(1);
        state = kStageMove;
        subState = 2;
        return;
    }
    DrawStage(&attackGrid);
    DrawMapCursor();
    DrawUnitStatus(targetUnit);
    DrawTerrainInfo(&input);
}

void StageScene::StateActionDone()
{
    if (FireActionEnd(actingUnit) != 0)
        return;
    if (actAgainPending != 0) {
        actAgainPending = 0;
        if (actingUnit != nullptr)
            actingUnit->acted = 0;
    }
    subState = 0;
    if (GameSystem.autoTurnEnd != 0 && side == kPhasePlayer &&
        std::none_of(allies.begin(), allies.end(), [this](const FriendUnit* unit) { return CanAct(unit) != 0; })) {
        if (FireTurnEnd(kTurnPlayer) != 0 || FireTurnStart(kTurnEnemy) != 0)
            return;
        // A pause with the map shown, so that the player sees the phase change.
        DrawStage();
        gSceneManager.Present();
        platform::SleepMs(kAutoTurnEndPauseMs);
        DrawStage();
        gSceneManager.Present();
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    MenuCursorStack.Reset();
    state = kStageMapCursor;
}

void StageScene::StateMapMenu()
{
    InputState& input = InputStates[0];
    if (subState == 0)
        subState = 1;
    MenuCursorStack.MoveGrid(&input.dirBits, StageLayout::kMapMenu.x, StageLayout::kMapMenu.y, 0, menu::kRowHeight, 1,
                             mapMenuCount);
    DSPlayCursorSe(&input.dirBits, 2, kSeCursor);
    if (Triggered(0)) {
        PlaySystemSe(kSeDecide);
        const int row = std::clamp(Top().row, 0, std::max(mapMenuCount - 1, 0));
        const int next = mapMenuIds[row] + kStageSearch;
        if (next == kStageMapObjectives) {
            savedState = state;
            savedSubState = subState;
        }
        MenuCursorStack.Push(0);
        state = next;
        subState = 0;
        return;
    }
    if (Triggered(1)) {
        PlaySystemSe(kSeCancel);
        MenuCursorStack.Pop(1);
        state = kStageMapCursor;
        subState = 0;
        return;
    }
    DrawStage();
    DrawMapMenu();
    menu::DrawMenuCursor(&gfx::BackBuffer, Top());
}

void StageScene::StateSearch()
{
    const auto ready = std::find_if(allies.begin(), allies.end(), [this](const FriendUnit* unit) {
        return IsUnitActive(unit) != 0 && unit->acted == 0;
    });
    if (ready != allies.end())
        SetCursor(MenuCursorStack.current, (*ready)->x, (*ready)->y);
    else
        CursorToViewCenter(MenuCursorStack.current);
    MenuCursorStack.Reset();
    state = kStageMapCursor;
    subState = 0;
}

void StageScene::StateTurnEnd()
{
    if (subState == 0) {
        Top().col = 0;
        Top().row = 1;
        subState = 1;
    }
    const int choice = RunChoice(platform::Sjis("ターンエンド\nやっぱりやめる"), kChoiceX);
    if (choice < 0)
        return;
    if (choice == 1) {
        MenuCursorStack.Pop(1);
        state = kStageMapMenu;
        subState = 0;
        return;
    }
    if (FireTurnEnd(kTurnPlayer) != 0 || FireTurnStart(kTurnEnemy) != 0)
        return;
    MenuCursorStack.Reset();
    state = kStageNextEnemy;
    subState = 0;
}

void StageScene::StateBattle()
{
    if (FireTrigger(actingUnit, kTimingBeforeBattle) != 0 || FireTrigger(actingUnit, kTimingHolderBeforeBattle) != 0)
        return;
    // A before-battle page may have taken one of the two off the map: no fight then, the action
    // simply ends.
    if (IsUnitActive(battleRequest.ally) == 0 || IsUnitActive(battleRequest.enemy) == 0) {
        subState = 0;
        if (side == kPhasePlayer) {
            state = kStageActionDone;
            return;
        }
        if (FireActionEnd(currentEnemy) != 0)
            return;
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    LeaveTo(kSceneBattle);
}

void StageScene::StateNextEnemy()
{
    subState = 0;
    for (EnemyUnit* enemy : enemies) {
        if (enemy == nullptr || IsUnitActive(enemy) == 0 || enemy->acted != 0 || side != kPhaseEnemy)
            continue;
        actingUnit = enemy;
        currentEnemy = enemy;
        SetCursor(MenuCursorStack.current, enemy->x, enemy->y);
        state = kStageEnemyActs;
        return;
    }
    if (FireTurnEnd(kTurnEnemy) != 0)
        return;
    MenuCursorStack.Reset();
    if (IsUnitActive(leader) != 0)
        SetCursor(MenuCursorStack.current, leader->x, leader->y);
    if (FireTurnStart(kTurnPlayer) != 0)
        return;
    state = kStageMapCursor;
}

void StageScene::StateEnemyActs()
{
    auto* enemy = static_cast<EnemyUnit*>(currentEnemy);
    if (subState == 0) {
        targetUnit = nullptr;
        enemyStepCounter = 0;
        CursorToViewCenter(MenuCursorStack.current);
        ComputeMoveRange(enemy, enemy->x, enemy->y);
        ComputeThreatRange(enemy, enemy->x, enemy->y);
        ComputeAttackRange(enemy->x, enemy->y, 1);
        subState = 1;
    }
    // Each step is shown for a while before it is done.
    switch (subState) {
    case 1: DrawStage(&movementGrid); break;
    case 3: DrawStage(targetUnit != nullptr ? &attackGrid : nullptr); break;
    default: DrawStage(); break;
    }
    DrawMapCursor();
    if (++enemyStepCounter < EnemyStepWait(gSceneManager.frameRate))
        return;
    enemyStepCounter = 0;

    switch (subState) {
    case 1:
        targetUnit = PlanEnemyAction(enemy);
        MoveUnit(enemy, enemy->aiDestinationX, enemy->aiDestinationY, &movementGrid);
        SetCursor(MenuCursorStack.current, enemy->x, enemy->y);
        subState = 2;
        return;
    case 2:
        if (targetUnit != nullptr) {
            SetCursor(MenuCursorStack.current, targetUnit->x, targetUnit->y);
            if (aiChoice == kAiAttack)
                ComputeAttackRange(targetUnit->x, targetUnit->y, 1);
            else if (aiChoice == kAiSkill)
                ComputeAttackRange(targetUnit->x, targetUnit->y, 0);
        }
        subState = 3;
        return;
    case 3:
        subState = 4;
        return;
    default:
        break;
    }
    if (ExecuteEnemyAction(enemy, targetUnit) != 0) {
        state = kStageBattle;
        subState = 0;
        return;
    }
    if (FireActionEnd(enemy) != 0)
        return;
    MenuCursorStack.Reset();
    state = kStageNextEnemy;
    subState = 0;
}

void StageScene::StateEventThread() {}
void StageScene::StateUnused() {}

int32_t StageScene::ClearReward(int32_t clearMoney, int32_t replayPercent, int32_t replay)
{
    int64_t reward = clearMoney;
    if (replay != 0) {
        const int64_t scaled = reward * replayPercent;
        reward = scaled / 100;
        const int64_t rest = scaled % 100;
        if (rest >= 50)
            ++reward;
        else if (rest <= -50)
            --reward;
    }
    return static_cast<int32_t>(
        std::clamp<int64_t>(reward, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t StageScene::EndCounterStep(int frameRate)
{
    return 2 * 60 / std::max(frameRate, 1);
}

int32_t StageScene::EnemyStepWait(int frameRate)
{
    return std::max(kEnemyStepFrames * frameRate / 60, 1);
}

void StageScene::StateStageClear()
{
    gfx::SD* word = &gfx::SurfaceTable[kWordSheet];
    if (subState == 0) {
        PlaySystemSe(kSeClear);
        endCounter = kClearCounterStart;
        shownReward = ClearReward(CurrentStage.clearMoney, CurrentStage.replayMoneyPercent, replayFlag);
        CurrentProgress.AddMoney(shownReward);
        subState = 1;
    }
    // The press that skips the animation only shows the still picture.
    bool stillShownNow = false;
    if (subState == 1) {
        if (!Triggered(0) && endCounter > 0) {
            endCounter = std::max(endCounter - EndCounterStep(gSceneManager.frameRate), 0);
            DrawStage();
            gfx::DDBltStrips(&gfx::BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, 8, endCounter, word, 0, 0,
                             kKeyed, 0);
            return;
        }
        subState = 2;
        stillShownNow = true;
    }
    DrawStage();
    gfx::DDBlt(&gfx::BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, word, 0, 0, kKeyed);
    if (shownReward >= 1)
        gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, menu::kCentred, kRewardY, 0, 0, "+%dS", shownReward);
    if (stillShownNow || !Triggered(0))
        return;
    PlaySystemSe(kSeDecide);
    if (CurrentProgress.flags.IsValidIndex(CurrentProgress.clearFlagIndex))
        CurrentProgress.flags[CurrentProgress.clearFlagIndex] = 1;
    const WorldMapStage* entry = CurrentProgress.currentStageLink;
    const int32_t ending = entry != nullptr ? entry->clearEnding : kClearNothing;
    if (ending == kClearNextLap)
        CurrentProgress.BeginNextLap();
    else if (ending == kClearGameEnd)
        platform::RequestClose();
    LeaveTo(kSceneWorldMap);
}

void StageScene::StateGameOver()
{
    gfx::SD* word = &gfx::SurfaceTable[kWordSheet];
    if (subState == 0) {
        endCounter = kGameOverCounterStart;
        subState = 1;
    }
    bool stillShownNow = false;
    if (subState == 1) {
        if (!Triggered(0) && endCounter > 0) {
            endCounter = std::max(endCounter - EndCounterStep(gSceneManager.frameRate), 0);
            DrawStage();
            gfx::DDBltWave(&gfx::BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, 5, endCounter, 0, 1, word, 0,
                           kBannerH, kKeyed, 0);
            return;
        }
        subState = 2;
        stillShownNow = true;
    }
    DrawStage();
    gfx::DDBlt(&gfx::BackBuffer, kBannerX, kBannerY, kBannerW, kBannerH, word, 0, kBannerH, kKeyed);
    if (!stillShownNow && Triggered(0))
        platform::RequestClose();
}

StageScene* CurrentStageScene()
{
    return dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
}
