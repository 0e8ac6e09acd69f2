// Save files: naming, the round trip through every slot, failed saves that keep the old file,
// damaged files that leave the game in play alone, and older progress layouts.
#include "data/FriendUnit.h"
#include "data/GameProgress.h"
#include "data/ItemRecord.h"
#include "data/SaveFiles.h"
#include "data/WorldMap.h"
#include "tests/support/SaveFixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using record_test::Bytes;
using save_test::GameDataTest;

// Copies the four bytes instead of casting the pointer, because an offset in a save need not be
// aligned for an int32_t. The caller must make sure that offset + 4 lies within the string.
int32_t IntAt(const std::string& bytes, std::size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// Slot numbers in code start at 0 and file names at 01, so index 98 is SaveData99.dat.
TEST(SaveSlotNames, SlotsCountFromOne)
{
    std::string name;
    SaveSlotFileName(name, 0);
    EXPECT_EQ(name, "user_data\\SaveData01.dat");
    SaveSlotFileName(name, 98);
    EXPECT_EQ(name, "user_data\\SaveData99.dat");
}

// The width counts digits and not the sign when padding with zeros: -5 with width 3 becomes
// "-005". A number longer than the width is written in full, as 123 with width 2. INT32_MIN is
// included because its positive counterpart does not fit in an int32_t.
TEST(SaveSlotNames, IntToStrPadsAndSigns)
{
    struct Case {
        int32_t value;
        int width, zeroPad, plusSign;
        const char* text;
    };
    const Case cases[] = {
        {7, 3, 0, 0, "  7"}, {-42, 0, 0, 0, "-42"}, {0, 2, 1, 0, "00"}, {5, 1, 0, 1, "+5"},
        {0, 3, 0, 0, "  0"}, {123, 2, 0, 0, "123"}, {-5, 3, 1, 1, "-005"}, {INT32_MIN, 0, 0, 0, "-2147483648"},
    };
    for (const Case& c : cases) {
        std::string text;
        IntToStr(text, c.value, c.width, c.zeroPad, c.plusSign);
        EXPECT_EQ(text, c.text) << c.value;
    }
}

// Saves one game to each slot in turn, wipes the live state, loads it back and compares both the
// values and the raw bytes.
TEST_F(GameDataTest, GameInPlayRoundTripsThroughEverySlot)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string first = SlotBytes(0);
    // The file starts with the version, then the number of plain fields, then the fields, money
    // first. Eight bytes of header plus 14 * 4 bytes of fields put the count of music names at
    // offset 64.
    EXPECT_EQ(IntAt(first, 0), 443);
    EXPECT_EQ(IntAt(first, 4), 14);
    EXPECT_EQ(IntAt(first, 8), 600);
    EXPECT_EQ(IntAt(first, 12), 1);
    EXPECT_EQ(IntAt(first, 16), 4);
    EXPECT_EQ(IntAt(first, 20), 6);
    EXPECT_EQ(IntAt(first, 64), 4);
    // The frame around the units: 5396 bytes with empty music names, 16 per item slot (three in
    // the stock, one shop good), the one music name; then every unit's own body.
    std::size_t units = 0;
    // SavedFile gives four bytes more than a unit takes up inside a save, hence the 4 taken off
    // for each one. Empty party slots are written too, so they count here as well.
    for (Vector<FriendUnit>* list : {&PartyList, &CurrentProgress.companionShop, &CurrentProgress.fallenList})
        for (FriendUnit& unit : *list)
            units += record_test::SavedFile(unit).size() - 4;
    // Without the units this is 5396 + 64 + 14 = 5474 bytes, the 14 being the 13 characters of the
    // music name and one more byte.
    EXPECT_EQ(first.size(), 5396 + 16 * 4 + std::string("bgm\\Field.ogg").size() + 1 + units);

    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        ASSERT_EQ(SaveGame(slot), 1) << slot;
        EXPECT_EQ(SaveSlotList[slot].usedFlag, 1);
        EXPECT_EQ(SaveSlotList[slot].money, 600);
        // The live game is replaced with blank data before loading, so the values checked below
        // can come from nowhere but the file.
        CurrentProgress = GameProgress();
        PartyList.assign(kPartySlotCount, FriendUnit());
        ASSERT_EQ(LoadGame(slot), 1) << slot;
        EXPECT_EQ(CurrentProgress.money, 600);
        EXPECT_EQ(CurrentProgress.GetItemCount(1), 3);
        EXPECT_EQ(CurrentProgress.flags[17], 1);
        EXPECT_EQ(CurrentProgress.variables[3], -42);
        EXPECT_EQ(CurrentProgress.bgmNames[kBgmSlotStage], "bgm\\Field.ogg");
        ASSERT_EQ(CurrentProgress.companionShop.size(), 1u);
        EXPECT_EQ(CurrentProgress.companionShop[0].name, "mage");
        EXPECT_EQ(PartyList.size(), static_cast<std::size_t>(kPartySlotCount));
        EXPECT_EQ(PartyList[0].name, "hero");
        EXPECT_EQ(PartyList[0].leader, 1);
        EXPECT_EQ(PartyList[1].classId, 0);
        // The bytes must not depend on the slot number or on how many saves and loads went before.
        EXPECT_EQ(SlotBytes(slot), first) << slot;
    }
    Vector<SaveSlotInfo> scanned;
    // A scan reads the slots back from disk into a separate list, so it does not lean on the
    // entries SaveGame updated in SaveSlotList.
    ScanSaveSlots(scanned);
    ASSERT_EQ(scanned.size(), static_cast<std::size_t>(kSaveSlotCount));
    EXPECT_EQ(scanned[98].usedFlag, 1);
    EXPECT_EQ(scanned[98].scoutPoints, 1);
}

