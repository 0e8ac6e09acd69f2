#pragma once
// The stage: one map of the game played from deployment through alternating player and enemy
// phases to a stage clear or a game over. Every fight is handed to the battle scene, and the stage
// stays alive (keep flag) to resume when the battle returns.
//
// The bodies are split by concern:
//   StageScene.cpp        construction, Init, Start and Exit, the start of the attack and the
//                         retreat (states 0, 7, 8, 29)
//   StagePlayerPhase.cpp  the player phase (states 9 to 13, 16, 17, 20)
//   StageEnemyPhase.cpp   the battle hand-over and the enemy phase (states 21 to 23)
//   StageEnd.cpp          the stage clear and the game over (states 27, 28)
//   StageMenus.cpp        deployment (1 to 5), the objectives view (6, 18), the status view
//   StageUnitCommands.cpp the action menu, skills and items (14, 15), the party item list (19)
//   StageDrawing.cpp      the map, units, events, overlays, windows and terrain information
//   StageBoardCalls.cpp   the grid, cursor, range, enemy and map-action members, calling the stage
//                         board (game/stage/StageBoard.h), which holds those rules
//   StageEvents.cpp       page matching, the timings and the event thread
//   StageCommands.cpp     the 18 event commands
//
// Three side conventions meet here; each has its own enum so they are never mixed up:
//   a unit's side     Unit::enemySide          UnitSide  (0 player, 1 enemy)
//   the phase         StageScene::side         kPhasePlayer 1, kPhaseEnemy 0 (StageBoard.h)
//   FireTurnStart/End the argument             TurnSide  (0 player, 1 enemy)
#include "base/Vector.h"
#include "data/EnemyUnit.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/StageMap.h"
#include "game/Scene.h"
#include "game/Shop.h"
#include "game/stage/BattleHost.h"
#include "game/stage/StageBoard.h"
#include "base/Vector.h"

#include <cstdint>
#include <optional>
#include <vector>

class InputState;
class IntEntry;
struct CursorEntry;
class ItemSlot;
class SkillSlot;
namespace gfx {
struct SD;
}

enum UnitSide : int32_t { kUnitPlayerSide = 0, kUnitEnemySide = 1 };
enum TurnSide : int32_t { kTurnPlayer = 0, kTurnEnemy = 1 };

// The moments at which event pages are looked for (an event page's timing).
enum TriggerTiming : int32_t {
    kTimingPlayerTurnStart = 0,
    kTimingPlayerTurnEnd = 1,
    kTimingPlayerActionEnd = 2,
    kTimingPlayerSpecialCommand = 3,
    kTimingEnemyTurnStart = 4,
    kTimingEnemyTurnEnd = 5,
    kTimingEnemyActionEnd = 6,
    kTimingAnyTurnStart = 7,
    kTimingAnyTurnEnd = 8,
    kTimingAnyActionEnd = 9,
    kTimingBeforeBattle = 10,
    kTimingAfterBattle = 11,
    kTimingAllyWon = 12,
    kTimingAllyLost = 13,
    kTimingLeaderLost = 14,
    kTimingHolderActionEnd = 15,
    kTimingHolderSpecialCommand = 16,
    kTimingHolderBeforeBattle = 17,
    kTimingHolderAfterBattle = 18,
    kTimingHolderAllyWon = 19,
    kTimingHolderAllyLost = 20,
    kTimingStageStart = 21,
};

// The index of the stage's state table.
enum StageState : int32_t {
    kStageStart = 0,
    kStageDeployMenu = 1,
    kStageDeploy = 2,
    kStageSwap = 3,
    kStageRemove = 4,
    kStageViewMap = 5,
    kStageDeployObjectives = 6,
    kStageAttackStart = 7,
    kStageRetreat = 8,
    kStageMapCursor = 9,
    kStageMove = 10,
    kStageSpecialCommand = 11,
    kStageAttackTarget = 12,
    kStageActionDone = 13,
    kStageSkill = 14,
    kStageItem = 15,
    kStageMapMenu = 16,
    kStageSearch = 17,
    kStageMapObjectives = 18,
    kStagePartyItems = 19,
    kStageTurnEnd = 20,
    kStageBattle = 21,
    kStageNextEnemy = 22,
    kStageEnemyActs = 23,
    kStageEventThread = 24, // in the table, never entered
    kStageUnused25 = 25,
    kStageUnused26 = 26,
    kStageClear = 27,
    kStageGameOver = 28,
    kStageExit = 29,
};
inline constexpr int kStageStateCount = 30;

