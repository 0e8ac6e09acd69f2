#pragma once
// A drawing layer on a DirectDraw 32-bit display with the demo game's sheets and the three fonts,
// a small database (items, one class, a hero template), an empty party, and a record of the
// system sounds played. Frames are stepped by hand with the input already filtered: the
// direction pulses and the triggered buttons of that frame.
#include "data/FriendUnit.h"
#include "tests/support/EffectsGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace between_test {

inline constexpr std::uint16_t kDecide = 1;
inline constexpr std::uint16_t kCancel = 2;
inline constexpr std::uint16_t kThird = 4;
inline constexpr std::uint16_t kLeft = 1;
inline constexpr std::uint16_t kRight = 2;
inline constexpr std::uint16_t kUp = 4;
inline constexpr std::uint16_t kDown = 8;

// Item ids of the fixture's table.
inline constexpr int kHerb = 1;     // medicine, price 100, stack 99
inline constexpr int kSword = 2;    // weapon, price 105
inline constexpr int kShield = 3;   // other equipment, price 40
inline constexpr int kKeepsake = 4; // treasure, price 0
inline constexpr int kItemCount = 5;

class BetweenStagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame: input as given, then frame().
    void Step(std::uint16_t dirs, std::uint16_t buttons, const std::function<void()>& frame);
    // The sounds played since the last call.
    std::vector<int> TakeSounds();
    // A level-1 unit of the fixture's class in party slot.
    FriendUnit& PutInParty(int slot, const char* utf8Name, int leader);

    effects_test::EffectsGame game{effects_test::kDirectDraw32};
    std::vector<int> sounds;
};

} // namespace between_test
