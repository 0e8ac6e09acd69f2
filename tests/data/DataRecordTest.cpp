// The record base and the file format: exact bytes, version gates, damaged files, CR removal,
// whole-file operations and the newest numbered file.
#include "tests/data/RecordBytes.h"

#include "base/Report.h"
#include "data/Database.h"
#include "data/ItemSlot.h"
#include "data/LandRecord.h"
#include "data/SystemData.h"
#include "platform/CloseRequest.h"
#include "platform/Cp932.h"

#include <algorithm>
#include <filesystem>

using record_test::Bytes;
using record_test::Hex;

namespace {

// A root record with one string and a list of elements that have strings of their own.
class NoteRecord : public DataRecord {
public:
    // Registers the layout at once, so a new record can be saved or loaded without any setup by
    // the caller.
    NoteRecord() { RegisterFields(CurrentDataVersion); }
    // The version is ignored because this layout has no gates. The lists are cleared first, since
    // calling this again would otherwise add the same members twice.
    void RegisterFields(int32_t) override
    {
        ClearFieldLists();
        AddField(&number);
        AddStrings(&text);
    }
    // The list follows the body in the file, so it is read only when the body loaded; after a
    // failed body the next bytes would not be a list count.
    bool Load(DataFile& file) override { return LoadBody(file) && LoadRecordList(file, attributes); }
    // Writes in the order Load reads: body, then list. Not const, because saving may shorten the
    // texts held in the record.
    bool Save(DataFile& file) override
    {
        SaveBody(file);
        SaveRecordList(file, attributes);
        return true;
    }

    int32_t number = 0;
    std::string text;
    Vector<AttributeEntry> attributes;
};

// A record with a run-time link between two stored ints.
class LinkedRecord : public DataRecord {
public:
    LinkedRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t) override
    {
        ClearFieldLists();
        AddField(&before);
        // Takes up a block in the file without naming a member, so a pointer is neither written
        // out nor overwritten on load, and the integer after it keeps its position.
        AddLinkPlaceholder();
        AddField(&after);
    }

    int32_t before = 0;
    void* link = nullptr; // set at run time, never stored
    int32_t after = 0;
};

// The body alone, without the version that starts a file. The record is taken by reference so that
// tests can look at the texts after saving has cut them.
std::string BodyOf(DataRecord& record)
{
    DataStream file = DataFile::ForWriting({}, "memory");
    record.Save(*file);
    return file->Bytes();
}

class DataRecordTest : public record_test::DatabaseTest {};

TEST_F(DataRecordTest, WritesTheDocumentedBytes)
{
    ItemSlot slot(5, 3);
    // Block count 2, the values 5 and 3, then a text count of 0, each as a little-endian 32-bit
    // integer.
    EXPECT_EQ(Hex(BodyOf(slot)), "02 00 00 00 05 00 00 00 03 00 00 00 00 00 00 00");

    DataStream file = DataFile::ForWriting({}, "memory");
    file->WriteString("abc");
    file->WriteString("");
    // The stored length counts the closing NUL, so "abc" has length 4 and four bytes. An empty
    // text is length 1 with no byte after it, and a reader that went looking for the NUL would run
    // into the next value.
    EXPECT_EQ(Hex(file->Bytes()), "04 00 00 00 61 62 63 00 01 00 00 00");

    DataStream read = DataFile::ForReading(file->Bytes(), "memory");
    // Both start as "x", so the empty text is seen to replace old contents rather than leave them.
    std::string abc = "x", empty = "x";
    ASSERT_TRUE(read->ReadString(abc));
    ASSERT_TRUE(read->ReadString(empty));
    EXPECT_EQ(abc, "abc");
    EXPECT_EQ(empty, "");
}

