#pragma once
// Builds record-file bytes by hand, for files of older versions and for damaged files; the
// fixture that gives each test fresh global database state is in tests/support/DatabaseTest.h.
#include "data/DataRecord.h"
#include "tests/support/DatabaseTest.h"

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace record_test {

class Bytes {
public:
    Bytes& I32(int32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<char>(static_cast<uint32_t>(value) >> (8 * i)));
        return *this;
    }
    Bytes& Ints(std::initializer_list<int32_t> values)
    {
        for (int32_t value : values)
            I32(value);
        return *this;
    }
    Bytes& Zeros(int count)
    {
        for (int i = 0; i < count; ++i)
            I32(0);
        return *this;
    }
    Bytes& F64(double value)
    {
        const auto bits = std::bit_cast<uint64_t>(value);
        I32(static_cast<int32_t>(bits));
        return I32(static_cast<int32_t>(bits >> 32));
    }
    Bytes& Str(std::string_view text)
    {
        I32(static_cast<int32_t>(text.size() + 1));
        if (!text.empty()) {
            bytes_.append(text);
            bytes_.push_back('\0');
        }
        return *this;
    }
    Bytes& Raw(std::string_view raw)
    {
        bytes_.append(raw);
        return *this;
    }
    [[nodiscard]] const std::string& str() const { return bytes_; }
    operator std::string() const { return bytes_; }

private:
    std::string bytes_;
};

// Hex digits of bytes, for readable failures: "02 00 00 00 ...".
inline std::string Hex(std::string_view bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty())
            out.push_back(' ');
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// The bytes a record's Save writes as a whole record file.
template <typename Record>
std::string SavedFile(Record& record)
{
    DataStream file = CreateDataBytes();
    record.Save(*file);
    return file->Bytes();
}

// Loads a record from the bytes of a whole file; false when the load fails.
template <typename Record>
bool LoadedFile(Record& record, std::string bytes)
{
    DataStream file = OpenDataBytes(std::move(bytes));
    return record.Load(*file) && !file->Failed();
}

} // namespace record_test

namespace record_test {

// The body of record as a file of an older version would hold it: the blocks and strings that
// version registers (the record's own lists are not included).
inline std::string BodyAtVersion(DataRecord& record, int32_t version)
{
    record.RegisterFields(version);
    Bytes bytes;
    bytes.I32(static_cast<int32_t>(record.Fields().size()));
    for (const FieldDesc& field : record.Fields())
        for (int32_t k = 0; k < field.count; ++k) {
            if (field.address == nullptr)
                bytes.I32(0);
            else if (field.elementSize == 8)
                bytes.F64(static_cast<const double*>(field.address)[k]);
            else
                bytes.I32(static_cast<const int32_t*>(field.address)[k]);
        }
    bytes.I32(static_cast<int32_t>(record.Strings().size()));
    for (const std::string* text : record.Strings())
        bytes.Str(*text);
    record.RegisterFields(CurrentDataVersion);
    return bytes;
}

template <typename Record>
std::string ListBody(Vector<Record>& list)
{
    Bytes bytes;
    bytes.I32(static_cast<int32_t>(list.size()));
    for (Record& element : list)
        bytes.Raw(BodyAtVersion(element, CurrentDataVersion));
    return bytes;
}

} // namespace record_test