// The result of the event pages fired: the stage goes on, or it has ended.
enum EventResult : int32_t { kEventResultNone = 0, kEventResultClear = 1, kEventResultGameOver = 2 };

// The window positions of the stage (x 10000: centred).
struct StageWindowPos {
    int x;
    int y;
};
namespace StageLayout {
inline constexpr StageWindowPos kDeployMenu{32, 192};
inline constexpr StageWindowPos kPartyGrid{208, 192};
inline constexpr StageWindowPos kMoneyWindow{16, 460};
inline constexpr StageWindowPos kActionMenu{208, 224};
inline constexpr StageWindowPos kMapMenu{264, 192};
inline constexpr StageWindowPos kObjectives{72, 72};
inline constexpr StageWindowPos kUnitStatus{16, 16};
inline constexpr StageWindowPos kSkillList{216, 216};
inline constexpr StageWindowPos kItemList{216, 216};
inline constexpr StageWindowPos kPartyItems{216, 48};
inline constexpr StageWindowPos kTerrainInfo{10000, 440};
} // namespace StageLayout

inline constexpr int kObjectiveRowCount = 18;
inline constexpr int kMenuNameBytes = 32;
// The enemy's steps wait this many frames at 60 frames a second.
inline constexpr int kEnemyStepFrames = 12;

class StageScene final : public Scene, public BattleHost {
public:
    StageScene();
    ~StageScene() override;

    void Run() override;
    void Init() override;
    void Start() override;
    void Exit() override;

    // BattleHost.
    [[nodiscard]] const BattleRequest& Request() const override { return battleRequest; }
    [[nodiscard]] bool IsPlayerPhase() const override { return side == kPhasePlayer; }
    [[nodiscard]] int ReplayFlag() const override { return replayFlag; }
    void RemoveUnitFromGrid(Unit* unit) override;

    // ---- Turn flow (StageScene.cpp, StagePlayerPhase.cpp, StageEnemyPhase.cpp, StageEnd.cpp) ----
    void StateAttackStart();    // 7
    void StateRetreat();        // 8
    void StateMapCursor();      // 9
    void StateMove();           // 10
    void StateSpecialCommand(); // 11
    void StateAttackTarget();   // 12
    void StateActionDone();     // 13
    void StateMapMenu();        // 16
    void StateSearch();         // 17
    void StateTurnEnd();        // 20
    void StateBattle();         // 21
    void StateNextEnemy();      // 22
    void StateEnemyActs();      // 23
    void StateEventThread();    // 24, never entered
    void StateUnused();         // 25, 26
    void StateStageClear();     // 27
    void StateGameOver();       // 28
    // One frame of a centred two-row question whose cursor grid starts at (cursorX, 224): -1 while
    // open, 0 when the first row was chosen, 1 for the second row or cancel (the sound played).
    int RunChoice(const char* text, int cursorX);

    // The reward of a stage clear: the clear money, scaled by the replay percentage (rounded half
    // away from zero) on a replay; computed wide, clamped to the 32-bit range.
    [[nodiscard]] static int32_t ClearReward(int32_t clearMoney, int32_t replayPercent, int32_t replay);
    // How far the clear and game-over counters fall per frame: 2 x 60 / frame rate, truncated, at
    // least 1 (a rate below 1 counts as 1).
    [[nodiscard]] static int32_t EndCounterStep(int frameRate);
    // The frames an enemy step waits: 12 x frame rate / 60 (at least 1).
    [[nodiscard]] static int32_t EnemyStepWait(int frameRate);

