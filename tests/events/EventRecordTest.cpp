// Event records: the start-event bytes, the version fix-ups of old files and the parameter fits.
#include "data/Event.h"
#include "data/EventCommands.h"
#include "data/FriendUnit.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/StageMap.h"
#include "platform/Cp932.h"
#include "tests/events/EventBytes.h"

#include <gtest/gtest.h>

namespace {

using event_test::ActSpec;
using event_test::EventFile;
using record_test::Bytes;
using record_test::Hex;

// Builds event files as raw bytes, loads them with the record reader and checks the fields that
// come out. Loading does more than copy: it moves command codes and page timings of old versions,
// cuts or pads parameter lists to the command's counts and fits indexes to the current stage and
// tables. The fixture therefore gives those globals known sizes before a test loads anything.
// LoadedAct is the short path for tests that need one act; the others assemble the bytes
// themselves. The last two tests check the count table and the clamp that the loading tests lean
// on.
class EventRecordTest : public record_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Four lands make 0 to 3 the valid indexes, five items 0 to 4 and three templates 0 to 2.
        // The expected values of the clamp tests follow from these sizes.
        LandTable.resize(4);
        ItemTable.resize(5);
        FriendTemplates.resize(3);
        CurrentStage.SetDefaults();
    }
    void TearDown() override
    {
        // The tables and the stage are globals that outlive the test, so they are put back before
        // the base class tears down.
        FriendTemplates.clear();
        CurrentStage.SetDefaults();
        DatabaseTest::TearDown();
    }

    // The only act of the only page of an event file.
    EventAct LoadedAct(int32_t version, const ActSpec& act)
    {
        Event event;
        EXPECT_TRUE(record_test::LoadedFile(event, EventFile(version, {act})));
        // A failed load returns a default act, so the caller's comparison can report it instead of
        // indexing an empty list.
        if (event.pages.empty() || event.pages[0].acts.empty())
            return EventAct();
        return event.pages[0].acts[0];
    }
};

// A start event that puts template 1 into the party and gives 500 money and 3 of item 1.
std::string StartEventExample()
{
    Bytes out;
    out.Ints({443, 6, 0, 0, 0, 0, 0, 0}).I32(1).Str("").I32(1);
    out.I32(14).Zeros(14).I32(1).Str("").I32(3);
    // In each act row the fourth value is the parameter count and the parameters follow it: here
    // two, 1 and 1. The money row has one, 500, and the item row two, 1 and 3.
    out.Ints({1, 15, 0, 2, 1, 1, 0, 0});
    out.Ints({1, 11, 0, 1, 500, 0, 0});
    out.Ints({1, 12, 0, 2, 1, 3, 0, 0});
    return out;
}

TEST_F(EventRecordTest, StartEventExampleLoadsAndSavesByteForByte)
{
    const std::string bytes = StartEventExample();
    ASSERT_EQ(bytes.size(), 208u);
    Event event;
    ASSERT_TRUE(record_test::LoadedFile(event, bytes));
    ASSERT_EQ(event.pages.size(), 1u);
    const Vector<EventAct>& acts = event.pages[0].acts;
    ASSERT_EQ(acts.size(), 3u);
    EXPECT_EQ(acts[0].code, kEventParty);
    EXPECT_EQ(acts[0].m_nValParam, (Vector<int32_t>{1, 1}));
    EXPECT_EQ(acts[1].code, kEventMoney);
    EXPECT_EQ(acts[1].m_nValParam, (Vector<int32_t>{500}));
    EXPECT_EQ(acts[2].code, kEventItems);
    EXPECT_EQ(acts[2].m_nValParam, (Vector<int32_t>{1, 3}));
    // The bytes can match because the example's indexes already lie within the tables, so the fits
    // have nothing to change on the way in.
    EXPECT_EQ(Hex(record_test::SavedFile(event)), Hex(bytes));
}

TEST_F(EventRecordTest, EventWithoutPagesLoadsWithNone)
{
    Bytes out;
    out.I32(443);
    // The arguments after the version are the cell and the page count. Checking x below shows that
    // the head was still read although no page follows it.
    event_test::AppendEventHead(out, 443, 2, 3, 0);
    Event event;
    ASSERT_TRUE(record_test::LoadedFile(event, out));
    EXPECT_TRUE(event.pages.empty());
    EXPECT_EQ(event.x, 2);
}

TEST_F(EventRecordTest, TruncatedEventFails)
{
    const std::string bytes = StartEventExample();
    // A cut at 4 leaves just the version. The three acts fill the last 92 bytes, so a cut at 100
    // ends before the first of them, and 207 lacks a single byte of the last value.
    for (std::size_t cut : {4u, 30u, 100u, 207u}) {
        Event event;
        EXPECT_FALSE(record_test::LoadedFile(event, bytes.substr(0, cut))) << cut;
    }
}

