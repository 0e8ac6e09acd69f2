#include "platform/AtomicFile.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace platform {

AtomicFileWriter::AtomicFileWriter(std::filesystem::path target) : target_(std::move(target))
{
    std::string pattern = target_.string() + ".tmp-XXXXXX";
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) {
        ok_ = false;
        return;
    }
    temporary_ = pattern;
    file_ = fdopen(descriptor, "wb");
    if (file_ == nullptr) {
        close(descriptor);
        Discard();
        ok_ = false;
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    Discard();
}

bool AtomicFileWriter::Write(const void* data, std::size_t size)
{
    if (!Ok())
        return false;
    if (size > 0 && std::fwrite(data, 1, size, file_) != size)
        ok_ = false;
    return ok_;
}

bool AtomicFileWriter::Commit()
{
    if (!Ok()) {
        Discard();
        return false;
    }
    bool done = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
    done = (std::fclose(file_) == 0) && done;
    file_ = nullptr;
    if (done) {
        std::error_code error;
        std::filesystem::rename(temporary_, target_, error);
        done = !error;
    }
    if (done)
        temporary_.clear();
    else
        Discard();
    ok_ = done;
    return done;
}

void AtomicFileWriter::Discard()
{
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temporary_.empty()) {
        std::error_code error;
        std::filesystem::remove(temporary_, error);
        temporary_.clear();
    }
}

bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes)
{
    AtomicFileWriter writer(target);
    writer.Write(bytes);
    return writer.Commit();
}

} // namespace platform
