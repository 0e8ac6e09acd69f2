#pragma once
// One character of the game: a party member, a companion on offer, a fallen companion or an
// enemy. Unit holds what both kinds share; every object is a FriendUnit or an EnemyUnit. The
// stat values stay within 0 to 999. Growth and equipment rules live in UnitGrowth.cpp.
#include "data/CarriedEvent.h"
#include "data/DataRecord.h"
#include "data/ItemSlot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

enum StatKind : int {
    kStatHp = 0,
    kStatSp = 1,
    kStatAttack = 2,     // "こうげき"
    kStatDefence = 3,    // "まもり"
    kStatMagic = 4,      // "まりょく"
    kStatResistance = 5, // "ていこう"
    kStatSkill = 6,      // "わざ"
    kStatReaction = 7,   // "はんのう"
    kStatSpeed = 8,      // "はやさ"
    kStatCount = 9,
};

// The highest level a unit can have; a class asking for more is held to it (nine gain lists of
// that length per unit, and the display shows three digits).
inline constexpr int32_t kMaxUnitLevel = 999;

inline constexpr const char* kRandomNamePath = "data\\RandomName.txt";
// Longest name drawn from the name file, in bytes.
inline constexpr std::size_t kRandomNameBytes = 16;
// The name file is a list of short lines; a larger file is refused unread.
inline constexpr std::size_t kMaxRandomNameFileBytes = 1u << 20;

// The name a name file's bytes give: the line the draw picks among the lines that hold a byte
// (draw is called once, only when there is such a line); false when it names nobody.
bool RandomNameFromFile(std::string_view fileBytes, const std::function<int()>& draw, std::string& name);

class UnitStat : public DataRecord {
public:
    UnitStat() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t index = 0;   // the StatKind of this entry
    int32_t base = 0;    // the stat's own value; for HP and SP the maximum
    int32_t current = 0; // HP/SP: the amount left; others: base plus equipment
};

class LearnableSkill : public DataRecord {
public:
    LearnableSkill() { RegisterFields(CurrentDataVersion); }
    LearnableSkill(int32_t skill, int32_t atLevel) : skillId(skill), level(atLevel) { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t skillId = 0;
    int32_t level = 0; // learned on reaching this level
};

class Unit : public DataRecord {
public:
    Unit();
    void RegisterFields(int32_t version) override;

    // Class 1, level 1, cleared stats (indexed 0 to 8) and equipment, no aptitudes or skills.
    virtual void Reset();
    // A fresh unit of its class and level, grown from its own values and lists.
    virtual void Regenerate();

    // Fits the unit to the loaded database (class, level, gain lists, equipment, skill ids).
    void Validate();

    // Queries and small operations.
    [[nodiscard]] int CountSkills() const;
    // Index of the first slot holding skillId (or of that skill kind); 0 when none.
    [[nodiscard]] int FindSkillSlot(int32_t skillId) const;
    [[nodiscard]] int FindSkillSlotByKind(int32_t kind) const;
    int MoveHeldEvent();
    void ClearMapFlags();
    void ResetForStage();
    void ClearAllFlags();
    // Draws a name from "data\RandomName.txt"; 0 when the file is missing or names nobody.
    int PickRandomName();

    // Growth, levels and equipment.
    void GenerateFromClass(int randomGrowth, int counter);
    void InitGrowthFractions();
    void SetLevel(int level);
    void ApplyExperience();
    int LearnSkill(int32_t skillId);
    void LearnSkillsUpTo(int level);
    void RecomputeStats();
    void RestoreHpSp();
    void ApplyPercentModifiers(const int32_t percent[kStatCount]);
    [[nodiscard]] int ExperienceGain(int opponentLevel, int opponentDefeated) const;
    int Equip(int slot, const ItemSlot& item);
    int Unequip(int slot);
    void UnequipAll();
    [[nodiscard]] int GetWeaponHit() const;

    int32_t id = 0;
    std::string name;
    int32_t randomName = 0;
    std::string description;
    int32_t enemySide = 0;
    int32_t leader = 0;
    int32_t classId = 1; // 0: the entry holds no unit
    int32_t level = 1;
    int32_t maxLevel = 0;
    int32_t ex = 0; // towards the next level, 0 to 99
    int32_t ownStart[kStatCount] = {};
    int32_t ownEnd[kStatCount] = {};
    int32_t start[kStatCount] = {};
    int32_t end[kStatCount] = {};
    int32_t fraction[kStatCount] = {};
    Vector<int32_t> gain[kStatCount]; // entry L: hundredths gained from level L to L + 1
    int32_t endGiven[kStatCount] = {};
    int32_t randomGrowth = 0;
    int32_t randomSkills = 0;
    UnitStat stats[kStatCount];
    ItemSlot equipment[2]; // 0 the weapon, 1 other equipment
    int32_t onMap = 0;
    int32_t acted = 0;
    int32_t defeated = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t enemyGroup = 0;
    CarriedEvent* heldEvent = nullptr; // run time only; stored as four zero bytes
    int32_t aiDestinationX = 0;
    int32_t aiDestinationY = 0;
    Vector<int32_t> aptitude; // one per skill kind
    Vector<SkillSlot> skillSlots; // one per skill record
    Vector<LearnableSkill> learnableSkills;

protected:
    // The part of RegisterFields shared by both kinds.
    void RegisterUnitFields(int32_t version);
    // The stats, equipment and lists that follow the body in a file.
    bool LoadUnitLists(DataFile& file);
    void SaveUnitLists(DataFile& file);
    // The values that Reset gives both kinds.
    void ResetUnitParts();
};