// Used for command codes and for page timings: the version of the file, the value in it and the
// value expected after loading.
struct CodeFixUp {
    int32_t version;
    int32_t stored;
    int32_t loaded;
};

TEST_F(EventRecordTest, OldCodesMoveUpPastTheCommandsAddedLater)
{
    // Two shifts of one are at work, and older files take both in order. In version 83 code 7
    // becomes 8 by the first, which moves codes from 2 up, then 9 by the second, which moves codes
    // from 8 up. In the reverse order it would stop at 8. Version 88 takes the second alone, and
    // version 89 neither.
    const CodeFixUp cases[] = {
        {83, 2, 3}, {83, 7, 9}, {83, 1, 1}, {88, 8, 9}, {88, 7, 7}, {89, 8, 8}, {70, 15, 17},
    };
    for (const CodeFixUp& c : cases)
        EXPECT_EQ(LoadedAct(c.version, {c.stored}).code, c.loaded) << c.version << " " << c.stored;
}

TEST_F(EventRecordTest, OldPageTimingsMoveUpByThree)
{
    // Timings from 7 up move in files up to version 89, so 7 becomes 10 while 6 stays. The highest
    // one here, 18, lands on 21, the stage start.
    const CodeFixUp cases[] = {{89, 7, 10}, {89, 6, 6}, {90, 7, 7}, {71, 18, 21}};
    for (const CodeFixUp& c : cases) {
        Event event;
        ASSERT_TRUE(record_test::LoadedFile(event, EventFile(c.version, {}, c.stored)));
        EXPECT_EQ(event.pages[0].timing, c.loaded) << c.version << " " << c.stored;
    }
}

TEST_F(EventRecordTest, ShopOfOldFilesAlwaysRecordsItsGoods)
{
    // Version 102 is past both code shifts, so the stored shop code arrives unchanged. Its flag
    // becomes 1 whether the file has none or a 0; from 103 a stored 0 is kept.
    EXPECT_EQ(LoadedAct(102, {kEventShop, {}}).m_nValParam, (Vector<int32_t>{1}));
    EXPECT_EQ(LoadedAct(102, {kEventShop, {0}}).m_nValParam, (Vector<int32_t>{1}));
    EXPECT_EQ(LoadedAct(103, {kEventShop, {0}}).m_nValParam, (Vector<int32_t>{0}));
}

TEST_F(EventRecordTest, ParameterListsTakeTheCommandsCounts)
{
    // A variable command has three numbers: five stored ones lose the last two, and a single one
    // is filled up with zeros.
    EXPECT_EQ(LoadedAct(443, {kEventVariable, {4, 1, 7, 8, 9}}).m_nValParam, (Vector<int32_t>{4, 1, 7}));
    EXPECT_EQ(LoadedAct(443, {kEventVariable, {4}}).m_nValParam, (Vector<int32_t>{4, 0, 0}));
    const EventAct message = LoadedAct(443, {kEventMessage, {3}, {"a", "b"}});
    EXPECT_TRUE(message.m_nValParam.empty());
    ASSERT_EQ(message.stringParams.size(), 1u);
    EXPECT_EQ(message.stringParams[0].text, "a");
    EXPECT_EQ(LoadedAct(443, {kEventBgm, {2}}).stringParams.size(), 1u);
}

TEST_F(EventRecordTest, UnknownCodeBecomesNoCommand)
{
    // 18 is the first code after the eighteen entries of the count table below. The negative codes
    // need a lower bound as well, or they would index in front of the table.
    for (int32_t code : {18, 99, -1, INT32_MIN}) {
        const EventAct act = LoadedAct(443, {code, {1, 2, 3}, {"x"}});
        EXPECT_EQ(act.code, kEventNone) << code;
        EXPECT_TRUE(act.m_nValParam.empty());
        EXPECT_TRUE(act.stringParams.empty());
    }
}

struct ClampCase {
    const char* what;
    // Number of position groups on the stage while the act loads; the highest valid index is one
    // less.
    int groups;
    ActSpec stored;
    Vector<int32_t> loaded;
};

