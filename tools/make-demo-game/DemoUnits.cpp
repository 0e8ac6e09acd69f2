// The units of the demo. Friends: the heroine who leads the watch of the stargazers' fort, the
// archer who joins her, and two hirelings whose names and growth are drawn anew for each hire.
// Enemies: the raiders who come for the fort's star shard.
#include "tools/make-demo-game/DemoUnits.h"

#include "tools/make-demo-game/DemoGame.h"

#include "data/Database.h"
#include "data/EnemyUnit.h"
#include "data/FriendUnit.h"
#include "data/ValueOperations.h"

#include "platform/GamePath.h"

#include <cstdio>

namespace demo {
namespace {

// Class, skill and item numbers of the catalogues.
enum ClassId : int { kSwordTrainee = 1, kArcher = 2, kHerbalist = 3, kStarReader = 4, kRaider = 5, kRaiderChief = 6 };
enum SkillId : int { kDoubleSlash = 1, kEmbers = 2, kWaterArrow = 3, kHealingWind = 4, kBrace = 5 };
enum ItemId : int { kWoodenSword = 3, kIronSpear = 4, kShortBow = 5, kLeatherShield = 6 };

FriendUnit Friend(const char* name, const char* description, int classId, int level)
{
    FriendUnit unit;
    unit.name = J(name);
    unit.description = J(description);
    unit.classId = classId;
    unit.level = level;
    return unit;
}

bool WriteFriends()
{
    Vector<FriendUnit> templates(1);
    templates[0].classId = 0;
    templates[0].randomName = templates[0].randomGrowth = templates[0].randomSkills = 0;
    templates[0].offeredAtStart = templates[0].staysOnOffer = 0;

    // The heroine joins through the opening event, always with the same numbers.
    FriendUnit heroine = Friend("セラ", "星見の砦の見張り番。\n空の色で天気を読む。", kSwordTrainee, 1);
    heroine.leader = 1;
    heroine.randomName = heroine.randomGrowth = heroine.randomSkills = 0;
    heroine.offeredAtStart = heroine.staysOnOffer = 0;
    heroine.noRelease = 1;
    // Sturdier and quicker than her class, so that she holds the outskirts against the raiders.
    heroine.ownStart[kStatHp] = 40;
    heroine.ownEnd[kStatHp] = 150;
    heroine.ownStart[kStatAttack] = 11;
    heroine.ownEnd[kStatAttack] = 64;
    heroine.ownStart[kStatDefence] = 8;
    heroine.ownEnd[kStatDefence] = 50;
    heroine.ownStart[kStatSpeed] = 8;
    heroine.ownEnd[kStatSpeed] = 45;
    heroine.equipment[0] = ItemSlot(kWoodenSword, 1);
    heroine.learnableSkills = {LearnableSkill(kDoubleSlash, 3), LearnableSkill(kBrace, 5)};
    templates.push_back(heroine);

    FriendUnit archer = Friend("トビ", "砦に矢を納める猟師の子。", kArcher, 2);
    archer.randomName = 0;
    archer.staysOnOffer = 0;
    archer.equipment[0] = ItemSlot(kShortBow, 1);
    templates.push_back(archer);

    FriendUnit herbalist = Friend("くすし", "麓の村から来た雇われの薬師。", kHerbalist, 1);
    herbalist.learnableSkills = {LearnableSkill(kHealingWind, 2)};
    templates.push_back(herbalist);

    FriendUnit reader = Friend("ほしよみ", "星の巡りを読む旅の学者。", kStarReader, 2);
    reader.equipment[1] = ItemSlot(kLeatherShield, 1);
    templates.push_back(reader);

    DataStream file = CreateDataFile(kFriendDataPath);
    if (!file)
        return false;
    SaveFriendTemplates(*file, templates);
    return CloseDataFile(file) == 1;
}

EnemyUnit Enemy(const char* name, int classId, int level)
{
    EnemyUnit unit;
    unit.name = J(name);
    unit.classId = classId;
    unit.level = level;
    return unit;
}

ConditionRecord Condition(int side, int variable, int operand, int comparison, int percent)
{
    ConditionRecord condition;
    condition.side = side;
    condition.variable = variable;
    condition.operand = operand;
    condition.comparison = comparison;
    condition.percent = percent;
    return condition;
}

bool WriteEnemies()
{
    Vector<EnemyUnit> templates(1);
    templates[0].classId = 0;

    templates.push_back(Enemy("はぐれ盗賊", kRaider, 2)); // the one attack rule of a new enemy

    EnemyUnit firestarter = Enemy("火つけ盗賊", kRaider, 3);
    firestarter.battleCommands.push_back(BattleCommandRule(kRuleSkill, kEmbers, 1, 20));
    firestarter.randomGrowth = 1;
    templates.push_back(firestarter);

    EnemyUnit chief = Enemy("盗賊の頭ガロ", kRaiderChief, 5);
    chief.leader = 1;
    chief.equipment[0] = ItemSlot(kIronSpear, 1);
    // Finishes a weakened opponent with the double slash; braces when badly hurt.
    BattleCommandRule slash(kRuleSkill, kDoubleSlash, 2, 10);
    slash.conditions.push_back(Condition(kConditionOpponent, kStatHp, 50, kCmpAtMost, 1));
    BattleCommandRule brace(kRuleQuick, kBrace, 3, 10);
    brace.conditions.push_back(Condition(kConditionSelf, kStatHp, 30, kCmpBelow, 1));
    brace.conditions.push_back(Condition(kConditionSelf, kStatSp, 2, kCmpAtLeast, 0));
    chief.battleCommands.push_back(slash);
    chief.battleCommands.push_back(brace);
    templates.push_back(chief);

    DataStream file = CreateDataFile(kEnemyDataPath);
    if (!file)
        return false;
    SaveEnemyList(*file, templates);
    return CloseDataFile(file) == 1;
}

bool WriteRandomNames()
{
    static const char* const kNames[] = {"アオイ", "カイ", "シズク", "ハヤテ", "ミオ", "トウマ", "ユズ", "コハク", "スバル", "ヒナタ"};
    std::FILE* file = platform::OpenGameFile(kRandomNamePath, "wb");
    if (file == nullptr)
        return false;
    bool ok = true;
    for (const char* name : kNames)
        ok = std::fprintf(file, "%s\n", J(name)) > 0 && ok;
    return std::fclose(file) == 0 && ok;
}

} // namespace

bool WriteUnits()
{
    // Units are fitted to the catalogues as they are saved.
    if (LoadDatabase() != 1)
        return false;
    return WriteFriends() && WriteEnemies() && WriteRandomNames();
}

} // namespace demo