// Stored texts of every length around the 16-byte pieces they are scanned in, with NULs and CRs
// placed before, at and after each piece's edge, each read at the very end of the bytes and with
// more bytes after it.
TEST_F(DataRecordTest, StoredTextsEndAtTheirFirstNulAndLoseCarriageReturnsOnlyWhenAsked)
{
    // A length of 1 is the empty text, written without its NUL.
    for (std::size_t size = 2; size <= 50; ++size)
        for (const std::size_t nulAt : {size, std::size_t{0}, size / 2, std::size_t{15}, std::size_t{16}, size - 1})
            for (const std::size_t crAt : {size, std::size_t{0}, nulAt + 1, size - 1, std::size_t{15}, std::size_t{17}}) {
                // A position equal to the size means no such byte. The fixed positions 15 to 17
                // and nulAt + 1 can lie beyond a short text, and those combinations are skipped.
                if (nulAt > size || crAt > size)
                    continue;
                std::string stored(size, 'a');
                for (std::size_t i = 0; i < size; ++i)
                    stored[i] = static_cast<char>('a' + i % 26);
                // The NUL is placed after the carriage return, so where both fall on one position
                // the NUL wins and the text ends there.
                if (crAt < size)
                    stored[crAt] = '\r';
                if (nulAt < size)
                    stored[nulAt] = '\0'; // size: a block without any NUL keeps all its bytes
                // The text stops at the first NUL even when more bytes of the block follow. For
                // size 10 with a NUL at 5, five letters remain.
                std::string expected = stored.substr(0, std::min(nulAt, size));
                std::string stripped = expected;
                stripped.erase(std::remove(stripped.begin(), stripped.end(), '\r'), stripped.end());
                // The text read into a longer one, an empty one, and one of its own size.
                const std::string olds[] = {"old text that is longer than any of these", "", std::string(size - 1, 'z')};
                for (const bool stripCR : {false, true})
                    for (const std::string& after : {std::string(), Bytes().Str("tail").str()})
                        for (const std::string& old : olds) {
                            SCOPED_TRACE(testing::Message() << "size " << size << " nul " << nulAt << " cr " << crAt
                                                            << (stripCR ? " stripped" : "") << (after.empty() ? "" : " with more")
                                                            << " over " << old.size());
                            // The stored length, the block itself, then either nothing or another
                            // text, so reading too far shows up in the bytes left.
                            const std::string bytes = Bytes().I32(static_cast<int32_t>(size)).Raw(stored).Raw(after);
                            DataStream file = DataFile::ForReading(bytes, "memory");
                            std::string text = old;
                            ASSERT_TRUE(file->ReadString(text, stripCR));
                            EXPECT_EQ(text, stripCR ? stripped : expected);
                            // The whole block is consumed even when its NUL came early; otherwise
                            // the next value would be read from the rest of this text.
                            EXPECT_EQ(file->BytesLeft(), after.size());
                        }
            }
}

TEST_F(DataRecordTest, TerrainFileOfOneGrassCellIsExact)
{
    LandRecord grass;
    grass.name = platform::Sjis("草");
    Vector<LandRecord> table{grass};
    DataStream file = CreateDataBytes();
    SaveCatalogue(*file, table);
    // Version 443, one entry, 8 blocks, then a move cost of 1 as the only default that is not
    // zero. Of the 3 texts the first has length 3, two CP932 bytes and a NUL, and the last two are
    // empty. The explicit 7 is needed because the literal contains zero bytes.
    const std::string expected =
        Bytes().Ints({443, 1, 8, 0, 1, 0, 0, 0}).Zeros(9).Ints({0, 0, 3}).Raw(std::string("\x03\0\0\0\x91\x90\0", 7)).Ints({1, 1});
    EXPECT_EQ(Hex(file->Bytes()), Hex(expected));
}

