#pragma once
// The stage: one map of the game played from deployment through alternating player and enemy
// phases to a stage clear or a game over. Every fight is handed to the battle scene, and the stage
// stays alive (keep flag) to resume when the battle returns.
//
// The bodies are split by concern:
//   StageScene.cpp      construction, Init, Start and Exit, the turn flow (states 7 to 13, 16, 17,
//                       20 to 23, 27, 28)
//   StageMenus.cpp      deployment (1 to 6), the objectives view (6, 18), skills and items (14,
//                       15), the party item list (19), the action menu
//   StageDrawing.cpp    the map, units, events, overlays, windows and terrain information
//   StageBoardCalls.cpp the grid, cursor, range and enemy members, calling the stage board
//   StageEvents.cpp     page matching, the timings and the event thread
//   StageCommands.cpp   the 18 event commands
//
// Three side conventions meet here; each has its own enum so they are never mixed up:
//   a unit's side     Unit::enemySide          UnitSide  (0 player, 1 enemy)
//   the phase         StageScene::side         PhaseSide (1 player, 0 enemy)
//   FireTurnStart/End the argument             TurnSide  (0 player, 1 enemy)
#include "base/Vector.h"
#include "data/EnemyUnit.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/StageMap.h"
#include "game/Scene.h"
#include "game/stage/BattleHost.h"

#include <cstdint>
#include <vector>

class InputState;
struct CursorEntry;
class ItemSlot;
class SkillSlot;
namespace gfx {
struct SD;
}

enum UnitSide : int32_t { kUnitPlayerSide = 0, kUnitEnemySide = 1 };
enum PhaseSide : int32_t { kPhaseEnemy = 0, kPhasePlayer = 1 };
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

// What the enemy plan decided (aiChoice).
enum AIChoice : int32_t { kAIMoveOnly = 0, kAIAttack = 1, kAISkill = 2 };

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

