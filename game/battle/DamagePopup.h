#pragma once
// The number that drops onto a unit after an action: damage, healing or the miss image. Its
// digits are put together on the battle's work surface from the digit sheet and fall in one by
// one from the left; the popup lasts one second at every frame rate.
#include <array>

namespace gfx {
struct SD;
}

struct DamagePopup {
    bool active = false;
    int value = 0;
    int kind = 0; // the digit sheet's row: 0 miss, 1 damage, 3 healing
    int digits[3] = {};
    int count = 1;
    int frame = 0;
    std::array<int, 3> offsets{};

    // Lays the digits (or the miss image) out in the 48 x 32 area at (0, 0) of work, from
    // digitSheet; false when the popup is not active.
    bool Start(gfx::SD* work, gfx::SD* digitSheet);
    // Moves the digits down and draws those that have come into view at (x, y); true on the frame
    // the popup ends (frameScale frames per 60 at 60 frames per second, frameStep = 1 / frameScale).
    bool Draw(gfx::SD* target, gfx::SD* work, int x, int y, double frameStep, double frameScale);
};
