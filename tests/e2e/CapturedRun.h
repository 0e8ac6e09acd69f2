#pragma once
// What a run of the real player leaves to check besides its exit code: the report file's lines
// and the frames kept by PLAYER_FRAME_CAPTURE ("N:folder", every Nth presented frame as
// folder/frame_NNNNNN.bmp).
#include "tests/e2e/PlayerProcess.h"

#include "platform/display/BmpReader.h"
#include "platform/display/FrameConverter.h"

#include <algorithm>
#include <optional>
#include <span>

namespace e2e {

// The lines a clean run's report holds: the version, machine, display and font reports.
inline constexpr const char* kReportLinePrefixes[] = {
    "App : ",   "OS : ",   "CPU : ",        "Mem Total : ", "Mem Free : ", "Vir Total : ", "Vir Free : ",
    "HD Free : ", "Mode : ", "Bpp : ",     "VRAM Total : ", "VRAM Free : ", "RR : ",     "MIDI soundfont: ",
    "Font16 : ",
};

inline std::vector<std::string> UnexpectedReportLines(const std::string& report)
{
    std::vector<std::string> unexpected;
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        bool known = false;
        for (const char* prefix : kReportLinePrefixes)
            known = known || line.rfind(prefix, 0) == 0;
        if (!known)
            unexpected.push_back(line);
    }
    return unexpected;
}

// The number of the last frame kept in a capture folder (0 when none was).
inline std::int64_t LastCapturedFrame(const fs::path& folder)
{
    std::int64_t last = 0;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("frame_", 0) == 0)
            last = std::max<std::int64_t>(last, std::stoll(name.substr(6, 6)));
    }
    return last;
}

// The kept frame presented as number (-1: the last one kept), nullopt when it was not kept.
inline std::optional<platform::XrgbFrame> CapturedFrame(const fs::path& folder, std::int64_t number)
{
    if (number == -1)
        number = LastCapturedFrame(folder);
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.bmp", static_cast<long long>(number));
    const std::string bytes = ReadFile(folder / name);
    const platform::BmpReadResult read = platform::ReadBmp(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!read.ok || read.image.width != platform::kFrameWidth || read.image.height != platform::kFrameHeight)
        return std::nullopt;
    platform::XrgbFrame frame;
    frame.number = static_cast<std::uint64_t>(number);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = 0xFF000000u | read.image.Rgb(x, y);
    return frame;
}

} // namespace e2e
