// The classes of the demo: four for the player's side, two for the raiders. Entry 0 is the empty
// class of an empty party slot.
#include "tools/make-demo-game/DemoGame.h"

#include "data/ClassRecord.h"
#include "data/Database.h"

#include <algorithm>
#include <initializer_list>

namespace demo {

namespace {

using Stats = std::initializer_list<int>; // HP SP attack defence magic resistance skill reaction speed

struct ClassRow {
    const char* name;
    int graphic;
    int move;
    int maxLevel;
    Stats start;
    Stats end;
    Stats aptitude;   // per skill kind: sword, magic, care
    Stats resistance; // per attribute: none, fire, water, wind
};

const ClassRow kClasses[] = {
    {"見習い剣士", 1, 5, 20, {24, 4, 8, 6, 2, 3, 6, 5, 6}, {120, 20, 60, 45, 10, 20, 40, 35, 40}, {2, 0, 0}, {100, 100, 100, 100}},
    {"弓使い", 2, 5, 20, {20, 6, 7, 4, 3, 4, 8, 7, 7}, {100, 30, 50, 30, 15, 25, 55, 50, 50}, {1, 0, 0}, {100, 100, 100, 80}},
    {"薬師", 3, 4, 20, {18, 12, 3, 3, 6, 7, 5, 5, 5}, {90, 70, 20, 25, 45, 50, 35, 35, 35}, {0, 1, 3}, {100, 100, 80, 100}},
    {"星読み", 4, 4, 20, {16, 14, 2, 3, 9, 8, 6, 5, 5}, {80, 80, 15, 20, 65, 55, 40, 35, 35}, {0, 3, 1}, {100, 80, 100, 100}},
    {"盗賊", 5, 5, 15, {18, 4, 6, 3, 1, 2, 5, 3, 4}, {90, 15, 40, 30, 5, 15, 40, 35, 35}, {1, 0, 0}, {100, 120, 100, 100}},
    {"盗賊の頭", 6, 4, 15, {40, 10, 11, 8, 4, 5, 8, 6, 5}, {160, 40, 70, 55, 20, 30, 50, 40, 40}, {2, 1, 0}, {100, 100, 120, 100}},
};

void CopyStats(int32_t* target, Stats values)
{
    std::copy(values.begin(), values.end(), target);
}

} // namespace

bool WriteClasses()
{
    Vector<ClassRecord> classes(1); // entry 0: the empty class
    for (const ClassRow& row : kClasses) {
        ClassRecord entry;
        entry.name = J(row.name);
        entry.graphic = row.graphic;
        entry.move = row.move;
        entry.maxLevel = row.maxLevel;
        entry.expRate = 100;
        CopyStats(entry.startStats, row.start);
        CopyStats(entry.endStats, row.end);
        entry.aptitude.assign(row.aptitude.begin(), row.aptitude.end());
        entry.resistance.assign(row.resistance.begin(), row.resistance.end());
        classes.push_back(entry);
    }
    NumberEntries(classes);
    return SaveCatalogueFile(kClassDataPath, classes) == 1;
}

} // namespace demo
