// The animated parts of an action: the effect cell with its colour animation, the colour cycling
// of the popups and the action's sound. The colour animation works on the working palette: in
// 8-bit display modes the hardware palette entries take it; in 16- and 32-bit modes the pixels of
// the work surface are recoloured from the old colours to the new ones.
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemIni.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScene.h"
#include "game/battle/BattleSequences.h"
#include "media/graphics/Blit.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "media/graphics/ScreenEffects.h"
#include "media/sound/SoundEffects.h"

#include <cmath>
#include <string>

using namespace battle_screen;

namespace {

constexpr int kKeyed = 1;
constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 48;
constexpr int kCellWidth = 128;
constexpr int kPopupAreaWidth = 48;
constexpr int kPopupAreaHeight = 32;
constexpr int kColourCount = kColourRangeCount * kColourRangeSize; // 48
// Frames at 60 per second between two steps of the cycling.
constexpr int kEffectCycleFrames = 3;
constexpr int kPopupCycleFrames = 6;

// Program-wide: the cycling runs on from action to action and from battle to battle.
struct ColourCycle {
    int timer = 0;
    int step = 0;
};
ColourCycle effectCycle;
ColourCycle popupCycle;

// The sound of the current action, released by the next action and by the battle's end.
DSBufferGrope battleActionSound;
std::string lastActionSoundFile;

gfx::SD* Sheet(int number) { return &gfx::SurfaceTable[static_cast<std::size_t>(number)]; }

bool IndexedDisplay() { return !gfx::UsingDirect3D() && gfx::DDConfig.bpp == 8; }

void SetHardwareEntries(int first, int count)
{
    if (IndexedDisplay() && gfx::lpDDPalette)
        gfx::lpDDPalette->SetEntries(first, count, gfx::WorkPalette.data() + first);
}

// Every range of the working palette turned by the step; the colours before the turn are kept in
// before for the recolouring.
void RotateRanges(int step, gfx::PaletteTable& before)
{
    before = gfx::WorkPalette;
    for (int r = 0; r < kColourRangeCount; ++r) {
        const int first = kColourRangeFirst + r * kColourRangeSize;
        gfx::DDRotatePalette(gfx::WorkPalette, first, first + kColourRangeSize - 1, step, 0, gfx::WorkPalette);
    }
}

// One step of a cycle when its timer has run out: the ranges turn, and the display or the given
// area of the work surface follows.
bool StepCycle(ColourCycle& cycle, int framesAt60, int x, int y, int w, int h)
{
    if (++cycle.timer < framesAt60 * gSceneManager.FrameScale)
        return false;
    cycle.step = NextColourCycleStep(cycle.step);
    gfx::PaletteTable before;
    RotateRanges(cycle.step, before);
    if (IndexedDisplay())
        SetHardwareEntries(kColourRangeFirst, kColourCount);
    else
        gfx::DDChangeColor(Sheet(kBattleWorkSurface), x, y, w, h, gfx::WorkPalette.data() + kColourRangeFirst,
                           before.data() + kColourRangeFirst, kColourCount);
    cycle.timer = 0;
    return true;
}

} // namespace

void ReleaseBattleActionSound() { DSReleaseBufferGrope(&battleActionSound); }

const std::string& LastBattleActionSoundFile() { return lastActionSoundFile; }

void ResetBattleColourCountersForTesting()
{
    effectCycle = ColourCycle{};
    popupCycle = ColourCycle{};
    lastActionSoundFile.clear();
    ResetBattleTimelineBlinkForTesting();
}

void BattleScene::SetHardwareColourRanges() { SetHardwareEntries(kColourRangeFirst, kColourCount); }

void BattleScene::PrepareActionEffect()
{
    AnimPattern::Set(&effect_.pattern, 0);
    effect_.width = kCellWidth;
    effect_.height = 96;
    const int actor = battle_.ActorIndex();
    const BattleAction& action = battle_.action;
    int number = 0;
    int colour = 1;
    if (action.type == kActionAttack) {
        const int weapon = battle_.units[actor].equipment[0].itemId;
        if (weapon != 0 && ItemTable.IsValidIndex(weapon)) {
            number = ItemTable[weapon].effectAnim;
            colour = ItemTable[weapon].effectColour;
        }
    } else if (action.type == kActionItem) {
        if (ItemTable.IsValidIndex(action.itemId)) {
            number = ItemTable[action.itemId].effectAnim;
            colour = ItemTable[action.itemId].effectColour;
        }
    } else if (SkillTable.IsValidIndex(action.skillId)) {
        number = SkillTable[action.skillId].effectAnim;
        colour = SkillTable[action.skillId].effectColour;
    }
    const Point cell = EffectCellSource(number, Sheet(kBattleEffectSheet)->nWidth);
    effect_.sourceX = cell.x;
    effect_.sourceY = cell.y;
    SetEffectPalette(Sheet(kBattleWorkSurface), colour);
    const Point at = EffectScreenPos(TargetOf(battle_, actor, action), effect_.width, effect_.height);
    effect_.x = at.x;
    effect_.y = at.y;
}

