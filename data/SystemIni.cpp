#include "data/SystemIni.h"

#include "base/Report.h"
#include "platform/WholeFileRead.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kMaxLines = 10000;
constexpr std::size_t kMaxTextBytes = 2047;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// atoi: optional sign and leading digits, anything else 0; saturates instead of overflowing.
int ValueOf(const std::string& text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(value);
}

} // namespace

IniValuesTable IniValues;

Vector<IniKeyRef> StandardIniKeys()
{
    return {{"Direct3D", 0}, {"Bgm", 1},       {"SeVolume", 0}, {"WindowMode", 1},
            {"Bpp", 0},      {"FrameRate", 60}, {"VSync", 2},    {"TestMode", 1}};
}

void SetIniDefaults(int* slots, const Vector<IniKeyRef>& keys)
{
    for (int k = 0; k < kIniSlotCount; ++k)
        slots[k] = keys[k].defaultValue;
}

int ParseSystemIni(const std::string& bytes, int* slots, const Vector<IniKeyRef>& keys)
{
    std::size_t position = 0;
    const auto atEnd = [&] { return position >= bytes.size(); };
    bool knownKeySeen = false;

    for (int line = 0; line < kMaxLines; ++line) {
        // The key part: blanks dropped wherever they stand, ended by "=" or a line feed.
        std::string key;
        bool sawEquals = false;
        while (true) {
            if (atEnd())
                return 0; // the file ended before "Exit"
            const char c = bytes[position++];
            if (c == '\0')
                return knownKeySeen ? 1 : 0;
            if (c == '\n')
                break;
            if (c == '=') {
                sawEquals = true;
                break;
            }
            if (IsBlank(c))
                continue;
            if (key.size() >= kMaxTextBytes)
                return 0;
            key.push_back(c);
        }
        if (!sawEquals) {
            if (key == "Exit")
                return 1;
            continue; // a line without "=" is ignored
        }

        // The value: right after "=", up to a blank, "/", line feed or zero byte. What follows a
        // blank or "/" is read as the start of another line.
        std::string value;
        while (!atEnd()) {
            const char c = bytes[position];
            if (c == ' ' || c == '\t' || c == '/' || c == '\n' || c == '\0')
                break;
            if (value.size() >= kMaxTextBytes)
                return 0;
            value.push_back(c);
            ++position;
        }
        if (!atEnd() && bytes[position] != '\0')
            ++position; // the byte that ended the value

        for (int k = 0; k < kIniSlotCount && k < static_cast<int>(keys.size()); ++k)
            if (keys[k].name == key) {
                slots[k] = ValueOf(value);
                knownKeySeen = true;
                break;
            }
    }
    return knownKeySeen ? 1 : 0;
}

int ReadSystemIni(const char* path, int* slots, const Vector<IniKeyRef>& keys)
{
    std::string bytes;
    const platform::WholeFileRead got = platform::ReadWholeGameFile(path, kMaxSystemIniBytes, bytes);
    if (got != platform::WholeFileRead::Ok) {
        if (got != platform::WholeFileRead::NotFound)
            ReportPrintf("%s : %s", path, platform::DescribeRead(got, kMaxSystemIniBytes).c_str());
        return 0;
    }
    return ParseSystemIni(bytes, slots, keys);
}
