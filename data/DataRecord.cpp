/*
 * Loads, saves, clears and copies records through a description of where their registered members
 * lie. RegisterFields lists member addresses, Describe turns them into offsets from the record,
 * and Layout hands out one such description per type and version, cached across threads. A stored
 * body is the block count, the blocks, the string count and the strings, in the order of
 * registration, so that order is part of the file format. LoadBody first tries to take a body in
 * one pass with LoadWholeBody and falls back to LoadBlocks and LoadStrings, which accept a body
 * with fewer entries.
 */
#include "data/DataRecord.h"

#include "base/TextFormat.h"
#include "data/StoredText.h"

#include "platform/Cp932.h"
#include "platform/GamePath.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace {
// These sizes just save reallocations; a record with more fields or strings still grows its lists.
constexpr std::size_t kTypicalFieldCount = 24;
constexpr std::size_t kTypicalStringCount = 4;
} // namespace

// The base record has no members to store, so it registers nothing and leaves both lists empty.
void DataRecord::RegisterFields(int32_t)
{
    ClearFieldLists();
}

void DataRecord::ClearFieldLists()
{
    // Registration runs for every record read; a fresh record (a copy) gets room for a typical
    // layout at once instead of growing block by block.
    if (fields_.capacity() == 0)
        fields_.reserve(kTypicalFieldCount);
    if (strings_.capacity() == 0)
        strings_.reserve(kTypicalStringCount);
    fields_.clear();
    strings_.clear();
}

void DataRecord::AddField(int32_t* address, int32_t count)
{
    fields_.push_back({address, 4, count});
}

void DataRecord::AddField8(double* address, int32_t count)
{
    fields_.push_back({address, 8, count});
}

// Holds the place of a four-byte value that has no member behind it: the null address becomes
// offset -1, loading drops the value and saving writes 0.
void DataRecord::AddLinkPlaceholder()
{
    fields_.push_back({nullptr, 4, 1});
}

// Each string of an array becomes an entry of its own, so an array of three adds three to the
// string count in the file.
void DataRecord::AddStrings(std::string* first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        strings_.push_back(first + i);
}

bool DataRecord::Load(DataFile& file)
{
    return LoadBody(file);
}

// The result does not tell whether the bytes reached the disk; for a file, that is known when the
// stream is closed.
bool DataRecord::Save(DataFile& file)
{
    SaveBody(file);
    return true;
}

namespace {

// Records are small; an address further from the record than this is not one of its members.
constexpr std::ptrdiff_t kLargestRecordBytes = 1 << 20;

// The version belongs to the key because RegisterFields may register other members, or another
// order, for an older file.
struct LayoutKey {
    std::type_index type;
    int32_t version;
    bool operator==(const LayoutKey&) const = default;
};
struct LayoutKeyHash {
    std::size_t operator()(const LayoutKey& key) const
    {
        return key.type.hash_code() * 31u + static_cast<std::size_t>(static_cast<uint32_t>(key.version));
    }
};

// Shared by every thread that loads (start-up, the game thread, the event thread); a layout once
// made is never changed or removed, so its address stays valid.
struct LayoutCache {
    // Guards both maps. SharedLayout lets go of it while a layout is being made.
    std::mutex lock;
    std::unordered_map<LayoutKey, std::unique_ptr<RecordLayout>, LayoutKeyHash> layouts;
    // Types with a registered member outside the record object itself; their offsets hold for a
    // single object and must not be reused for another.
    std::unordered_map<std::type_index, bool> unshareable;
};

// A function-local static is built at first use, so the cache also exists for a record that is
// loaded while globals are still being constructed.
LayoutCache& Cache()
{
    static LayoutCache cache;
    return cache;
}

// The last layouts this thread used: loading a list asks for the same one thousands of times.
struct RecentLayout {
    const std::type_info* type = nullptr;
    int32_t version = 0;
    const RecordLayout* layout = nullptr;
};
// Four slots, overwritten in turn. Being per thread they need no lock, and a hit in Layout avoids
// the shared one.
thread_local RecentLayout recent[4];
thread_local unsigned recentNext = 0;

std::byte* Address(DataRecord* record, std::ptrdiff_t offset)
{
    return reinterpret_cast<std::byte*>(record) + offset;
}

} // namespace

