/*
 * Reads and writes enemy templates with their battle rules and AI actions, and turns a stage's
 * placements into enemies ready for battle. LoadStageEnemies reads the whole template file, copies
 * one template per usable placement, overrides its position, group and AI actions, and lets
 * Regenerate work out skills and stats. Validation and regeneration read the global SkillTable and
 * GameSystem, so the database has to be loaded before any of this runs. The name functions at the
 * top only translate stored numbers into display text.
 */
#include "data/EnemyUnit.h"

#include "base/MessageBoxes.h"
#include "data/NumberConversion.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "data/UnitProgress.h"
#include "data/ValueOperations.h"

#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <iterator>

namespace {

// N comes from the array itself, so a name added to a table widens the accepted range. With three
// names, 2 gives the last one, while 3 and -1 give "". The sign is tested before the cast, which
// would turn -1 into a huge index.
template <std::size_t N>
const char* NameIn(const char* const (&names)[N], int32_t value)
{
    return (value >= 0 && static_cast<std::size_t>(value) < N) ? platform::Sjis(names[value]) : "";
}

// Depends on the size of SkillTable at the moment of the call: validating against a table not yet
// filled would reset skill ids to 0.
bool SkillIdIsValid(int32_t skillId)
{
    return SkillTable.IsValidIndex(skillId);
}

} // namespace

const char* CommandRuleKindName(int32_t value)
{
    static const char* const kNames[] = {"攻撃", "スキル", "クイック"};
    return NameIn(kNames, value);
}

const char* ConditionSideName(int32_t value)
{
    static const char* const kNames[] = {"自分", "相手"};
    return NameIn(kNames, value);
}

const char* ConditionVariableName(int32_t value)
{
    static const char* const kNames[] = {"HP",   "SP",     "こうげき", "まもり",       "まりょく", "ていこう", "わざ", "はんのう",
                                         "はやさ", "クラス", "レベル",   "ターン", "残りターン数", "時間",     "地形"};
    return NameIn(kNames, value);
}

const char* AIRangeName(int32_t value)
{
    static const char* const kNames[] = {"マップ全範囲内", "行動範囲内", "自分＋隣4マス内"};
    return NameIn(kNames, value);
}

const char* AITargetName(int32_t value)
{
    static const char* const kNames[] = {"最も近い味方",  "最も効果的な味方（武器攻撃計算）", "最も効果的な味方（魔法攻撃計算）",
                                         "最もHPが低い味方", "リーダーの味方", "最も近い敵",
                                         "最も弱っている敵", "自分自身",       "最も近い目的地"};
    return NameIn(kNames, value);
}

const char* AIBehaviourName(int32_t value)
{
    static const char* const kNames[] = {"待機", "戦闘", "回復"};
    return NameIn(kNames, value);
}

void ConditionRecord::RegisterFields(int32_t)
{
    // The order of these calls is the order of the values in the file, so swapping two of them
    // misreads existing files. The version is ignored because the layout is the same for all of
    // them.
    ClearFieldLists();
    AddField(&side);
    AddField(&variable);
    AddField(&operand);
    AddField(&comparison);
    AddField(&percent);
}

BattleCommandRule::BattleCommandRule(int32_t ruleKind, int32_t skill, int32_t rulePriority, int32_t ruleWeight)
    : kind(ruleKind), skillId(skill), priority(rulePriority), weight(ruleWeight)
{
    RegisterFields(CurrentDataVersion);
}

void BattleCommandRule::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&kind);
    AddField(&skillId);
    AddField(&priority);
    AddField(&weight);
}

bool BattleCommandRule::Load(DataFile& file)
{
    // The conditions follow the body in the stream, so they are read only if the body was; Save
    // has to write in the same order.
    return LoadBody(file) && LoadRecordList(file, conditions);
}

bool BattleCommandRule::Save(DataFile& file)
{
    SaveBody(file);
    SaveRecordList(file, conditions);
    return true;
}

void BattleCommandRule::SetDefaults()
{
    kind = kRuleAttack;
    skillId = 1;
    priority = 1;
    weight = 10;
    conditions.clear();
}

void AIActionEntry::RegisterFields(int32_t)
{
    // positionGroupLink is not registered and takes no space in the file; LoadStageEnemies sets it
    // from positionGroup.
    ClearFieldLists();
    AddField(&range);
    AddField(&target);
    AddField(&behaviour);
    AddField(&skillId);
    AddField(&positionGroup);
}

