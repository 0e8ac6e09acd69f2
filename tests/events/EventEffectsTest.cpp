// The six state-only command effects and the start event of a new game.
#include "data/EventEffects.h"
#include "data/Event.h"
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/StageMap.h"
#include "data/ValueOperations.h"
#include "tests/events/EventBytes.h"
#include "tests/support/SaveFixtures.h"

#include <gtest/gtest.h>

namespace {

using event_test::ActSpec;

// Calls the command effects straight from their table, with no stage scene or frame runner, and
// checks what they leave in CurrentProgress and PartyList. Run turns a short spec into a
// normalised act and passes it to the effect for its code. The last two tests go through
// RunStartEvent instead, which works on the global StartEvent: one loads it from record bytes, the
// other empties its pages.
class EventEffectsTest : public save_test::GameDataTest {
protected:
    void TearDown() override
    {
        // StartEvent is global, so pages loaded by one test must not remain for the next.
        StartEvent.Reset();
        GameDataTest::TearDown();
    }

    // An act as the loader leaves it: normalised against the tables of the fixture.
    static EventAct Act(const ActSpec& spec)
    {
        EventAct act;
        act.code = spec.code;
        for (int32_t value : spec.ints)
            act.m_nValParam.push_back(value);
        for (const std::string& text : spec.strings)
            act.stringParams.push_back(EventStringParam(text));
        // Comes last, since it works on the code and parameters filled in above; item references
        // of the spec are not carried over.
        act.Normalize(CurrentStageLimits());
        return act;
    }
    // The code indexes the table directly, and commands without an effect have a null entry, so
    // this may be called only with one of the six that have one.
    static int Run(const ActSpec& spec)
    {
        const EventAct act = Act(spec);
        return EventCommandEffects[act.code](act);
    }
    // Packs each occupied slot into one number, id * 10 + leader, in slot order: 21 is unit 2 as
    // the leader, 20 is unit 2 as a plain member.
    static std::vector<int32_t> PartyIds()
    {
        std::vector<int32_t> ids;
        for (const FriendUnit& unit : PartyList)
            if (unit.classId != 0)
                ids.push_back(unit.id * 10 + unit.leader);
        return ids;
    }
};

TEST_F(EventEffectsTest, OnlySixCommandsHaveAnEffect)
{
    for (int code = 0; code < kEventCommandCount; ++code) {
        const bool has = code == 6 || code == 9 || code == 11 || code == 12 || code == 14 || code == 15;
        EXPECT_EQ(EventCommandEffects[code] != nullptr, has) << code;
    }
}

// The range is 0 to 999999: 999989 + 20 ends at 999999 and 10 - 20 at 0. With INT32_MAX a plain
// 32-bit sum would overflow, and the money must still end at the upper limit.
TEST_F(EventEffectsTest, MoneyStaysWithinItsRangeWithoutWrapping)
{
    struct Case {
        int32_t money, delta, result;
    };
    for (const Case c : {Case{999999, -10, 999989}, Case{999989, 20, 999999}, Case{10, -20, 0}, Case{5, INT32_MAX, 999999},
                         Case{5, INT32_MIN, 0}}) {
        CurrentProgress.money = c.money;
        EXPECT_EQ(Run({kEventMoney, {c.delta}}), 1);
        EXPECT_EQ(CurrentProgress.money, c.result) << c.money << " + " << c.delta;
    }
}

TEST_F(EventEffectsTest, VariableOperationsClampAndIgnoreUnknownVariables)
{
    // 999990 + 20 would be 1000010 and is held to 999999; dividing by 0 then leaves the value as
    // it was.
    EXPECT_EQ(Run({kEventVariable, {5, kOpAssign, 999990}}), 1);
    Run({kEventVariable, {5, kOpAdd, 20}});
    EXPECT_EQ(CurrentProgress.variables[5], 999999);
    Run({kEventVariable, {5, kOpDivide, 0}});
    EXPECT_EQ(CurrentProgress.variables[5], 999999);
    // The whole list is compared, so a write to a neighbouring variable would show too. Unknown
    // variables still return 1, like a command that worked.
    const Vector<int32_t> before = CurrentProgress.variables;
    EXPECT_EQ(Run({kEventVariable, {256, kOpAssign, 1}}), 1);
    EXPECT_EQ(Run({kEventVariable, {-1, kOpAssign, 1}}), 1);
    EXPECT_EQ(CurrentProgress.variables, before);
}

TEST_F(EventEffectsTest, MusicOfAKnownSlotChanges)
{
    EXPECT_EQ(Run({kEventBgm, {kBgmSlotWorldMap}, {"bgm\\Map.mid"}}), 1);
    EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotWorldMap], "bgm\\Map.mid");
    EXPECT_EQ(Run({kEventBgm, {7}, {"x"}}), 1);
    EXPECT_EQ(Run({kEventBgm, {-1}, {"x"}}), 1);
    // Looks through every slot, because a bad slot number must not land in some other one.
    for (const std::string& musicName : CurrentProgress.bgmNames)
        EXPECT_NE(musicName, "x");
}

