#include "platform/Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>

namespace platform::cp932 {

std::size_t CutLength(std::string_view text, std::size_t maxBytes)
{
    // Walked whole even when the text fits: a text that already ends in a lone lead byte (cut
    // by vsnprintf, say) loses that byte too.
    const std::size_t limit = std::min(text.size(), maxBytes);
    std::size_t position = 0;
    while (position < limit) {
        const std::size_t width = IsLeadByte(static_cast<unsigned char>(text[position])) ? 2 : 1;
        if (position + width > limit)
            break;
        position += width;
    }
    return position;
}

std::string Cut(std::string_view text, std::size_t maxBytes)
{
    return std::string(text.substr(0, CutLength(text, maxBytes)));
}

namespace {

// One conversion; on an unconvertible byte either fails (strict) or writes '?' and skips a byte.
bool Convert(const char* to, const char* from, std::string_view input, std::string& out, bool strict)
{
    iconv_t handle = iconv_open(to, from);
    if (handle == reinterpret_cast<iconv_t>(-1))
        return false;
    std::unique_ptr<void, int (*)(iconv_t)> closer(handle, iconv_close);

    out.clear();
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[512];
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(handle, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1))
            continue;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (a lead byte at the end): a byte that does not convert.
        if (strict)
            return false;
        out.push_back('?');
        ++in;
        --inLeft;
    }
    return true;
}

} // namespace

std::string ToUtf8(std::string_view cp932Text)
{
    std::string out;
    Convert("UTF-8", "CP932", cp932Text, out, false);
    return out;
}

std::string FromUtf8(std::string_view utf8Text)
{
    std::string out;
    Convert("CP932", "UTF-8", utf8Text, out, false);
    return out;
}

bool TryToUtf8(std::string_view cp932Text, std::string& out)
{
    return Convert("UTF-8", "CP932", cp932Text, out, true);
}

bool TryFromUtf8(std::string_view utf8Text, std::string& out)
{
    return Convert("CP932", "UTF-8", utf8Text, out, true);
}

} // namespace platform::cp932

namespace platform {

const char* Sjis(const char* utf8Literal)
{
    // Keyed by the literal's address: a literal lives for the whole run, and so does its copy.
    static std::mutex lock;
    static std::map<const char*, std::string> converted;
    std::lock_guard guard(lock);
    auto found = converted.find(utf8Literal);
    if (found == converted.end())
        found = converted.emplace(utf8Literal, cp932::FromUtf8(utf8Literal)).first;
    return found->second.c_str();
}

} // namespace platform
