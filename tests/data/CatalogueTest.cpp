// The four catalogue records and their list files: round trips, old versions, validation against
// the system data, table loading.
#include "tests/data/RecordBytes.h"

#include "data/ClassRecord.h"
#include "data/Database.h"
#include "data/ItemRecord.h"
#include "data/LandRecord.h"
#include "data/SkillRecord.h"
#include "data/SystemData.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <vector>

using record_test::Bytes;
using record_test::Hex;

namespace {

// Puts terrain, item, skill and class tables through their list files in memory and compares what
// comes back with what was put in. ListFile turns a table into bytes and LoadList reads bytes into
// a table the caller owns, so a test can save, alter or cut the bytes, and load again. Loading
// also fits the records to the shared GameSystem lists, so tests that depend on those list sizes
// set them before they load or validate. Files of older versions are put together by hand:
// version, entry count, then bodies in that version's layout.
class CatalogueTest : public record_test::DatabaseTest {
protected:
    // A whole list file of the given records.
    template <typename Record>
    std::string ListFile(Vector<Record> table)
    {
        // The table came in by value because saving can shorten texts inside the records, and the
        // caller's records must stay as they were for later comparisons.
        DataStream file = CreateDataBytes();
        SaveCatalogue(*file, table);
        return file->Bytes();
    }

