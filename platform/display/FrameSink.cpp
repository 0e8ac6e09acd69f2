/*
 * Counts presented frames, keeps a copy of the latest due one and can write it as a BMP file. One
 * mutex guards the counters, the request flag and the kept frame, so other threads may request or
 * read while frames arrive.
 */
#include "platform/display/FrameSink.h"

#include "platform/display/BmpWriter.h"

#include <cstdio>
#include <fstream>

namespace platform {

FrameCapture::FrameCapture(unsigned everyNth, std::filesystem::path folder)
    : everyNth_(everyNth), folder_(std::move(folder))
{
}

void FrameCapture::PresentFrame(const XrgbFrame& frame)
{
    std::lock_guard<std::mutex> hold(lock_);
    ++seen_;
    // seen_ is raised first, so everyNth_ 3 keeps frames 3, 6 and 9. The test for 0 must precede
    // the modulo.
    const bool due = requested_ || (everyNth_ != 0 && seen_ % everyNth_ == 0);
    if (!due)
        return;
    // A frame that was due anyway also answers the request, and several requests before it count
    // as one.
    requested_ = false;
    ++kept_;
    last_ = frame;
    if (!folder_.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%06llu.bmp", static_cast<unsigned long long>(seen_));
        WriteFrameBmp(frame, folder_ / name);
    }
}

void FrameCapture::RequestCapture()
{
    std::lock_guard<std::mutex> hold(lock_);
    requested_ = true;
}

std::uint64_t FrameCapture::FramesSeen() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return seen_;
}

std::uint64_t FrameCapture::FramesKept() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return kept_;
}

std::optional<XrgbFrame> FrameCapture::LastKept() const
{
    std::lock_guard<std::mutex> hold(lock_);
    return last_;
}

bool WriteFrameBmp(const XrgbFrame& frame, const std::filesystem::path& file)
{
    std::vector<std::uint32_t> rgb(frame.pixels.size());
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = frame.pixels[i] & 0x00FFFFFFu;
    const std::vector<std::uint8_t> bytes = EncodeBmpRgb(frame.width, frame.height, rgb, 24);
    if (bytes.empty())
        return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

} // namespace platform