TEST_F(EventRecordTest, NormalisersFitParametersToTheStageAndTables)
{
    // Defaults: 20 x 15 stage; 4 lands, 5 items, 3 templates.
    const ClampCase cases[] = {
        {"cursor group 0 goes to 1", 2, {kEventMoveCursor, {2, 0, 5, 5}}, {2, 1, 5, 5}},
        {"cursor group past the last", 3, {kEventMoveCursor, {2, 9, 5, 5}}, {2, 2, 5, 5}},
        {"cursor cell clamped", 2, {kEventMoveCursor, {3, 1, 25, -4}}, {3, 1, 19, 0}},
        {"one group: 0 stays 0", 1, {kEventMoveCursor, {2, 0, 0, 0}}, {2, 0, 0, 0}},
        {"one group: 1 becomes 0", 1, {kEventMoveCursor, {2, 1, 0, 0}}, {2, 0, 0, 0}},
        {"chip: any land stays", 2, {kEventMapChip, {1, -1, 2, 1}}, {1, -1, 2, 1}},
        {"chip: land -5 becomes any", 2, {kEventMapChip, {1, -5, 9, 0}}, {1, -1, 3, 1}},
        {"status group", 2, {kEventStatus, {0, 0, 0, 5, 0, 10, 0}}, {0, 0, 0, 1, 0, 10, 0}},
        {"item 0 goes to 1", 2, {kEventItems, {0, 2}}, {1, 2}},
        {"item past the table", 2, {kEventItems, {7, 2}}, {4, 2}},
        {"character past the templates", 2, {kEventParty, {5, 1}}, {2, 1}},
        {"character 0 goes to 1", 2, {kEventCompanionShop, {0, -1}}, {1, -1}},
    };
    for (const ClampCase& c : cases) {
        // Must come before the load, because the fit reads the group count of the current stage.
        // With two groups, indexes 0 and 5 both end at 1. With one group the range 1 to 0 is
        // empty, and both 0 and 1 end at 0.
        CurrentStage.positionGroups.assign(static_cast<std::size_t>(c.groups), PositionGroup());
        EXPECT_EQ(LoadedAct(443, c.stored).m_nValParam, c.loaded) << c.what;
    }
}

TEST_F(EventRecordTest, ShopKeepsOnlyGoodsOfTheItemTable)
{
    // Bad goods are dropped, not clamped like parameters: 5 and -2 go, and the other three keep
    // their order.
    const EventAct act = LoadedAct(443, {kEventShop, {1}, {}, {3, 5, 1, -2, 4}});
    ASSERT_EQ(act.itemRefs.size(), 3u);
    EXPECT_EQ(act.itemRefs[0].itemId, 3);
    EXPECT_EQ(act.itemRefs[1].itemId, 1);
    EXPECT_EQ(act.itemRefs[2].itemId, 4);
}

TEST_F(EventRecordTest, PageGroupOutsideTheStageBecomesZero)
{
    Bytes out;
    out.I32(443);
    event_test::AppendEventHead(out, 443, 0, 0, 2);
    event_test::AppendPage(out, 443, {}, 0, 1);
    // Group 2 is outside the default stage and falls back to 0, not to the last group as a cursor
    // parameter would.
    event_test::AppendPage(out, 443, {}, 0, 2);
    Event event;
    ASSERT_TRUE(record_test::LoadedFile(event, out));
    EXPECT_EQ(event.pages[0].positionGroup, 1);
    EXPECT_EQ(event.pages[1].positionGroup, 0);
}

TEST_F(EventRecordTest, OldEventAndPageBodiesLoadWithoutTheirLaterMembers)
{
    // Version 70: no held flag, no holder, no presence, no special command, no item references.
    Event event;
    Bytes out;
    out.I32(70);
    event_test::AppendEventHead(out, 70, 4, 5, 1);
    event_test::AppendPage(out, 70, {{kEventMoney, {50}}}, 3);
    ASSERT_TRUE(record_test::LoadedFile(event, out));
    EXPECT_EQ(event.x, 4);
    EXPECT_EQ(event.y, 5);
    EXPECT_EQ(event.pages[0].timing, 3);
    ASSERT_EQ(event.pages[0].acts.size(), 1u);
    EXPECT_EQ(event.pages[0].acts[0].code, kEventMoney + 2); // both code fix-ups
}

TEST(EventTables, CountsOfEveryCommand)
{
    // The position in the list is the command code. Loading cuts and pads by these counts, so
    // changing one changes which stored parameters survive.
    const int ints[kEventCommandCount] = {0, 0, 1, 4, 2, 2, 3, 4, 1, 1, 7, 1, 2, 1, 2, 2, 0, 0};
    for (int code = 0; code < kEventCommandCount; ++code) {
        EXPECT_EQ(EventCommandTable[code].intCount, ints[code]) << code;
        EXPECT_EQ(EventCommandTable[code].stringCount, (code == kEventMessage || code == kEventBgm) ? 1 : 0) << code;
    }
    EXPECT_STREQ(EventCommandTable[kEventParty].Name(), platform::Sjis("パーティーの変更"));
    EXPECT_STREQ(TriggerTimingNames[21], "ステージ開始前(A)");
}

TEST(EventTables, ClampWithAnEmptyRangeGivesTheUpperBound)
{
    // The upper bound has to be applied last: 0 is raised to 1 and then lowered to 0. std::clamp
    // is no replacement, as its behaviour is undefined when the lower bound exceeds the upper.
    EXPECT_EQ(ClampParameter(0, 1, 0), 0);
    EXPECT_EQ(ClampParameter(5, 1, 0), 0);
    EXPECT_EQ(ClampParameter(-3, 1, 4), 1);
    EXPECT_EQ(ClampParameter(9, 1, 4), 4);
}

} // namespace