    template <typename Record>
    bool LoadList(const std::string& bytes, Vector<Record>& table)
    {
        // The table is not emptied first, so entries it already holds show which values a short
        // body leaves alone.
        DataStream file = OpenDataBytes(bytes);
        return LoadCatalogue(*file, table);
    }
};

TEST_F(CatalogueTest, EveryRecordTypeSurvivesARoundTrip)
{
    // Loading resets indices outside these lists and resizes the class lists to them. The sizes
    // are therefore just large enough for the values below: item kind 2 needs 3 kinds, skill kind
    // 3 needs 4, and the class has 4 aptitudes and 3 resistances.
    GameSystem.itemKinds.resize(3);
    GameSystem.skillKinds.resize(4);
    GameSystem.attributes.resize(3);

    LandRecord land;
    land.moveCost = 3;
    land.impassable = 1;
    land.statModifier[5] = 12;
    land.background = "bmp\\back\\Back_Forest.bmp";
    ItemRecord item;
    item.price = 240;
    item.stackLimit = 7;
    item.kindIndex = 2;
    item.attribute = 1;
    item.statValue[2] = 9;
    item.unused2[1] = 4;
    item.name = platform::Sjis("鉄の槍");
    SkillRecord skill;
    skill.kindIndex = 3;
    skill.learnLevelDrop = 0.75;
    // Differs from the 0.75 above, so the round trip also shows that the old integer does not
    // replace the fraction in a current file.
    skill.learnLevelDropOld = 1;
    skill.statValue[8] = -2;
    skill.sound = "wave\\x.wav";
    ClassRecord job;
    job.maxLevel = 12;
    job.endStats[0] = 150;
    job.aptitude = {1, 2, 3, 4};
    job.resistance = {100, 50, 150};
    job.name = "Archer";

    const auto roundTrip = [&](auto& record) {
        using Record = std::decay_t<decltype(record)>;
        // Two entries, with the record in the second: a class table of one entry fails to load,
        // and index 1 gives an id that differs from zero.
        Vector<Record> table(2);
        table[1] = record;
        table[1].id = 1; // ids are the table index at run time
        const std::string saved = ListFile(table);
        Vector<Record> loaded;
        EXPECT_TRUE(LoadList(saved, loaded));
        EXPECT_EQ(loaded.size(), 2u);
        EXPECT_EQ(loaded[1].id, 1);
        // Comparing a second save with the first covers stored fields that no line here names: one
        // that was written but not read back would fall back to its default and change the bytes.
        EXPECT_EQ(Hex(ListFile(loaded)), Hex(saved)) << typeid(Record).name();
        return loaded[1];
    };
    EXPECT_EQ(roundTrip(land).statModifier[5], 12);
    EXPECT_EQ(roundTrip(item).name, item.name);
    EXPECT_DOUBLE_EQ(roundTrip(skill).learnLevelDrop, 0.75);
    EXPECT_EQ(roundTrip(job).resistance, job.resistance);
}

TEST_F(CatalogueTest, FieldCountsOfTheCurrentVersion)
{
    EXPECT_EQ(LandRecord().Fields().size(), 8u);
    EXPECT_EQ(ItemRecord().Fields().size(), 14u);
    EXPECT_EQ(SkillRecord().Fields().size(), 21u);
    EXPECT_EQ(ClassRecord().Fields().size(), 8u);
    // Land body: 21 integers of 4 bytes make 84. They are the block count, 5 single values, 9 stat
    // modifiers, 2 battle effect values, the text count and 3 empty texts of one length each.
    EXPECT_EQ(record_test::BodyAtVersion(*std::make_unique<LandRecord>(), 443).size(), 84u);
    EXPECT_EQ(record_test::BodyAtVersion(*std::make_unique<SkillRecord>(), 443).size(), 148u);
    EXPECT_EQ(record_test::BodyAtVersion(*std::make_unique<ItemRecord>(), 443).size(), 116u);
}

TEST_F(CatalogueTest, DescriptorsStoredByEachVersion)
{
    // Versions on both sides of every gate, with the number of blocks such a file holds.
    struct Case {
        int32_t version;
        std::size_t land, item, skill;
    };
    // The counts step up at 82 for land and item, at 99 for item again, and at 96 for skill, so
    // each gate has a row just below it and one on it.
    const Case cases[] = {{70, 7, 12, 20}, {81, 7, 12, 20}, {82, 8, 13, 20}, {95, 8, 13, 20},
                          {96, 8, 13, 21}, {98, 8, 13, 21}, {99, 8, 14, 21}, {443, 8, 14, 21}};
    // The same three records go through all versions, so RegisterFields has to drop the previous
    // lists first; otherwise the counts would add up from row to row.
    LandRecord land;
    ItemRecord item;
    SkillRecord skill;
    for (const Case& c : cases) {
        land.RegisterFields(c.version);
        item.RegisterFields(c.version);
        skill.RegisterFields(c.version);
        EXPECT_EQ(land.Fields().size(), c.land) << c.version;
        EXPECT_EQ(item.Fields().size(), c.item) << c.version;
        EXPECT_EQ(skill.Fields().size(), c.skill) << c.version;
    }
}

TEST_F(CatalogueTest, OldItemFilesGetTheStackLimitAndOldSkillFilesTheIntegerDrop)
{
    ItemRecord item;
    item.stackLimit = 5;
    item.valuesArePercent = 1;
    item.hit = 70;
    Bytes items;
    // The header is version 98 and one entry. At 98 the body has no stack limit, so the 5 set
    // above never reaches the file and the loaded item gets 99 instead.
    items.Ints({98, 1}).Raw(record_test::BodyAtVersion(item, 98));
    Vector<ItemRecord> itemTable;
    ASSERT_TRUE(LoadList(items, itemTable));
    EXPECT_EQ(itemTable[0].stackLimit, 99);
    EXPECT_EQ(itemTable[0].valuesArePercent, 1);
    EXPECT_EQ(itemTable[0].hit, 70);

    Bytes oldItems;
    oldItems.Ints({81, 1}).Raw(record_test::BodyAtVersion(item, 81));
    Vector<ItemRecord> oldItemTable;
    ASSERT_TRUE(LoadList(oldItems, oldItemTable));
    EXPECT_EQ(oldItemTable[0].stackLimit, 99);
    // Version 81 lies below the gate at 82, so the percent flag of 1 is not in the body and loads
    // as 0, while hit is still found in its place.
    EXPECT_EQ(oldItemTable[0].valuesArePercent, 0);
    EXPECT_EQ(oldItemTable[0].hit, 70);

    SkillRecord skill;
    skill.learnLevelDropOld = 2;
    skill.learnLevelDrop = 9.5;
    Bytes skills;
    // Version 90 is below the gate at 96: the body carries the integer 2 but not the fraction 9.5,
    // and loading turns the integer into 2.0.
    skills.Ints({90, 1}).Raw(record_test::BodyAtVersion(skill, 90));
    Vector<SkillRecord> skillTable;
    ASSERT_TRUE(LoadList(skills, skillTable));
    EXPECT_DOUBLE_EQ(skillTable[0].learnLevelDrop, 2.0);
}

TEST_F(CatalogueTest, IndicesOutsideTheSystemListsBecomeZero)
{
    GameSystem.itemKinds.resize(3);
    GameSystem.attributes.resize(2);
    struct Case {
        int32_t kindIndex, attribute, expectedKind, expectedAttribute;
    };
    // With 3 kinds and 2 attributes, row two holds the last valid indices and row three the first
    // invalid ones, equal to the sizes. Negative indices become 0 as well.
    const Case cases[] = {{5, -1, 0, 0}, {2, 1, 2, 1}, {3, 2, 0, 0}, {-7, 0, 0, 0}};
    for (const Case& c : cases) {
        ItemRecord item;
        item.kindIndex = c.kindIndex;
        item.attribute = c.attribute;
        item.Validate();
        EXPECT_EQ(item.kindIndex, c.expectedKind);
        EXPECT_EQ(item.attribute, c.expectedAttribute);
        SkillRecord skill;
        skill.kindIndex = c.kindIndex;
        skill.attribute = c.attribute;
        skill.Validate();
        // This test does not resize skillKinds, and with a single kind only index 0 is valid, so
        // even the 2 that an item may keep is reset here.
        EXPECT_EQ(skill.kindIndex, 0) << "one skill kind";
        EXPECT_EQ(skill.attribute, c.expectedAttribute);
    }
}

TEST_F(CatalogueTest, TerrainMoveCostBelowOneLoadsAsOne)
{
    for (int32_t cost : {0, -3, 1, 4}) {
        LandRecord land;
        land.moveCost = cost;
        Bytes file;
        // The body is built directly rather than through ListFile, so the cost under test stands
        // in the file exactly as given.
        file.Ints({443, 1}).Raw(record_test::BodyAtVersion(land, 443));
        Vector<LandRecord> table;
        ASSERT_TRUE(LoadList(file, table));
        EXPECT_EQ(table[0].moveCost, cost < 1 ? 1 : cost);
    }
}

TEST_F(CatalogueTest, ClassListsAreFittedToTheSystemCounts)
{
    GameSystem.skillKinds.resize(4);
    GameSystem.attributes.resize(3);
    struct Case {
        Vector<int32_t> aptitude, resistance, expectedAptitude, expectedResistance;
    };
    // With 4 skill kinds and 3 attributes, the first row is too short and is filled up, aptitude
    // with 0 and resistance with 100. The second row is too long and loses its tail.
    const Case cases[] = {
        {{5, 6}, {80}, {5, 6, 0, 0}, {80, 100, 100}},
        {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        ClassRecord job;
        Bytes file;
        // Two classes, since a table of one is refused. The first has both lists empty, which is
        // why its resistance is expected to load as three times 100.
        file.Ints({443, 2}).Raw(record_test::BodyAtVersion(job, 443)).Ints({0, 0});
        file.Raw(record_test::BodyAtVersion(job, 443));
        file.I32(static_cast<int32_t>(c.aptitude.size()));
        for (int32_t v : c.aptitude)
            file.I32(v);
        file.I32(static_cast<int32_t>(c.resistance.size()));
        for (int32_t v : c.resistance)
            file.I32(v);
        Vector<ClassRecord> table;
        ASSERT_TRUE(LoadList(file, table));
        EXPECT_EQ(table[0].resistance, (Vector<int32_t>{100, 100, 100}));
        EXPECT_EQ(table[1].aptitude, c.expectedAptitude);
        EXPECT_EQ(table[1].resistance, c.expectedResistance);
    }
}

TEST_F(CatalogueTest, TablesLoseCarriageReturnsAndTakeTheirIndexAsId)
{
    LandRecord land;
    // Both entries are saved from this record, yet the second must load with id 1: the position in
    // the table wins over the record's own id.
    land.id = 42;
    land.name = "a\r\nb";
    Vector<LandRecord> table;
    ASSERT_TRUE(LoadList(ListFile(Vector<LandRecord>{land, land}), table));
    EXPECT_EQ(table[1].id, 1);
    EXPECT_EQ(table[1].name, "a\nb");

    // A body that stores fewer texts than the record has: the texts it does not reach keep their
    // values, without their carriage returns too.
    table.resize(1);
    table[0].description = "c\r\nd";
    // The last 1 before the text is the text count. Only the name is stored, so the description
    // set above must survive in the entry being loaded over.
    const std::string oneText = Bytes().Ints({443, 1, 8, 0, 1, 0, 0, 0}).Zeros(9).Ints({0, 0, 1}).Str("e\r\nf");
    ASSERT_TRUE(LoadList(oneText, table));
    EXPECT_EQ(table[0].name, "e\nf");
    EXPECT_EQ(table[0].description, "c\nd");
}

TEST_F(CatalogueTest, TablesTooShortForTheRulesFailToLoad)
{
    Vector<LandRecord> lands;
    EXPECT_FALSE(LoadList(ListFile(Vector<LandRecord>{}), lands));
    Vector<ClassRecord> classes;
    EXPECT_FALSE(LoadList(ListFile(Vector<ClassRecord>(1)), classes));
    EXPECT_TRUE(LoadList(ListFile(Vector<ClassRecord>(2)), classes));
    // One line for each of the two refused tables, none for the class table of two that loads.
    EXPECT_EQ(ReportLines(), 2);
}

TEST_F(CatalogueTest, SellPriceRoundsHalfAwayFromZero)
{
    struct Case {
        int32_t price, percent, expected;
    };
    // 105 at 50 percent is 52.5 and becomes 53; -105 becomes -53, away from zero rather than up.
    // 2000000000 at 200 percent is 4000000000, beyond a 32-bit integer, and is held at 2147483647.
    const Case cases[] = {{105, 50, 53}, {100, 50, 50}, {3, 50, 2}, {-105, 50, -53}, {2000000000, 200, 2147483647}};
    for (const Case& c : cases) {
        GameSystem.sellPercent = c.percent;
        ItemRecord item;
        item.price = c.price;
        EXPECT_EQ(item.SellPrice(), c.expected) << c.price;
    }
}

TEST_F(CatalogueTest, WhereAnEffectLands)
{
    struct Case {
        int32_t target;
        int side, expected;
    };
    // Self keeps the acting side and opponent flips it, 1 to 0 and 0 to 1. Time and terrain have
    // results of their own, 2 and 3, and the unknown target 9 gives 0.
    const Case cases[] = {{kTargetSelf, 1, 1}, {kTargetSelf, 0, 0}, {kTargetOpponent, 1, 0}, {kTargetOpponent, 0, 1},
                          {kTargetTime, 0, 2}, {kTargetTerrain, 1, 3}, {9, 1, 0}};
    for (const Case& c : cases) {
        SkillRecord skill;
        skill.effectTarget = c.target;
        EXPECT_EQ(skill.TestSide(c.side), c.expected) << c.target << " " << c.side;
    }
    EXPECT_EQ(ItemRecord::TestSide(1), 1);
    EXPECT_EQ(ItemRecord::TestSide(0), 0);
}

} // namespace

// A list file cut at every byte: the load fails with one report line, and the entries wholly
// before the cut hold what was saved.
TEST_F(CatalogueTest, AListCutAnywhereFailsAndKeepsTheEntriesBeforeTheCut)
{
    GameSystem.itemKinds.resize(2);
    Vector<ItemRecord> saved(4);
    const char* const names[] = {"", "a", "sixteen bytes ok", "a name with\r\na break and more than thirty-two bytes"};
    for (int i = 0; i < 4; ++i) {
        saved[i].name = names[i];
        // Descriptions take the names in reverse, so short and long texts meet in one entry and
        // cuts fall in both positions.
        saved[i].description = names[3 - i];
        saved[i].price = 100 + i;
        saved[i].statValue[8] = i;
    }
    const std::string whole = ListFile(saved);
    // Where each entry's body ends in the file: the version and the count come first.
    std::vector<std::size_t> ends;
    std::size_t at = 8;
    for (ItemRecord& entry : saved) {
        DataStream body = DataFile::ForWriting({}, "memory");
        // Save on a single entry writes its body without the file header, so its size is exactly
        // what the entry takes up in the list.
        entry.Save(*body);
        at += body->Bytes().size();
        ends.push_back(at);
    }
    // If the bodies and the header did not add up to the whole file, the ends would be wrong and
    // the loop below would test the wrong entries.
    ASSERT_EQ(at, whole.size());
    for (std::size_t cut = 8; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        const int linesBefore = ReportLines();
        Vector<ItemRecord> table;
        EXPECT_FALSE(LoadList(whole.substr(0, cut), table));
        EXPECT_EQ(ReportLines(), linesBefore + 1);
        // An entry ending exactly at the cut is complete and counts. The table keeps such entries
        // although the load as a whole returns false.
        for (std::size_t i = 0; i < ends.size() && ends[i] <= cut; ++i) {
            ASSERT_LT(i, table.size());
            EXPECT_EQ(table[static_cast<int>(i)].price, saved[static_cast<int>(i)].price);
            EXPECT_EQ(table[static_cast<int>(i)].statValue[8], saved[static_cast<int>(i)].statValue[8]);
            std::string description = saved[static_cast<int>(i)].description;
            // Carriage returns must be gone even from the entries of a load that failed later, so
            // the expected text is stripped too.
            description.erase(std::remove(description.begin(), description.end(), '\r'), description.end());
            EXPECT_EQ(table[static_cast<int>(i)].description, description);
        }
    }
    Vector<ItemRecord> table;
    // The uncut bytes load, which shows that the failures above come from the cut alone.
    ASSERT_TRUE(LoadList(whole, table));
    EXPECT_EQ(table[3].name, "a name with\na break and more than thirty-two bytes");
    EXPECT_EQ(table[0].description, table[3].name);
}