TEST_F(DataRecordTest, SmallRecordsSurviveARoundTrip)
{
    // Loads into a new default record and saves that again, so a value that was stored but not
    // read back shows as a difference in the bytes.
    const auto roundTrip = [](auto record) {
        const std::string saved = record_test::SavedFile(record);
        decltype(record) loaded;
        EXPECT_TRUE(record_test::LoadedFile(loaded, saved));
        EXPECT_EQ(Hex(record_test::SavedFile(loaded)), Hex(saved));
        return loaded;
    };
    EXPECT_EQ(roundTrip(SkillSlot(7)).skillId, 7);
    EXPECT_EQ(roundTrip(ItemSlot(5, 3)).count, 3);
    EXPECT_EQ(roundTrip(IntEntry(0)).value, 0);
    // The default is 1, so the 0 on the line above can only have come from the file.
    EXPECT_EQ(IntEntry().value, 1);
    KindEntry kind;
    kind.iconColumn = 6;
    kind.name = platform::Sjis("魔法");
    EXPECT_EQ(roundTrip(kind).name, kind.name);
    IniKey key;
    key.Set("FrameRate", 30);
    key.text = "unused";
    const IniKey loadedKey = roundTrip(key);
    EXPECT_EQ(loadedKey.keyName, "FrameRate");
    EXPECT_EQ(loadedKey.defaultValue, 30);
    EXPECT_EQ(loadedKey.text, "unused");
}

TEST_F(DataRecordTest, SavingCutsAStringAtItsNulAndKeepsTheCutText)
{
    AttributeEntry entry;
    // The length of 5 is given because a plain literal would end at the NUL and leave nothing to
    // cut.
    entry.name = std::string("ab\0cd", 5);
    // One block holding 0, one text of length 3, then "ab" and its NUL. The bytes after the inner
    // NUL are not written.
    EXPECT_EQ(Hex(BodyOf(entry)), "01 00 00 00 00 00 00 00 01 00 00 00 03 00 00 00 61 62 00");
    EXPECT_EQ(entry.name, "ab");
}

TEST_F(DataRecordTest, SavingCutsOverlongStringsAtACharacterBoundary)
{
    AttributeEntry entry;
    // One byte more than the limit in total, as the last character takes two bytes in CP932.
    // Cutting between those two would leave half a character, so it is dropped whole.
    entry.name = std::string(kMaxSavedStringBytes - 1, 'a') + platform::Sjis("魔");
    // Called for its effect on the record: the cut is made in entry.name itself, not just in the
    // bytes.
    BodyOf(entry);
    EXPECT_EQ(entry.name, std::string(kMaxSavedStringBytes - 1, 'a'));
}

TEST_F(DataRecordTest, RunTimeLinksAreFourZeroBytesIgnoredWhenRead)
{
    LinkedRecord record;
    record.before = 1;
    record.link = &record;
    record.after = 2;
    // Three blocks: 1, four zero bytes where the link stands, and 2, followed by a text count of
    // 0. The pointer value never shows in the file.
    EXPECT_EQ(Hex(BodyOf(record)), "03 00 00 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00");

    LinkedRecord loaded;
    loaded.link = &loaded;
    // The 77 stands in the link's place. It has to be skipped, leaving the pointer alone, while
    // the 6 after it still reaches its own member.
    ASSERT_TRUE(record_test::LoadedFile(loaded, Bytes().Ints({443, 3, 5, 77, 6, 0})));
    EXPECT_EQ(loaded.before, 5);
    EXPECT_EQ(loaded.link, &loaded);
    EXPECT_EQ(loaded.after, 6);
}