// Registers the members of this very object and keeps their distance from its start, so the result
// serves other objects of the same type as long as the members lie inside the object.
RecordLayout DataRecord::Describe(int32_t version)
{
    RegisterFields(version);
    RecordLayout layout;
    layout.blocks.reserve(fields_.size());
    layout.strings.reserve(strings_.size());
    const auto* base = reinterpret_cast<const std::byte*>(this);
    for (const FieldDesc& field : fields_)
        layout.blocks.push_back({field.address != nullptr ? static_cast<const std::byte*>(field.address) - base : -1,
                                 field.elementSize, field.count});
    for (const std::string* text : strings_)
        layout.strings.push_back(reinterpret_cast<const std::byte*>(text) - base);
    // The lists now hold an older version's members; registering again brings back the current
    // ones.
    if (version != CurrentDataVersion)
        RegisterFields(CurrentDataVersion); // the lists keep describing the current layout
    // Runs copy file bytes straight into memory, which is right on a little-endian host alone.
    // Elsewhere runs stays empty and the blocks are read value by value.
    if constexpr (std::endian::native == std::endian::little) {
        for (int32_t i = 0; i < static_cast<int32_t>(layout.blocks.size()); ++i) {
            const RecordLayout::Block& block = layout.blocks[i];
            const auto bytes = static_cast<std::size_t>(block.elementSize) * static_cast<std::size_t>(std::max(block.count, 0));
            if (block.offset < 0 || bytes == 0) {
                // A link (four bytes read and dropped) or a block of nothing: a run of its own.
                layout.runs.push_back({i, 1, -1, block.offset < 0 ? 4u : 0u});
                continue;
            }
            RecordLayout::Run* last = layout.runs.empty() ? nullptr : &layout.runs.back();
            // Joins a block that starts where the last run ends: 4 bytes at offset 8 followed by
            // 36 at 12 become one run of 40 bytes. Padding between members or a link starts a new
            // run.
            if (last != nullptr && last->offset >= 0 && last->offset + static_cast<std::ptrdiff_t>(last->bytes) == block.offset) {
                ++last->blockCount;
                last->bytes += bytes;
            } else {
                layout.runs.push_back({i, 1, block.offset, bytes});
            }
        }
    }
    return layout;
}

const RecordLayout& DataRecord::Layout(int32_t version, std::unique_ptr<RecordLayout>& local)
{
    const std::type_info& type = typeid(*this);
    // Comparing type_info addresses is quick; should one type have two such objects, the search
    // merely misses here and the map lookup in SharedLayout still finds the layout.
    for (const RecentLayout& entry : recent)
        if (entry.type == &type && entry.version == version)
            return *entry.layout;
    return SharedLayout(version, local);
}

// Returns either a cached layout, which stays valid, or one owned by local, which lives as long as
// the caller's pointer does. Callers therefore keep local in scope while they use the reference.
const RecordLayout& DataRecord::SharedLayout(int32_t version, std::unique_ptr<RecordLayout>& local)
{
    const std::type_info& type = typeid(*this);
    LayoutCache& cache = Cache();
    std::unique_lock guard(cache.lock);
    const LayoutKey key{std::type_index(type), version};
    const RecordLayout* found = nullptr;
    if (const auto it = cache.layouts.find(key); it != cache.layouts.end()) {
        found = it->second.get();
    } else if (!cache.unshareable[key.type]) {
        // The mutex is not recursive, and Describe calls the virtual RegisterFields; holding the
        // lock there would block other threads and hang if that call came to need a layout itself.
        guard.unlock();
        RecordLayout made = Describe(version);
        // Offset -1 is the mark of a link and passes; anything lower, or a megabyte and more away,
        // belongs to storage outside the object.
        const auto outside = [](std::ptrdiff_t offset) { return offset < -1 || offset >= kLargestRecordBytes; };
        bool shareable = std::none_of(made.strings.begin(), made.strings.end(), outside);
        for (const RecordLayout::Block& block : made.blocks)
            shareable = shareable && !outside(block.offset);
        guard.lock();
        if (!shareable) {
            cache.unshareable[key.type] = true;
            local = std::make_unique<RecordLayout>(std::move(made));
            return *local;
        }
        auto& slot = cache.layouts[key];
        // Another thread may have stored the same layout while the lock was released. The stored
        // one is kept, since that thread may already point to it, and the new one is dropped.
        if (!slot)
            slot = std::make_unique<RecordLayout>(std::move(made));
        found = slot.get();
    }
    // Reached without a layout when the type is known to be unshareable: it is described afresh
    // for this object on each call.
    if (found == nullptr) {
        guard.unlock();
        local = std::make_unique<RecordLayout>(Describe(version));
        return *local;
    }
    // Only shared layouts are remembered here; one owned by local would leave a dangling pointer
    // behind.
    recent[recentNext++ % std::size(recent)] = {&type, version, found};
    return *found;
}

