#pragma once
// The one-on-one battle the stage sends its units into. The scene sequences the battle rules of
// BattleCore: the turns of the speed-gauge timeline, the command, skill, quick-skill and item menus
// of the friendly unit, the automatic choice of the enemy, each action's name, effect, sound,
// popups and messages, the defeat, the result pages, the write-back and the fade back to the
// stage, which stays alive underneath (it is the BattleHost of the request). It draws the whole
// screen every frame.
#include "game/Scene.h"
#include "game/battle/BattleCore.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/DamagePopup.h"
#include "media/graphics/AnimPattern.h"
#include "media/input/InputState.h"

#include <string>
#include <vector>

class BattleHost;
namespace gfx {
struct SD;
}

enum BattleSceneState : int {
    kBattleStart = 0,
    kBattleNextTurn = 1,
    kBattleCommandMenu = 2,
    kBattleAttackTarget = 3,
    kBattleSkillList = 4,
    kBattleQuickSkillList = 5,
    kBattleItemList = 6,
    kBattleAutomaticAction = 7,
    kBattleActionAnimation = 8,
    kBattleDamagePopups = 9,
    kBattleMessages = 10,
    kBattleDefeat = 11,
    kBattleEndOfAction = 12,
    kBattleResults = 13,
    kBattleExit = 14,
};

// The effect of the current action: its frames on the work surface and where they go.
struct ActionEffect {
    AnimPattern pattern;
    int x = 0;
    int y = 0;
    int sourceX = 0;
    int sourceY = 0;
    int width = 128;
    int height = 96;
    int cycling = 0; // 1 when the palette ranges cycle while it runs
};

// Battle sheets: the mirrored faces, the timeline, effects, the work surface, digits, background.
inline constexpr int kBattleMirroredFaces = 8;
inline constexpr int kBattleFaces = 7;
inline constexpr int kBattleTimelineSheet = 16;
inline constexpr int kBattleEffectSheet = 17;
inline constexpr int kBattleWorkSurface = 18;
inline constexpr int kBattleDigitSheet = 19;
inline constexpr int kBattleBackground = 21;

class BattleScene final : public Scene {
public:
    BattleScene();
    ~BattleScene() override;

    void Run() override { RunFrame(kButtonDecide | kButtonCancel); }
    void Init() override;
    void Start() override;
    void Exit() override;

    [[nodiscard]] BattleState& Battle() { return battle_; }
    [[nodiscard]] const BattleState& Battle() const { return battle_; }
    [[nodiscard]] const std::vector<int>& Commands() const { return commands_; }
    [[nodiscard]] const std::vector<std::string>& ResultPages() const { return pages_; }
    [[nodiscard]] int PageIndex() const { return pageIndex_; }
    [[nodiscard]] int MessageIndex() const { return messageIndex_; }
    [[nodiscard]] const ActionEffect& Effect() const { return effect_; }
    [[nodiscard]] const DamagePopup& Popup(int unitIndex) const { return popups_[unitIndex]; }
    [[nodiscard]] const AnimPattern& Pose(int unitIndex) const { return poses_[unitIndex]; }
    // The battle's land background as loaded (its own, or the default one).
    [[nodiscard]] const std::string& BackgroundFile() const { return backgroundFile_; }

    // The test-play key F6: the friendly unit's HP and SP to their maximum.
    void RestoreFriendlyHpSp() { battle_.units[kFriendlyUnit].RestoreHpSp(); }

    // The land's battle background into surface 21, or the default one; false (after the error
    // box and the close request) when neither loads.
    bool LoadLandBackground(int land);

private:
    void StateNextTurn();
    void StateCommandMenu();
    void StateAttackTarget();
    void StateSkillList();
    void StateQuickSkillList() { StateSkillList(); }
    void StateItemList();
    void StateEnemyAction();
    void StateActionAnimation();
    void StateDamagePopups();
    void StateMessages();
    void StateDefeat();
    void StateEndOfAction();
    void StateResults();

    void Enter(int next);
    void PlaceTargetCursor();
    void BeginAction();
    // Cancel (the sound played): one cursor level popped, back to the command window.
    void CancelToCommandMenu();
    // A list step over total rows at the layout position, with the cursor sound.
    void MoveOnList(const battle_screen::Point& at, int total);
    // The chosen action's preview with the target cursor on a new level (sub-state 2).
    void OpenTargetPreview();
    // One frame of the previewed target: true when decide was pressed (the sound played; the caller
    // begins the action). Cancel goes back to the command window or to the list (sub-state 1).
    bool TargetPreviewDecided(bool cancelToCommands);
    void BuildResultPages();
    void FinishBattle();

    // Drawing (BattleDrawing.cpp).
    void DrawScreen();
    void DrawFace(int unitIndex);
    void DrawStatus(int unitIndex, int x, int y);
    void DrawSkillList(int x, int y);
    void DrawTimeline(int x, int y);
    void DrawLandName();
    void DrawCommandWindow();
    void DrawPreview();
    void DrawMessageLine();
    void DrawResultPage();
    void DrawActionName();
    void DrawMenuCursorIcon();
    void DrawTargetCursor();

    // The action's effect, palette, popups and sound (BattleEffects.cpp).
    void PrepareActionEffect();
    void SetEffectPalette(gfx::SD* work, int colourAnimation);
    void SetHardwareColourRanges();
    bool AnimateEffect();
    bool AnimatePopups();
    void PlayActionSound();

    BattleState battle_;
    BattleHost* host_ = nullptr;
    std::vector<int> commands_;
    int listTop_ = 0;
    int listRows_ = 0;
    int quickMode_ = 0;
    AnimPattern poses_[2];
    DamagePopup popups_[2];
    ActionEffect effect_;
    int messageIndex_ = 0;
    std::vector<std::string> pages_;
    int pageIndex_ = 0;
    std::string backgroundFile_;

    int turnWait_ = 0;
    bool soundPlayed_ = false;
    int animationFrame_ = 0;
    int messageFrame_ = 0;
};

// The running battle's friendly unit back to full HP and SP (the test-play key F6); nothing when
// no battle runs.
void RestoreRunningBattleUnit();

// The sound object of the current action, released by each new action and by the battle's end.
void ReleaseBattleActionSound();
// The file the last action played through it ("" for the system attack sound or none).
[[nodiscard]] const std::string& LastBattleActionSoundFile();

// The colour timers and steps and the timeline's blink run on from battle to battle; a test that
// compares frames starts them from 0.
void ResetBattleColourCountersForTesting();
void ResetBattleTimelineBlinkForTesting();
