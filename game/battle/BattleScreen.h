#pragma once
// Where the battle screen puts things: the layout table, the face and panel rectangles, the target
// cursor and the effect by target code, the cells of the effect and character sheets, the digits
// of a damage popup and the palette ranges the colour animation works on. Plain numbers, so that
// the placement can be checked without a display.
#include <array>
#include <cstdint>

namespace battle_screen {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Rect&) const = default;
};

// An x of kCentred centres the window horizontally.
inline constexpr int kCentred = 10000;

enum LayoutEntry : int {
    kLayoutFriendlyPanel = 1,
    kLayoutEnemyPanel = 2,
    kLayoutCommands = 3,
    kLayoutSkills = 4,
    kLayoutItems = 5,
    kLayoutTimeline = 6,
    kLayoutLandName = 7,
    kLayoutPreview = 8,
    kLayoutActionName = 9,
    kLayoutMessage = 10,
    kLayoutResult = 11,
};
inline constexpr std::array<Point, 12> BattleLayout = {{
    {0, 360},
    {64, 192},
    {480, 192},
    {160, 224},
    {216, 104},
    {216, 104},
    {70, 40},
    {kCentred, 300},
    {184, 224},
    {256, 80},
    {kCentred, 80},
    {144, 104},
}};

inline constexpr Point kFriendlyStatus{1, 319};
inline constexpr Point kEnemyStatus{321, 319};
inline constexpr int kPanelSize = 96;
inline constexpr int kFaceCell = 48;
inline constexpr int kCommandWindowWidth = 80;
inline constexpr int kPreviewWidth = 272;
inline constexpr int kPreviewHeight = 48;
inline constexpr int kResultWidth = 350;
inline constexpr int kResultHeight = 112;
inline constexpr int kListRows = 10;
inline constexpr int kRowStep = 16;

// The 96 x 96 panel at a layout entry, and the face rectangle narrowed by 32 pixels on the side
// away from the opponent.
[[nodiscard]] Rect PanelRect(int layoutEntry);
[[nodiscard]] Rect FaceRect(int unitIndex);

// Target codes: 0 the friendly unit, 1 the enemy, 2 the timeline, 3 the terrain.
[[nodiscard]] Point TargetCursorPos(int targetCode);
// Top-left of an effect of that size (drawn doubled: 128 x 96 for a 64 x 48 frame).
[[nodiscard]] Point EffectScreenPos(int targetCode, int width = 128, int height = 96);

// The 128 x 48 cell (two 64 x 48 frames) of effect number n on a sheet of that width.
[[nodiscard]] Point EffectCellSource(int effect, int sheetWidth);
// The 48 x 48 cell of pose frame of the character graphic g on a sheet of that width.
[[nodiscard]] Point FaceCellSource(int graphic, int frame, int sheetWidth);

// A popup's digits: count 1 to 3, digit i (0 ones, 1 tens, 2 hundreds) at x + DigitX(count, i).
struct PopupDigits {
    int digits[3] = {};
    int count = 1;
};
[[nodiscard]] PopupDigits SplitPopupValue(int value);
[[nodiscard]] int PopupDigitX(int count, int digit);
// The starting drop of each digit: the leftmost digit comes first; a miss drops its image as one.
[[nodiscard]] std::array<int, 3> PopupStartOffsets(int count, bool miss);
// A digit shows once its drop has come up to this offset.
inline constexpr int kPopupShowOffset = -32;

// The six palette ranges of effects and popups, 8 entries each.
inline constexpr int kColourRangeFirst = 192;
inline constexpr int kColourRangeCount = 6;
inline constexpr int kColourRangeSize = 8;
inline constexpr int kColourRangeLast = kColourRangeFirst + kColourRangeCount * kColourRangeSize - 1; // 239

} // namespace battle_screen
