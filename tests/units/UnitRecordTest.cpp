/*
 * Checks how friend and enemy units are written, loaded, validated, priced and reset, and how
 * names and unit templates are read from data files. A shared fixture fills the global class,
 * skill and item tables, and the tests then change those tables, GameSystem or files in a test
 * folder before calling the unit. Record tests go through a save to bytes and a load back, while
 * name tests replace the random draws with a script. The table contents must be in place before a
 * unit is validated or regenerated, because ids, levels and list lengths are fitted to them.
 */
#include "tests/support/UnitFixture.h"

#include "data/ClassRecord.h"
#include "data/ItemRecord.h"
#include "data/SystemData.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <gtest/gtest.h>

namespace unit_test {
namespace {

using record_test::Bytes;
using record_test::Hex;

class UnitRecordTest : public UnitTest {
protected:
    void SetUp() override
    {
        UnitTest::SetUp();
        // The base SetUp runs first and these entries are added after it. The tests then refer to
        // them by number: class 1 with a maximum level of 4, skill 1, item 1 as the weapon and
        // item 2 as the other equipment. Ids past these, such as skill 2 or item 7, count as
        // invalid, so adding entries here changes what the validation tests mean.
        AddClass(4, {20, 8, 6, 5, 4, 3, 2, 1, 7}, {50, 20, 0, 0, 0, 0, 0, 0, 9});
        AddSkill(0);
        AddItem(kItemWeapon).statValue[kStatAttack] = 4;
        AddItem(kItemEquipment).statValue[kStatDefence] = 2;
    }