// 0 + 12 stops at the limit of 9, and the removal counts from there: 9 - 4 = 5, not 12 - 4.
TEST_F(EventEffectsTest, ItemsAreAddedAndRemovedUnderTheStackLimit)
{
    CurrentProgress.inventory.resize(ItemTable.size());
    Run({kEventItems, {2, 12}});
    EXPECT_EQ(CurrentProgress.GetItemCount(2), 9);
    Run({kEventItems, {2, -4}});
    EXPECT_EQ(CurrentProgress.GetItemCount(2), 5);
}

TEST_F(EventEffectsTest, PartyGetsItsLeaderWithTheFirstUnit)
{
    Run({kEventParty, {2, 2}});
    EXPECT_EQ(PartyIds(), (std::vector<int32_t>{21, 20}));
    Run({kEventParty, {1, 1}});
    EXPECT_EQ(PartyIds(), (std::vector<int32_t>{21, 20, 10}));
}

// Three of unit 2 are asked for but only two go, since the third is the leader. INT32_MIN has no
// positive counterpart in 32 bits, so it tests a removal count that cannot simply be negated.
TEST_F(EventEffectsTest, PartyRemovalNeverTakesTheLeader)
{
    Run({kEventParty, {2, 3}});
    Run({kEventParty, {1, 1}});
    EXPECT_EQ(Run({kEventParty, {2, -3}}), 1);
    EXPECT_EQ(PartyIds(), (std::vector<int32_t>{21, 10}));
    EXPECT_EQ(Run({kEventParty, {2, INT32_MIN}}), 1);
    EXPECT_EQ(PartyIds(), (std::vector<int32_t>{21, 10}));
}

// Adding ends when the slots are full, so a huge count neither overruns the party nor fails.
TEST_F(EventEffectsTest, PartyStopsAddingWhenFull)
{
    EXPECT_EQ(Run({kEventParty, {1, INT32_MAX}}), 1);
    EXPECT_EQ(CountOccupiedUnits(PartyList), kPartySlotCount);
}

// The shop holds one entry per unit on offer, 2 + 1 = 3. Withdrawing five of unit 2 takes the two
// there are and leaves unit 1.
TEST_F(EventEffectsTest, CompanionShopOffersAndWithdraws)
{
    Run({kEventCompanionShop, {2, 2}});
    Run({kEventCompanionShop, {1, 1}});
    ASSERT_EQ(CurrentProgress.companionShop.size(), 3u);
    Run({kEventCompanionShop, {2, -5}});
    ASSERT_EQ(CurrentProgress.companionShop.size(), 1u);
    EXPECT_EQ(CurrentProgress.companionShop[0].id, 1);
}

TEST_F(EventEffectsTest, StartEventSetsUpANewGame)
{
    event_test::Bytes bytes;
    bytes.I32(443);
    // Head and page must be written with the version given at the start, because the layout
    // depends on it.
    event_test::AppendEventHead(bytes, 443, 0, 0, 1);
    // The message has no effect and is passed over without waiting; the commands after it still
    // count, so the money is 500 + 500 = 1000.
    event_test::AppendPage(bytes, 443,
                           {{kEventParty, {1, 1}},
                            {kEventMessage, {}, {"hello"}},
                            {kEventMoney, {500}},
                            {kEventMoney, {500}},
                            {kEventItems, {1, 3}},
                            {kEventStageClear}});
    ASSERT_TRUE(record_test::LoadedFile(StartEvent, bytes));
    CurrentProgress.inventory.resize(ItemTable.size());
    RunStartEvent();
    EXPECT_EQ(PartyIds(), (std::vector<int32_t>{11}));
    EXPECT_EQ(CurrentProgress.money, 1000);
    EXPECT_EQ(CurrentProgress.GetItemCount(1), 3);
}

TEST_F(EventEffectsTest, StartEventWithoutPagesDoesNothing)
{
    // With no first page to run, the call must leave the party and the money untouched.
    StartEvent.pages.clear();
    RunStartEvent();
    EXPECT_EQ(CountOccupiedUnits(PartyList), 0);
    EXPECT_EQ(CurrentProgress.money, 0);
}

} // namespace
