/*
 * Shows a damage number or a miss that drops into place over a unit. Start composes the image once
 * on the work surface and sets the starting offsets; Draw then moves and copies it every frame
 * until its time is up. Start must therefore come first, and its area of the work surface must
 * stay untouched until the popup ends. Both do nothing while the popup is inactive.
 */
#include "game/battle/DamagePopup.h"

#include "game/battle/BattleCore.h"
#include "game/battle/BattleScreen.h"
#include "media/graphics/Blit.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDigitWidth = 16;
constexpr int kDigitHeight = 32;
constexpr int kKeyed = 1;
constexpr int kLengthAt60 = 60;

} // namespace

bool DamagePopup::Start(gfx::SD* work, gfx::SD* digitSheet)
{
    if (!active)
        return false;
    const battle_screen::PopupDigits split = battle_screen::SplitPopupValue(value);
    std::copy(std::begin(split.digits), std::end(split.digits), std::begin(digits));
    count = split.count;
    const bool miss = kind == kPopupMiss;
    offsets = battle_screen::PopupStartOffsets(count, miss);
    frame = 0;
    // The digits are copied keyed, so remains of an earlier popup would show around them without
    // this fill.
    gfx::DDBoxFill(work, 0, 0, 3 * kDigitWidth, kDigitHeight, 0);
    for (int i = 0; i < 3; ++i) {
        if (miss) {
            gfx::DDBlt(work, kDigitWidth * i, 0, kDigitWidth, kDigitHeight, digitSheet, kDigitWidth * i, 0, kKeyed);
        } else if (i < count) {
            gfx::DDBlt(work, kDigitWidth * i, 0, kDigitWidth, kDigitHeight, digitSheet, digits[i] * kDigitWidth,
                       kind * kDigitHeight, kKeyed);
        }
    }
    return true;
}

bool DamagePopup::Draw(gfx::SD* target, gfx::SD* work, int x, int y, double frameStep, double frameScale)
{
    if (!active)
        return false;
    // At a frame step of 1 a digit starting at -40 reaches the show offset of -32 after 4 frames
    // and rests at 0 after 20; one starting at -60 appears after 14. A miss is drawn from the
    // first frame.
    for (int& offset : offsets)
        offset = std::min(static_cast<int>(std::trunc(offset + 2 * frameStep)), 0);
    const bool miss = kind == kPopupMiss;
    for (int i = 0; i < 3; ++i) {
        if (miss) {
            gfx::DDBlt(target, x + 8 + kDigitWidth * i, y + offsets[static_cast<std::size_t>(i)], kDigitWidth,
                       kDigitHeight, work, kDigitWidth * i, 0, kKeyed);
        } else if (i < count && offsets[static_cast<std::size_t>(i)] >= battle_screen::kPopupShowOffset) {
            gfx::DDBlt(target, x + battle_screen::PopupDigitX(count, i), y + offsets[static_cast<std::size_t>(i)],
                       kDigitWidth, kDigitHeight, work, kDigitWidth * i, 0, kKeyed);
        }
    }
    ++frame;
    // Lasts 60 frames at a scale of 1 and 30 at 0.5. True is returned only by the call that ends
    // the popup, which still draws it.
    if (frame >= kLengthAt60 * frameScale) {
        active = false;
        return true;
    }
    return false;
}
