#pragma once
// The system data's battle settings block, read only by the battle and the enemy behaviour. Apart
// from SystemData.h because the battle state carries a copy and needs nothing else of the system
// data.
#include <cstdint>

struct BattleParams {
    int32_t roundLimit = 27;
    int32_t gaugeStart[2] = {500, 0};
    int32_t speedWeight[2] = {100, 100};
    int32_t secondWaitsForFirst = 0;
    int32_t speedOffset = 0;
    double expectedActions[2] = {3.2, 2.7};
    double hitCoefficient = 5.0;
    double criticalCoefficient = 1.0;
    double attackCoefficient = 1.0;
    double defenceCoefficient = 1.0;
    int32_t damageRandomMin = 90;
    int32_t damageRandomMax = 110;
    int32_t healPercent = 50;
    int32_t failedSkillFree = 1;
};
