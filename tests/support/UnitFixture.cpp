/*
 * Builds the global skill, item and class tables in memory, row by row. SetUp leaves one entry in
 * each, and every Add helper appends a row whose id is its index, so ids can be used directly to
 * look rows up.
 */
#include "tests/support/UnitFixture.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"

#include <algorithm>

namespace unit_test {

void UnitTest::SetUp()
{
    DatabaseTest::SetUp();
    // With minimum and maximum both 0, these ranges leave nothing to chance.
    GameSystem.bonusPointsMin = GameSystem.bonusPointsMax = 0;
    GameSystem.aptitudePointsMin = GameSystem.aptitudePointsMax = 0;
    for (double& weight : GameSystem.bonusWeight)
        weight = 1.0;
    SkillTable.resize(1);
    ItemTable.resize(1);
    ClassTable.resize(1);
    ClassTable[0].name = "none";
    ItemTable[0].stackLimit = 99;
}

// Do not hold the returned reference across another AddClass, which grows the table.
ClassRecord& UnitTest::AddClass(int32_t maxLevel, std::array<int32_t, 9> start, std::array<int32_t, 9> end)
{
    ClassRecord& added = ClassTable.emplace_back();
    // The row is already counted, hence the minus 1: the first class added makes the size 2 and
    // gets id 1.
    added.id = static_cast<int32_t>(ClassTable.size() - 1);
    added.maxLevel = maxLevel;
    std::copy(start.begin(), start.end(), added.startStats);
    std::copy(end.begin(), end.end(), added.endStats);
    added.FitKindLists();
    return added;
}

SkillRecord& UnitTest::AddSkill(int32_t kindIndex, int32_t skillKind)
{
    SkillRecord& added = SkillTable.emplace_back();
    added.id = static_cast<int32_t>(SkillTable.size() - 1);
    added.kindIndex = kindIndex;
    added.skillKind = skillKind;
    return added;
}

ItemRecord& UnitTest::AddItem(int32_t itemKind)
{
    ItemRecord& added = ItemTable.emplace_back();
    added.id = static_cast<int32_t>(ItemTable.size() - 1);
    added.itemKind = itemKind;
    return added;
}

} // namespace unit_test
