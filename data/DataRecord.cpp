#include "data/DataRecord.h"

#include "base/TextFormat.h"

#include "platform/Cp932.h"
#include "platform/GamePath.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kTypicalFieldCount = 24;
constexpr std::size_t kTypicalStringCount = 4;
} // namespace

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

void DataRecord::AddLinkPlaceholder()
{
    fields_.push_back({nullptr, 4, 1});
}

void DataRecord::AddStrings(std::string* first, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        strings_.push_back(first + i);
}

bool DataRecord::Load(DataFile& file)
{
    return LoadBody(file);
}

bool DataRecord::Save(DataFile& file)
{
    SaveBody(file);
    return true;
}

bool DataRecord::LoadBody(DataFile& file)
{
    RegisterFields(file.Version());
    int32_t fieldCount = 0;
    bool ok = file.ReadInt32(fieldCount);
    for (int32_t i = 0; ok && i < fieldCount; ++i) {
        if (static_cast<std::size_t>(i) >= fields_.size()) {
            // More blocks than this version has: the bad index of the field list, reported once.
            vector_detail::ReportBadIndex(i, static_cast<long long>(fields_.size()));
            file.Fail("too many fields", true);
            ok = false;
            break;
        }
        const FieldDesc& field = fields_[i];
        if (field.address == nullptr) {
            int32_t ignored = 0;
            ok = file.ReadInt32(ignored);
        } else if (field.elementSize == 8) {
            ok = file.ReadDoubles(static_cast<double*>(field.address), field.count);
        } else {
            ok = file.ReadInt32s(static_cast<int32_t*>(field.address), field.count);
        }
    }
    ok = ok && LoadStrings(file);
    if (file.Version() != CurrentDataVersion)
        RegisterFields(CurrentDataVersion);
    return ok;
}

bool DataRecord::LoadStrings(DataFile& file)
{
    int32_t stringCount = 0;
    if (!file.ReadInt32(stringCount))
        return false;
    for (int32_t i = 0; i < stringCount; ++i) {
        if (static_cast<std::size_t>(i) >= strings_.size()) {
            vector_detail::ReportBadIndex(i, static_cast<long long>(strings_.size()));
            file.Fail("too many strings", true);
            return false;
        }
        if (!file.ReadString(*strings_[i]))
            return false;
    }
    return true;
}

void DataRecord::SaveBody(DataFile& file)
{
    RegisterFields(CurrentDataVersion);
    file.WriteInt32(static_cast<int32_t>(fields_.size()));
    for (const FieldDesc& field : fields_) {
        if (field.address == nullptr) {
            file.WriteInt32(0);
        } else if (field.elementSize == 8) {
            file.WriteDoubles(static_cast<const double*>(field.address), field.count);
        } else {
            file.WriteInt32s(static_cast<const int32_t*>(field.address), field.count);
        }
    }
    SaveStrings(file);
}

void DataRecord::SaveStrings(DataFile& file)
{
    file.WriteInt32(static_cast<int32_t>(strings_.size()));
    for (std::string* text : strings_) {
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

void DataRecord::Clear()
{
    RegisterFields(CurrentDataVersion);
    for (const FieldDesc& field : fields_)
        if (field.address != nullptr)
            std::memset(field.address, 0, static_cast<std::size_t>(field.elementSize) * field.count);
    for (std::string* text : strings_)
        text->clear();
}

void DataRecord::CopyFrom(DataRecord& source)
{
    RegisterFields(CurrentDataVersion);
    source.RegisterFields(CurrentDataVersion);
    const std::size_t fieldCount = std::min(fields_.size(), source.fields_.size());
    for (std::size_t i = 0; i < fieldCount; ++i) {
        const FieldDesc& to = fields_[static_cast<int>(i)];
        const FieldDesc& from = source.fields_[static_cast<int>(i)];
        if (to.address != nullptr && from.address != nullptr && to.elementSize == from.elementSize)
            std::memcpy(to.address, from.address, static_cast<std::size_t>(to.elementSize) * std::min(to.count, from.count));
    }
    const std::size_t stringCount = std::min(strings_.size(), source.strings_.size());
    for (std::size_t i = 0; i < stringCount; ++i)
        *strings_[static_cast<int>(i)] = *source.strings_[static_cast<int>(i)];
}

void DataRecord::StripCR()
{
    // A copied record has no descriptors of its own yet; after a load or a save the lists
    // already describe the current layout of this record.
    if (fields_.empty() && strings_.empty())
        RegisterFields(CurrentDataVersion);
    for (std::string* text : strings_)
        text->erase(std::remove(text->begin(), text->end(), '\r'), text->end());
}

int DataRecord::LoadFromFile(const char* path, int stripCR)
{
    DataStream file = OpenDataFile(path);
    if (!file)
        return 0;
    const bool loaded = Load(*file);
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

int DataRecord::LoadNewestNumbered(const char* name, const char* ext, int stripCR)
{
    std::string base;
    ChangeExtension(base, name != nullptr ? name : "", ext);
    if (base.size() + 4 > kMaxDataPathBytes)
        return 0;
    for (int number = 999; number >= 0; --number) {
        std::string candidate;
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
    if (!file.ReadCount(count, 4))
        return false;
    list.assign(static_cast<std::size_t>(count), 0);
    for (int32_t& value : list)
        if (!file.ReadInt32(value))
            return false;
    return true;
}

void SaveIntList(DataFile& file, const Vector<int32_t>& list)
{
    file.WriteInt32(static_cast<int32_t>(list.size()));
    for (int32_t value : list)
        file.WriteInt32(value);
}
