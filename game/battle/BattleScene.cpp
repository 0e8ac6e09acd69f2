/*
 * Runs a battle between one friendly and one enemy unit as a chain of states that share battle_.
 * Init builds it from the host's request and Start fades in. A turn then passes from choosing the
 * actor through action, animation, popups, messages and defeat to the end of the action, which
 * leads to another action, the next turn or the results. The last result page writes the units
 * back before Exit fades out. Enter changes state and resets subState, whose value 0 marks the
 * setup pass in states that need one.
 */
#include "game/battle/BattleScene.h"

#include "base/MessageBoxes.h"
#include "data/GameProgress.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/SceneManager.h"
#include "game/SceneMusic.h"
#include "game/battle/BattleSequences.h"
#include "game/stage/BattleHost.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/input/MenuCursor.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

using namespace battle_screen;

namespace {

constexpr int kBattleTrack = 3;
constexpr int kBattleChannel = 1;
// Used for both loading and releasing. The background is not listed because LoadLandBackground
// picks its file by land.
constexpr int kBattleSheets[] = {kBattleMirroredFaces, kBattleTimelineSheet, kBattleEffectSheet, kBattleWorkSurface,
                                 kBattleDigitSheet};
constexpr int kStandingPose = 0;
// Frames at 60 per second.
constexpr int kTurnWait = 12;
constexpr int kNameOnlyFrames = 14;
constexpr int kMessageFrames = 70;
constexpr int kFadeColour = 16;

bool Decided() { return ButtonPressed(0); }

// Waits are written in frames at 60 per second and multiplied by this, so they last equally long
// at other rates.
double FrameScale() { return gSceneManager.FrameScale; }

} // namespace

BattleScene::BattleScene() : Scene(kSceneBattle)
{
    // The order of these calls fixes the state numbers that Enter uses, including those the
    // command menu computes.
    BeginStateTable();
    AddState(&BattleScene::StateNextTurn);
    AddState(&BattleScene::StateCommandMenu);
    AddState(&BattleScene::StateAttackTarget);
    AddState(&BattleScene::StateSkillList);
    AddState(&BattleScene::StateQuickSkillList);
    AddState(&BattleScene::StateItemList);
    AddState(&BattleScene::StateEnemyAction);
    AddState(&BattleScene::StateActionAnimation);
    AddState(&BattleScene::StateDamagePopups);
    AddState(&BattleScene::StateMessages);
    AddState(&BattleScene::StateDefeat);
    AddState(&BattleScene::StateEndOfAction);
    AddState(&BattleScene::StateResults);
    EndStateTable();
    for (AnimPattern& pose : poses_) {
        pose.sequences = BattleUnitSequences;
        AnimPattern::Set(&pose, kStandingPose);
    }
    effect_.pattern.sequences = ActionEffectSequences;
    AnimPattern::Set(&effect_.pattern, 0);
}

BattleScene::~BattleScene()
{
    for (int number : kBattleSheets)
        gfx::DDReleaseSurface(&gfx::SurfaceTable[static_cast<std::size_t>(number)]);
    ReleaseBattleActionSound();
}

void BattleScene::Init()
{
    SetSceneMusic(kBattleTrack, kBattleChannel, CurrentProgress.bgmNames[kBgmSlotBattle].c_str());
    if (!gfx::DDLoadSurfaces(gfx::SurfaceTable.data(), kBattleSheets, static_cast<int>(std::size(kBattleSheets)))) {
        ErrorBox(platform::Sjis("ビットマップの読み込みに失敗！"));
        // Init carries on after this request, so the code below still runs when a sheet failed to
        // load.
        platform::RequestClose();
    }
    host_ = FindBattleHost();
    // Both units are dereferenced below, so a missing host or unit stops the scene here.
    if (host_ == nullptr || host_->Request().ally == nullptr || host_->Request().enemy == nullptr)
        throw "BattleScene::Init: no battle request";
    const BattleRequest& request = host_->Request();
    LoadLandBackground(request.land);
    commands_ = BattleCommandList(GameSystem.battleCommands);
    SetUpBattle(battle_, *request.ally, *request.enemy, host_->IsPlayerPhase(), request.land, GameSystem.battle);
    for (AnimPattern& pose : poses_)
        AnimPattern::Set(&pose, kStandingPose);
    AnimPattern::Set(&effect_.pattern, 0);
    MenuCursorStack.Clear();
}

