/*
 * Turns a text of timed key presses and releases into a list ordered by frame and replays it into
 * the key table. Parse cuts the text into items, ParseItem and VirtualKeyFromName decode each one,
 * and a single bad item rejects the whole script. ApplyFrame then walks the list with a cursor
 * that only moves forward, so an item is played once and a lower frame number replays nothing.
 */
#include "platform/input/InputScript.h"

#include "platform/WinConstants.h"
#include "platform/input/KeyTable.h"
#include "platform/input/VirtualKeys.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

struct NamedKey {
    std::string_view name;
    int virtualKey;
};

// Names are in upper case because VirtualKeyFromName compares them with the upper-cased input; an
// entry in lower case would never match.
constexpr NamedKey kNames[] = {
    {"LEFT", VK_LEFT}, {"RIGHT", VK_RIGHT}, {"UP", VK_UP}, {"DOWN", VK_DOWN},
    {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"ESC", VK_ESCAPE},
    {"SPACE", VK_SPACE}, {"TAB", VK_TAB}, {"BACK", VK_BACK}, {"SHIFT", VK_SHIFT},
    {"CONTROL", VK_CONTROL}, {"CTRL", VK_CONTROL}, {"ALT", VK_MENU},
};

std::string Upper(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        // The cast keeps bytes above 0x7F from reaching toupper as negative values, for which its
        // behaviour is undefined.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

bool IsSeparator(char c)
{
    return c == ',' || c == ';' || std::isspace(static_cast<unsigned char>(c)) != 0;
}

// One item "<frame>+<key>" or "<frame>-<key>".
std::optional<ScriptedKey> ParseItem(std::string_view item)
{
    // The first sign splits the item, so "-5+Z" has its sign at position 0 and is refused for want
    // of a frame number.
    const std::size_t sign = item.find_first_of("+-");
    if (sign == 0 || sign == std::string_view::npos) {
        return std::nullopt;
    }
    std::int64_t frame = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + sign, frame);
    // The number must end exactly at the sign: "12x+Z" stops at the x and is refused, as is a
    // frame too large for 64 bits.
    if (ec != std::errc() || end != item.data() + sign || frame < 0) {
        return std::nullopt;
    }
    const int key = VirtualKeyFromName(item.substr(sign + 1));
    if (key == 0) {
        return std::nullopt;
    }
    return ScriptedKey{frame, key, item[sign] == '+'};
}

} // namespace

int VirtualKeyFromName(std::string_view name)
{
    const std::string upper = Upper(name);
    // This test comes before the function keys, so "F" alone is the letter F.
    if (upper.size() == 1 && (std::isupper(static_cast<unsigned char>(upper[0])) ||
                              std::isdigit(static_cast<unsigned char>(upper[0])))) {
        return upper[0];
    }
    // The prefix is compared in upper case because the name was already converted: "0x5a" arrives
    // as "0X5A" and gives 0x5A.
    if (upper.size() > 2 && upper.starts_with("0X")) {
        int code = 0;
        const auto [end, ec] = std::from_chars(upper.data() + 2, upper.data() + upper.size(), code, 16);
        return ec == std::errc() && end == upper.data() + upper.size() && code > 0 && code < kVirtualKeyCount
                   ? code
                   : 0;
    }
    if (upper.size() >= 2 && upper[0] == 'F') {
        int number = 0;
        const auto [end, ec] = std::from_chars(upper.data() + 1, upper.data() + upper.size(), number);
        // "F5" gives VK_F1 + 4; "F25" fails the range, matches no name below and ends as 0.
        if (ec == std::errc() && end == upper.data() + upper.size() && number >= 1 && number <= 24) {
            return VK_F1 + number - 1;
        }
    }
    for (const NamedKey& named : kNames) {
        if (named.name == upper) {
            return named.virtualKey;
        }
    }
    return 0;
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error)
{
    InputScript script;
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (text[pos] == '#') {
            const std::size_t lineEnd = text.find('\n', pos);
            pos = lineEnd == std::string_view::npos ? text.size() : lineEnd;
            continue;
        }
        if (IsSeparator(text[pos])) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !IsSeparator(text[end]) && text[end] != '#') {
            ++end;
        }
        const std::string_view item = text.substr(pos, end - pos);
        const std::optional<ScriptedKey> key = ParseItem(item);
        if (!key) {
            error = "input script: bad item \"" + std::string(item) + "\"";
            return std::nullopt;
        }
        script.keys_.push_back(*key);
        pos = end;
    }
    // The sort must be stable: in "5+Z 5-Z" both items have frame 5, and swapping them would leave
    // Z held.
    std::stable_sort(script.keys_.begin(), script.keys_.end(),
                     [](const ScriptedKey& a, const ScriptedKey& b) { return a.frame < b.frame; });
    error.clear();
    return script;
}

std::optional<InputScript> InputScript::FromEnvironment(std::string& error)
{
    error.clear();
    const char* value = std::getenv("PLAYER_INPUT_SCRIPT");
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    if (value[0] != '@') {
        return Parse(value, error);
    }
    // Binary mode passes the bytes on unchanged; the '\r' of a Windows line end is white space to
    // IsSeparator.
    std::ifstream file(value + 1, std::ios::binary);
    if (!file) {
        error = std::string("input script: cannot open ") + (value + 1);
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

void InputScript::ApplyFrame(std::int64_t frame)
{
    // If frame 10 was the last one played and 13 comes next, the items of 11, 12 and 13 are
    // applied in that order.
    while (next_ < keys_.size() && keys_[next_].frame <= frame) {
        SetKeyHeld(keys_[next_].virtualKey, keys_[next_].held);
        ++next_;
    }
}

} // namespace platform
