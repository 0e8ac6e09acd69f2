#pragma once
// A stage board on a small map in memory: five terrains (plain 1, forest 2, hill 3, wall, marsh
// 5), a walking class and a uniform-cost flying class, and units added cell by cell. Maps are
// written as rows of characters: '.' plain, 'f' forest, 'h' hill, '#' wall, 'm' marsh.
#include "data/ClassRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/StageMap.h"
#include "data/SystemData.h"
#include "game/stage/StageBoard.h"
#include "tests/support/UnitFixture.h"

#include <deque>
#include <ostream>
#include <string>
#include <vector>

inline void PrintTo(const MapPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace board_test {

enum TestLand : int32_t { kPlain = 0, kForest = 1, kHill = 2, kWall = 3, kMarsh = 4 };
inline constexpr int32_t kWalker = 1;
inline constexpr int32_t kFlier = 2;

class BoardTest : public unit_test::UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        const int32_t costs[] = {1, 2, 3, 1, 5};
        LandTable.resize(5);
        for (int32_t land = 0; land < 5; ++land) {
            LandTable[land].id = land;
            LandTable[land].moveCost = costs[land];
            LandTable[land].impassable = land == kWall ? 1 : 0;
        }
        AddClass(30, {}, {}).move = 4;
        ClassRecord& flier = AddClass(30, {}, {});
        flier.move = 4;
        flier.moveIgnoresTerrain = 1;
        GameSystem.aiRouteOption = 0;
        CurrentStage.SetDefaults();
        UseMap(7, 7);
    }
    void TearDown() override
    {
        CurrentStage.SetDefaults();
        UnitTest::TearDown();
    }

    static int32_t LandOf(char c)
    {
        switch (c) {
        case 'f': return kForest;
        case 'h': return kHill;
        case '#': return kWall;
        case 'm': return kMarsh;
        default: return kPlain;
        }
    }

    // A plain map of that size; the board is sized to it and holds no unit.
    void UseMap(int32_t width, int32_t height)
    {
        CurrentStage.cells.clear();
        CurrentStage.Resize(width, height);
        board_.SizeToStage();
    }
    void UseMap(const std::vector<std::string>& rows)
    {
        UseMap(static_cast<int32_t>(rows.empty() ? 0 : rows[0].size()), static_cast<int32_t>(rows.size()));
        for (int32_t y = 0; y < CurrentStage.height; ++y)
            for (int32_t x = 0; x < CurrentStage.width; ++x)
                SetLand(x, y, LandOf(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]));
    }
    static void SetLand(int32_t x, int32_t y, int32_t land) { CurrentStage.cells[CurrentStage.CellIndex(x, y)] = land; }

    static void GiveStats(Unit& unit, int32_t classId)
    {
        unit.classId = classId;
        for (int k = 0; k < kStatCount; ++k) {
            unit.stats[k].index = k;
            unit.stats[k].base = unit.stats[k].current = 10;
        }
        unit.skillSlots.resize(SkillTable.size());
    }

    // An ally on the map at (x, y), in the allies list.
    FriendUnit& AddAlly(int32_t x, int32_t y, int32_t classId = kWalker)
    {
        FriendUnit& unit = friends_.emplace_back(FixedFriend(classId, 1));
        GiveStats(unit, classId);
        unit.enemySide = 0;
        unit.onMap = 1;
        board_.PlaceUnitAt(&unit, x, y);
        board_.allies.push_back(&unit);
        return unit;
    }
    // An enemy on the map at (x, y), in the enemies list.
    EnemyUnit& AddEnemy(int32_t x, int32_t y, int32_t classId = kWalker, int32_t group = 0)
    {
        EnemyUnit& unit = foes_.emplace_back();
        GiveStats(unit, classId);
        unit.enemySide = 1;
        unit.enemyGroup = group;
        unit.onMap = 1;
        board_.PlaceUnitAt(&unit, x, y);
        board_.enemies.push_back(&unit);
        return unit;
    }

    StageBoard board_;
    std::deque<FriendUnit> friends_;
    std::deque<EnemyUnit> foes_;
};

} // namespace board_test