TEST_F(DataRecordTest, OlderTerrainFileKeepsTheDefaultOfTheMissingIntegerAndSavesTheFullLayout)
{
    // Version 81 stores seven blocks: no statsArePercent.
    const std::string v81 =
        Bytes().Ints({81, 7, 9, 2, 0, 17}).Ints({0, 0, 5, 0, 0, 0, 0, 0, 0}).Ints({1, 120, 3}).Str("a").Str("b").Str("c");
    LandRecord land;
    land.statsArePercent = 7; // the value a new record would have kept
    ASSERT_TRUE(record_test::LoadedFile(land, v81));
    EXPECT_EQ(land.moveCost, 2);
    EXPECT_EQ(land.chipIndex, 17);
    // Version 81 has no block for this member, so loading leaves the 7 that was there instead of
    // setting it to zero.
    EXPECT_EQ(land.statsArePercent, 7);
    EXPECT_EQ(land.statModifier[2], 5);
    EXPECT_EQ(land.battleEffect, 1);
    EXPECT_EQ(land.battleEffectValue, 120);
    EXPECT_EQ(land.background, "c");

    // Saving after an old load has to use the current layout again: the header becomes 443, the
    // block count goes from 7 to 8, and the 7 appears right after the chip index 17.
    const std::string saved = record_test::SavedFile(land);
    const std::string expected =
        Bytes().Ints({443, 8, 9, 2, 0, 17, 7}).Ints({0, 0, 5, 0, 0, 0, 0, 0, 0}).Ints({1, 120, 3}).Str("a").Str("b").Str("c");
    EXPECT_EQ(Hex(saved), Hex(expected));
}

TEST_F(DataRecordTest, VersionsCompareUnsigned)
{
    // Read as unsigned, -1 is 4294967295 and thus newer than any gate.
    EXPECT_TRUE(Stores(-1, 443));
    EXPECT_TRUE(Stores(443, 82));
    EXPECT_FALSE(Stores(81, 82));
}

TEST_F(DataRecordTest, MoreBlocksThanTheVersionHasStopWithOneBadIndexReport)
{
    // Nine blocks at version 81, four spare bytes so the rest would stay aligned.
    const std::string bytes = Bytes().Ints({81, 9}).Zeros(4 + 9 + 2 + 1).Ints({0});
    LandRecord land;
    EXPECT_FALSE(record_test::LoadedFile(land, bytes));
    EXPECT_EQ(ReportLines(), 1);
    // Version 81 has blocks 0 to 6, so index 7 is the first without a member. Loading stops there,
    // and index 8 adds no second line.
    EXPECT_NE(ReportText().find(platform::Sjis("err Vector外参照 [7]")), std::string::npos);
    // A bad index also asks the program to close, unlike the damaged counts in the next test,
    // which only make the load fail.
    EXPECT_TRUE(platform::CloseWasRequested());
}