void BattleScene::SetEffectPalette(gfx::SD* work, int colourAnimation)
{
    // Values outside 0..7 would name ranges beyond the palette: they count as no animation.
    const int c = EffectColourAnimation(colourAnimation);
    const gfx::PaletteTable base = gfx::BasePalette;
    gfx::WorkPalette = base;
    effect_.cycling = c == 0 ? 0 : 1;
    if (c >= 2) {
        const int from = kColourRangeFirst + (c - 2) * kColourRangeSize;
        for (int r = 0; r < kColourRangeCount; ++r)
            for (int i = 0; i < kColourRangeSize; ++i)
                gfx::WorkPalette[static_cast<std::size_t>(kColourRangeFirst + r * kColourRangeSize + i)] =
                    base[static_cast<std::size_t>(from + i)];
    }
    if (gfx::UsingDirect3D()) {
        gfx::BoxFillColorArgs clear;
        clear.sd = work;
        clear.w = kCellWidth;
        clear.h = kFrameHeight;
        clear.colour = 0; // the key: no alpha
        gfx::DDBoxFillColor(clear);
    }
    gfx::DDBlt(work, 0, 0, kCellWidth, kFrameHeight, Sheet(kBattleEffectSheet), effect_.sourceX, effect_.sourceY, 0);
    if (IndexedDisplay())
        SetHardwareEntries(kColourRangeFirst, 256 - kColourRangeFirst);
    else
        gfx::DDChangeColor(work, 0, 0, kCellWidth, kFrameHeight, gfx::WorkPalette.data() + kColourRangeFirst,
                           base.data() + kColourRangeFirst, kColourCount);
}

bool BattleScene::AnimateEffect()
{
    const int frame = AnimPattern::Next(&effect_.pattern);
    if (frame == kActionEffectEnd) {
        // The next effect starts its cycling at once.
        effectCycle.timer = static_cast<int>(std::trunc(kEffectCycleFrames * gSceneManager.FrameScale));
        return true;
    }
    if (effect_.cycling != 0)
        StepCycle(effectCycle, kEffectCycleFrames, frame * kFrameWidth, 0, kFrameWidth, kFrameHeight);
    gfx::BltStretchArgs args;
    args.dst = &gfx::BackBuffer;
    args.dx = effect_.x;
    args.dy = effect_.y;
    args.dw = 2 * kFrameWidth;
    args.dh = 2 * kFrameHeight;
    args.src = Sheet(kBattleWorkSurface);
    args.sx = frame * kFrameWidth;
    args.sy = 0;
    args.sw = kFrameWidth;
    args.sh = kFrameHeight;
    args.flags = kKeyed;
    gfx::DDBltStretch(args);
    return false;
}

bool BattleScene::AnimatePopups()
{
    StepCycle(popupCycle, kPopupCycleFrames, 0, 0, kPopupAreaWidth, kPopupAreaHeight);
    gfx::SD* work = Sheet(kBattleWorkSurface);
    bool ended = false;
    for (int u = 0; u < 2; ++u) {
        const Rect face = FaceRect(u);
        if (popups_[u].Draw(&gfx::BackBuffer, work, face.left, face.bottom - 32, gSceneManager.FrameStep,
                            gSceneManager.FrameScale))
            ended = true;
    }
    if (ended && IndexedDisplay())
        popupCycle.timer = static_cast<int>(std::trunc(kPopupCycleFrames * gSceneManager.FrameScale));
    return ended;
}

void BattleScene::PlayActionSound()
{
    ReleaseBattleActionSound();
    const BattleAction& action = battle_.action;
    std::string file;
    if (action.type == kActionAttack) {
        const int weapon = battle_.units[battle_.ActorIndex()].equipment[0].itemId;
        if (weapon != 0 && ItemTable.IsValidIndex(weapon))
            file = ItemTable[weapon].sound;
        if (file.empty()) {
            lastActionSoundFile.clear();
            PlaySystemSe(kSeAttack);
            return;
        }
    } else if (action.type == kActionItem) {
        if (ItemTable.IsValidIndex(action.itemId))
            file = ItemTable[action.itemId].sound;
    } else if (SkillTable.IsValidIndex(action.skillId)) {
        file = SkillTable[action.skillId].sound;
    }
    lastActionSoundFile = file;
    // A skill or item without a file of its own is silent.
    if (!file.empty())
        DSPlayFile(&battleActionSound, file.c_str(), IniValues[kIniSeVolume]);
}
