#pragma once
// A small database in memory for the unit tests: default system data with explicit numbers, a
// "none" entry 0 in every table, and helpers to add classes, skills and items; a scripted draw
// source and a party stock. The set-up and the helpers are in the source, so that a test includes
// the headers of only the records it uses.
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "data/SkillRecord.h"
#include "data/UnitProgress.h"
#include "data/UnitRandom.h"
#include "tests/data/RecordBytes.h"

#include <array>
#include <map>
#include <memory>

class ClassRecord;
class ItemRecord;

namespace unit_test {

// Draws 0, 1, 2, ... (or a given list, then fails the test) and counts them.
class DrawScript {
public:
    DrawScript() : guard_([this] { return Next(); }) {}
    explicit DrawScript(std::vector<int> draws) : draws_(std::move(draws)), scripted_(true), guard_([this] { return Next(); }) {}
    [[nodiscard]] int Count() const { return count_; }

private:
    int Next()
    {
        const int index = count_++;
        if (!scripted_)
            return index;
        if (static_cast<std::size_t>(index) >= draws_.size()) {
            ADD_FAILURE() << "more draws than scripted";
            return 0;
        }
        return draws_[index];
    }
    std::vector<int> draws_;
    bool scripted_ = false;
    int count_ = 0;
    ScopedUnitRandomSource guard_;
};

class TestStock final : public UnitProgress {
public:
    TestStock() : previous_(SetUnitProgress(this)) {}
    ~TestStock() override { SetUnitProgress(previous_); }
    TestStock(const TestStock&) = delete;
    TestStock& operator=(const TestStock&) = delete;

    [[nodiscard]] int32_t GetItemCount(int32_t itemId) const override
    {
        const auto found = items.find(itemId);
        return found == items.end() ? 0 : found->second;
    }
    void AddItem(int32_t itemId, int32_t delta) override
    {
        if (itemId != 0)
            items[itemId] += delta;
    }
    [[nodiscard]] int32_t ScoutPoints() const override { return scoutPoints; }
    [[nodiscard]] int32_t Difficulty() const override { return difficulty; }

    std::map<int32_t, int32_t> items;
    int32_t scoutPoints = 0;
    int32_t difficulty = 0;

private:
    UnitProgress* previous_;
};

class UnitTest : public record_test::DatabaseTest {
protected:
    void SetUp() override;

    // A class whose stats start at start and, where end is not 0, end there.
    ClassRecord& AddClass(int32_t maxLevel, std::array<int32_t, 9> start, std::array<int32_t, 9> end);
    SkillRecord& AddSkill(int32_t kindIndex, int32_t skillKind = kSkillWeaponAttack);
    ItemRecord& AddItem(int32_t itemKind);

    // A friend of the class without any random flag, so nothing draws.
    static FriendUnit FixedFriend(int32_t classId, int32_t level)
    {
        FriendUnit unit;
        unit.classId = classId;
        unit.level = level;
        unit.randomName = unit.randomGrowth = unit.randomSkills = 0;
        return unit;
    }
};

} // namespace unit_test
