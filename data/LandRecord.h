#pragma once
// One terrain of "data\database\Land.dat".
#include "base/Vector.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

// What a terrain does to a battle fought on it.
enum LandEffect : int32_t {
    kLandEffectNone = 0,           // "なし"
    kLandEffectBattleTimePercent = 1, // "戦闘時間の修正(%)": round limit x value / 100
};

class LandRecord : public DataRecord {
public:
    LandRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    // Cleared to the defaults of a new terrain.
    void Reset();
    // A movement cost below 1 becomes 1.
    void Validate();

    int32_t id = 0;
    int32_t moveCost = 1;
    int32_t impassable = 0;
    int32_t chipIndex = 0; // map-chip cell: column chipIndex mod 8, row chipIndex / 8
    int32_t statsArePercent = 0;
    int32_t statModifier[9] = {};
    int32_t battleEffect = kLandEffectNone;
    int32_t battleEffectValue = 0;
    std::string name;
    std::string description;
    std::string background; // battle background bitmap
};

// The land table of the game database (data/Database.h loads it).
extern Vector<LandRecord> LandTable;