// Loading and saving again must lose nothing and normalise nothing: a field that was read but not
// written back the same way would change the bytes. Hex makes a difference readable in the failure
// message.
TEST_F(GameDataTest, SavingAgainGivesTheSameBytes)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(4), 1);
    const std::string saved = SlotBytes(4);
    ASSERT_EQ(LoadGame(4), 1);
    ASSERT_EQ(SaveGame(4), 1);
    EXPECT_EQ(record_test::Hex(SlotBytes(4)), record_test::Hex(saved));
}

// Valid slots run from 0 to kSaveSlotCount - 1, so the count itself is the first index refused.
TEST_F(GameDataTest, SlotOutsideTheListIsRefused)
{
    EXPECT_EQ(SaveGame(-1), 0);
    EXPECT_EQ(SaveGame(kSaveSlotCount), 0);
    EXPECT_EQ(LoadGame(kSaveSlotCount), 0);
}

TEST_F(GameDataTest, SaveThatCannotWriteEverythingKeepsTheOldFile)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string old = SlotBytes(0);
    // Changing the money makes the new save differ from the old one, so an overwritten file or
    // slot entry would be noticed.
    CurrentProgress.money = 7;

    // The file system refuses every byte beyond the first 1000: the write fails part-way.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the file size limit raises SIGXFSZ, whose default action ends the process; with
    // the signal ignored the write returns an error that SaveGame can handle. The old limit is
    // kept so that it can be put back.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tiny = saved;
    // The soft limit alone is lowered, because a lowered hard limit could not be raised again by
    // an ordinary user. The save needs more than 5396 bytes, so it is certain to hit 1000.
    tiny.rlim_cur = 1000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const int result = SaveGame(0);
    // The limit holds for the whole process, so it is lifted before any check can write output of
    // its own.
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(result, 0);
    EXPECT_EQ(SlotBytes(0), old);
    // The list entry still shows 600: a failed save must leave the list in step with the file on
    // disk.
    EXPECT_EQ(SaveSlotList[0].money, 600);
    // A partly written file under another name must be gone too; the old save is the one entry
    // allowed in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path() / "user_data"))
        EXPECT_EQ(entry.path().filename(), "SaveData01.dat") << "left behind";
}

// Makes a folder refuse new files; the superuser ignores permissions, so it gets the immutable
// attribute instead. False when neither can be had here.
bool MakeReadOnly(const std::filesystem::path& folder, bool readOnly)
{
    if (geteuid() == 0) {
        const std::string command = std::string("chattr ") + (readOnly ? "+i '" : "-i '") + folder.string() + "' 2>/dev/null";
        // The exit status of chattr decides: anything but 0, for instance on a file system without
        // the attribute, counts as not possible. Its error text is thrown away, since the caller
        // reports the skip.
        return std::system(command.c_str()) == 0;
    }
    using std::filesystem::perms;
    std::error_code error;
    // Read and execute still let the owner list the folder and open the old save, but not create,
    // rename or delete entries. Passing an error_code turns a failure into a false result instead
    // of an exception.
    std::filesystem::permissions(folder, readOnly ? perms::owner_read | perms::owner_exec : perms::owner_all, error);
    return !error;
}

