#pragma once
// A small database for battle tests: two classes, one plain land, units built stat by stat, a
// scripted draw source (tests/units) and a party stock standing in for the game progress.
#include "data/ClassRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "game/battle/BattleCore.h"
#include "tests/support/UnitFixture.h"

#include <array>
#include <gtest/gtest.h>

namespace battle_test {

using unit_test::DrawScript;

// Stats in StatKind order; HP and SP as current / maximum.
struct StatLine {
    int hp, maxHp, sp, maxSp, attack, defence, magic, resistance, skill, reaction, speed;
};

class BattleTest : public unit_test::UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        GameSystem.attributes.resize(3);
        for (int c = 0; c < 2; ++c) {
            ClassRecord& added = AddClass(30, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
            added.FitKindLists();
        }
        LandTable.resize(1);
        SkillTable.resize(1);
    }

    static void SetStats(Unit& unit, const StatLine& s)
    {
        const int values[kStatCount] = {s.hp, s.sp, s.attack, s.defence, s.magic, s.resistance, s.skill, s.reaction, s.speed};
        for (int k = 0; k < kStatCount; ++k) {
            unit.stats[k].index = k;
            unit.stats[k].base = values[k];
            unit.stats[k].current = values[k];
        }
        unit.stats[kStatHp].base = s.maxHp;
        unit.stats[kStatSp].base = s.maxSp;
    }

    FriendUnit MakeFriend(const char* name, int level, const StatLine& s)
    {
        FriendUnit unit = FixedFriend(1, level);
        unit.name = name;
        unit.maxLevel = 30;
        unit.enemySide = 0;
        SetStats(unit, s);
        for (int k = 0; k < kStatCount; ++k) {
            unit.gain[k].assign(31, 0);
            unit.fraction[k] = 50;
        }
        unit.skillSlots.resize(SkillTable.size());
        return unit;
    }

    EnemyUnit MakeEnemy(const char* name, int level, const StatLine& s)
    {
        EnemyUnit unit;
        unit.name = name;
        unit.classId = 2;
        unit.level = level;
        unit.maxLevel = 30;
        SetStats(unit, s);
        unit.skillSlots.resize(SkillTable.size());
        return unit;
    }

    SkillRecord& AddBattleSkill(int32_t kind, int32_t target)
    {
        SkillRecord& skill = AddSkill(0, kind);
        skill.effectTarget = target;
        return skill;
    }

    // Steps the timeline until a unit's turn or the end (3); rebuilds the forecast after each
    // check as the scene does.
    static int AdvanceToTurn(BattleState& state)
    {
        for (int guard = 0; guard < 100000; ++guard) {
            const int result = NextTurn(state);
            BuildTurnSchedule(state, 0);
            if (result != 0) {
                if (result != 3)
                    BeginUnitTurn(state, result == 1 ? kFriendlyUnit : kEnemyUnit);
                return result;
            }
        }
        ADD_FAILURE() << "the timeline never moved on";
        return 3;
    }

    unit_test::TestStock stock_;
};

} // namespace battle_test
