/*
 * Turns battle indices and codes into pixels: layout entries into panel and face rectangles,
 * target codes into cursor and effect positions, effect and graphic numbers into source corners on
 * their sheets. The target functions build on FaceRect, and FaceRect on PanelRect, so moving a
 * panel in BattleLayout moves its face, cursor and effect with it. The functions keep no state, so
 * they can be called in any order.
 */
#include "game/battle/BattleScreen.h"

#include "game/battle/BattleCore.h"

namespace battle_screen {

namespace {

constexpr int kEffectCellWidth = 128;
constexpr int kEffectCellHeight = 48;
constexpr int kEffectsPerColumn = 20;
constexpr int kWideEffectSheet = 256;
constexpr int kWideCharacterSheet = 288;
constexpr int kCharactersPerColumn = 15;
constexpr int kPoseFrames = 3;

} // namespace

Rect PanelRect(int layoutEntry)
{
    const Point at = BattleLayout[static_cast<std::size_t>(layoutEntry)];
    return {at.x, at.y, at.x + kPanelSize, at.y + kPanelSize};
}

// With the current layout the friendly face spans x 64 to 128 and the enemy face x 512 to 576. Any
// index other than kFriendlyUnit gives the enemy's.
Rect FaceRect(int unitIndex)
{
    if (unitIndex == kFriendlyUnit) {
        Rect r = PanelRect(kLayoutFriendlyPanel);
        r.right = r.left + 64;
        return r;
    }
    Rect r = PanelRect(kLayoutEnemyPanel);
    r.left = r.left + 32;
    return r;
}

Point TargetCursorPos(int targetCode)
{
    const Point timeline = BattleLayout[kLayoutTimeline];
    switch (targetCode) {
    case kFriendlyUnit:
        return {FaceRect(kFriendlyUnit).left + 16, FaceRect(kFriendlyUnit).top};
    case kEnemyUnit:
        return {FaceRect(kEnemyUnit).left + 16, FaceRect(kEnemyUnit).top};
    case kTargetCodeTime:
        return {timeline.x + 234, timeline.y - 32};
    default:
        // The land name's x is the kCentred marker and not a position, so the middle of the screen
        // is written out here.
        return {304, BattleLayout[kLayoutLandName].y - 32};
    }
}

// Over a unit the width and height are not used: the fixed 32 pixels centre an effect 128 wide on
// a face 64 wide, for the friendly unit x 32 to 160 around 96.
Point EffectScreenPos(int targetCode, int width, int height)
{
    const Point timeline = BattleLayout[kLayoutTimeline];
    switch (targetCode) {
    case kFriendlyUnit:
        return {FaceRect(kFriendlyUnit).left - 32, FaceRect(kFriendlyUnit).top};
    case kEnemyUnit:
        return {FaceRect(kEnemyUnit).left - 32, FaceRect(kEnemyUnit).top};
    case kTargetCodeTime:
        return {timeline.x + 250 - width / 2, timeline.y - height / 2};
    default:
        return {320 - width / 2, BattleLayout[kLayoutLandName].y - height};
    }
}

Point EffectCellSource(int effect, int sheetWidth)
{
    // A negative number from the data would point above the sheet; it takes the first cell.
    const int n = effect < 0 ? 0 : effect;
    // Wide sheets run down a column first: effect 25 is in column 1, row 5, at {128, 240}.
    if (sheetWidth >= kWideEffectSheet)
        return {(n / kEffectsPerColumn) * kEffectCellWidth, (n % kEffectsPerColumn) * kEffectCellHeight};
    return {0, n * kEffectCellHeight};
}

Point FaceCellSource(int graphic, int frame, int sheetWidth)
{
    const int g = graphic < 0 ? 0 : graphic;
    // Each block of 15 graphics is three pose cells wide: graphic 17 with frame 2 is at {240, 96}.
    if (sheetWidth >= kWideCharacterSheet)
        return {(kPoseFrames * (g / kCharactersPerColumn) + frame) * kFaceCell, (g % kCharactersPerColumn) * kFaceCell};
    return {frame * kFaceCell, g * kFaceCell};
}

// Digits are stored ones first: 45 gives 5, 4, 0 with count 2. Zero still counts one digit, and a
// negative value shows as 0.
PopupDigits SplitPopupValue(int value)
{
    // The rules keep every amount within 0..999; anything else shows its last three digits.
    const int v = value < 0 ? 0 : value % 1000;
    PopupDigits d;
    d.digits[0] = v % 10;
    d.digits[1] = (v / 10) % 10;
    d.digits[2] = (v / 100) % 10;
    d.count = v >= 100 ? 3 : (v >= 10 ? 2 : 1);
    return d;
}

int PopupDigitX(int count, int digit)
{
    // Each row centres its digits, 16 pixels wide, around x + 32.
    static constexpr int kX[3][3] = {{24, 0, 0}, {32, 16, 0}, {40, 24, 8}};
    if (count < 1 || count > 3 || digit < 0 || digit >= count)
        return 0;
    return kX[count - 1][digit];
}

std::array<int, 3> PopupStartOffsets(int count, bool miss)
{
    if (miss)
        return {-40, -40, -40};
    switch (count) {
    case 3:
        return {-60, -50, -40};
    case 2:
        return {-50, -40, 0};
    default:
        return {-40, 0, 0};
    }
}

} // namespace battle_screen