TEST_F(GameDataTest, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string old = SlotBytes(0);
    CurrentProgress.money = 7;
    const auto folder = folder_.Path() / "user_data";
    if (!MakeReadOnly(folder, true))
        GTEST_SKIP() << "no way to make a read-only folder here";
    const int result = SaveGame(0);
    // The folder is made writable again before the checks, so a failed check cannot leave it
    // locked.
    MakeReadOnly(folder, false);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(SlotBytes(0), old);
    EXPECT_EQ(SaveSlotList[0].money, 600);
}

TEST_F(GameDataTest, SaveWithoutTheUserFolderFails)
{
    std::filesystem::remove_all(folder_.Path() / "user_data");
    // The folder was removed behind the back of GameFolder, so it is told to drop what it knows
    // about the disk before the save looks for the path.
    platform::GameFolder().Invalidate();
    EXPECT_EQ(SaveGame(0), 0);
    EXPECT_EQ(SaveSlotList[0].usedFlag, 0);
}

TEST_F(GameDataTest, DamagedSaveLeavesTheGameInPlayAlone)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string bytes = SlotBytes(0);
    // These values differ from the ones in the file, so even a partial load into the live game
    // would show.
    CurrentProgress.money = 1234;
    PartyList[0].name = "still here";

    // The cuts fall in different parts of the file: 2 is inside the version, 40 among the plain
    // fields (bytes 8 to 63) and 100 inside the inventory count, which starts at 98. The last one
    // lacks a single byte, so a load must read to the end before it replaces anything.
    const std::size_t cuts[] = {2, 40, 100, bytes.size() / 2, bytes.size() - 1};
    for (std::size_t cut : cuts) {
        WriteSlot(1, bytes.substr(0, cut));
        EXPECT_EQ(LoadGame(1), 0) << cut;
        EXPECT_EQ(CurrentProgress.money, 1234) << cut;
        EXPECT_EQ(PartyList[0].name, "still here") << cut;
    }
    // A huge count is refused before anything is allocated for it.
    std::string huge = bytes;
    // At 16 bytes per item slot this count would ask for about 34 GB.
    const int32_t count = 0x7fffffff;
    // The count of names takes 4 bytes, the one filled name 4 + 14, and the three empty names 4
    // each: 64 + 4 + 18 + 12 = 98.
    const std::size_t inventoryCount = 64 + 4 + (4 + 14) + 3 * 4; // after the four music names
    // Checks that the offset really hits the inventory count, three items in this game; if the
    // layout moves, the test stops here instead of damaging some other field.
    ASSERT_EQ(IntAt(huge, inventoryCount), 3);
    std::memcpy(huge.data() + inventoryCount, &count, 4);
    WriteSlot(2, huge);
    EXPECT_EQ(LoadGame(2), 0);
    EXPECT_EQ(CurrentProgress.money, 1234);
}

// Two units must be filled up to 64 slots with empty ones, and 70 must be cut down to 64.
TEST_F(GameDataTest, PartyOfAnotherSizeIsFittedToSixtyFourSlots)
{
    StartSomeGame();
    for (int32_t stored : {2, 70}) {
        // Builds the file by hand in the order a save uses: the progress, the number of units,
        // then the units. Unit 0 is the hero and the rest are copies of the empty slot 1, so one
        // occupied unit is expected for both sizes.
        DataStream file = CreateDataBytes();
        CurrentProgress.Save(*file);
        file->WriteInt32(stored);
        for (int32_t i = 0; i < stored; ++i)
            PartyList[i == 0 ? 0 : 1].Save(*file);
        WriteSlot(3, file->Bytes());
        // With the list emptied, its 64 entries after the load must come from LoadGame.
        PartyList.clear();
        ASSERT_EQ(LoadGame(3), 1) << stored;
        ASSERT_EQ(PartyList.size(), static_cast<std::size_t>(kPartySlotCount)) << stored;
        EXPECT_EQ(PartyList[0].name, "hero");
        EXPECT_EQ(CountOccupiedUnits(PartyList), 1) << stored;
    }
}

TEST_F(GameDataTest, ScanShowsAShortFileAsUnusedNotAsTheSlotBefore)
{
    StartSomeGame();
    ASSERT_EQ(SaveGame(0), 1);
    const std::string bytes = SlotBytes(0);
    // Thirty bytes hold the version, the field count and the money but end among the fields, so a
    // scan that kept what it had read would show a plausible slot.
    WriteSlot(1, bytes.substr(0, 30));
    // A folder with the name of the third save: the path exists but cannot be read as a file, and
    // slot 2 must come out unused.
    std::filesystem::create_directory(folder_.Path() / "user_data" / "SaveData03.dat");
    platform::GameFolder().Invalidate();
    Vector<SaveSlotInfo> slots;
    ScanSaveSlots(slots);
    EXPECT_EQ(slots[0].usedFlag, 1);
    EXPECT_EQ(slots[0].money, 600);
    EXPECT_EQ(slots[1].usedFlag, 0);
    EXPECT_EQ(slots[2].usedFlag, 0);
    EXPECT_EQ(slots[50].usedFlag, 0);
}

