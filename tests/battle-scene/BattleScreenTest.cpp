// Where the battle screen puts its cursors, effects and popups, how a popup drops in, the land
// background and its fallbacks, and the colour cycling's palette ranges.
#include "data/LandRecord.h"
#include "game/FrameTiming.h"
#include "game/SceneManager.h"
#include "game/battle/BattleScreen.h"
#include "game/battle/BattleSequences.h"
#include "game/battle/DamagePopup.h"
#include "media/graphics/DisplayDevice.h"
#include "media/graphics/Palette.h"
#include "media/graphics/ResourceTables.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"
#include "platform/GamePath.h"
#include "tests/battle-scene/BattleSceneFixture.h"
#include "tests/support/RecordingMessageBoxes.h"

#include <filesystem>
#include <limits>
#include <string>

namespace battle_scene_test {
namespace {

using namespace battle_screen;

// On a face the effect starts 32 pixels left of the face and the cursor 16 pixels right of its
// left edge: for the friendly face at 64 that is 32 and 80. The time and terrain codes have fixed
// places, and the timeline's effect begins above the screen, at y -8.
TEST(BattleScreenGeometry, TargetCursorsAndEffectsGoToTheFacesTheTimelineAndTheLand)
{
    struct Case {
        int code;
        Point cursor;
        Point effect;
    };
    const Case cases[] = {
        {kFriendlyUnit, {80, 192}, {32, 192}},
        {kEnemyUnit, {528, 192}, {480, 192}},
        {kTargetCodeTime, {304, 8}, {256, -8}},
        {kTargetCodeTerrain, {304, 268}, {256, 204}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(TargetCursorPos(c.code), c.cursor);
        EXPECT_EQ(EffectScreenPos(c.code), c.effect);
    }
    EXPECT_EQ(FaceRect(kFriendlyUnit), (Rect{64, 192, 128, 288}));
    EXPECT_EQ(FaceRect(kEnemyUnit), (Rect{512, 192, 576, 288}));
}

TEST(BattleScreenGeometry, EffectAndFaceCellsFollowTheSheetWidth)
{
    EXPECT_EQ(EffectCellSource(25, 256), (Point{128, 240}));
    // Rows are 48 pixels high, so cell 3 starts at 3 x 48 = 144.
    EXPECT_EQ(EffectCellSource(3, 128), (Point{0, 144}));
    // A negative cell number gives the sheet's origin instead of a position outside it.
    EXPECT_EQ(EffectCellSource(-5, 256), (Point{0, 0}));
    // A face takes three 48-pixel cells side by side, and the numbers run down one such group
    // before the next begins. On the 288-pixel sheet face 16 is in the second group, row 1; on the
    // 144-pixel sheet, which has a single group, face 4 is simply row 4, y 192.
    EXPECT_EQ(FaceCellSource(16, 2, 288), (Point{(3 + 2) * 48, 48}));
    EXPECT_EQ(FaceCellSource(4, 1, 144), (Point{48, 192}));
}

// Digits are 16 pixels apart and centred on x 32, the middle of the 64-pixel face. Index 0 is the
// ones digit and so the rightmost: 45 puts its 5 at 32 and its 4 at 16. Zero still counts as one
// digit.
TEST(BattleScreenGeometry, PopupDigitsAreCentredInTheFaceField)
{
    struct Case {
        int value;
        int count;
        std::vector<int> xs; // ones, tens, hundreds
    };
    const Case cases[] = {{7, 1, {24}}, {0, 1, {24}}, {45, 2, {32, 16}}, {120, 3, {40, 24, 8}}, {999, 3, {40, 24, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const PopupDigits d = SplitPopupValue(c.value);
        ASSERT_EQ(d.count, c.count);
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(PopupDigitX(d.count, i), c.xs[static_cast<std::size_t>(i)]);
    }
}

// The frame (1 = the first draw) on which each digit of a popup first shows, and the frame it ends.
struct PopupTimeline {
    // Zero means the digit never reached the showing height; frames are counted from 1.
    int firstShown[3] = {0, 0, 0};
    int endedOn = 0;
};

// Fills a popup by hand and draws it with null surfaces, so only its movement and timing are
// measured. The cap of 1000 frames ends the loop if the popup never finishes; endedOn then stays
// 0.
PopupTimeline RunPopup(int value, int kind, int rate)
{
    const FrameTiming timing = ComputeFrameTiming(rate);
    DamagePopup popup;
    popup.active = true;
    popup.value = value;
    popup.kind = kind;
    const PopupDigits d = SplitPopupValue(value);
    popup.count = d.count;
    // Each digit gets its own starting offset, which is what staggers them; a miss is told apart
    // here because it asks for different offsets.
    popup.offsets = PopupStartOffsets(d.count, kind == kPopupMiss);
    PopupTimeline t;
    for (int frame = 1; frame <= 1000 && popup.active; ++frame) {
        const bool ended = popup.Draw(nullptr, nullptr, 0, 0, timing.frameStep, timing.frameScale);
        // Offsets are read after the draw has moved them, and only the first frame at or past the
        // showing height is kept.
        for (int i = 0; i < d.count; ++i)
            if (t.firstShown[i] == 0 && popup.offsets[static_cast<std::size_t>(i)] >= kPopupShowOffset)
                t.firstShown[i] = frame;
        if (ended)
            t.endedOn = frame;
    }
    return t;
}

// At 60 frames per second the digits follow one another 5 frames apart: 4, 9, 14. Twice the rate
// takes twice the frames, so the popup still lasts one second. A lone digit shows on frame 4, as
// the leading digit of a longer number does.
TEST(DamagePopupTest, TheHundredsComeFirstAndThePopupLastsOneSecond)
{
    const PopupTimeline at60 = RunPopup(120, kPopupDamage, 60);
    EXPECT_EQ(at60.firstShown[2], 4); // hundreds
    EXPECT_EQ(at60.firstShown[1], 9); // tens
    EXPECT_EQ(at60.firstShown[0], 14); // ones
    EXPECT_EQ(at60.endedOn, 60);
    EXPECT_EQ(RunPopup(120, kPopupDamage, 120).endedOn, 120);
    EXPECT_EQ(RunPopup(7, kPopupHeal, 60).firstShown[0], 4);
}

TEST(BattleSequencesTest, TheStandingPoseStaysEndlessAboveSixtyFramesPerSecond)
{
    ScaleBattleSequences(144.0 / 60.0);
    // The endless pose is stored as the largest 32-bit value; multiplying it by 2.4 would not fit,
    // so scaling has to leave it alone.
    EXPECT_EQ(BattleUnitSequences[0][0].duration, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(BattleUnitSequences[1][0].duration, 14); // trunc(6 x 2.4)
    // Scaling starts from the unscaled durations, not from the last result: 14 returns to 6. It
    // also puts the shared table back for the tests that follow.
    ScaleBattleSequences(1.0);
    EXPECT_EQ(BattleUnitSequences[1][0].duration, 6);
}

TEST_F(BattleSceneTest, TheDamageOfOneHundredAndTwentyDropsOntoTheEnemyFace)
{
    // Attack 130 against defence 10 gives the 120, and the fixture's draw of 0 picks the lowest
    // spread: 120 x 90 % = 108, still three digits.
    SetUnits({60, 60, 10, 10, 130, 10, 10, 10, 10, 10, 10}, {300, 300, 0, 0, 20, 10, 10, 10, 10, 10, 10});
    StartBattle();
    ASSERT_TRUE(PlayUntilState(kBattleDamagePopups));
    const DamagePopup& popup = battle->Popup(kEnemyUnit);
    EXPECT_TRUE(popup.active);
    EXPECT_EQ(popup.value, 108); // 120 at the lowest spread, 90 %
    EXPECT_EQ(popup.kind, kPopupDamage);
    EXPECT_FALSE(battle->Popup(kFriendlyUnit).active);
    // The digits land at x 520, 536 and 552 of the enemy's face.
    const Rect face = FaceRect(kEnemyUnit);
    // The face starts at x 512, so the hundreds land at 512 + 8 and the ones at 512 + 40.
    EXPECT_EQ(face.left + PopupDigitX(3, 2), 520);
    EXPECT_EQ(face.left + PopupDigitX(3, 0), 552);
    int frames = 0;
    // Sixty frames are one second at the fixture's rate; the limit of 200 keeps a popup that never
    // ends from hanging the test.
    while (battle->state == kBattleDamagePopups && frames < 200) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 60); // the first frame starts the popup and draws its first step
}

TEST_F(BattleSceneTest, ALandWithoutItsOwnBackgroundFallsBackToTheDefault)
{
    // Has to be set before StartBattle, whose first frame loads the background.
    host->request.land = kBareLand;
    StartBattle();
    EXPECT_EQ(battle->BackgroundFile(), platform::Sjis("bmp\\back\\デフォルト.bmp"));
    EXPECT_FALSE(platform::CloseWasRequested());
    // A name too long for a game path counts as a failed load.
    EXPECT_TRUE(battle->LoadLandBackground(kPlainLand));
    // Loading a land with its own picture first makes the next check meaningful: the name must
    // change back to the default.
    EXPECT_EQ(battle->BackgroundFile(), "bmp\\back\\Back_Grass.bmp");
    LandTable[kPlainLand].background = std::string(300, 'a') + ".bmp";
    // The result is still true, because it tells whether some background was loaded, the default
    // included.
    EXPECT_TRUE(battle->LoadLandBackground(kPlainLand));
    EXPECT_EQ(battle->BackgroundFile(), platform::Sjis("bmp\\back\\デフォルト.bmp"));
}

TEST_F(BattleSceneTest, WithoutTheDefaultBackgroundTheBattleReportsAndCloses)
{
    std::filesystem::remove(game.folder.Path() / "bmp/back/デフォルト.bmp");
    // The file was removed behind the game folder's back, so the folder is told to forget what it
    // knows of its contents.
    platform::GameFolder().Invalidate();
    host->request.land = kBareLand;
    // Must exist before StartBattle, since the message comes up during the battle's first frame.
    test_support::RecordingMessageBoxes boxes;
    StartBattle();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "背景ビットマップの読み込みに失敗！");
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_EQ(battle->BackgroundFile(), "");
    // The battle goes on drawing until the window closes.
    for (int i = 0; i < 60; ++i)
        Step();
}

TEST_F(BattleSceneTest, ColourCyclingAtAHighFrameRateTouchesOnlyTheEffectRanges)
{
    // Replaces the 60 frames per second from SetUp. The sequences are scaled by the same factor,
    // 144 / 60 = 2.4, before the battle starts.
    gSceneManager.SetTiming(ComputeFrameTiming(144));
    ScaleBattleSequences(gSceneManager.FrameScale);
    StartBattle();
    ASSERT_TRUE(PlayUntilState(kBattleActionAnimation));
    bool changed = false;
    while (battle->state == kBattleActionAnimation) {
        Step();
        for (int i = 0; i < 256; ++i) {
            // Both ends belong to the cycling range. Inside it, one differing red value in any
            // frame is enough to prove the cycling ran; entries outside must match the base
            // palette after every frame.
            if (i >= kColourRangeFirst && i <= kColourRangeLast) {
                changed = changed || gfx::WorkPalette[static_cast<std::size_t>(i)].red !=
                                         gfx::BasePalette[static_cast<std::size_t>(i)].red;
                continue;
            }
            ASSERT_EQ(gfx::WorkPalette[static_cast<std::size_t>(i)].red,
                      gfx::BasePalette[static_cast<std::size_t>(i)].red)
                << i;
            ASSERT_EQ(gfx::WorkPalette[static_cast<std::size_t>(i)].blue,
                      gfx::BasePalette[static_cast<std::size_t>(i)].blue)
                << i;
        }
    }
    EXPECT_TRUE(changed);
    // The sequence table is shared by all tests, so it goes back to its normal durations.
    ScaleBattleSequences(1.0);
}

} // namespace
} // namespace battle_scene_test
