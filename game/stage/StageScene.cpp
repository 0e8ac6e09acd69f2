// The stage's life cycle: construction, Init, the fade in with the first or after-battle timings,
// the fade out and hand-over, and the two questions that end the deployment (the start of the
// attack and the retreat).
#include "game/stage/StageScene.h"

#include "base/MessageBoxes.h"
#include "data/GameProgress.h"
#include "data/SystemData.h"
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
#include "platform/Cp932.h"


namespace {

constexpr int kStageTrack = 2;
constexpr int kFieldChannel = 0;
// The surfaces the stage draws from; released when the stage ends.
constexpr int kStageSheets[] = {2, 5, 6, 7, 12, 13, 15, 20};
constexpr int kAttackChoiceX = 248;
constexpr int kChoiceX = 256;
constexpr int kChoiceY = 224;

bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

CursorEntry& Top() { return *MenuCursorStack.current; }

} // namespace

// A handler's place in the table is its state number, so the order has to follow StageState. The
// menus depend on it as well: they add an entry id to kStageSpecialCommand or kStageSearch.
// StateObjectives stands twice, as 6 and 18, so the state number tells which menu opened it.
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

    // The index is the command code. A missing entry would become a null member pointer without a
    // compile error, so the list has to grow together with kCommandCount.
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
    // Index 0 counts as a replay without a look at the flags, a valid index gives the flag's own
    // value, and an index out of range gives 0.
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
        // A stage with its own music also writes the name into the progress slot. Without one the
        // system's name is played and the progress is left alone.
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
    // Cleared first because the party may hold no leader; with several, the last one in the list
    // wins. A unit with classId 0 has its flags cleared too but cannot become the leader.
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

// Runs every frame until the fade in is done, on the first entry and after a battle alike; only
// then do events fire and the next state get chosen.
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
    // Both pointers were stored before the battle; the stage was kept alive, so they still name
    // the units that fought.
    Unit* ally = battleRequest.ally;
    Unit* enemy = battleRequest.enemy;
    if (FireTrigger(actingUnit, kTimingAfterBattle) != 0 || FireTrigger(actingUnit, kTimingHolderAfterBattle) != 0)
        return;
    // The enemy is tested first, so if both have fallen just the win timings fire; if neither has,
    // neither group does.
    if (enemy != nullptr && enemy->defeated != 0) {
        if (FireTrigger(actingUnit, kTimingAllyWon) != 0 || FireTrigger(actingUnit, kTimingHolderAllyWon) != 0)
            return;
    } else if (ally != nullptr && ally->defeated != 0) {
        // The leader's own timing precedes the general loss, which does not fire if the stage
        // ended here. For other allies the && skips it.
        if (ally->leader != 0 && FireTrigger(actingUnit, kTimingLeaderLost) != 0)
            return;
        if (FireTrigger(actingUnit, kTimingAllyLost) != 0 || FireTrigger(actingUnit, kTimingHolderAllyLost) != 0)
            return;
    }
    subState = 0;
    // In the enemy phase the action end fires here, with the enemy. In the player phase it is left
    // to StateActionDone, so this function must not fire it as well.
    if (side == kPhaseEnemy) {
        if (FireActionEnd(enemy) != 0)
            return;
        MenuCursorStack.Reset();
        state = kStageNextEnemy;
        return;
    }
    if (IsUnitActive(ally) != 0)
        SetCursor(MenuCursorStack.current, ally->x, ally->y);
    // Reached in the player phase alone, as the enemy phase has returned above. StateActionDone
    // uses up the flag and lets the unit act again.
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

// The caller sets the starting row. A frame that yields an answer returns before drawing. The two
// lines of the text have to be in the order of the results: row 0 gives 0, row 1 and cancel give
// 1.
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

// Sub-state 1 shows the demand for a leader, 2 the question. Without a leader on the board the
// question is not reached, and decide leads back to the deployment menu, where one can be placed.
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
            ReturnTo(kStageDeployMenu);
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
        ReturnTo(kStageDeployMenu);
        return;
    }
    // Rebuilt from the party when the attack is confirmed: just the units placed on the map, as
    // pointers to PartyList's own elements, in its order.
    allies.clear();
    for (FriendUnit& unit : PartyList)
        if (unit.onMap != 0)
            allies.push_back(&unit);
    // Init left heldEvent null; the holders get their events before the first turn's timings fire.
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
        // Set before leaving, because Exit releases the stage when the world map is the next
        // scene.
        CurrentProgress.retreatFlag = 1;
        LeaveTo(kSceneWorldMap);
        return;
    }
    ReturnTo(kStageDeployMenu);
}

// Empty, but it holds place 24 in the table; without it the later states would move down by one.
void StageScene::StateEventThread() {}
void StageScene::StateUnused() {}

StageScene* CurrentStageScene()
{
    // dynamic_cast gives null for a null pointer and for a scene of another type, so callers have
    // to test the result.
    return dynamic_cast<StageScene*>(gSceneManager.SceneOf(kSceneStage));
}