    // ---- Menus and unit commands (StageMenus.cpp, StageUnitCommands.cpp) ----
    void StateDeployMenu();   // 1
    void StateDeploy();       // 2
    void StateSwap();         // 3
    void StateRemove();       // 4
    void StateViewMap();      // 5
    void StateObjectives();   // 6 and 18
    void StateSkill();        // 14
    void StateItem();         // 15
    void StatePartyItems();   // 19
    // One frame of the status window and skill list of a unit with its list cursor, over the stage
    // with the area overlay: open, cancelled (sound 2 played, nothing popped) or decide pressed.
    enum StatusViewResult { kStatusViewOpen = 0, kStatusViewCancel = 1, kStatusViewDecide = 2 };
    int RunStatusView(Unit* unit, const Vector<MapPoint>* overlay);
    // A cell of the deployment area without an enemy on it.
    [[nodiscard]] bool IsDeployableCell(const CursorEntry& cell) const;
    // The stage (with the range and area overlays when given), the map cursor, the status of the
    // unit under it and the terrain information.
    void DrawCursorMap(InputState* input, const BoardGrid* range, const Vector<MapPoint>* area);
    // The stage with the party grid, the money window and the deployment menu.
    void DrawDeployScreen();
    // Opens the entry of a menu under the cursor row: the state of its id from firstState on, on a
    // new cursor level (the objectives view remembers the state it was opened from).
    void EnterMenuEntry(const int32_t* ids, int count, int firstState);
    // Leaves a menu level: one cursor level popped, on to that state (CancelTo with the cancel sound).
    void ReturnTo(int nextState, int nextSubState = 0);
    void CancelTo(int nextState, int nextSubState = 0);
    // Decide on the map (the decide sound played): opens the status view of the unit under the
    // cursor; false when there is none.
    bool DecideOpensStatusView();
    // Opens the status view (sub-state 2) on a new cursor level with its list at the top.
    void OpenStatusView();
    // One frame of the status view of the unit under the level below; cancel pops back to that
    // sub-state.
    void RunStatusViewBelow(const Vector<MapPoint>* overlay, int backSubState);
    // The target of a heal skill or a medicine: the unit's cell and its neighbours, the cursor on it.
    void BeginTargetChoice();
    // One frame of choosing that target; a use ends the action (state 13).
    void RunTargetChoice(bool useSkill);
    void BackToActionMenu();
    void BuildActionMenu(Unit* unit);
    // The enabled entries of a menu-enable list in ascending order; {0} when none is enabled.
    static int BuildMenuIds(const Vector<IntEntry>& enabled, int32_t* ids, int capacity);
    // Rebuilds the objectives rows from the stage's conditions; true when some row is filled.
    bool BuildObjectiveRows();
    // The cell an objective points the map cursor at; nullopt leaves the cursor on (0, 0).
    [[nodiscard]] std::optional<MapPoint> ObjectiveTarget(const PositionSpec& condition) const;
    // The enemy placed by that placement of the stage; null when none was.
    [[nodiscard]] EnemyUnit* EnemyOfPlacement(int32_t placementIndex) const;
    int CanUseHealSkill(Unit* user, SkillSlot* slot);
    int IsSkillTargetValid(Unit* target, Unit* user, SkillSlot* slot);
    int UseSkillOnMap(Unit* target, Unit* user, SkillSlot* slot);
    int IsItemTargetValid(Unit* target, Unit* user, ItemSlot* slot);
    int UseItemOnMap(Unit* target, Unit* user, ItemSlot* slot);
    int ApplyRecovery(Unit* target, int hp, int sp, int chance, int doubleChance, int attribute);