// The progress part of a save of an older version, with empty lists except the flags.
std::string OldProgress(int32_t version, std::initializer_list<int32_t> flags)
{
    Bytes out;
    out.I32(version);
    // The field count grows with the version: 8 fields for 76, 9 from 85, 10 from 100 and 14 from
    // 324. The last figure matches the 14 found in a current save, so a new field needs its own
    // version step here.
    std::vector<int32_t> fields = {500, 3, 1, 2, 0};
    if (version >= 85)
        fields.push_back(0);
    fields.push_back(0); // lap
    // These four sit between the lap and the later fields, and their position matters because
    // fields are read in order. The facing of 2 expected for 420 and 443 comes from this group;
    // 323 lacks it and loads 0.
    if (version >= 324)
        for (int32_t value : {2, 1, 5, 5})
            fields.push_back(value);
    if (version >= 100)
        fields.push_back(0);
    fields.push_back(0);
    fields.push_back(0);
    out.I32(static_cast<int32_t>(fields.size()));
    for (int32_t value : fields)
        out.I32(value);
    // Before 77 the list of music names is empty; from then on it holds four names, here blank.
    if (version >= 77)
        out.I32(4).Str("").Str("").Str("").Str("");
    else
        out.I32(0);
    out.I32(0);
    // One more list exists from 103 on. Leaving out its count would shift each list after it by
    // four bytes.
    if (version >= 103)
        out.I32(0);
    out.Ints({0, 0, 0}).I32(static_cast<int32_t>(flags.size()));
    for (int32_t flag : flags)
        out.I32(flag);
    return out.I32(0);
}

// Flag 0 is stored as 0 in each file: 443 keeps it, while the older versions load it as 1. Flag 2
// is stored as 1 and must survive, so the fix-up may not reset the flags as a whole. Three stored
// flags also have to grow to the full list.
TEST_F(GameDataTest, OlderProgressLayoutsLoadWithTheirFixUps)
{
    struct Case {
        int32_t version;
        int32_t facing;
        int32_t flag0;
    };
    // 323, 102 and 76 each sit just below a layout step (324, 103 and 77), where a wrong
    // comparison in the reader would misplace what follows.
    for (const Case c : {Case{323, 0, 1}, Case{420, 2, 1}, Case{443, 2, 0}, Case{102, 0, 1}, Case{76, 0, 1}}) {
        GameProgress progress;
        ASSERT_TRUE(record_test::LoadedFile(progress, OldProgress(c.version, {0, 0, 1}))) << c.version;
        EXPECT_EQ(progress.money, 500) << c.version;
        EXPECT_EQ(progress.facing, c.facing) << c.version;
        EXPECT_EQ(progress.flags[0], c.flag0) << c.version;
        EXPECT_EQ(progress.flags[2], 1) << c.version;
        // Every list the game indexes by fixed ranges has its full size.
        EXPECT_EQ(progress.flags.size(), static_cast<std::size_t>(kFlagCount)) << c.version;
        EXPECT_EQ(progress.variables.size(), static_cast<std::size_t>(kVariableCount)) << c.version;
        EXPECT_EQ(progress.reserved.size(), static_cast<std::size_t>(kReservedCount)) << c.version;
        EXPECT_EQ(progress.inventory.size(), ItemTable.size()) << c.version;
    }
}

// A column equal to the width is one past the last and sends the position back to startX. The item
// lists are fitted to the three items of the fixture from both sides: the inventory must have 3
// entries and the 5 shop goods are cut to 3.
TEST_F(GameDataTest, NormaliseFitsThePositionAndTheItemLists)
{
    GameProgress progress;
    progress.worldMapX = GameWorldMap.width;
    progress.worldMapY = -3;
    progress.shopGoods.assign(5, ItemSlot(1, 99));
    progress.Normalise();
    EXPECT_EQ(progress.worldMapX, GameWorldMap.startX);
    EXPECT_EQ(progress.worldMapY, -3);
    EXPECT_EQ(progress.inventory.size(), 3u);
    EXPECT_EQ(progress.shopGoods.size(), 3u);
}

} // namespace