void AIActionEntry::Validate(std::size_t positionGroupCount)
{
    if (!SkillIdIsValid(skillId))
        skillId = 0;
    // With 3 groups, 0 to 2 are kept and 3 or -1 becomes 0. With no groups the result is still 0,
    // so a stored 0 does not prove that a group exists.
    if (positionGroup < 0 || static_cast<std::size_t>(positionGroup) >= positionGroupCount)
        positionGroup = 0;
}

void EnemyPlacement::RegisterFields(int32_t)
{
    ClearFieldLists();
    AddField(&enemyId);
    AddField(&x);
    AddField(&y);
    AddField(&enemyGroup);
}

bool EnemyPlacement::Load(DataFile& file, std::size_t positionGroupCount)
{
    const bool ok = LoadBody(file) && LoadRecordList(file, aiActions);
    // Runs after a failed read too, so the entries that did arrive still have their ids checked.
    ValidateEntries(positionGroupCount);
    return ok;
}

bool EnemyPlacement::Save(DataFile& file, std::size_t positionGroupCount)
{
    // Saving can change the placement in memory: ids out of range are reset before they are
    // written.
    ValidateEntries(positionGroupCount);
    SaveBody(file);
    SaveRecordList(file, aiActions);
    return true;
}

void EnemyPlacement::Reset()
{
    Clear();
    enemyGroup = 0;
    // Has to follow Clear, which sets registered fields to 0, and 0 would differ from the -1 a new
    // placement starts with.
    x = -1;
    y = -1;
}

void EnemyPlacement::ValidateEntries(std::size_t positionGroupCount)
{
    for (AIActionEntry& entry : aiActions)
        entry.Validate(positionGroupCount);
}

EnemyUnit::EnemyUnit()
{
    Init();
}

void EnemyUnit::RegisterFields(int32_t version)
{
    RegisterUnitFields(version);
}

void EnemyUnit::Init()
{
    Clear();
    ResetUnitParts();
    for (Vector<int32_t>& list : gain)
        list.clear();
    enemySide = 1;
    randomGrowth = 0;
    randomSkills = 0;
    aiActions.clear();
    // A new enemy starts with one plain attack rule, the same values as SetDefaults. Loading makes
    // the list take the file's count, so a file with no rules leaves it empty.
    battleCommands.assign(1, BattleCommandRule(kRuleAttack, 1, 1, 10));
}

bool EnemyUnit::Load(DataFile& file)
{
    // The lists have no markers of their own, so their order here must match Save. The chain stops
    // at the first failure.
    const bool ok = LoadBody(file) && LoadUnitLists(file) && LoadRecordList(file, aiActions) &&
                    LoadRecordList(file, battleCommands);
    Validate();
    return ok;
}

bool EnemyUnit::Save(DataFile& file)
{
    Validate();
    SaveBody(file);
    SaveUnitLists(file);
    SaveRecordList(file, aiActions);
    SaveRecordList(file, battleCommands);
    return true;
}

void EnemyUnit::Validate()
{
    Unit::Validate();
    // The rules' skills become the enemy's skill slots, which the battle looks up in the table.
    for (BattleCommandRule& rule : battleCommands)
        if (!SkillIdIsValid(rule.skillId))
            rule.skillId = 0;
}

void EnemyUnit::Regenerate()
{
    Unit::Regenerate();
    ApplyPercentModifiers(GameSystem.enemyStatPercent);
    // One empty slot per skill in the table, dropping whatever slots the enemy had, so that only
    // its rules decide what it knows.
    skillSlots.assign(SkillTable.size(), SkillSlot{});
    // Attack rules are passed over although they carry a skillId too, 1 by default.
    for (const BattleCommandRule& rule : battleCommands)
        if (rule.kind == kRuleSkill || rule.kind == kRuleQuick)
            LearnSkill(rule.skillId);
    const int64_t difficulty = CurrentUnitProgress().Difficulty();
    for (int s = 0; s < kStatCount; ++s) {
        const int64_t bonus = GameSystem.enemyBonusPerDifficulty[s];
        // The sums are done in 64 bits and brought back into range only at the end by ClampStat.
        int64_t base = stats[s].base;
        // With base 50, bonus 10 and difficulty 2, the percent form adds 50 * 10 * 2 / 100 = 10
        // and gives 60; the flat form adds 2 * 10 and gives 70, both before clamping. The cast
        // makes the whole product a double, so the division keeps its fraction for the rounding.
        if (GameSystem.enemyBonusIsPercent != 0)
            base += RoundHalfAway(static_cast<double>(base) * bonus * difficulty / 100);
        else
            base += difficulty * bonus;
        // Bases stay within the stat range like every other stat value.
        stats[s].base = ClampStat(base);
    }
    // The loop changed only the bases, so the stats are recomputed from them before HP and SP are
    // restored.
    RecomputeStats();
    RestoreHpSp();
}

