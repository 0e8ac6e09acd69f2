// Item lists under stack limits.
#include "tests/data/RecordBytes.h"

#include "data/ItemRecord.h"
#include "data/ItemSlot.h"

namespace {

using Slots = std::vector<std::pair<int32_t, int32_t>>;

// Gives the tests ten item rows and a list with a held stack, an empty slot and a weapon. Rows not
// set here keep the record's defaults. SetUp assigns the whole list, so calling it again undoes
// what a test did to it.
class ItemListTest : public record_test::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        ItemTable.resize(10);
        ItemTable[3].stackLimit = 9;
        ItemTable[4].itemKind = kItemWeapon;
        ItemTable[7].itemKind = kItemWeapon;
        ItemTable[8].stackLimit = -1;
        list_ = {ItemSlot(3, 5), ItemSlot(0, 0), ItemSlot(7, 1)};
    }

    Slots SlotValues() const
    {
        Slots slots;
        for (const ItemSlot& slot : list_)
            slots.emplace_back(slot.itemId, slot.count);
        return slots;
    }

    ItemSlotList list_;
};


TEST_F(ItemListTest, AddCountKeepsTheStackLimit)
{
    struct Case {
        const char* what;
        int32_t itemId, delta;
        int expectedResult;
        Slots expected;
    };
    // The limit of item 3 is 9, so 5 + 6 = 11 is cut to 9 and still counts as success. Taking 20
    // from 5 clears the id as well as the count, which makes the slot free again.
    const Case cases[] = {
        {"surplus above the limit is lost", 3, 6, 1, {{3, 9}, {0, 0}, {7, 1}}},
        {"new item takes the empty slot", 4, 2, 1, {{3, 5}, {4, 2}, {7, 1}}},
        {"removing all frees the slot", 3, -20, 1, {{0, 0}, {0, 0}, {7, 1}}},
        {"removing what is not held", 8, -1, 0, {{3, 5}, {0, 0}, {7, 1}}},
        {"item 0", 0, 5, 0, {{3, 5}, {0, 0}, {7, 1}}},
        {"nothing to add", 5, 0, 1, {{3, 5}, {0, 0}, {7, 1}}},
        {"a negative limit holds nothing", 8, 4, 1, {{3, 5}, {8, 0}, {7, 1}}},
    };
    for (const Case& c : cases) {
        // Each case changes list_, so it is rebuilt to keep the cases independent.
        SetUp();
        EXPECT_EQ(ItemList::AddCount(list_, c.itemId, c.delta), c.expectedResult) << c.what;
        EXPECT_EQ(SlotValues(), c.expected) << c.what;
    }
}

TEST_F(ItemListTest, ASlotWithAnIdButNoCountIsNeitherFreeNorHolding)
{
    // Only id 0 marks a free slot: item 6 finds no room although slot 1 has a count of 0.
    list_ = {ItemSlot(3, 5), ItemSlot(5, 0)};
    EXPECT_FALSE(list_[1].HasItem());
    EXPECT_EQ(ItemList::AddCount(list_, 6, 1), 0);
    EXPECT_EQ(ItemList::AddCount(list_, 5, 2), 1); // found by its id
    EXPECT_EQ(list_[1].count, 2);
}

TEST_F(ItemListTest, FindCountAndKind)
{
    EXPECT_EQ(ItemList::Find(ItemSlotList{}, 3), -1);
    EXPECT_EQ(ItemList::Find(list_, 7), 2);
    EXPECT_EQ(ItemList::Count(list_, 3), 5);
    EXPECT_EQ(ItemList::Count(list_, 4), 0);
    EXPECT_EQ(ItemList::FindKind(list_, kItemWeapon), 2);
    // No row was made a treasure, yet the result is 0 and not the -1 of Find, so a caller can't
    // tell it from a match in the first slot.
    EXPECT_EQ(ItemList::FindKind(list_, kItemTreasure), 0);
}

TEST_F(ItemListTest, FilterByKindCountsEmptySlotsAsMedicine)
{
    ItemSlotList medicine;
    // The three results are item 3, the list's own empty slot, and one more empty slot that the
    // last argument of 1 adds.
    ItemList::FilterByKind(medicine, list_, kItemMedicine, 1);
    ASSERT_EQ(medicine.size(), 3u);
    EXPECT_EQ(medicine[0].itemId, 3);
    EXPECT_TRUE(medicine[1].IsEmpty());
    EXPECT_TRUE(medicine[2].IsEmpty());

    // Filled beforehand to show that the filter replaces the old contents.
    ItemSlotList weapons = {ItemSlot(1, 1)};
    ItemList::FilterByKind(weapons, list_, kItemWeapon, 0);
    ASSERT_EQ(weapons.size(), 1u);
    EXPECT_EQ(weapons[0].itemId, 7);
}

} // namespace
