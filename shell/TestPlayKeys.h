#pragma once
// The debugging keys of test play. Started from the construction tool, the player lets the author
// change the game in play with F1 to F8 (levels, money, scout points, acted flags, hit points, the
// stage's clear, every item and skill) to try a stage quickly. The window procedure applies a key
// with both workers parked, so nothing here races the game or event thread.
#include <functional>

class TestPlayKeys {
public:
    // F1 to F8 (virtual-key codes).
    [[nodiscard]] static bool IsTestPlayKey(int virtualKey);

    // The change of one key; false for any other key.
    bool Apply(int virtualKey) const;

    // F6 while a battle runs: the friendly battle unit's hit and skill points to their maxima. Set
    // by the battle scene; without it F6 restores the party.
    std::function<void()> restoreBattleUnit;
};
