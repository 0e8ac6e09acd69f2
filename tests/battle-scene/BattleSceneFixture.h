#pragma once
// A battle scene on a DirectDraw 32-bit display with the demo game's sheets and fonts, a small
// database (a hero and a raider class, three lands, a herb, a sword, a few skills), a fake stage
// holding the request, a scripted generator and a record of the system sounds. Frames are stepped
// by hand with the input already filtered.
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "data/UnitRandom.h"
#include "game/battle/BattleScene.h"
#include "tests/support/EffectsGame.h"
#include "tests/support/FakeBattleHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace battle_scene_test {

inline constexpr std::uint16_t kDecide = 1;
inline constexpr std::uint16_t kCancel = 2;
inline constexpr std::uint16_t kUp = 4;
inline constexpr std::uint16_t kDown = 8;

// The fixture's tables.
inline constexpr int kHeroClass = 1;
inline constexpr int kRaiderClass = 2;
inline constexpr int kPlainLand = 0; // its own background
inline constexpr int kBareLand = 1; // no background: the default one
inline constexpr int kShortLand = 2; // half the rounds
inline constexpr int kHerb = 1; // medicine, 30 % of the maximum HP
inline constexpr int kSword = 2; // weapon with a sound file and effect 3
inline constexpr int kKeepsake = 3; // not usable in battle
inline constexpr int kQuickGuard = 1; // quick guard skill, no sound file
inline constexpr int kFireSkill = 2; // attack skill with a sound file
inline constexpr int kTimeBack = 3; // time: one entry back
inline constexpr int kTimeSkip = 4; // quick time: past the end
inline constexpr int kToTheFort = 5; // terrain: to the short land
inline constexpr int kBoost = 6; // support: attack + 5 on itself
inline constexpr int kSkillCount = 7;

struct StatLine {
    int hp, maxHp, sp, maxSp, attack, defence, magic, resistance, skill, reaction, speed;
};

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both units with these stats; the ally of the hero class, the enemy of the raider class.
    void SetUnits(const StatLine& ally, const StatLine& enemy);
    // A fresh battle scene for the fake stage's request, Init run (state 0 afterwards).
    BattleScene& StartBattle(bool playerPhase = true);
    // One frame of the battle with the input given.
    void Step(std::uint16_t buttons = 0, std::uint16_t dirs = 0);
    // Frames without input until the battle stands in state (true) or maxFrames have run.
    bool RunUntilState(int state, int maxFrames = 2000);
    // The same, choosing the attack whenever the friendly unit's turn comes.
    bool PlayUntilState(int state, int maxFrames = 20000);
    // Frames, pressing decide whenever the command menu or the results wait, until the battle has
    // handed over to the stage; false after maxFrames.
    bool RunToTheEnd(int maxFrames = 20000);
    // From the command menu: the skill (or quick) command, the skill's row, the confirmation.
    void UseSkill(int skillId, bool quick);
    // The system sounds played since the last call.
    std::vector<int> TakeSounds();

    effects_test::EffectsGame game{effects_test::kDirectDraw32};
    test_support::FakeBattleHost* host = nullptr;
    std::unique_ptr<BattleScene> battle;
    FriendUnit ally;
    EnemyUnit enemy;
    std::vector<int> sounds;
    // Every draw of the rules gives this value (0: every roll succeeds, 99: every roll of less
    // than 100 % fails).
    int draw = 0;

private:
    std::unique_ptr<ScopedUnitRandomSource> random_;
};

} // namespace battle_scene_test