bool DataRecord::LoadBody(DataFile& file)
{
    // Taken before anything is read, so the request covers this body and not those of nested
    // records read after it.
    const bool stripCR = file.TakeStripCR();
    std::unique_ptr<RecordLayout> local;
    const RecordLayout& layout = Layout(file.Version(), local);
    // LoadWholeBody works on a view and does not move the stream. When it returns 0 it may have
    // filled some members already, but the slower path starts again at the same position and reads
    // them anew.
    if (const std::size_t used = LoadWholeBody(file.Unread(), layout, stripCR); used > 0)
        file.Skip(used);
    else if (!LoadBlocks(file, layout) || !LoadStrings(file, layout, stripCR))
        return false;
    // Texts that an older version lays out elsewhere are stripped where the current one has them.
    if (stripCR && file.Version() != CurrentDataVersion)
        StripCR();
    return true;
}

namespace {

uint32_t LittleEndian32(const char* at)
{
    const auto* p = reinterpret_cast<const unsigned char*>(at);
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

} // namespace

// Returns the number of bytes used, at least 8 for the two counts, or 0 when the body does not
// match the layout exactly. It reports nothing itself: the block-by-block path decides whether a
// mismatch is an error.
std::size_t DataRecord::LoadWholeBody(std::string_view bytes, const RecordLayout& layout, bool stripCR)
{
    // Only the runs say how the blocks lie in memory; without them the blocks are read one by one.
    if (layout.runs.empty() && !layout.blocks.empty())
        return 0;
    const char* at = bytes.data();
    const char* const end = at + bytes.size();
    if (end - at < 4 || LittleEndian32(at) != layout.blocks.size())
        return 0;
    at += 4;
    for (const RecordLayout::Run& run : layout.runs) {
        if (static_cast<std::size_t>(end - at) < run.bytes)
            return 0;
        // A link has no place in memory; its four bytes are just stepped over.
        if (run.offset >= 0)
            std::memcpy(Address(this, run.offset), at, run.bytes);
        at += run.bytes;
    }
    if (end - at < 4 || LittleEndian32(at) != layout.strings.size())
        return 0;
    at += 4;
    for (const std::ptrdiff_t offset : layout.strings) {
        if (end - at < 4)
            return 0;
        const uint32_t length = LittleEndian32(at);
        std::string& text = *reinterpret_cast<std::string*>(Address(this, offset));
        if (length == 1) {
            text.clear();
            at += 4;
            continue;
        }
        // Leaves out the four length bytes, which are still ahead of the text at this point.
        const auto readable = static_cast<std::size_t>(end - at) - 4;
        // The length is unsigned here, so a stored negative number appears as a value above
        // 0x7FFFFFFF and is turned down.
        if (length == 0 || length > readable || length > 0x7FFFFFFFu)
            return 0;
        ReadStoredText(text, at + 4, length, readable, stripCR);
        at += 4 + length;
    }
    return static_cast<std::size_t>(at - bytes.data());
}

// The file's own count decides how much is read. Members beyond it keep the values they had, which
// is how a shorter, older body leaves defaults in place; a count above the layout's fails.
bool DataRecord::LoadBlocks(DataFile& file, const RecordLayout& layout)
{
    int32_t fieldCount = 0;
    if (!file.ReadInt32(fieldCount))
        return false;
    int32_t i = 0;
    // Whole runs while the file holds all their blocks; whatever is left block by block.
    for (const RecordLayout::Run& run : layout.runs) {
        // With runs over blocks 0 to 5 and 6 to 9 and a file of 8 blocks, the first run is read
        // whole, the second stops here, and the loop below reads blocks 6 and 7 singly.
        if (run.firstBlock + run.blockCount > fieldCount)
            break;
        int32_t ignored = 0;
        // A run without an offset is either an empty block, which takes nothing from the file, or
        // a link, whose value is read and dropped.
        const bool ok = run.offset >= 0 ? file.ReadBytes(Address(this, run.offset), run.bytes)
                                        : run.bytes == 0 || file.ReadInt32(ignored);
        if (!ok)
            return false;
        i = run.firstBlock + run.blockCount;
    }
    for (; i < fieldCount; ++i) {
        if (static_cast<std::size_t>(i) >= layout.blocks.size()) {
            // More blocks than this version has: the bad index of the field list, reported once.
            vector_detail::ReportBadIndex(i, static_cast<long long>(layout.blocks.size()));
            // Silent, because ReportBadIndex has just written the line for this damage.
            file.Fail("too many fields", true);
            return false;
        }
        const RecordLayout::Block& block = layout.blocks[i];
        bool ok = false;
        if (block.offset < 0) {
            int32_t ignored = 0;
            ok = file.ReadInt32(ignored);
        } else if (block.elementSize == 8) {
            ok = file.ReadDoubles(reinterpret_cast<double*>(Address(this, block.offset)), block.count);
        } else if (block.count == 1) {
            ok = file.ReadInt32(*reinterpret_cast<int32_t*>(Address(this, block.offset))); // most blocks
        } else {
            ok = file.ReadInt32s(reinterpret_cast<int32_t*>(Address(this, block.offset)), block.count);
        }
        if (!ok)
            return false;
    }
    return true;
}

namespace {

void RemoveCR(std::string& text)
{
    if (text.find('\r') != std::string::npos)
        text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
}

} // namespace

// Follows the same rule as LoadBlocks: fewer strings than the layout has are accepted, more fail
// the stream.
bool DataRecord::LoadStrings(DataFile& file, const RecordLayout& layout, bool stripCR)
{
    int32_t stringCount = 0;
    if (!file.ReadInt32(stringCount))
        return false;
    for (int32_t i = 0; i < stringCount; ++i) {
        if (static_cast<std::size_t>(i) >= layout.strings.size()) {
            vector_detail::ReportBadIndex(i, static_cast<long long>(layout.strings.size()));
            file.Fail("too many strings", true);
            return false;
        }
        std::string& text = *reinterpret_cast<std::string*>(Address(this, layout.strings[i]));
        if (!file.ReadString(text, stripCR))
            return false;
    }
    // The texts the file does not reach keep their values, and lose their carriage returns too.
    if (stripCR)
        for (std::size_t i = static_cast<std::size_t>(std::max(stringCount, 0)); i < layout.strings.size(); ++i)
            RemoveCR(*reinterpret_cast<std::string*>(Address(this, layout.strings[static_cast<int>(i)])));
    return true;
}

// Writes the current layout whatever version the record was loaded from, matching the version that
// CreateDataFile puts at the head.
void DataRecord::SaveBody(DataFile& file)
{
    std::unique_ptr<RecordLayout> local;
    const RecordLayout& layout = Layout(CurrentDataVersion, local);
    file.WriteInt32(static_cast<int32_t>(layout.blocks.size()));
    for (const RecordLayout::Block& block : layout.blocks) {
        if (block.offset < 0) {
            // The link still counts as a block, so a value has to be written to keep the blocks
            // after it in step.
            file.WriteInt32(0);
        } else if (block.elementSize == 8) {
            file.WriteDoubles(reinterpret_cast<const double*>(Address(this, block.offset)), block.count);
        } else {
            file.WriteInt32s(reinterpret_cast<const int32_t*>(Address(this, block.offset)), block.count);
        }
    }
    SaveStrings(file, layout);
}

void DataRecord::SaveStrings(DataFile& file, const RecordLayout& layout)
{
    file.WriteInt32(static_cast<int32_t>(layout.strings.size()));
    for (const std::ptrdiff_t offset : layout.strings) {
        std::string* text = reinterpret_cast<std::string*>(Address(this, offset));
        // As through a 5120-byte buffer: cut at the first NUL, and the record keeps
        // the cut text. A longer text is cut at a character boundary rather than overflowing.
        const std::size_t nul = text->find('\0');
        if (nul != std::string::npos)
            text->resize(nul);
        if (text->size() > kMaxSavedStringBytes)
            *text = platform::cp932::Cut(*text, kMaxSavedStringBytes);
        file.WriteString(*text);
    }
}

// Sets numbers to zero and texts to empty, which need not be what the constructor gives. Members
// that are not registered keep their values.
void DataRecord::Clear()
{
    std::unique_ptr<RecordLayout> local;
    const RecordLayout& layout = Layout(CurrentDataVersion, local);
    for (const RecordLayout::Block& block : layout.blocks)
        if (block.offset >= 0)
            std::memset(Address(this, block.offset), 0, static_cast<std::size_t>(block.elementSize) * block.count);
    for (const std::ptrdiff_t offset : layout.strings)
        reinterpret_cast<std::string*>(Address(this, offset))->clear();
}

// Pairs members by their place in the registration and not by name, so the two records may be of
// different types if their fields begin alike. Blocks of 9 and 12 values copy 9; links and pairs
// of unequal element size are skipped.
void DataRecord::CopyFrom(DataRecord& source)
{
    std::unique_ptr<RecordLayout> local, sourceLocal;
    const RecordLayout& to = Layout(CurrentDataVersion, local);
    const RecordLayout& from = source.Layout(CurrentDataVersion, sourceLocal);
    const std::size_t blockCount = std::min(to.blocks.size(), from.blocks.size());
    for (std::size_t i = 0; i < blockCount; ++i) {
        const RecordLayout::Block& a = to.blocks[static_cast<int>(i)];
        const RecordLayout::Block& b = from.blocks[static_cast<int>(i)];
        if (a.offset >= 0 && b.offset >= 0 && a.elementSize == b.elementSize)
            std::memcpy(Address(this, a.offset), Address(&source, b.offset),
                        static_cast<std::size_t>(a.elementSize) * std::min(a.count, b.count));
    }
    const std::size_t stringCount = std::min(to.strings.size(), from.strings.size());
    for (std::size_t i = 0; i < stringCount; ++i)
        *reinterpret_cast<std::string*>(Address(this, to.strings[static_cast<int>(i)])) =
            *reinterpret_cast<const std::string*>(Address(&source, from.strings[static_cast<int>(i)]));
}

void DataRecord::StripCR()
{
    std::unique_ptr<RecordLayout> local;
    const RecordLayout& layout = Layout(CurrentDataVersion, local);
    for (const std::ptrdiff_t offset : layout.strings)
        RemoveCR(*reinterpret_cast<std::string*>(Address(this, offset)));
}

// Gives 1 only when the virtual Load succeeded and the stream closed without a failure. After a
// failed load the stream is released as file goes out of scope.
int DataRecord::LoadFromFile(const char* path, int stripCR)
{
    DataStream file = OpenDataFile(path);
    if (!file)
        return 0;
    const bool loaded = Load(*file);
    // Works on this record's own registered texts, after Load; texts in lists that a derived
    // record holds are not reached from here.
    if (stripCR != 0)
        StripCR();
    return (loaded && CloseDataFile(file) == 1) ? 1 : 0;
}

int DataRecord::SaveToFile(const char* path)
{
    DataStream file = CreateDataFile(path);
    if (!file)
        return 0;
    Save(*file);
    return CloseDataFile(file);
}

// Tries the numbers from 999 down to 000 and stops at the first file that loads, so a damaged file
// with a high number gives way to the next lower one.
int DataRecord::LoadNewestNumbered(const char* name, const char* ext, int stripCR)
{
    std::string base;
    ChangeExtension(base, name != nullptr ? name : "", ext);
    // The 4 is the suffix added below, an underscore and three digits.
    if (base.size() + 4 > kMaxDataPathBytes)
        return 0;
    for (int number = 999; number >= 0; --number) {
        std::string candidate;
        // The digits are printed one by one to keep leading zeros: 42 gives 0, 4, 2 and the suffix
        // "_042".
        StrPrintf(candidate, "%s_%d%d%d", base.c_str(), number / 100, number / 10 % 10, number % 10);
        // Only regular files resolve: a folder named like a stage file is passed over.
        if (!platform::GameFolder().ResolveFile(candidate))
            continue;
        if (LoadFromFile(candidate.c_str(), stripCR) == 1)
            return 1;
    }
    return 0;
}

bool LoadIntList(DataFile& file, Vector<int32_t>& list)
{
    int32_t count = 0;
    // Four bytes per value bound the count by what the file still holds, so the list is not made
    // larger than the data could fill.
    if (!file.ReadCount(count, 4))
        return false;
    list.assign(static_cast<std::size_t>(count), 0);
    for (int32_t& value : list)
        if (!file.ReadInt32(value))
            return false;
    return true;
}

// The counterpart of LoadIntList: the count, then each value as four bytes; an empty list is the
// single number 0.
void SaveIntList(DataFile& file, const Vector<int32_t>& list)
{
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (int32_t value : list)
        file.WriteInt32(value);
}
