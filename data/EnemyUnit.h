#pragma once
// An enemy: a unit of the enemy side with its behaviour on the map (AI action entries) and in
// battle (command rules with conditions); the templates of "data\database\Enemy.dat", and the
// creation of a stage's enemies from them and the stage's placements (EnemyPlacement.h).
#include "data/EnemyPlacement.h"
#include "data/Unit.h"

#include <functional>

inline constexpr const char* kEnemyDataPath = "data\\database\\Enemy.dat";

enum CommandRuleKind : int32_t { kRuleAttack = 0, kRuleSkill = 1, kRuleQuick = 2 }; // "攻撃" "スキル" "クイック"
enum ConditionSide : int32_t { kConditionSelf = 0, kConditionOpponent = 1 };       // "自分" "相手"
// 0 to 8 the stats in StatKind order, then:
enum ConditionVariable : int32_t {
    kConditionClass = 9,          // "クラス"
    kConditionLevel = 10,         // "レベル"
    kConditionTurn = 11,          // "ターン"
    kConditionTurnsLeft = 12,     // "残りターン数"
    kConditionTime = 13,          // "時間"
    kConditionTerrain = 14,       // "地形"
};

// The display names (CP932) of the enumerations; "" past the end of a table.
[[nodiscard]] const char* CommandRuleKindName(int32_t value);
[[nodiscard]] const char* ConditionSideName(int32_t value);
[[nodiscard]] const char* ConditionVariableName(int32_t value);

class ConditionRecord : public DataRecord {
public:
    ConditionRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t side = kConditionSelf;
    int32_t variable = 0;
    int32_t operand = 0;    // the right operand
    int32_t comparison = 0; // a Comparison code
    int32_t percent = 0;    // 1: a stat or the time as a percentage of its maximum
};

class BattleCommandRule : public DataRecord {
public:
    BattleCommandRule() { RegisterFields(CurrentDataVersion); }
    BattleCommandRule(int32_t ruleKind, int32_t skill, int32_t rulePriority, int32_t ruleWeight);
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // Attack, skill 1, priority 1, weight 10, no conditions.
    void SetDefaults();

    int32_t kind = kRuleAttack;
    int32_t skillId = 1; // used by skill and quick rules
    int32_t priority = 1;
    int32_t weight = 10;
    Vector<ConditionRecord> conditions; // all must hold
};

class EnemyUnit : public Unit {
public:
    EnemyUnit();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;
    // The reset state of a template (slot Reset).
    void Reset() override { Init(); }
    void Init();
    void Regenerate() override;
    // The unit's checks, and the skill ids of its rules against the skill table.
    void Validate();
    [[nodiscard]] int HasUsableMagicAttack() const;

    Vector<AIActionEntry> aiActions;
    Vector<BattleCommandRule> battleCommands;
    // The stage placement it was made from (run time only; -1 for a template).
    int32_t placementIndex = -1;
};

// Reads the count and the templates of an open "Enemy.dat"; false when the file is damaged or
// holds no record (reported).
bool LoadEnemyList(DataFile& file, Vector<EnemyUnit>& templates);
void SaveEnemyList(DataFile& file, Vector<EnemyUnit>& templates);

// The stage's group at an index, null when there is none there.
using PositionGroupLookup = std::function<const PositionGroup*(int32_t index)>;

// Creates the stage's enemies from "Enemy.dat" and the placements, in placement order, and points
// at each. 0 when the file cannot be opened or loaded (reported with a box, close asked for; both
// outputs keep their contents).
int LoadStageEnemies(Vector<EnemyUnit>& enemies, Vector<EnemyUnit*>& pointers, const Vector<EnemyPlacement>& placements,
                     const PositionGroupLookup& positionGroupAt);
