#pragma once
// One skill of "data\database\Skill.dat"; entry 0 of the table is "no skill".
#include "base/Vector.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

enum SkillKind : int32_t {
    kSkillWeaponAttack = 0, // "武器攻撃"
    kSkillMagicAttack = 1,  // "魔法攻撃"
    kSkillHeal = 2,         // "回復"
    kSkillGuard = 3,        // "ダメージ軽減"
    kSkillTime = 4,         // "時間"
    kSkillSupport = 5,      // "補助"
    kSkillTerrain = 6,      // "地形"
};

enum EffectTarget : int32_t {
    kTargetSelf = 0,     // "自分"
    kTargetOpponent = 1, // "相手"
    kTargetTime = 2,     // "時間"
    kTargetTerrain = 3,  // "地形"
};

class SkillRecord : public DataRecord {
public:
    SkillRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    // Kind and attribute indices outside the system data's lists become 0.
    void Validate();
    // Where the effect lands for a user on side: 1/0 for self and opponent, 2 time, 3 terrain.
    [[nodiscard]] int TestSide(int side) const;

    int32_t unused0 = 0;
    int32_t id = 0;
    int32_t spCost = 0;
    int32_t kindIndex = 0; // into the system data's skillKinds
    int32_t skillKind = kSkillWeaponAttack;
    int32_t effectTarget = kTargetSelf;
    int32_t attribute = 0;
    int32_t hit = 100; // 0: the user's weapon hit
    int32_t powerBonus = 0;
    int32_t critical = 0;
    int32_t statValue[9] = {};
    int32_t unused2[2] = {};
    int32_t quick = 0;
    int32_t effectAnim = 0;
    int32_t effectColour = 0;
    int32_t learnChance = 0;
    int32_t learnChancePerAptitude = 0;
    int32_t learnLevelMin = 0;
    int32_t learnLevelMax = 0;
    double learnLevelDrop = 0.0; // stored last, after its old integer form
    int32_t learnLevelDropOld = 0;
    std::string name;
    std::string description;
    std::string sound;
    std::string unusedText;
};

// The skill table of the game database (data/Database.h loads it).
extern Vector<SkillRecord> SkillTable;