inline constexpr int kEnemyGroupCount = 101;
inline constexpr int kObjectiveRowCount = 18;
inline constexpr int kMenuNameBytes = 32;
// The view shows 20 x 15 cells; its centre cell is the origin + (9, 7).
inline constexpr int kViewColumns = 20;
inline constexpr int kViewRows = 15;
inline constexpr int kViewCentreX = 9;
inline constexpr int kViewCentreY = 7;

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

    // ---- Turn flow (StageScene.cpp) ----
    void StateAttackStart();  // 7
    void StateRetreat();      // 8
    void StateMapCursor();    // 9
    void StateMove();         // 10
    void StateSpecialCommand(); // 11
    void StateAttackTarget(); // 12
    void StateActionDone();   // 13
    void StateMapMenu();      // 16
    void StateSearch();       // 17
    void StateTurnEnd();      // 20
    void StateBattle();       // 21
    void StateNextEnemy();    // 22
    void StateEnemyActs();    // 23
    void StateEventThread();  // 24, never entered
    void StateUnused();       // 25, 26
    void StateStageClear();   // 27
    void StateGameOver();     // 28

    // ---- Menus and unit commands (StageMenus.cpp) ----
    void StateDeployMenu();   // 1
    void StateDeploy();       // 2
    void StateSwap();         // 3
    void StateRemove();       // 4
    void StateViewMap();      // 5
    void StateObjectives();   // 6 and 18
    void StateSkill();        // 14
    void StateItem();         // 15
    void StatePartyItems();   // 19
    // The status window and skill list of a unit, its list cursor; true when cancel was pressed.
    bool RunStatusView(Unit* unit, const Vector<MapPoint>* overlay);
    void BuildActionMenu(Unit* unit);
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
    void DrawRangeOverlay(const Vector<int32_t>& grid);
    void DrawAreaOverlay(const Vector<MapPoint>& cells);
    void DrawDeployMenu();
    void DrawActionMenu();
    void DrawMapMenu();
    void DrawObjectives();
    void DrawMapCursor();
    void DrawMenuCursor(int accessoryX);

    // ---- The board: grid, cursor, ranges, enemy plans (StageBoardCalls.cpp) ----
    void SetCursor(CursorEntry* cursor, int x, int y);
    void CenterView(const CursorEntry* cursor);
    void CursorToViewCenter(CursorEntry* cursor);
    void MoveMapCursor(CursorEntry* cursor, InputState* input);
    [[nodiscard]] Unit* UnitAtCursor(const CursorEntry* cursor);
    [[nodiscard]] Unit* UnitAtPoint(const MapPoint& point);
    [[nodiscard]] int IsOnMap(const Unit* unit) const;
    [[nodiscard]] int CanAct(const Unit* unit) const;
    [[nodiscard]] int IsOpponent(const Unit* a, const Unit* b) const;
    [[nodiscard]] int IsGroupOn(const Unit* unit) const;
    [[nodiscard]] int FindLeaderCell() const;
    void PlaceUnitAt(Unit* unit, int x, int y);
    int MoveUnit(Unit* unit, int x, int y, const Vector<int32_t>* grid);
    int TakeOffGrid(Unit* unit);
    int DeployAt(Unit* unit, const MapPoint& point);
    int PlaceUnitNear(Unit* unit, int x, int y);
    void AttachEventsToHolders();
    void ComputeMoveRange(Unit* unit, int x, int y);
    void ComputeThreatRange(Unit* unit, int x, int y);
    void ComputeAttackRange(Unit* unit, int x, int y, int keepCentre);
    [[nodiscard]] int IsInGrid(const Unit* unit, const Vector<int32_t>& grid) const;
    Unit* PlanEnemyAction(EnemyUnit* enemy);
    Unit* PlanTowardPlayerUnit(EnemyUnit* enemy, const AIActionEntry& entry);
    Unit* PlanTowardOwnSide(EnemyUnit* enemy, const AIActionEntry& entry);
    Unit* PlanTowardDestination(EnemyUnit* enemy, const AIActionEntry& entry);
    int ExecuteEnemyAction(EnemyUnit* enemy, Unit* target);
    int PathCost(Unit* unit, int fromX, int fromY, int toX, int toY, int* meetX, int* meetY);
    void ComputeAIDistance(Unit* unit, int x, int y, int destX, int destY);
    void ChooseMoveCell(Unit* unit, int x, int y, int destX, int destY);

    // ---- Events (StageEvents.cpp): each Fire* returns nonzero when a page ended the stage (the
    // state is then already 27 or 28 and the caller returns at once) ----
    int FireTrigger(Unit* unit, int timing);
    int FireTurnStart(int turnSide);
    int FireTurnEnd(int turnSide);
    int FireActionEnd(Unit* unit);
    int FindNextPage(Unit* unit, int timing);
    int PageConditionsMet(EventPage* page, Event* event);
    EventPage* FirstActivePage(Event* event);
    int EvalAreaCondition(Unit* unit, Event* event, EventPage* page, Vector<Unit*>* list);
    int EvalCondition(Vector<Unit*>* list, Unit* acting, Event* event, int area, int subject, int group);
    int MatchAllies(Vector<Unit*>* list, const Vector<FriendUnit*>& units, Event* event, int area, int group);
    int MatchEnemies(Vector<Unit*>* list, const Vector<EnemyUnit*>& units, Event* event, int area, int group);
    int MatchUnitInArea(Vector<Unit*>* list, Unit* unit, Event* event, int area, int group);
    [[nodiscard]] int IsUnitActive(const Unit* unit) const;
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
    Vector<FriendUnit*> allies;
    Vector<EnemyUnit> enemyUnits;
    Vector<EnemyUnit*> enemies; // placement order
    Vector<Unit*> unitGrid;
    Vector<int32_t> movementGrid;
    Vector<int32_t> threatGrid;
    Vector<int32_t> attackGrid;
    Vector<int32_t> distanceGrid;
    Vector<int32_t> meetingGrid;
    Vector<int32_t> reachGrid;
    Vector<int32_t> placementGrid;
    int32_t aiChoice = kAIMoveOnly;
    int32_t skillSlot = 0;
    int32_t itemSlot = 0;
    int32_t listTop = 0;
    int32_t listRows = 0;
    int32_t viewX = 0;
    int32_t viewY = 0;
    int32_t turn = 1;
    int32_t side = kPhasePlayer;
    Vector<int32_t> enemyGroupFlags;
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
    int32_t replayFlag = 0;
    int32_t actAgainPending = 0;

    // The objectives view: row 0, 5, 6, 11, 12 and 17 are headings or gaps (null).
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
