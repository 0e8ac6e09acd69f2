// The two ends of a stage: the clear (sound, reward, the banner of strips, the clear flag and
// the clear ending) and the game over (the wave banner, then the program closes).
#include "game/stage/StageScene.h"

#include "data/GameProgress.h"
#include "data/StageMap.h"
#include "data/WorldMap.h"
#include "game/MenuWindows.h"
#include "game/SceneManager.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Font.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/input/InputState.h"
#include "media/sound/SoundEffects.h"
#include "platform/CloseRequest.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kWordSheet = 20;
constexpr int kKeyed = 1;
// Counts down by EndCounterStep: at 60 frames a second the step is 2, so the clear banner takes
// 120 frames and the game over banner, from 200, takes 100.
constexpr int kClearCounterStart = 240;
constexpr int kGameOverCounterStart = 200;
constexpr int kBannerX = 160;
constexpr int kBannerY = 176;
constexpr int kBannerW = 320;
constexpr int kBannerH = 128;
constexpr int kRewardY = 320;

bool Triggered(int button) { return (InputStates[0].buttonBits & (1u << button)) != 0; }

} // namespace

// The replay percentage applies only when replay is not 0, and halves are rounded away from zero:
// 250 at 33 percent is 8250, so 82 with rest 50 becomes 83, and -250 gives -83. The product is
// formed in 64 bits because two 32-bit values can overflow 32.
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
    // A percentage above 100 can push the result past 32 bits; it stops at the limit instead of
    // wrapping round.
    return static_cast<int32_t>(
        std::clamp<int64_t>(reward, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t StageScene::EndCounterStep(int frameRate)
{
    // Above 120 frames a second the quotient is 0 and the banner would never fall: one a frame.
    return std::max(2 * 60 / std::max(frameRate, 1), 1);
}

void StageScene::StateStageClear()
{
    gfx::SD* word = &gfx::SurfaceTable[kWordSheet];
    // Runs once per clear. The reward is paid here and subState moves on at once, so later frames
    // cannot add the money again; shownReward keeps the amount for the display.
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
            // Held at 0, which the test above takes as the end of the animation.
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
    // A reward of 0 or less is not shown, though AddMoney has already received it.
    if (shownReward >= 1)
        gfx::Font::PrintfFrame(&gfx::Fonts[0], &gfx::BackBuffer, menu::kCentred, kRewardY, 0, 0, "+%dS", shownReward);
    // The press that ended the animation is still set in this frame; without stillShownNow it
    // would also leave the stage and the still picture would never be seen.
    if (stillShownNow || !Triggered(0))
        return;
    PlaySystemSe(kSeDecide);
    if (CurrentProgress.flags.IsValidIndex(CurrentProgress.clearFlagIndex))
        CurrentProgress.flags[CurrentProgress.clearFlagIndex] = 1;
    const WorldMapStage* entry = CurrentProgress.currentStageLink;
    // Without a linked world map stage the clear has no special ending.
    const int32_t ending = entry != nullptr ? entry->clearEnding : kClearNothing;
    if (ending == kClearNextLap)
        CurrentProgress.BeginNextLap();
    else if (ending == kClearGameEnd)
        platform::RequestClose();
    // Reached for each ending, even after a close has been requested.
    LeaveTo(kSceneWorldMap);
}

// Follows the same pattern as StateStageClear: set up once, animate until the counter or a press
// ends it, then wait for a new press. The state does not change at the end, so the picture goes on
// being drawn after the close request.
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
            // The game over picture lies directly below the clear picture on the same sheet, hence
            // the source y of kBannerH.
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
