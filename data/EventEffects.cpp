/*
 * Carries out the event commands that change only the game's progress or the party. Each effect
 * reads its numbers through EventAct::Param, hands the work to CurrentProgress or PartyList, and
 * reports the act as finished even when nothing could be done. RunStartEvent drives the effects
 * through EventCommandEffects, and needs FriendTemplates filled for the companion and party
 * commands.
 */
#include "data/EventEffects.h"

#include "base/MessageBoxes.h"
#include "base/TraceLog.h"
#include "data/Event.h"
#include "data/GameProgress.h"
#include "data/ValueOperations.h"

#include <algorithm>

namespace {

// The cast makes a negative index huge, so one compare covers both ends.
bool IsTemplateIndex(int32_t index)
{
    return static_cast<uint32_t>(index) < FriendTemplates.size();
}

int CountOccupied(const Vector<FriendUnit>& units)
{
    int count = 0;
    for (const FriendUnit& unit : units)
        if (unit.classId != 0)
            ++count;
    return count;
}

} // namespace

int EventCmd_Variable(const EventAct& act)
{
    // An index outside the 256 variables names nothing; the act is still done.
    const int32_t index = act.Param(0);
    // Parameter 2 is passed ahead of parameter 1; the call does not follow the order of the act's
    // list. The limits keep the result within the variable range.
    if (CurrentProgress.variables.IsValidIndex(index))
        ApplyOperation(&CurrentProgress.variables[index], act.Param(2), act.Param(1), kVariableMin, kVariableMax);
    return 1;
}

int EventCmd_ChangeBgm(const EventAct& act)
{
    // Without a text parameter the name in the slot stays. SetBgmName ignores a slot outside its
    // range.
    if (act.stringParams.IsValidIndex(0))
        CurrentProgress.SetBgmName(act.Param(0), act.stringParams[0].text);
    return 1;
}

int EventCmd_Money(const EventAct& act)
{
    CurrentProgress.AddMoney(act.Param(0));
    return 1;
}

int EventCmd_Items(const EventAct& act)
{
    CurrentProgress.AddItem(act.Param(0), act.Param(1));
    return 1;
}

// The sign of the count picks the loop that runs: 2 adds two offers, each generated anew, -2 takes
// away two offers of this character, and 0 does neither.
int EventCmd_CompanionShop(const EventAct& act)
{
    const int32_t character = act.Param(0);
    const int32_t count = act.Param(1);
    DebugErrorBox("rEventAct.m_nValParam[0] = %d", character);
    if (!IsTemplateIndex(character))
        return 1;
    for (int32_t i = 0; i < count; ++i)
        CurrentProgress.AddToCompanionShop(FriendTemplates[character]);
    // Once a round finds no offer, every further round finds none either.
    Vector<FriendUnit>& shop = CurrentProgress.companionShop;
    // Negated in 64 bits, because -INT32_MIN does not fit in 32.
    for (int64_t round = 0; round < -static_cast<int64_t>(count); ++round) {
        const auto at = std::find_if(shop.begin(), shop.end(),
                                     [character](const FriendUnit& unit) { return unit.classId != 0 && unit.id == character; });
        if (at == shop.end())
            break;
        // Takes the matching offer nearest the front; the search starts over each round, since
        // erasing invalidates the iterator.
        shop.erase(at);
    }
    return 1;
}

// As in the companion shop, a positive count adds and a negative one removes. Units are found by
// id, which LoadFriendTemplates sets to the template's index.
int ApplyPartyChange(const EventAct& act, void (*beforeRemoval)(FriendUnit& unit))
{
    const int32_t character = act.Param(0);
    const int32_t count = act.Param(1);
    if (!IsTemplateIndex(character))
        return 1;
    for (int32_t i = 0; i < count; ++i) {
        if (AddUnitToParty(FriendTemplates[character]) == 0)
            break; // the party is full: no later round adds anyone

        // One occupied slot after an addition means the party was empty before, so the newcomer
        // went into slot 0 and becomes the leader.
        if (CountOccupied(PartyList) == 1 && !PartyList.empty())
            PartyList[0].leader = 1;
    }
    // Removal never takes the leader, and stops at the first round that finds no one.
    for (int64_t round = 0; round < -static_cast<int64_t>(count); ++round) {
        FriendUnit* leaving = nullptr;
        for (FriendUnit& unit : PartyList)
            if (unit.classId != 0 && unit.leader == 0 && unit.id == character) {
                leaving = &unit;
                break;
            }
        if (leaving == nullptr)
            break;
        // The hook has to run before Reset, while the unit still has its data.
        if (beforeRemoval != nullptr)
            beforeRemoval(*leaving);
        // The slot is emptied, not erased, so the other units keep their places. Class 0 marks it
        // empty and is set after Reset, which rewrites the unit.
        leaving->Reset();
        leaving->classId = 0;
    }
    return 1;
}

int EventCmd_Party(const EventAct& act)
{
    return ApplyPartyChange(act, nullptr);
}

// The position is the command code. Null marks a command with no effect here, so callers test the
// entry before calling it.
const EventEffect EventCommandEffects[kEventCommandCount] = {
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    EventCmd_Variable, nullptr, nullptr, EventCmd_ChangeBgm, nullptr, EventCmd_Money,
    EventCmd_Items, nullptr, EventCmd_CompanionShop, EventCmd_Party, nullptr, nullptr,
};

void RunStartEvent()
{
    if (StartEvent.pages.empty())
        return;
    for (const EventAct& act : StartEvent.pages[0].acts) {
        if (!IsEventCommandCode(act.code) || EventCommandEffects[act.code] == nullptr)
            continue;
        // An effect returning 0 would be called again at once; those in the table all return 1, so
        // each act runs once.
        while (EventCommandEffects[act.code](act) == 0) {
        }
    }
}
