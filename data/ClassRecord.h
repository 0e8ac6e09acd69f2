#pragma once
// One class of "data\database\Class.dat"; entry 0 is the empty class of an empty party slot.
#include "base/Vector.h"
#include "data/DataRecord.h"

#include <cstdint>
#include <string>

class ClassRecord : public DataRecord {
public:
    // Lists fitted to the system data: aptitude 0 and resistance 100 % per entry.
    ClassRecord();
    void RegisterFields(int32_t version) override;
    bool Load(DataFile& file) override;
    bool Save(DataFile& file) override;

    // One aptitude per skill kind and one resistance per attribute of the system data. New
    // aptitudes are 0; new resistances 100 %, the neutral value (0 would make the class immune
    // to every attribute a short list misses).
    void FitKindLists();

    int32_t id = 0;
    int32_t graphic = 1;
    int32_t move = 4;
    int32_t moveIgnoresTerrain = 0;
    int32_t expRate = 100;
    int32_t maxLevel = 30; // below 1 counts as 1
    int32_t startStats[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    int32_t endStats[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::string name;
    Vector<int32_t> aptitude;
    Vector<int32_t> resistance; // percent per attribute
};

// The class table of the game database (data/Database.h loads it).
extern Vector<ClassRecord> ClassTable;
