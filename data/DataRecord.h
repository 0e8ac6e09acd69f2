#pragma once
// The serialisable record base. Every record type describes its stored members, in file order,
// with RegisterFields(version): blocks of int32 or double elements and string members. Members a
// later data version added are registered only for files of that version or newer, so the same
// description reads every layout ever written. A body in a file:
//   int32 nFields, each block's bytes, int32 nStrings, each string, then the type's own lists.
#include "base/Vector.h"
#include "data/DataFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// One registered block of numbers. A null address is a link that exists only at run time: its
// four bytes are written as 0 and ignored when read.
struct FieldDesc {
    void* address = nullptr;
    int32_t elementSize = 4; // 4: int32, 8: double
    int32_t count = 1;
};

// True when a file of this version stores a member added in version gate (compared unsigned,
// so a damaged header of 0xFFFFFFFF stores everything).
[[nodiscard]] constexpr bool Stores(int32_t version, int32_t gate)
{
    return static_cast<uint32_t>(version) >= static_cast<uint32_t>(gate);
}

// A record type's member layout for one data version, as offsets into the record, so that it is
// described once per type and version instead of once per record read.
struct RecordLayout {
    struct Block {
        std::ptrdiff_t offset = -1; // -1: a run-time link
        int32_t elementSize = 4;
        int32_t count = 1;
    };
    Vector<Block> blocks;
    Vector<std::ptrdiff_t> strings;
    // Blocks that follow each other in the record as in the file, read as one copy (the file's
    // little-endian numbers are the memory image on a little-endian host).
    struct Run {
        int32_t firstBlock = 0;
        int32_t blockCount = 0;
        std::ptrdiff_t offset = 0;
        std::size_t bytes = 0;
    };
    Vector<Run> runs;
};

// Smallest body: its two counts.
inline constexpr std::size_t kMinBodyBytes = 8;

class DataRecord {
public:
    DataRecord() = default;
    virtual ~DataRecord() = default;
    // A copy never takes over the source's descriptors (they point into the source); every
    // operation that uses them registers again first.
    DataRecord(const DataRecord&) {}
    DataRecord& operator=(const DataRecord&) { return *this; }

    // Rebuilds both lists for the member layout of the given version.
    virtual void RegisterFields(int32_t version);
    // One body; records that own lists read them after the base body. False when the file is
    // damaged (already reported).
    virtual bool Load(DataFile& file);
    virtual bool Save(DataFile& file);

    // Every registered field 0, every registered string empty.
    void Clear();
    // Copies every field and string of a record of the same type.
    void CopyFrom(DataRecord& source);
    // Removes every carriage return from this record's own strings (not those of nested lists).
    void StripCR();

    // Loads a whole record file. 0 when it cannot be opened (the record keeps its values) or is
    // damaged.
    int LoadFromFile(const char* path, int stripCR);
    // Writes a whole record file; 0 when it cannot be written completely.
    int SaveToFile(const char* path);
    // Loads the highest numbered "<name with extension ext>_NNN" that exists and loads, 999 first.
    int LoadNewestNumbered(const char* name, const char* ext, int stripCR);

    [[nodiscard]] const Vector<FieldDesc>& Fields() const { return fields_; }
    [[nodiscard]] const Vector<std::string*>& Strings() const { return strings_; }

protected:
    void ClearFieldLists();
    void AddField(int32_t* address, int32_t count = 1);
    void AddField8(double* address, int32_t count = 1);
    // A run-time link stored as four zero bytes.
    void AddLinkPlaceholder();
    void AddStrings(std::string* first, int32_t count = 1);

    // The two halves of a body.
    bool LoadBody(DataFile& file);
    void SaveBody(DataFile& file);

private:
    // The layout of this record's type at version, built once per type and version from
    // RegisterFields. A type that registers something outside the record itself cannot share
    // one: its layout is built into local for this use.
    const RecordLayout& Layout(int32_t version, std::unique_ptr<RecordLayout>& local);
    [[gnu::noinline]] const RecordLayout& SharedLayout(int32_t version, std::unique_ptr<RecordLayout>& local);
    RecordLayout Describe(int32_t version);
    // A body laid out as layout says, every count and length in range, read straight from bytes
    // at once: the number of bytes it took. 0 at the first thing out of the ordinary, having
    // stored only what the checked reading then stores again the same way.
    std::size_t LoadWholeBody(std::string_view bytes, const RecordLayout& layout, bool stripCR);
    bool LoadBlocks(DataFile& file, const RecordLayout& layout);
    bool LoadStrings(DataFile& file, const RecordLayout& layout, bool stripCR);
    void SaveStrings(DataFile& file, const RecordLayout& layout);

    Vector<FieldDesc> fields_;
    Vector<std::string*> strings_;
};

// Lists inside a record: int32 count, then that many element bodies of the same file version.
// Elements already in the list keep their values where the file does not reach them; new ones
// start as copies of prototype.
// With stripCR each element's own texts lose their carriage returns as they are read.
template <typename Record>
bool LoadRecordList(DataFile& file, Vector<Record>& list, const Record& prototype, bool stripCR = false)
{
    int32_t count = 0;
    if (!file.ReadCount(count, kMinBodyBytes))
        return false;
    if (list.size() > static_cast<std::size_t>(count))
        list.resize(static_cast<std::size_t>(count));
    list.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) == list.size())
            list.push_back(prototype);
        if (stripCR)
            file.StripCRFromNextBody();
        const bool loaded = list[i].Load(file);
        file.TakeStripCR(); // a type that read no body of its own leaves it to nothing else
        if (!loaded)
            return false;
    }
    return true;
}

template <typename Record>
bool LoadRecordList(DataFile& file, Vector<Record>& list)
{
    return LoadRecordList(file, list, Record{});
}

template <typename Record>
void SaveRecordList(DataFile& file, Vector<Record>& list)
{
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (Record& element : list)
        element.Save(file);
}

// A list of plain integers: int32 count, then the values; the list takes the file's count.
bool LoadIntList(DataFile& file, Vector<int32_t>& list);
void SaveIntList(DataFile& file, const Vector<int32_t>& list);