    // ---- Drawing (StageDrawing.cpp); the shop and the event commands draw the stage too ----
    void DrawBackground();
    void DrawMapChips();
    void DrawUnits();
    void DrawEventGraphics();
    void DrawTerrainInfo(InputState* input);
    void DrawRangeOverlay(const BoardGrid& grid);
    void DrawAreaOverlay(const Vector<MapPoint>& cells);
    void DrawDeployMenu();
    void DrawActionMenu();
    void DrawMapMenu();
    void DrawObjectives();
    // The 32 x 32 map cursor at the top cursor level's pixel position, or at a pixel position.
    void DrawMapCursor();
    void DrawMapCursorAt(int x, int y);
    // The 32 x 32 marker of a first chosen cell, on a map cell.
    void DrawCellMarker(int cellX, int cellY);
    // Background, the range overlay (when given), the area overlay (when given), the units.
    void DrawStage(const BoardGrid* range = nullptr, const Vector<MapPoint>* area = nullptr);
    // The status window of a unit at the unit-status position; nothing for null.
    void DrawUnitStatus(const Unit* unit);

    // ---- The board: grid, cursor, ranges, enemy plans (StageBoardCalls.cpp) ----
    // The cursor level on the cell with the view centred on it; nothing outside the map.
    void SetCursor(CursorEntry* cursor, int x, int y);
    void CenterView(const CursorEntry* cursor);
    void CursorToViewCenter(CursorEntry* cursor);
    // The top cursor level by this frame's directions, with the cursor sound for both axes.
    void MoveMapCursor(InputState* input);
    [[nodiscard]] Unit* UnitAtCursor(const CursorEntry* cursor) const;
    [[nodiscard]] Unit* UnitAtPoint(const MapPoint& point) const;
    [[nodiscard]] int IsOnMap(const Unit* unit) const;
    [[nodiscard]] int CanAct(const Unit* unit) const;
    [[nodiscard]] int IsOpponent(const Unit* a, const Unit* b) const;
    [[nodiscard]] int IsGroupOn(const Unit* unit) const;
    [[nodiscard]] int IsUnitActive(const Unit* unit) const;
    void PlaceUnitAt(Unit* unit, int x, int y);
    int MoveUnit(Unit* unit, int x, int y, const BoardGrid* grid);
    int TakeOffGrid(Unit* unit);
    int DeployAt(Unit* unit, const MapPoint& point);
    int PlaceUnitNear(Unit* unit, int x, int y);
    void AttachEventsToHolders();
    void ComputeMoveRange(Unit* unit, int x, int y);
    void ComputeThreatRange(Unit* unit, int x, int y);
    void ComputeAttackRange(int x, int y, int keepCentre);
    [[nodiscard]] int IsInGrid(const Unit* unit, const BoardGrid& grid) const;
    // The plan of the enemy (aiChoice, skillSlot and its AI destination set); the target or null.
    Unit* PlanEnemyAction(EnemyUnit* enemy);
    // 1 when a battle follows (the request filled in), 0 after a heal or nothing.
    int ExecuteEnemyAction(EnemyUnit* enemy, Unit* target);

    // ---- Events (StageEvents.cpp): each Fire* returns nonzero when a page ended the stage (the
    // state is then already 27 or 28 and the caller returns at once) ----
    int FireTrigger(Unit* unit, int timing);
    int FireTurnStart(int turnSide);
    int FireTurnEnd(int turnSide);
    int FireActionEnd(Unit* unit);
    // Fires the timings in order with the unit, stopping at the first that ends the stage.
    int FireSequence(Unit* unit, const std::vector<int32_t>& timings);
    int FindNextPage(Unit* unit, int timing);
    int PageConditionsMet(EventPage* page, Event* event);
    EventPage* FirstActivePage(Event* event);
    int EvalAreaCondition(Unit* unit, Event* event, EventPage* page, Vector<Unit*>* list);
    int EvalCondition(Vector<Unit*>* list, Unit* acting, Event* event, int area, int subject, int group);
    int MatchAllies(Vector<Unit*>* list, const Vector<FriendUnit*>& units, Event* event, int area, int group);
    int MatchEnemies(Vector<Unit*>* list, const Vector<EnemyUnit*>& units, Event* event, int area, int group);
    int MatchUnitInArea(Vector<Unit*>* list, Unit* unit, Event* event, int area, int group);
    int IsOnEventCell(const Unit* unit, const Event* event) const;
    int IsInPositionGroup(const Unit* unit, const Vector<MapPoint>& cells) const;
    // Copies the command's name into nameSlot (kMenuNameBytes, cut on a whole character).
    int FindSpecialCommand(Unit* unit, char* nameSlot);
    void EventThreadProc();