// Tries the land's own picture, then the default one, and asks to close when neither loads.
// Besides Init, it runs when an action has changed the land.
bool BattleScene::LoadLandBackground(int land)
{
    gfx::SD* background = &gfx::SurfaceTable[kBattleBackground];
    // The old picture goes first because the new one is created in the same table entry.
    gfx::DDReleaseSurface(background);
    const gfx::SurfaceDesc& row = gfx::SurfaceDescTable[kBattleBackground];
    const auto load = [&](const std::string& file) {
        // A name that cannot be a game path (too long, or with a terminator inside) fails to load.
        if (file.empty() || file.size() >= 260 || file.find('\0') != std::string::npos)
            return false;
        const int code = gfx::DDCreateSurfaceFromFile(background, file.c_str(), row.colourKey, gfx::DDConfig.bpp,
                                                      row.sysMemFlag, row.memType, nullptr, row.paletteMap, 0, 0, 0);
        if (gfx::DDCheckLoadError(code))
            return true;
        // Clears what a failed attempt may have left, so the fallback starts with an empty entry.
        gfx::DDReleaseSurface(background);
        return false;
    };
    // A land outside the table yields an empty name, which load refuses, so the default picture is
    // used.
    const std::string own = LandTable.IsValidIndex(land) ? LandTable[land].background : std::string();
    if (load(own)) {
        backgroundFile_ = own;
        return true;
    }
    const std::string fallback = platform::Sjis("bmp\\back\\デフォルト.bmp");
    if (load(fallback)) {
        backgroundFile_ = fallback;
        return true;
    }
    backgroundFile_.clear();
    ErrorBox(platform::Sjis("背景ビットマップの読み込みに失敗！"));
    platform::RequestClose();
    return false;
}

// The caller keeps running after this: StateNextTurn, for example, still rebuilds the schedule and
// draws.
void BattleScene::Enter(int next)
{
    state = next;
    subState = 0;
}

