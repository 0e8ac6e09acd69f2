// The skills of the demo. Entry 0 is "no skill".
#include "tools/make-demo-game/DemoGame.h"

#include "data/Database.h"
#include "data/SkillRecord.h"

namespace demo {

namespace {

// One row holds only what differs from skill to skill; WriteSkills adds the values shared by all.
// The rows are filled by position, so a member moved or inserted here must move in each row too:
// neighbouring ints would swap without a compile error.
struct SkillRow {
    const char* name;
    const char* description;
    int kindIndex;
    int skillKind;
    int effectTarget;
    int attribute;
    int spCost;
    int powerBonus;
    int hp; // statValue[0]: HP change
    bool quick;
    int learnChance;
    int learnLevelMin;
    int learnLevelMax;
    const char* sound;
};

// A row's place decides its entry number: the first row becomes entry 1 and the fifth entry 5,
// because WriteSkills puts the empty entry in front. New rows go at the end if the existing
// numbers are to stay.
constexpr SkillRow kSkills[] = {
    {"二段斬り", "素早く二度斬りつける。", kKindSword, kSkillWeaponAttack, kTargetOpponent, kAttrNone, 4, 6, 0, false, 40, 2, 6,
     "wave\\SkillAndItem\\Slash.wav"},
    {"火の粉", "小さな炎を飛ばす。", kKindMagic, kSkillMagicAttack, kTargetOpponent, kAttrFire, 3, 8, 0, false, 50, 2, 4,
     "wave\\SkillAndItem\\Fire.wav"},
    {"水の矢", "水を矢にして放つ。", kKindMagic, kSkillMagicAttack, kTargetOpponent, kAttrWater, 5, 12, 0, false, 30, 4, 8,
     "wave\\SkillAndItem\\Water.wav"},
    {"癒しの風", "そよ風が傷をふさぐ。", kKindCare, kSkillHeal, kTargetSelf, kAttrWind, 4, 10, 15, false, 60, 1, 3,
     "wave\\SkillAndItem\\Heal.wav"},
    {"身構え", "次の一撃に備える。", kKindSword, kSkillGuard, kTargetSelf, kAttrNone, 2, 5, 0, true, 30, 3, 7, ""},
};

} // namespace

bool WriteSkills()
{
    Vector<SkillRecord> skills(1); // entry 0: no skill
    for (const SkillRow& row : kSkills) {
        SkillRecord skill;
        skill.name = J(row.name);
        skill.description = J(row.description);
        skill.kindIndex = row.kindIndex;
        skill.skillKind = row.skillKind;
        skill.effectTarget = row.effectTarget;
        skill.attribute = row.attribute;
        skill.spCost = row.spCost;
        skill.powerBonus = row.powerBonus;
        skill.statValue[0] = row.hp;
        skill.quick = row.quick ? 1 : 0;
        skill.learnChance = row.learnChance;
        skill.learnChancePerAptitude = 10;
        skill.learnLevelMin = row.learnLevelMin;
        skill.learnLevelMax = row.learnLevelMax;
        skill.learnLevelDropOld = 1;
        skill.learnLevelDrop = 0.5;
        // Read before push_back, the size equals the index this skill is about to get: 1 for the
        // first row, 5 for the last.
        skill.effectAnim = static_cast<int>(skills.size());
        skill.sound = row.sound;
        skills.push_back(skill);
    }
    NumberEntries(skills);
    // Only a return value of 1 counts as success.
    return SaveCatalogueFile(kSkillDataPath, skills) == 1;
}

} // namespace demo
