#pragma once
// Where a stage puts an enemy and what the enemy does on the map: the AI action entries of an
// enemy template and the placements of a stage, which may replace the template's entries. Apart
// from EnemyUnit.h so that the stage record holds its placements without the units' declarations;
// the bodies are in EnemyUnit.cpp, beside the templates that share their rules.
#include "data/DataRecord.h"

#include <cstddef>
#include <cstdint>

enum AIRange : int32_t { kRangeWholeMap = 0, kRangeActionRange = 1, kRangeSelfAndNeighbours = 2 };
enum AIBehaviour : int32_t { kBehaviourWait = 0, kBehaviourFight = 1, kBehaviourHeal = 2 };
// AITarget 0 to 8: see AITargetName.

// The display names (CP932) of the enumerations; "" past the end of a table.
[[nodiscard]] const char* AIRangeName(int32_t value);
[[nodiscard]] const char* AITargetName(int32_t value);
[[nodiscard]] const char* AIBehaviourName(int32_t value);

class PositionGroup; // a stage's group of destination cells

class AIActionEntry : public DataRecord {
public:
    AIActionEntry() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    // A skill outside the table and a group outside the stage's groups become 0.
    void Validate(std::size_t positionGroupCount);

    int32_t range = kRangeWholeMap;
    int32_t target = 0;
    int32_t behaviour = kBehaviourWait;
    int32_t skillId = 0; // used by the heal behaviour
    int32_t positionGroup = 0;
    const PositionGroup* positionGroupLink = nullptr; // run time only
};

class EnemyPlacement : public DataRecord {
public:
    EnemyPlacement() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    // The body, then the AI actions, validated against the stage's group count. These hide the
    // base forms on purpose: a placement never loads without its stage's group count.
    bool Load(DataFile& file, std::size_t positionGroupCount);
    bool Save(DataFile& file, std::size_t positionGroupCount);
    void Reset();
    void ValidateEntries(std::size_t positionGroupCount);

    int32_t enemyId = 0; // 0 places nothing
    int32_t x = -1;
    int32_t y = -1;
    int32_t enemyGroup = 0;
    Vector<AIActionEntry> aiActions; // replaces the template's list

private:
    using DataRecord::Load;
    using DataRecord::Save;
};