// Looks at the rule's kind, the skill's kind and the current SP only; the rule's conditions are
// not evaluated. SP equal to the cost is enough.
int EnemyUnit::HasUsableMagicAttack() const
{
    for (const BattleCommandRule& rule : battleCommands) {
        if (rule.kind != kRuleSkill || !SkillIdIsValid(rule.skillId))
            continue;
        const SkillRecord& skill = SkillTable[rule.skillId];
        if (skill.skillKind == kSkillMagicAttack && stats[kStatSp].current >= skill.spCost)
            return 1;
    }
    return 0;
}

bool LoadEnemyList(DataFile& file, Vector<EnemyUnit>& templates)
{
    // LoadRecordList keeps the values of existing elements where the file does not reach them, so
    // old templates must go first.
    templates.clear();
    if (!LoadRecordList(file, templates))
        return false;
    // Template 0 is the dummy every placement of id 0 names; a file without it is unusable.
    if (templates.empty()) {
        file.Fail("too few entries");
        return false;
    }
    return true;
}

void SaveEnemyList(DataFile& file, Vector<EnemyUnit>& templates)
{
    SaveRecordList(file, templates);
}

int LoadStageEnemies(Vector<EnemyUnit>& enemies, Vector<EnemyUnit*>& pointers, const Vector<EnemyPlacement>& placements,
                     const PositionGroupLookup& positionGroupAt)
{
    Vector<EnemyUnit> templates;
    DataStream file = OpenDataFile(kEnemyDataPath);
    // Evaluated left to right: the list is read only from an open file, and a failed close counts
    // as a failed load. On failure both output lists are still as the caller passed them.
    const bool loaded = file && LoadEnemyList(*file, templates) && CloseDataFile(file) == 1;
    if (!loaded) {
        ErrorBoxF(platform::Sjis("%s のロードに失敗！"), kEnemyDataPath);
        platform::RequestCloseAfterFailure();
        return 0;
    }
    // The list was read without stripping, so carriage returns are removed from each template's
    // own strings here, before any copy is made.
    for (EnemyUnit& entry : templates)
        entry.StripCR();
    templates[0].classId = 0;

    enemies.clear();
    pointers.clear();
    for (int32_t index = 0; index < static_cast<int32_t>(placements.size()); ++index) {
        const EnemyPlacement& placement = placements[index];
        // Placements that name no template are skipped, so enemies can be shorter than placements.
        // With ids 3, 0, 5 two enemies result, whose placementIndex values are 0 and 2.
        if (!templates.IsValidIndex(placement.enemyId) || placement.enemyId == 0)
            continue;
        EnemyUnit enemy = templates[placement.enemyId];
        enemy.id = placement.enemyId;
        enemy.placementIndex = index;
        enemy.x = placement.x;
        enemy.y = placement.y;
        enemy.enemyGroup = placement.enemyGroup;
        // Replaces the template's actions even when the placement has none.
        enemy.aiActions = placement.aiActions;
        // Links are set on this enemy's own copies of the actions; without a lookup function they
        // stay null.
        for (AIActionEntry& action : enemy.aiActions)
            action.positionGroupLink = positionGroupAt ? positionGroupAt(action.positionGroup) : nullptr;
        enemy.Regenerate();
        enemies.push_back(std::move(enemy));
    }
    // Addresses are taken only once the list is complete, because push_back may move the elements.
    // They hold until enemies is next resized or reassigned.
    for (EnemyUnit& enemy : enemies)
        pointers.push_back(&enemy);
    return 1;
}