    // ---- Event commands (StageCommands.cpp): 0 while in progress, nonzero when finished ----
    int CmdNone();
    int CmdMessage();
    int CmdWait();
    int CmdMoveCursor();
    int CmdEnemyGroup();
    int CmdEventVariable();
    int CmdVariable();
    int CmdMapChip();
    int CmdEventGraphic();
    int CmdBgm();
    int CmdStatus();
    int CmdMoney();
    int CmdItems();
    int CmdShop();
    int CmdCompanionShop();
    int CmdParty();
    int CmdStageClear();
    int CmdGameOver();
    using CommandHandler = int (StageScene::*)();
    static constexpr int kCommandCount = 18;
    CommandHandler commandHandlers[kCommandCount] = {};

    // ---- Fields ----
    // The map's rules and the units on it; the names below refer into it.
    StageBoard board;
    Vector<FriendUnit*>& allies = board.allies;
    Vector<EnemyUnit>& enemyUnits = board.enemyUnits;
    Vector<EnemyUnit*>& enemies = board.enemies; // placement order
    Vector<int32_t>& enemyGroupFlags = board.groupFlags;
    BoardGrid& movementGrid = board.moveGrid;
    BoardGrid& threatGrid = board.threatGrid;
    BoardGrid& attackGrid = board.attackGrid;
    int32_t& viewX = board.viewX;
    int32_t& viewY = board.viewY;

    int32_t commandProgress = 0;
    int32_t savedState = 0;
    int32_t savedSubState = 0;
    int32_t deployMenuCount = 0;
    int32_t deployMenuIds[7] = {};
    int32_t actionMenuEnabledCount = 0;
    int32_t actionMenuEnabledIds[5] = {};
    std::vector<unsigned> actionMenu; // the entries offered to the current unit
    int32_t mapMenuCount = 0;
    int32_t mapMenuIds[4] = {};
    char specialCommandName[kMenuNameBytes] = {}; // the action menu's entry 0
    Unit* leader = nullptr;
    int32_t aiChoice = kAiMoveOnly;
    int32_t skillSlot = 0;
    int32_t itemSlot = 0;
    int32_t listTop = 0;
    int32_t listRows = 0;
    int32_t turn = 1;
    int32_t side = kPhasePlayer;
    Unit* selectedUnit = nullptr;
    Unit* actingUnit = nullptr;
    Unit* targetUnit = nullptr;
    Unit* currentEnemy = nullptr;
    int32_t currentTiming = 0;
    Event* currentEvent = nullptr;
    EventPage* currentPage = nullptr;
    EventAct* currentAct = nullptr;
    Vector<Unit*> matchedUnits;
    BattleRequest battleRequest;
    int32_t eventResult = kEventResultNone;
    Unit* triggerUnit = nullptr; // the unit passed to the timing whose page runs
    int32_t waitCounter = 0;     // command 2
    int32_t waitLength = 0;
    Shop shop;                   // command 13
    int32_t replayFlag = 0;
    int32_t actAgainPending = 0;

    // The objectives view: rows 0, 5, 6, 11, 12 and 17 are headings or gaps (null).
    const PositionSpec* objectiveRows[kObjectiveRowCount] = {};
    int32_t noConditions = 1;
    const PositionSpec* selectedCondition = nullptr;

    // Frame counters: the enemy's pacing, the clear and game-over animations, the blinking.
    int32_t enemyStepCounter = 0;
    int32_t endCounter = 0;
    int32_t shownReward = 0;
    int32_t eventBlinkCounter = 0;
    int32_t rangeBlinkCounter = 0;
    int32_t areaBlinkCounter = 0;
};

// The thread routine of a page: runs EventThreadProc of the stage held by the scene manager.
void EventThreadEntry();

// The stage held by the scene manager, or null.
[[nodiscard]] StageScene* CurrentStageScene();
