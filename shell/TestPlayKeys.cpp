/*
 * Turns the keys F1 to F8 into immediate changes of the shared party, progress and scene data.
 * IsTestPlayKey tells whether a code is in the range, and Apply makes the change on the calling
 * thread. Apply's true means that the key belongs to the set, not that something changed.
 */
#include "shell/TestPlayKeys.h"

#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SkillRecord.h"
#include "game/Scene.h"
#include "game/SceneManager.h"
#include "game/stage/StageScene.h"
#include "platform/WinConstants.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kF1 = platform::VK_F1;
// The codes of the function keys are consecutive, which Apply relies on when it subtracts kF1 to
// get cases 0 to 7.
constexpr int kF8 = kF1 + 7;

template <typename Change>
void ForEachPartyUnit(Change change)
{
    // Slots with classId 0 are passed over, so a change never touches them.
    for (int slot = 0; slot < static_cast<int>(PartyList.size()); ++slot)
        if (PartyList[slot].classId != 0)
            change(PartyList[slot]);
}

void GainALevel(Unit& unit)
{
    // Overwrites the experience gathered so far instead of adding to it.
    unit.ex = 100;
    unit.ApplyExperience();
}

void LearnEverySkill(Unit& unit)
{
    // Discards the old slots and makes one per table entry, before learning starts at index 1.
    unit.skillSlots.assign(SkillTable.size(), SkillSlot{});
    for (int skill = 1; skill < static_cast<int>(SkillTable.size()); ++skill)
        unit.LearnSkill(skill);
}

} // namespace

bool TestPlayKeys::IsTestPlayKey(int virtualKey)
{
    return virtualKey >= kF1 && virtualKey <= kF8;
}

bool TestPlayKeys::Apply(int virtualKey) const
{
    const bool inBattle = gSceneManager.current.load() == kSceneBattle;
    switch (virtualKey - kF1) {
    case 0:
        if (PartyList[0].classId != 0)
            GainALevel(PartyList[0]);
        return true;
    case 1:
        ForEachPartyUnit(GainALevel);
        return true;
    case 2:
        CurrentProgress.AddMoney(100);
        return true;
    case 3:
        // The sum is made in 64 bits: near the int32_t maximum, adding 10 in 32 bits would
        // overflow before the clamp could act.
        CurrentProgress.scoutPoints = static_cast<int32_t>(
            std::clamp<int64_t>(int64_t{CurrentProgress.scoutPoints} + 10, kScoutPointsMin, kScoutPointsMax));
        return true;
    case 4:
        ForEachPartyUnit([](Unit& unit) { unit.acted = 0; });
        return true;
    case 5:
        // Calling an empty std::function throws, hence the second test.
        if (inBattle && restoreBattleUnit)
            restoreBattleUnit();
        else
            ForEachPartyUnit([](Unit& unit) { unit.RestoreHpSp(); });
        return true;
    case 6:
        // During a battle, or without a stage scene, the key is still consumed but does nothing.
        if (Scene* stage = gSceneManager.SceneOf(kSceneStage); stage != nullptr && !inBattle) {
            stage->state = kStageClear;
            stage->subState = 0;
        }
        return true;
    case 7:
        for (int item = 1; item < static_cast<int>(ItemTable.size()); ++item)
            CurrentProgress.AddItem(item, 1);
        ForEachPartyUnit(LearnEverySkill);
        return true;
    default:
        return false;
    }
}
