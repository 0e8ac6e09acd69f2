#pragma once
// The game-wide settings the author makes in the construction tool, from
// "data\database\System.dat": tuning numbers of unit generation, experience, prices, battle and
// enemy bonuses; attribute and kind names; which menu entries are offered; default music; the
// title; the "System.ini" keys. One global, loaded first at start-up, read-only afterwards.
#include "data/BattleParams.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

struct IniKeyRef;

inline constexpr const char* kSystemDataPath = "data\\database\\System.dat";

// An enabled flag of a menu entry. A new entry is enabled.
class IntEntry : public DataRecord {
public:
    IntEntry() { RegisterFields(CurrentDataVersion); }
    explicit IntEntry(int32_t initial) : value(initial) { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t value = 1;
};

// An attribute: a number the system carries but never reads, and the name.
class AttributeEntry : public DataRecord {
public:
    AttributeEntry() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t value = 0;
    std::string name;
};

// A skill or item kind: the icon column (cell (column, 0) of the icon sheet) and the name.
class KindEntry : public DataRecord {
public:
    KindEntry() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;

    int32_t iconColumn = 0;
    std::string name;
};

// One "System.ini" key with its default value; the other int and text are carried, not read.
class IniKey : public DataRecord {
public:
    IniKey() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    void Set(const char* key, int32_t value);

    int32_t unused = 0;
    int32_t defaultValue = 0;
    std::string keyName;
    std::string text;
};

// Menu lengths the menus index: intermission, deployment, unit action, map, battle commands.
inline constexpr int kIntermissionMenuLength = 12;
inline constexpr int kDeployMenuLength = 7;
inline constexpr int kActionMenuLength = 5;
inline constexpr int kMapMenuLength = 4;
inline constexpr int kBattleCommandCount = 4;

class SystemData : public DataRecord {
public:
    SystemData();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    void SetDefaults();
    // Derives expectedActions from the speed settings.
    void CalcRates();
    // The key list in the form the "System.ini" reader takes.
    [[nodiscard]] Vector<IniKeyRef> IniKeyRefs() const;

    int32_t aiRouteOption = 0;
    int32_t bonusPointsMin = 0;
    int32_t bonusPointsMax = 0;
    double bonusPointsPerScout = 0.0;
    int32_t bonusPointsCapped = 1;
    int32_t aptitudePointsMin = 0;
    int32_t aptitudePointsMax = 0;
    double aptitudePointsPerScout = 0.0;
    int32_t aptitudePointsCapped = 1;
    int32_t scoutEnabled = 1;
    double bonusWeight[9] = {};
    // 100 % each: a file older than version 91 lacks it, and 0 would leave its enemies stat-less.
    int32_t enemyStatPercent[9] = {100, 100, 100, 100, 100, 100, 100, 100, 100};
    int32_t expBase = 0;
    double expPerLevel = 0.0;
    double expDefeatFactor = 0.0;
    int32_t actAgainAfterDefeat = 0;
    int32_t autoTurnEnd = 0;
    int32_t hireBase = 0;
    int32_t hirePerLevel = 0;
    int32_t fallenRecover = 0;
    int32_t reviveBase = 0;
    int32_t revivePerLevel = 0;
    int32_t releaseBase = 0;
    int32_t releasePerLevel = 0;
    int32_t sellPercent = 0;
    BattleParams battle;
    int32_t difficultyStart = 0;
    int32_t difficultyMax = 0;
    int32_t enemyBonusIsPercent = 1;
    int32_t enemyBonusPerDifficulty[9] = {10, 10, 10, 10, 10, 10, 10, 10, 10};

    // Default music of the stage, the battle, the world map and the title.
    std::string bgmNames[4];
    std::string gameTitle;

    Vector<AttributeEntry> attributes;
    Vector<KindEntry> skillKinds;
    Vector<KindEntry> itemKinds;
    Vector<IntEntry> intermissionMenu;
    Vector<IntEntry> deployMenu;
    Vector<IntEntry> actionMenu;
    Vector<IntEntry> mapMenu;
    Vector<IntEntry> battleCommands;
    Vector<IniKey> iniKeys;

private:
    void ApplyFixUps(int32_t version);
};

// The one system data of the run.
extern SystemData GameSystem;
