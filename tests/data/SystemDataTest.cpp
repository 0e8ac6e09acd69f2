// The system data: defaults, version gates and fix-ups of older files, the derived rates, the
// key list, round trips.
#include "tests/data/RecordBytes.h"

#include "data/SystemData.h"
#include "data/SystemIni.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <cmath>

using record_test::Bytes;
using record_test::Hex;

namespace {

// A whole System.dat of the given version made from system's values.
std::string SystemFileAtVersion(SystemData& system, int32_t version)
{
    Bytes bytes;
    // The version comes first, then the body with only the blocks and strings that version
    // registers. BodyAtVersion registers the current fields again afterwards, so system can still
    // be used normally.
    bytes.I32(version).Raw(record_test::BodyAtVersion(system, version));
    // The lists have to follow in the order in which loading reads them. ListBody writes their
    // elements in the current layout whatever version is given.
    bytes.Raw(record_test::ListBody(system.attributes));
    bytes.Raw(record_test::ListBody(system.skillKinds));
    bytes.Raw(record_test::ListBody(system.itemKinds));
    bytes.Raw(record_test::ListBody(system.intermissionMenu));
    bytes.Raw(record_test::ListBody(system.deployMenu));
    bytes.Raw(record_test::ListBody(system.actionMenu));
    bytes.Raw(record_test::ListBody(system.mapMenu));
    bytes.Raw(record_test::ListBody(system.battleCommands));
    if (Stores(version, 326))
        bytes.Raw(record_test::ListBody(system.iniKeys));
    return bytes;
}

// Reduces a menu list to its plain values, so that a whole menu can be compared with a vector in
// one check.
std::vector<int32_t> Flags(const Vector<IntEntry>& list)
{
    std::vector<int32_t> values;
    for (const IntEntry& entry : list)
        values.push_back(entry.value);
    return values;
}

class SystemDataTest : public record_test::DatabaseTest {};

TEST_F(SystemDataTest, DefaultsOfANewSystem)
{
    SystemData system;
    // The same counts as in the newest row of the table in
    // DescriptorsAndStringsStoredByEachVersion; a new field changes both places.
    EXPECT_EQ(system.Fields().size(), 43u);
    EXPECT_EQ(system.Strings().size(), 5u);
    EXPECT_EQ(system.bonusPointsCapped, 1);
    EXPECT_EQ(system.scoutEnabled, 1);
    EXPECT_EQ(system.battle.roundLimit, 27);
    EXPECT_DOUBLE_EQ(system.battle.expectedActions[0], 3.2);
    EXPECT_DOUBLE_EQ(system.battle.expectedActions[1], 2.7);
    EXPECT_DOUBLE_EQ(system.battle.hitCoefficient, 5.0);
    EXPECT_EQ(system.battle.damageRandomMax, 110);
    EXPECT_EQ(system.enemyBonusPerDifficulty[8], 10);
    EXPECT_EQ(system.enemyStatPercent[0], 100);
    EXPECT_EQ(system.attributes.size(), 2u);
    EXPECT_EQ(system.skillKinds.size(), 1u);
    EXPECT_EQ(Flags(system.intermissionMenu), std::vector<int32_t>(12, 1));
    EXPECT_EQ(Flags(system.battleCommands), std::vector<int32_t>(4, 1));
    ASSERT_EQ(system.iniKeys.size(), 8u);
    EXPECT_EQ(system.iniKeys[5].keyName, "FrameRate");
    EXPECT_EQ(system.iniKeys[5].defaultValue, 60);
    EXPECT_EQ(system.iniKeys[6].defaultValue, 2);
}

TEST_F(SystemDataTest, RoundTripIsByteIdentical)
{
    SystemData system;
    // The values set here differ from the defaults across whole numbers, fractions, array
    // elements, strings and list entries, so a value dropped on the way would show after loading.
    system.aiRouteOption = 1;
    system.bonusPointsPerScout = 0.25;
    system.bonusWeight[3] = 1.5;
    system.sellPercent = 40;
    system.battle.secondWaitsForFirst = 1;
    system.enemyBonusPerDifficulty[2] = -7;
    system.bgmNames[1] = "bgm\\Battle.ogg";
    system.gameTitle = platform::Sjis("星見の砦");
    system.attributes[1].name = "fire";
    system.skillKinds[0].iconColumn = 3;
    system.deployMenu[2].value = 0;
    system.iniKeys[5].Set("FrameRate", 30);

    const std::string saved = record_test::SavedFile(system);
    SystemData loaded;
    ASSERT_TRUE(record_test::LoadedFile(loaded, saved));
    EXPECT_EQ(Hex(record_test::SavedFile(loaded)), Hex(saved));
    // The test sets secondWaitsForFirst but never calls CalcRates, so the rate has to be brought
    // in line on the way through the file: 2.7 without the wait becomes 2.1 with it.
    EXPECT_DOUBLE_EQ(loaded.battle.expectedActions[1], 2.1);
    EXPECT_EQ(loaded.gameTitle, system.gameTitle);
    EXPECT_EQ(loaded.deployMenu[2].value, 0);
    EXPECT_EQ(loaded.skillKinds[0].iconColumn, 3);
}

TEST_F(SystemDataTest, Version70FileIsFittedToTheCurrentMenus)
{
    // 17 blocks: bonus and aptitude points, scout, experience, hire, fallen, revive.
    Bytes file;
    // The leading 70 is the version and 17 the number of blocks; the values from 1 and 9 up to the
    // last 20 are those 17 blocks, with each F64 counting as one.
    file.Ints({70, 17, 1, 9}).F64(0.5).Ints({1, 0, 2}).F64(0.0).Ints({1, 1, 20}).F64(2.0).F64(1.5).Ints({100, 50, 0, 200, 20});
    file.Ints({1}).Str("Old Title");
    // A list starts with its element count. Each element then gives its block count, its blocks,
    // its string count and its strings, so 1, 0, 1 and "none" make one attribute with the value 0.
    file.Ints({2, 1, 0, 1}).Str("none").Ints({1, 0, 1}).Str("fire"); // attributes
    file.Ints({1, 1, 2, 1}).Str("sword");                             // skill kinds
    file.Ints({1, 1, 0, 1}).Str("herb");                              // item kinds
    // Menu entries have one block and no strings, so each takes three numbers: 1, the value, 0.
    file.Ints({4, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 0});               // intermission 1 1 1 0
    file.Ints({6, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0}); // deploy
    file.Ints({3, 1, 1, 0, 1, 1, 0, 1, 1, 0});                        // action
    file.Ints({4, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0});               // map
    file.Ints({4, 1, 1, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0});               // battle commands

    SystemData system;
    ASSERT_TRUE(record_test::LoadedFile(system, file)) << ReportText();
    EXPECT_EQ(system.bonusPointsMax, 9);
    EXPECT_EQ(system.revivePerLevel, 20);
    EXPECT_EQ(system.gameTitle, "Old Title");
    EXPECT_EQ(system.attributes[1].name, "fire");
    EXPECT_EQ(system.skillKinds[0].iconColumn, 2);
    // What fills the missing entries depends on the menu: the action menu grows from 3 to 5 with
    // ones, while the intermission and deploy menus are filled up with zeros.
    EXPECT_EQ(Flags(system.actionMenu), std::vector<int32_t>(5, 1));
    EXPECT_EQ(Flags(system.intermissionMenu), (std::vector<int32_t>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Flags(system.deployMenu), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(system.aiRouteOption, 1);
    // A version 70 file has no key list, so all eight rows are the standard ones.
    ASSERT_EQ(system.iniKeys.size(), 8u);
    EXPECT_EQ(system.iniKeys[0].keyName, "Direct3D");
    EXPECT_EQ(system.enemyStatPercent[4], 100); // not stored before 91
}

TEST_F(SystemDataTest, DescriptorsAndStringsStoredByEachVersion)
{
    // Versions on both sides of every gate, with the blocks and strings such a file holds.
    struct Case {
        int32_t version;
        std::size_t fields, strings;
    };
    // Most rows come in pairs around a gate: 73 still has 17 blocks and 74 has 21. The key list
    // that starts at 326 is a list and not a block, so it doesn't change these counts.
    const Case cases[] = {{70, 17, 1},  {73, 17, 1},  {74, 21, 1},  {75, 21, 1},  {76, 22, 1},  {77, 28, 5},
                          {79, 28, 5},  {80, 30, 5},  {83, 30, 5},  {84, 31, 5},  {87, 31, 5},  {88, 35, 5},
                          {90, 35, 5},  {91, 37, 5},  {100, 37, 5}, {101, 38, 5}, {103, 38, 5}, {104, 40, 5},
                          {320, 40, 5}, {321, 41, 5}, {322, 42, 5}, {324, 42, 5}, {325, 43, 5}, {443, 43, 5}};
    // One object serves all cases, so RegisterFields must start afresh on each call; if it added
    // to the earlier fields, version 73 would show 34 blocks instead of 17.
    SystemData system;
    for (const Case& c : cases) {
        system.RegisterFields(c.version);
        EXPECT_EQ(system.Fields().size(), c.fields) << c.version;
        EXPECT_EQ(system.Strings().size(), c.strings) << c.version;
    }
}

TEST_F(SystemDataTest, EachGateIsHonoured)
{
    SystemData source;
    // The source values differ from what a file lacking the field must give, so each check tells a
    // stored value from a default.
    source.battle.failedSkillFree = 0;
    source.battle.hitCoefficient = 7.5;
    source.actAgainAfterDefeat = 1;
    source.autoTurnEnd = 1;
    source.battle.speedOffset = 3;

    SystemData v100;
    ASSERT_TRUE(record_test::LoadedFile(v100, SystemFileAtVersion(source, 100)));
    EXPECT_EQ(v100.battle.failedSkillFree, 1); // stored only from 101
    EXPECT_DOUBLE_EQ(v100.battle.hitCoefficient, 7.5);
    EXPECT_EQ(v100.battle.speedOffset, 0);     // stored only from 104
    EXPECT_EQ(v100.actAgainAfterDefeat, 0);    // cleared below 321
    EXPECT_EQ(v100.aiRouteOption, 1);

    SystemData v324;
    // Version 324 lies above the gates that version 100 missed, so the same source values now come
    // through.
    ASSERT_TRUE(record_test::LoadedFile(v324, SystemFileAtVersion(source, 324)));
    EXPECT_EQ(v324.battle.failedSkillFree, 0);
    EXPECT_EQ(v324.actAgainAfterDefeat, 1);
    EXPECT_EQ(v324.autoTurnEnd, 1);
    EXPECT_EQ(v324.aiRouteOption, 1);
}

TEST_F(SystemDataTest, KeyListOfAVersion326FileGivesTheDefaults)
{
    SystemData source;
    // 30 differs from the standard 60, which proves that the row was read from the file. 326 is
    // the first version that stores the list.
    source.iniKeys[5].Set("FrameRate", 30);
    SystemData system;
    ASSERT_TRUE(record_test::LoadedFile(system, SystemFileAtVersion(source, 326)));
    // Zeroed first, so a slot that SetIniDefaults leaves alone would read 0 and fail the checks.
    int slots[kIniSlotCount] = {};
    SetIniDefaults(slots, system.IniKeyRefs());
    EXPECT_EQ(slots[kIniFrameRate], 30);
    EXPECT_EQ(slots[kIniVSync], 2);
}

TEST_F(SystemDataTest, ExpectedActionsFromTheSpeedSettings)
{
    struct Case {
        int weight0, weight1, gauge0, secondWaits;
        double expected0, expected1;
    };
    // The shares are the weights scaled to a sum of 200, fractions dropped. Over 27 rounds the
    // first side gets (27 * 100 + 500) / 1000 = 3.2 actions, and a share of 66 gives 27 * 66 /
    // 1000 = 1.782. A waiting second side loses the rounds waited and one more: 27 - 5 - 1 = 21
    // rounds give 2.1, and 27 - 16 - 1 = 10 rounds at 133 give 1.33.
    const Case cases[] = {
        {100, 100, 500, 0, 3.2, 2.7},
        {100, 100, 500, 1, 3.2, 2.1},  // the second side waits 5 rounds for the first action
        {300, 100, 0, 0, 4.05, 1.35},  // shares 150 and 50
        {100, 200, 0, 1, 1.782, 1.33}, // shares 66 and 133; the first action takes 16 rounds
    };
    for (const Case& c : cases) {
        // A new object for each case, so the round limit and the second side's gauge keep their
        // defaults.
        SystemData system;
        system.battle.speedWeight[0] = c.weight0;
        system.battle.speedWeight[1] = c.weight1;
        system.battle.gaugeStart[0] = c.gauge0;
        system.battle.secondWaitsForFirst = c.secondWaits;
        system.CalcRates();
        EXPECT_NEAR(system.battle.expectedActions[0], c.expected0, 1e-9) << c.weight0 << "/" << c.weight1;
        EXPECT_NEAR(system.battle.expectedActions[1], c.expected1, 1e-9) << c.weight0 << "/" << c.weight1;
    }
}

TEST_F(SystemDataTest, WeightsWithoutASumKeepTheRates)
{
    SystemData system;
    // With a sum of 0 no shares can be worked out, so CalcRates must leave the rates from
    // construction in place.
    system.battle.speedWeight[0] = 0;
    system.battle.speedWeight[1] = 0;
    system.CalcRates();
    EXPECT_DOUBLE_EQ(system.battle.expectedActions[0], 3.2);

    system.battle.speedWeight[1] = 100;
    system.battle.secondWaitsForFirst = 1; // share0 0: waiting for an action that never comes
    system.CalcRates();
    // Only a finite result is required here; the test doesn't fix its value.
    EXPECT_TRUE(std::isfinite(system.battle.expectedActions[1]));
}

TEST_F(SystemDataTest, ShortListsOfACurrentFileAreGrown)
{
    SystemData source;
    source.deployMenu.resize(3);
    source.battleCommands.clear();
    source.attributes.clear();
    source.itemKinds.clear();
    SystemData system;
    ASSERT_TRUE(record_test::LoadedFile(system, SystemFileAtVersion(source, 443)));
    // In a file of the current version the missing deploy entries become 1, whereas the version 70
    // file above gets 0 for its seventh.
    EXPECT_EQ(Flags(system.deployMenu), std::vector<int32_t>(7, 1));
    EXPECT_EQ(Flags(system.battleCommands), std::vector<int32_t>(4, 1));
    // An empty list grows only to a single entry, not to the two attributes a new system has.
    EXPECT_EQ(system.attributes.size(), 1u);
    EXPECT_EQ(system.itemKinds.size(), 1u);
}

TEST_F(SystemDataTest, ShortKeyListTakesTheStandardRowsForTheMissingSlots)
{
    SystemData source;
    source.iniKeys.resize(3);
    source.iniKeys[1].Set("Music", 0);
    SystemData system;
    ASSERT_TRUE(record_test::LoadedFile(system, SystemFileAtVersion(source, 443)));
    ASSERT_EQ(system.iniKeys.size(), 8u);
    EXPECT_EQ(system.iniKeys[1].keyName, "Music");
    EXPECT_EQ(system.iniKeys[5].keyName, "FrameRate");
    int slots[kIniSlotCount] = {};
    SetIniDefaults(slots, system.IniKeyRefs());
    // The renamed row still sets the music slot, so a row belongs to its slot by position and not
    // by key name. Rows 0 to 2 come from the file and 3 to 7 from the standard list.
    EXPECT_EQ(slots[kIniBgm], 0);
    EXPECT_EQ(slots[kIniFrameRate], 60);
    EXPECT_EQ(slots[kIniTestMode], 1);
    EXPECT_FALSE(platform::CloseWasRequested()) << ReportText();
}

TEST_F(SystemDataTest, TitleLosesCarriageReturnsButListNamesKeepThem)
{
    SystemData source;
    source.gameTitle = "a\r\nb";
    source.attributes[0].name = "c\r\nd";
    // The bytes are written with the carriage returns still in them, so removing them is left to
    // the load. Only the \r goes; the line feed stays.
    folder_.WriteFile("data/database/System.dat", SystemFileAtVersion(source, 443));
    SystemData system;
    ASSERT_EQ(system.LoadFromFile(kSystemDataPath, 1), 1);
    EXPECT_EQ(system.gameTitle, "a\nb");
    EXPECT_EQ(system.attributes[0].name, "c\r\nd");
}

} // namespace