void BattleScene::Start()
{
    DrawScreen();
    if (gfx::DDFadeIn(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        Enter(kBattleNextTurn);
}

void BattleScene::StateNextTurn()
{
    if (subState == 0) {
        MenuCursorStack.Clear();
        turnWait_ = 0;
        subState = 1;
    }
    if (subState == 1) {
        // At a scale of 1 the count passes 12 on the 13th pass. That pass still draws, and the
        // turn is decided on the next one.
        if (++turnWait_ > kTurnWait * FrameScale())
            subState = 2;
        DrawScreen();
        return;
    }
    switch (NextTurn(battle_)) {
    case 0:
        // turnWait_ is not reset, so the following pass is already beyond the wait and NextTurn is
        // asked again on the pass after it.
        subState = 1;
        break;
    case 1:
        BeginUnitTurn(battle_, kFriendlyUnit);
        Enter(kBattleCommandMenu);
        break;
    case 2:
        BeginUnitTurn(battle_, kEnemyUnit);
        Enter(kBattleAutomaticAction);
        break;
    default:
        BuildResultPages();
        Enter(kBattleResults);
        break;
    }
    // Built after BeginUnitTurn so that it reflects the turn just started.
    BuildTurnSchedule(battle_, 0);
    messageIndex_ = 0;
    DrawScreen();
}

// Chooses, previews and starts the action in a single pass, without a menu. It works for whichever
// unit is acting, and the choice must come first because the preview reads it.
void BattleScene::StateEnemyAction()
{
    ChooseEnemyAction(battle_, battle_.ActorIndex());
    battle_.hitResult = PreviewAction(battle_);
    BeginAction();
}

void BattleScene::StateActionAnimation()
{
    if (subState == 0) {
        soundPlayed_ = false;
        animationFrame_ = 0;
        subState = 1;
    }
    DrawScreen();
    DrawActionName();
    // The action's name stands alone for 14 frames before the sound and the effect begin.
    if (animationFrame_ >= kNameOnlyFrames * FrameScale()) {
        // This branch runs on every pass until the effect ends; the flag keeps the sound to one
        // play.
        if (!soundPlayed_) {
            PlayActionSound();
            soundPlayed_ = true;
        }
        if (AnimateEffect()) {
            // The action takes effect only when its animation has finished, and just once, because
            // the state is left on the same pass.
            const BattleOutcome outcome = ExecuteAction(battle_);
            for (int u = 0; u < 2; ++u) {
                const PopupRequest& popup = outcome.popups[u];
                popups_[u].active = popup.active;
                popups_[u].value = popup.value;
                popups_[u].kind = popup.kind;
            }
            for (int sound : outcome.sounds)
                PlaySystemSe(sound);
            // battle_.land already holds the new land here, since ExecuteAction has run.
            if (outcome.landChanged)
                LoadLandBackground(battle_.land);
            messageIndex_ = 0;
            Enter(kBattleDamagePopups);
        }
    }
    ++animationFrame_;
}

void BattleScene::StateDamagePopups()
{
    if (subState == 0) {
        gfx::WorkPalette = gfx::BasePalette;
        gfx::SD* work = &gfx::SurfaceTable[kBattleWorkSurface];
        gfx::SD* digits = &gfx::SurfaceTable[kBattleDigitSheet];
        // Both results are stored before the test so that both popups start; calling them inside
        // one condition could skip the second.
        const bool friendly = popups_[kFriendlyUnit].Start(work, digits);
        const bool enemy = popups_[kEnemyUnit].Start(work, digits);
        if (!friendly && !enemy) {
            Enter(kBattleMessages);
            DrawScreen();
            SetHardwareColourRanges();
            return;
        }
        subState = 1;
    }
    DrawScreen();
    if (AnimatePopups())
        Enter(kBattleMessages);
}

void BattleScene::StateMessages()
{
    if (subState == 0) {
        messageFrame_ = 0;
        subState = 1;
    }
    if (battle_.messages.empty()) {
        Enter(kBattleDefeat);
        DrawScreen();
        return;
    }
    // Each message is held for 70 frames, scaled. messageIndex_ was set to 0 when the action was
    // executed, so the first message comes first.
    if (++messageFrame_ >= kMessageFrames * FrameScale()) {
        messageFrame_ = 0;
        if (++messageIndex_ >= static_cast<int>(battle_.messages.size())) {
            messageIndex_ = 0;
            Enter(kBattleDefeat);
            DrawScreen();
        }
        return;
    }
    DrawScreen();
    // The first frame of each message has no text, which leaves a short blank between two
    // messages.
    if (messageFrame_ != 1)
        DrawMessageLine();
}

void BattleScene::StateDefeat()
{
    // Exactly 1 marks a unit whose defeat has not been settled yet, whereas BuildResults takes any
    // non-zero value as defeated.
    const bool justDefeated = battle_.units[0].defeated == 1 || battle_.units[1].defeated == 1;
    if (subState == 0) {
        if (!justDefeated) {
            Enter(kBattleEndOfAction);
            DrawScreen();
            return;
        }
        subState = 1;
        return;
    }
    // The unit just defeated is drawn once more, then its face is gone.
    DrawScreen();
    SettleDefeats(battle_);
    Enter(kBattleEndOfAction);
}

void BattleScene::StateEndOfAction()
{
    const AfterAction after = EndOfAction(battle_);
    messageIndex_ = 0;
    if (after == AfterAction::Results) {
        BuildResultPages();
        Enter(kBattleResults);
        return;
    }
    // Removes the entries pushed by the menus, so the next command menu starts with a fresh stack.
    MenuCursorStack.Clear();
    // The same actor returns to its choice without another BeginUnitTurn, which is called only
    // from StateNextTurn.
    if (after == AfterAction::SameActorAgain)
        Enter(battle_.ActorIndex() == kFriendlyUnit ? kBattleCommandMenu : kBattleAutomaticAction);
    else
        Enter(kBattleNextTurn);
}

void BattleScene::BuildResultPages()
{
    const int percent = host_ != nullptr && host_->ReplayFlag() != 0 ? CurrentStage.replayExperiencePercent
                                                                     : CurrentStage.experiencePercent;
    // The stored scout points are passed by reference and may rise here, before the pages are
    // shown.
    pages_ = BuildResults(battle_, percent, CurrentProgress.scoutPoints).pages;
    pageIndex_ = 0;
}

void BattleScene::StateResults()
{
    if (subState == 0)
        subState = 1;
    if (Decided()) {
        PlaySystemSe(kSeDecide);
        // With no pages the first press already ends the battle, since 1 >= 0.
        if (++pageIndex_ >= static_cast<int>(pages_.size())) {
            pageIndex_ = 0;
            FinishBattle();
            LeaveTo(kSceneStage);
        }
        return;
    }
    DrawScreen();
    DrawResultPage();
}

void BattleScene::FinishBattle()
{
    // Handed to WriteBack so that it can take a unit off the map without knowing the host.
    const auto removeFromMap = [this](Unit& unit) {
        if (host_ != nullptr)
            host_->RemoveUnitFromGrid(&unit);
    };
    WriteBack(battle_.units[kFriendlyUnit], GameSystem.fallenRecover, CurrentProgress, removeFromMap);
    WriteBack(battle_.units[kEnemyUnit], GameSystem.fallenRecover, CurrentProgress, removeFromMap);
}

// Repeats until the fade reports that it is done; only then is the back buffer filled and the exit
// completed.
void BattleScene::Exit()
{
    if (!gfx::DDFadeOut(gfx::WorkPalette, 0, 255, 0, 0, 0, gSceneManager.FadeSpeed, gfx::BasePalette))
        return;
    gfx::DDBoxFillAll(&gfx::BackBuffer, kFadeColour);
    CompleteExit();
}

void RestoreRunningBattleUnit()
{
    auto* battle = dynamic_cast<BattleScene*>(gSceneManager.SceneOf(kSceneBattle));
    // The cast gives null when the slot holds no battle scene, and a negative state is skipped as
    // well, so calling this outside a battle does nothing.
    if (battle != nullptr && battle->state >= 0)
        battle->RestoreFriendlyHpSp();
}
