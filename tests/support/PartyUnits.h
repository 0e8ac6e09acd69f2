#pragma once
// Party members for the scene fixtures: fixed level-1 units (no random name, growth or skills, so
// their stats do not depend on the seed) and the party of empty slots they go into.
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "platform/Cp932.h"

#include <cstdint>

namespace test_support {

// A level-1 unit of the class with its stats made, leader or not.
inline FriendUnit LevelOneUnit(const char* utf8Name, int32_t classId, int32_t leader)
{
    FriendUnit unit;
    unit.id = 1;
    unit.name = platform::Sjis(utf8Name);
    unit.classId = classId;
    unit.level = 1;
    unit.randomName = 0;
    unit.randomGrowth = 0;
    unit.randomSkills = 0;
    unit.Regenerate();
    unit.leader = leader;
    return unit;
}

// Every party slot empty (class 0).
inline void EmptyParty()
{
    FriendUnit empty;
    empty.classId = 0;
    PartyList.assign(kPartySlotCount, empty);
}

} // namespace test_support