TEST_F(DataRecordTest, DamagedCountsFailAtOnceWithOneReportLine)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Apart from the last two rows, each starts with version 443 and one block holding 0, so the
    // next integer is the text count. The smallest valid text length is 1, which makes 0 as wrong
    // as -5. The row with the list promises two elements and holds one.
    const Case cases[] = {
        {"huge string count", Bytes().Ints({443, 1, 0, 0x7FFFFFFF})},
        {"huge string length", Bytes().Ints({443, 1, 0, 1, 0x7FFFFFFF})},
        {"string length 0", Bytes().Ints({443, 1, 0, 1, 0})},
        {"negative string length", Bytes().Ints({443, 1, 0, 1, -5})},
        {"huge list count", Bytes().Ints({443, 1, 0, 1}).Str("").Ints({0x7FFFFFFF})},
        {"negative list count", Bytes().Ints({443, 1, 0, 1}).Str("").Ints({-1})},
        {"list longer than the file", Bytes().Ints({443, 1, 0, 1}).Str("").Ints({2, 1, 0, 1}).Str("x")},
        {"truncated block", Bytes().Ints({443, 1}).Raw("\x01\x02")},
        {"no version", std::string("\xBB\x01", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The report and the close request outlive a single load, so both start afresh for each
        // row; otherwise lines from earlier rows would be counted.
        ReportOpen("Report_Game.txt");
        platform::ResetCloseRequestForTesting();
        NoteRecord record;
        EXPECT_FALSE(record_test::LoadedFile(record, c.bytes));
        EXPECT_EQ(ReportLines(), 1) << ReportText();
        EXPECT_FALSE(platform::CloseWasRequested());
    }
}

TEST_F(DataRecordTest, ShortBodiesKeepThePreviousValues)
{
    NoteRecord record;
    record.number = 4;
    record.text = "kept";
    // No blocks, no texts and an empty list form a valid file. Counts below the record's own are
    // accepted, and members the file does not reach keep their values.
    ASSERT_TRUE(record_test::LoadedFile(record, Bytes().Ints({443, 0, 0, 0})));
    EXPECT_EQ(record.number, 4);
    EXPECT_EQ(record.text, "kept");
}

TEST_F(DataRecordTest, CarriageReturnsAreRemovedFromTheRootOnly)
{
    NoteRecord record;
    record.text = "a\r\nb";
    record.attributes.resize(1);
    record.attributes[0].name = "c\r\nd";
    ASSERT_EQ(record.SaveToFile("note.dat"), 1);

    NoteRecord loaded;
    ASSERT_EQ(loaded.LoadFromFile("note.dat", 1), 1);
    EXPECT_EQ(loaded.text, "a\nb");
    ASSERT_EQ(loaded.attributes.size(), 1u);
    // Records in the list are read without the stripping that the root's texts get, so the "\r\n"
    // comes back unchanged.
    EXPECT_EQ(loaded.attributes[0].name, "c\r\nd");
}

TEST_F(DataRecordTest, EveryShortenedFileFailsToLoad)
{
    NoteRecord note;
    note.number = 9;
    note.text = "abc";
    note.attributes.resize(2);
    note.attributes[1].name = "fire";
    const std::string whole = record_test::SavedFile(note);
    // Stops one short of the full size, so each shorter length, an empty file included, must fail.
    // The full file is loaded after the loop to show that the bytes themselves are valid.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        folder_.WriteFile("note.dat", whole.substr(0, length));
        platform::GameFolder().Invalidate();
        // A new record for each length, so nothing from an earlier load can carry over.
        NoteRecord loaded;
        EXPECT_EQ(loaded.LoadFromFile("note.dat", 1), 0) << length << " of " << whole.size() << " bytes";
    }
    folder_.WriteFile("note.dat", whole);
    NoteRecord loaded;
    EXPECT_EQ(loaded.LoadFromFile("note.dat", 1), 1);
    EXPECT_EQ(loaded.attributes[1].name, "fire");
}

TEST_F(DataRecordTest, CopyFromGivesEqualValuesAndIndependentStrings)
{
    LandRecord source;
    source.moveCost = 3;
    source.statModifier[8] = -4;
    source.name = "forest";
    LandRecord copy;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.moveCost, 3);
    EXPECT_EQ(copy.statModifier[8], -4);
    EXPECT_EQ(copy.name, "forest");
    source.name = "changed";
    // The copy holds its own string, so a later change to the source does not reach it.
    EXPECT_EQ(copy.name, "forest");

    // A copy constructed from another record works with its own members, not the source's.
    LandRecord constructed(source);
    EXPECT_EQ(Hex(BodyOf(constructed)), Hex(BodyOf(source)));
    // The registered fields are addresses of members. If the copy had taken over the source's
    // addresses, clearing it would zero the source's move cost of 3. Clear gives 0, not the 1 a
    // new record starts with.
    constructed.Clear();
    EXPECT_EQ(source.moveCost, 3);
    EXPECT_EQ(constructed.moveCost, 0);
}

TEST_F(DataRecordTest, EmptyPathOpensErr)
{
    // No file named "err" exists yet, so the empty path finds nothing. Once it is written, the
    // empty path and a null pointer both open it.
    EXPECT_EQ(OpenDataFile(""), nullptr);
    folder_.WriteFile("err", Bytes().I32(77));
    EXPECT_NE(OpenDataFile(""), nullptr);
    const auto stream = OpenDataFile(nullptr);
    ASSERT_NE(stream, nullptr);
    // Opening already reads the first four bytes as the version, so 77 is there before anything
    // else is read.
    EXPECT_EQ(stream->Version(), 77);
}