    // The bytes of a whole file holding one record.
    template <typename Record>
    static std::string Saved(Record& record)
    {
        // The result starts with four bytes that come before the record's own body, which is why
        // the size checks add 4u.
        return record_test::SavedFile(record);
    }
};

TEST_F(UnitRecordTest, AnEmptyFriendBodyHasItsFixedSize)
{
    ClassTable.clear(); // nothing to fit the unit to
    FriendUnit unit;
    EXPECT_EQ(Saved(unit).size(), 4u + 588u);
    EnemyUnit enemy;
    // Removes any rules a new enemy may start with, so that the size below is the body with an
    // empty list. One rule then adds exactly 28 bytes.
    enemy.battleCommands.clear();
    EXPECT_EQ(Saved(enemy).size(), 4u + 576u);
    enemy.battleCommands.push_back(BattleCommandRule(kRuleAttack, 1, 1, 10));
    EXPECT_EQ(Saved(enemy).size(), 4u + 576u + 28u);
}

TEST_F(UnitRecordTest, AGrownUnitRoundTripsByteForByte)
{
    FriendUnit unit = FixedFriend(1, 3);
    unit.name = platform::Sjis("ミナ");
    unit.description = "scout";
    unit.leader = 1;
    unit.noRelease = 1;
    unit.reserved[1] = 77;
    unit.equipment[0] = ItemSlot(1, 1);
    unit.learnableSkills.push_back(LearnableSkill(1, 4));
    unit.Regenerate();
    const std::string first = Saved(unit);

    FriendUnit copy;
    ASSERT_TRUE(record_test::LoadedFile(copy, first));
    EXPECT_EQ(copy.name, unit.name);
    EXPECT_EQ(copy.level, 3);
    EXPECT_EQ(copy.reserved[1], 77);
    EXPECT_EQ(copy.noRelease, 1);
    EXPECT_EQ(copy.stats[kStatAttack].current, unit.stats[kStatAttack].current);
    ASSERT_EQ(copy.learnableSkills.size(), 1u);
    // Saving the copy again and comparing all bytes also covers stored fields that have no
    // expectation of their own above. Hex text keeps a mismatch readable.
    EXPECT_EQ(Hex(Saved(copy)), Hex(first));
}

TEST_F(UnitRecordTest, ACopyIsIndependentOfItsSource)
{
    FriendUnit unit = FixedFriend(1, 2);
    unit.Regenerate();
    FriendUnit copy = unit;
    // The three writes touch a nested list, an element of a list of records and a string. A copy
    // that shared storage for the lists would show the change in the source.
    copy.gain[kStatHp][1] = 1;
    copy.skillSlots[0].skillId = 1;
    copy.name = "other";
    EXPECT_NE(unit.gain[kStatHp][1], 1);
    EXPECT_EQ(unit.skillSlots[0].skillId, 0);
}

// A version-71 friend: no random-name flag, no held-event link, no no-release flag.
TEST_F(UnitRecordTest, AnOldFriendBodyKeepsTheFlagsItDoesNotStore)
{
    Bytes file;
    file.I32(71).I32(27);
    file.Ints({5, 0, 0, 1, 2, 4, 30}); // id, enemy side, leader, class, level, max level, EX
    file.Zeros(6 * 9);                  // the six stat arrays
    file.Ints({0, 0, 0, 0, 0, 3, 4, 0}); // random growth, random skills, on map, acted, defeated, x, y, group
    file.Ints({0, 0});                  // AI destination
    file.Ints({0, 0, 0, 1});            // reserved, reserved, offered, stays
    file.I32(2).Str("Old").Str("");
    for (int s = 0; s < 9; ++s)
        file.I32(3).Ints({s, 10, 10}).I32(0);
    file.I32(2).Ints({0, 0, 0}).I32(2).Ints({0, 0, 0}); // item slots, no strings
    for (int s = 0; s < 9; ++s)
        file.I32(0);
    file.I32(0).I32(0).I32(0);

    FriendUnit unit;
    ASSERT_TRUE(record_test::LoadedFile(unit, file));
    // The two flags missing from this layout keep the values of a new unit, the same ones that
    // ResetGivesTheNewUnitFlags expects: randomName 1 and noRelease 0.
    EXPECT_EQ(unit.randomName, 1);
    EXPECT_EQ(unit.noRelease, 0);
    EXPECT_EQ(unit.level, 2);
    EXPECT_EQ(unit.ex, 30);
    EXPECT_EQ(unit.x, 3);
    EXPECT_EQ(unit.y, 4);
    EXPECT_EQ(unit.staysOnOffer, 1);
    EXPECT_EQ(unit.name, "Old");
    EXPECT_EQ(unit.maxLevel, 4);
    // The lists at the end of the file are written with zero counts, so the four entries come from
    // fitting the unit to its maximum level of 4 during the load.
    EXPECT_EQ(unit.gain[0].size(), 4u);
}

TEST_F(UnitRecordTest, ATruncatedUnitFailsTheLoad)
{
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    std::string bytes = Saved(unit);
    // Only the tail is missing, so the load has to notice a failure at its very last read, after
    // the fields before it were read successfully.
    bytes.resize(bytes.size() - 3);
    FriendUnit copy;
    EXPECT_FALSE(record_test::LoadedFile(copy, bytes));
}

// One row of the validation table: the class, level and class maximum that go in, followed by the
// class, level and maximum level that Validate must leave in the unit.
struct ValidateCase {
    int32_t classId;
    int32_t level;
    int32_t classMaxLevel;
    int32_t expectedClass;
    int32_t expectedLevel;
    int32_t expectedMaxLevel;
};

class ValidateTable : public UnitRecordTest, public ::testing::WithParamInterface<ValidateCase> {};

TEST_P(ValidateTable, FitsClassAndLevel)
{
    const ValidateCase c = GetParam();
    // Twelve entries make 11 the last valid class index. The added classes also have a maximum
    // level of 4.
    while (ClassTable.size() < 12)
        AddClass(4, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0});
    // The row's maximum applies to class 1 only. The row for class 11 gets its 4 from the AddClass
    // call above.
    ClassTable[1].maxLevel = c.classMaxLevel;
    FriendUnit unit;
    unit.classId = c.classId;
    unit.level = c.level;
    unit.Validate();
    EXPECT_EQ(unit.classId, c.expectedClass);
    EXPECT_EQ(unit.level, c.expectedLevel);
    EXPECT_EQ(unit.maxLevel, c.expectedMaxLevel);
    // Each stat needs one gain entry per level up to the maximum, so the lists must follow the
    // corrected maximum and not the one given.
    for (const Vector<int32_t>& list : unit.gain)
        EXPECT_EQ(list.size(), static_cast<std::size_t>(c.expectedMaxLevel));
}

// Classes 57 and -1 are outside the table and become class 1. Class 11 is kept and its level 9 is
// cut to 4. A class maximum of 0 is raised to 1, which pulls level 3 down to 1, and a maximum of
// 100000 is cut to kMaxUnitLevel together with level 5000.
INSTANTIATE_TEST_SUITE_P(Cases, ValidateTable,
                         ::testing::Values(ValidateCase{57, 2, 4, 1, 2, 4}, ValidateCase{-1, 2, 4, 1, 2, 4},
                                           ValidateCase{11, 9, 4, 11, 4, 4}, ValidateCase{1, 3, 0, 1, 1, 1},
                                           ValidateCase{1, 0, 4, 1, 1, 4},      // level 0 would read gain 0
                                           ValidateCase{1, -5, 4, 1, 1, 4},     // and a negative level past it
                                           ValidateCase{1, 5000, 100000, 1, kMaxUnitLevel, kMaxUnitLevel}));

TEST_F(UnitRecordTest, ValidateEmptiesSlotsThatHoldTheWrongThing)
{
    FriendUnit unit = FixedFriend(1, 1);
    unit.equipment[0] = ItemSlot(2, 1); // other equipment in the weapon slot
    unit.equipment[1] = ItemSlot(2, 1);
    // Skill 1 is the only one in the table, so 2 is just past the end and -3 is below it. Bad
    // entries become id 0 in place; the lists don't shrink, and the later indexes still refer to
    // the same slots.
    unit.skillSlots = {SkillSlot(1), SkillSlot(2), SkillSlot(-3)};
    unit.learnableSkills = {LearnableSkill(9, 2), LearnableSkill(1, 2)};
    unit.Validate();
    EXPECT_EQ(unit.equipment[0].itemId, 0);
    EXPECT_EQ(unit.equipment[0].count, 1); // the count is not touched
    EXPECT_EQ(unit.equipment[1].itemId, 2);
    EXPECT_EQ(unit.skillSlots[0].skillId, 1);
    EXPECT_EQ(unit.skillSlots[1].skillId, 0);
    EXPECT_EQ(unit.skillSlots[2].skillId, 0);
    EXPECT_EQ(unit.learnableSkills[0].skillId, 0);
    EXPECT_EQ(unit.learnableSkills[1].skillId, 1);

    unit.equipment[0] = ItemSlot(7, 1); // past the table
    unit.equipment[1] = ItemSlot(1, 1); // a weapon in the other slot
    unit.Validate();
    EXPECT_EQ(unit.equipment[0].itemId, 0);
    EXPECT_EQ(unit.equipment[1].itemId, 0);
}

TEST_F(UnitRecordTest, ResetGivesTheNewUnitFlags)
{
    FriendUnit unit = FixedFriend(1, 3);
    unit.Regenerate();
    unit.name = "x";
    unit.Reset();
    EXPECT_EQ(unit.name, "");
    EXPECT_EQ(unit.classId, 1);
    EXPECT_EQ(unit.level, 1);
    EXPECT_EQ(unit.randomName, 1);
    EXPECT_EQ(unit.randomGrowth, 1);
    EXPECT_EQ(unit.offeredAtStart, 1);
    EXPECT_EQ(unit.noRelease, 0);
    EXPECT_TRUE(unit.skillSlots.empty());
    // Each stat carries its own position, which a reset has to set again and not leave at zero for
    // all.
    for (int s = 0; s < kStatCount; ++s)
        EXPECT_EQ(unit.stats[s].index, s);
}

TEST_F(UnitRecordTest, PricesFollowTheLevel)
{
    GameSystem.hireBase = 100;
    GameSystem.hirePerLevel = 50;
    GameSystem.reviveBase = 200;
    GameSystem.revivePerLevel = 20;
    GameSystem.releaseBase = 10;
    GameSystem.releasePerLevel = 5;
    FriendUnit unit = FixedFriend(1, 5);
    // A price is the base plus the level times the step: 100 + 5 * 50 = 350, 200 + 5 * 20 = 300
    // and 10 + 5 * 5 = 35.
    EXPECT_EQ(unit.HirePrice(), 350);
    EXPECT_EQ(unit.RevivePrice(), 300);
    EXPECT_EQ(unit.ReleaseValue(), 35);
    unit.noRelease = 1;
    EXPECT_EQ(unit.ReleaseValue(), 0);
    // Class 0 marks an empty place. It has no price even at level 5, and CountOccupiedUnits skips
    // it.
    FriendUnit empty = FixedFriend(0, 5);
    EXPECT_EQ(empty.HirePrice(), 0);
    EXPECT_EQ(empty.RevivePrice(), 0);
    EXPECT_EQ(empty.ReleaseValue(), 0);
    // 100 + 5 * INT32_MAX does not fit in 32 bits, so the price must stop at INT32_MAX and not
    // wrap to a negative number.
    GameSystem.hirePerLevel = INT32_MAX;
    EXPECT_EQ(unit.HirePrice(), INT32_MAX);
    EXPECT_EQ(CountOccupiedUnits(Vector<FriendUnit>{unit, empty, unit}), 2);
}

TEST_F(UnitRecordTest, StageFlagsReset)
{
    GameSystem.fallenRecover = 1;
    FriendUnit unit = FixedFriend(1, 1);
    unit.Regenerate();
    unit.onMap = unit.acted = unit.defeated = 1;
    unit.stats[kStatHp].current = 1;
    unit.ResetForStage();
    EXPECT_EQ(unit.onMap + unit.acted + unit.defeated, 0);
    EXPECT_EQ(unit.stats[kStatHp].current, unit.stats[kStatHp].base);
    // ClearMapFlags leaves a defeated unit defeated; ClearAllFlags is the call that also clears
    // this flag.
    unit.defeated = 1;
    unit.ClearMapFlags();
    EXPECT_EQ(unit.defeated, 1);
    unit.ClearAllFlags();
    EXPECT_EQ(unit.defeated, 0);
}

// Records the last position it was given, so a test can see that the unit passed on its own
// coordinates.
class MovedEvent final : public CarriedEvent {
public:
    void MoveTo(int32_t newX, int32_t newY) override
    {
        x = newX;
        y = newY;
    }
    int32_t x = 0;
    int32_t y = 0;
};

TEST_F(UnitRecordTest, AHeldEventFollowsTheUnitAndIsNeverStored)
{
    FriendUnit unit = FixedFriend(1, 1);
    EXPECT_EQ(unit.MoveHeldEvent(), 0);
    MovedEvent event;
    // The event is a local object and the unit only borrows its address, so the unit must not
    // delete it. The pointer means nothing in a file, and a loaded copy therefore starts with
    // none.
    unit.heldEvent = &event;
    unit.x = 6;
    unit.y = 2;
    EXPECT_EQ(unit.MoveHeldEvent(), 1);
    EXPECT_EQ(event.x, 6);
    EXPECT_EQ(event.y, 2);
    const std::string bytes = Saved(unit);
    FriendUnit copy;
    ASSERT_TRUE(record_test::LoadedFile(copy, bytes));
    EXPECT_EQ(copy.heldEvent, nullptr);
}

class RandomNameTest : public UnitRecordTest {
protected:
    // Writes the name file, lets a new unit pick with one scripted draw and returns the resulting
    // name. The unit starts as "kept", so that result means no name was taken. The number of draws
    // used is reported when a pointer is passed.
    std::string Pick(const std::string& fileText, int draw, int* drawCount = nullptr)
    {
        folder_.WriteFile("data/RandomName.txt", fileText);
        FriendUnit unit;
        unit.name = "kept";
        DrawScript draws({draw});
        unit.PickRandomName();
        if (drawCount != nullptr)
            *drawCount = draws.Count();
        return unit.name;
    }
};

TEST_F(RandomNameTest, CountsOnlyLinesEndedByALineFeed)
{
    // Two names count here: the blank line is skipped and "Cy" has no line feed after it.
    const std::string file = "Alf\n\nBo\nCy";
    EXPECT_EQ(Pick(file, 0), "Alf");
    EXPECT_EQ(Pick(file, 1), "Bo");
    EXPECT_EQ(Pick(file, 3), "Bo"); // 3 % 2
    EXPECT_EQ(Pick("\n\nAlf\nBo\n", 0), "Alf");
    EXPECT_EQ(Pick("Alf\r\nBo\r\n", 1), "Bo"); // text mode drops the CR
    // Only the CR right before the LF goes; an earlier CR stays in the name.
    EXPECT_EQ(Pick("Alf\r\r\nBo\r\n", 0), "Alf\r");
    // Reading stops after "Bo", which then has no line feed, so "Alf" is the only name and 1 % 1
    // picks it. The literal is split because C would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(Pick("Alf\nBo\x1A" "Cy\n", 1), "Alf"); // 0x1A ends the text
}

TEST_F(RandomNameTest, KeepsTheNameWithoutANameAndDrawsNothing)
{
    int draws = -1;
    EXPECT_EQ(Pick("Cy", 0, &draws), "kept");
    EXPECT_EQ(draws, 0);
    EXPECT_EQ(Pick("\n\n", 0, &draws), "kept");
    EXPECT_EQ(draws, 0);
    FriendUnit unit;
    unit.name = "kept";
    // The file holding only blank lines is still in the folder from the last Pick. An empty script
    // has no draw to give, and the direct call also shows the return value 0.
    DrawScript none(std::vector<int>{});
    EXPECT_EQ(unit.PickRandomName(), 0);
    EXPECT_EQ(unit.name, "kept");
}

TEST_F(RandomNameTest, CutsLongNamesAtAWholeCharacter)
{
    // A name holds at most 16 bytes, so the 20 letters end at P.
    EXPECT_EQ(Pick("ABCDEFGHIJKLMNOPQRST\n", 0), "ABCDEFGHIJKLMNOP");
    // 15 bytes, then a double-byte character: its lead byte alone is not kept.
    const std::string wide = std::string("ABCDEFGHIJKLMNO") + platform::Sjis("あ");
    EXPECT_EQ(Pick(wide + "\n", 0), "ABCDEFGHIJKLMNO");
    // Eight double-byte characters fill the 16 bytes exactly; the two after them are dropped.
    const std::string eight = platform::Sjis("ほしみのとりでの");
    EXPECT_EQ(Pick(eight + platform::Sjis("もん") + "\n", 0), eight);
}

class FriendFileTest : public UnitRecordTest {};

TEST_F(FriendFileTest, TemplatesTakeTheirIndexAndTemplateZeroIsEmpty)
{
    // All three are written with class 1, so the class 0 found in template 0 below comes from the
    // load. Likewise the stored id 40 is replaced by the index 2, and the CR LF in the name
    // becomes a single LF.
    Vector<FriendUnit> written(3, FixedFriend(1, 2));
    written[1].name = "A\r\nB";
    written[2].id = 40;
    DataStream out = CreateDataBytes();
    SaveFriendTemplates(*out, written);
    folder_.WriteFile("data/database/Friend.dat", out->Bytes());

    Vector<FriendUnit> templates;
    ASSERT_EQ(LoadFriendTemplatesFile(templates), 1);
    ASSERT_EQ(templates.size(), 3u);
    EXPECT_EQ(templates[0].classId, 0);
    EXPECT_EQ(templates[1].name, "A\nB");
    EXPECT_EQ(templates[2].id, 2);
    EXPECT_EQ(templates[2].classId, 1);
    EXPECT_FALSE(platform::CloseWasRequested());
}

TEST_F(FriendFileTest, MissingEmptyAndDamagedFiles)
{
    Vector<FriendUnit> templates;
    EXPECT_EQ(LoadFriendTemplatesFile(templates), 0);

    // A count of zero still loads with result 1 and an empty list, but it files a report and
    // requests that the program close.
    folder_.WriteFile("data/database/Friend.dat", Bytes().I32(443).I32(0));
    EXPECT_EQ(LoadFriendTemplatesFile(templates), 1);
    EXPECT_TRUE(templates.empty());
    EXPECT_TRUE(platform::CloseWasRequested());
    EXPECT_NE(ReportText().find("Vector"), std::string::npos);

    // The count promises five units and only four bytes follow. This and the negative count below
    // must make the load return 0.
    folder_.WriteFile("data/database/Friend.dat", Bytes().I32(443).I32(5).I32(30));
    EXPECT_EQ(LoadFriendTemplatesFile(templates), 0);
    folder_.WriteFile("data/database/Friend.dat", Bytes().I32(443).I32(-1));
    EXPECT_EQ(LoadFriendTemplatesFile(templates), 0);
}

} // namespace
} // namespace unit_test