TEST_F(DataRecordTest, FoldersAndMissingFilesDoNotOpen)
{
    std::filesystem::create_directories(folder_.Path() / "data" / "Folder.dat");
    // The folder was made through std::filesystem and not through the fixture, so what the game
    // folder knows about the disk has to be renewed before the lookup.
    platform::GameFolder().Invalidate();
    EXPECT_EQ(OpenDataFile("data\\Folder.dat"), nullptr);
    EXPECT_EQ(OpenDataFile("data\\Missing.dat"), nullptr);
    const std::string longName(kMaxDataPathBytes + 1, 'a');
    // The file really exists, so it is its length that keeps the path from opening. The name is
    // split over a folder because common file systems allow only about 255 bytes in one name.
    folder_.WriteFile(longName.substr(0, 200) + "/" + longName.substr(200), Bytes().I32(443));
    EXPECT_EQ(OpenDataFile((longName.substr(0, 200) + "\\" + longName.substr(200)).c_str()), nullptr);
    LandRecord land;
    land.moveCost = 5;
    EXPECT_EQ(land.LoadFromFile("data\\Missing.dat", 1), 0);
    // A load that finds no file must not touch the record.
    EXPECT_EQ(land.moveCost, 5);
}

TEST_F(DataRecordTest, AFileLargerThanAnyDataFileIsRefusedUnreadWithAReportLine)
{
    // Sparse: costs no disk, and reading it whole would cost its size in memory.
    folder_.WriteFile("data/database/Land.dat", Bytes().I32(443));
    std::filesystem::resize_file(folder_.Path() / "data/database/Land.dat", kMaxDataFileBytes + 1);
    folder_.WriteFile("data/database/Skill.dat", Bytes().I32(443));
    // Exactly the limit, where the file above is one byte over. Growing the file keeps its first
    // four bytes, so the version can still be read.
    std::filesystem::resize_file(folder_.Path() / "data/database/Skill.dat", kMaxDataFileBytes);
    platform::GameFolder().Invalidate();
    ReportOpen("Report_Game.txt");
    EXPECT_EQ(OpenDataFile("data\\database\\Land.dat"), nullptr);
    // The report names the path as the caller wrote it, with backslashes, and gives the limit of
    // 64 MiB in bytes.
    EXPECT_NE(ReportText().find("data\\database\\Land.dat : larger than 67108864 bytes, not read"), std::string::npos)
        << ReportText();
    EXPECT_NE(OpenDataFile("data\\database\\Skill.dat"), nullptr) << "the cap itself is still read";
}

TEST_F(DataRecordTest, FailedWritesAreReported)
{
    LandRecord land;
    EXPECT_EQ(land.SaveToFile("no_such_folder\\Land.dat"), 0);

    // A folder where no file can be made, not even by root.
    std::filesystem::create_directory_symlink("/proc/self", folder_.Path() / "user_data");
    platform::GameFolder().Invalidate();
    // Opened again so that only the second failed save is counted below.
    ReportOpen("Report_Game.txt");
    EXPECT_EQ(land.SaveToFile("user_data\\Boot.dat"), 0);
    EXPECT_EQ(ReportLines(), 1) << ReportText();
}

class NewestNumberedTest : public record_test::DatabaseTest {
protected:
    // Writes a complete file whose text tells which one was loaded.
    void WriteNote(const std::string& relativePath, const std::string& text)
    {
        NoteRecord note;
        note.text = text;
        folder_.WriteFile(relativePath, record_test::SavedFile(note));
    }
};

TEST_F(NewestNumberedTest, PicksTheHighestNumberThatLoads)
{
    WriteNote("data/stg/Stage1.stg_000", "A");
    WriteNote("data/stg/Stage1.stg_012", "B");
    NoteRecord note;
    // The extension in the path does not matter: "xyz" is replaced by the given "stg" and a
    // number. Of 000 and 012 the higher one is loaded.
    ASSERT_EQ(note.LoadNewestNumbered("data\\stg\\Stage1.xyz", "stg", 1), 1);
    EXPECT_EQ(note.text, "B");
}

TEST_F(NewestNumberedTest, SkipsFoldersAndFindsNamesInAnotherCase)
{
    WriteNote("data/stg/STAGE1.STG_012", "B");
    // 999 would win by number, but a folder cannot be loaded, so the search has to go on to 012,
    // whose name is also in capitals while the path is not.
    std::filesystem::create_directories(folder_.Path() / "data" / "stg" / "Stage1.stg_999");
    platform::GameFolder().Invalidate();
    NoteRecord note;
    ASSERT_EQ(note.LoadNewestNumbered("data\\stg\\Stage1.stg", "stg", 1), 1);
    EXPECT_EQ(note.text, "B");
}

TEST_F(NewestNumberedTest, NothingLoadableLeavesTheRecordAlone)
{
    std::filesystem::create_directories(folder_.Path() / "data" / "stg" / "Stage1.stg_999");
    platform::GameFolder().Invalidate();
    NoteRecord note;
    note.text = "kept";
    // With only a folder to match, the result is 0 and the record keeps its text instead of being
    // cleared.
    EXPECT_EQ(note.LoadNewestNumbered("data\\stg\\Stage1", "stg", 1), 0);
    EXPECT_EQ(note.text, "kept");
}

} // namespace

namespace {

// Blocks registered out of their order in memory, beside each other, with a double, an array, a
// link and an empty block between them: blocks read as one copy must land where each belongs.
class ScatteredRecord : public DataRecord {
public:
    ScatteredRecord() { RegisterFields(CurrentDataVersion); }
    void RegisterFields(int32_t version) override
    {
        ClearFieldLists();
        // Second is registered before first although it lies after it in memory, so the file order
        // and the memory order run against each other.
        AddField(&second);
        AddField(&first);
        AddField8(&ratio);
        AddField(values, 3);
        AddLinkPlaceholder();
        // A block of no elements has nothing to copy, and it must not shift the blocks after it.
        AddField(values, 0);
        // The gate is the current version itself, so last belongs to files from 443 on and is part
        // of the layout tested here.
        if (Stores(version, 443))
            AddField(&last);
        AddStrings(&name);
    }
    int32_t first = 0;
    int32_t second = 0;
    double ratio = 0;
    int32_t values[3] = {};
    int32_t last = 0;
    std::string name;
};

TEST_F(DataRecordTest, BlocksAdjacentInTheRecordLoadWhereEachBelongs)
{
    // All values differ, so one that lands in a neighbouring member cannot pass unnoticed.
    ScatteredRecord record;
    record.first = 1;
    record.second = 2;
    record.ratio = 0.25;
    record.values[0] = 10, record.values[1] = 11, record.values[2] = 12;
    record.last = 99;
    record.name = "name";
    const std::string saved = record_test::SavedFile(record);
    ScatteredRecord loaded;
    ASSERT_TRUE(record_test::LoadedFile(loaded, saved));
    // The file holds 2 and then 1. Copying those eight bytes in one piece to the start of the pair
    // would give first the 2, so adjacent members may be joined only when their order in the file
    // matches their order in memory.
    EXPECT_EQ(loaded.first, 1);
    EXPECT_EQ(loaded.second, 2);
    EXPECT_EQ(loaded.ratio, 0.25);
    EXPECT_EQ(loaded.values[2], 12);
    EXPECT_EQ(loaded.last, 99);
    EXPECT_EQ(loaded.name, "name");
    // Saving the loaded record again also covers the parts not compared above, such as the first
    // two array values and the link's zero bytes.
    EXPECT_EQ(Hex(record_test::SavedFile(loaded)), Hex(saved));
}

} // namespace
