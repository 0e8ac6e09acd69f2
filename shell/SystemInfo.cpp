#include "shell/SystemInfo.h"

#include "base/Report.h"
#include "platform/Clock.h"

#include <cpuid.h>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>
#include <x86intrin.h>

namespace {

// Linux answers the game's version checks as the newest Windows version the game knows would.
constexpr int kCurrentMajor = 6;
constexpr int kCurrentMinor = 2;

int BuildNumber(const char* release)
{
    // "6.1.0-18-amd64" -> 0: the third number of the kernel release.
    int major = 0;
    int minor = 0;
    int patch = 0;
    if (std::sscanf(release, "%d.%d.%d", &major, &minor, &patch) == 3)
        return patch;
    return 0;
}

double MonotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int GetOSName(char* out, int* major, int* minor)
{
    if (out != nullptr) {
        utsname name{};
        if (uname(&name) == 0)
            std::snprintf(out, kOsNameBuffer, "%s %s PID %d Build %d", name.sysname, name.release, 0, BuildNumber(name.release));
        else
            std::snprintf(out, kOsNameBuffer, "%s %s PID %d Build %d", "", "", 0, 0);
    }
    if (major != nullptr)
        *major = kCurrentMajor;
    if (minor != nullptr)
        *minor = kCurrentMinor;
    return 1;
}

bool IsOSVersionAtLeast(int major, int minor)
{
    int ownMajor = 0;
    int ownMinor = 0;
    GetOSName(nullptr, &ownMajor, &ownMinor);
    return ownMajor > major || (ownMajor == major && ownMinor >= minor);
}

CpuInfo GetCPUInfo()
{
    CpuInfo info;
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return info;
    char vendor[13] = {};
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    info.vendor = vendor;

    if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) != 0 && eax >= 0x80000004) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned regs[4] = {};
            __get_cpuid(0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
        info.brand = brand;
    }

    // Time-stamp cycles over one second of the millisecond clock. The thread sleeps meanwhile: the
    // counter runs at a constant rate on every current processor, so nothing needs to spin.
    const std::uint32_t startMs = platform::NowMs();
    const double startSeconds = MonotonicSeconds();
    const unsigned long long startCycles = __rdtsc();
    while (platform::NowMs() - startMs < 1000)
        platform::SleepMs(10);
    const unsigned long long cycles = __rdtsc() - startCycles;
    const double seconds = MonotonicSeconds() - startSeconds;
    if (seconds > 0)
        info.clockMHz = static_cast<int>(static_cast<double>(cycles) / seconds / 1e6);
    return info;
}

int GetDisplayDriverDDIVersion()
{
    return IsOSVersionAtLeast(6, 0) ? 9 : 99999;
}

SystemMemory GetSystemMemory()
{
    SystemMemory memory;
    struct sysinfo info{};
    if (sysinfo(&info) == 0) {
        memory.totalPhysical = static_cast<double>(info.totalram) * info.mem_unit;
        memory.freePhysical = static_cast<double>(info.freeram) * info.mem_unit;
    }
    return memory;
}

double FreeDiskBytes()
{
    struct statvfs disk{};
    if (statvfs(".", &disk) != 0)
        return 0;
    const double bytes = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
    return bytes >= 2147483648.0 ? 2147483647.0 : bytes;
}

int ReportSystemInfo()
{
    if (ReportPath().empty())
        return 0;
    constexpr double kMegabyte = 1.0 / (1024.0 * 1024.0);
    char osName[kOsNameBuffer] = {};
    int major = 0;
    int minor = 0;
    GetOSName(osName, &major, &minor);
    ReportPrintf("OS : %s", osName);

    const CpuInfo cpu = GetCPUInfo();
    ReportPrintf("CPU : %s %s %d", cpu.vendor.c_str(), cpu.brand.c_str(), cpu.clockMHz);

    const SystemMemory memory = GetSystemMemory();
    ReportPrintf("Mem Total : %.3fMB", memory.totalPhysical * kMegabyte);
    ReportPrintf("Mem Free : %3.fMB", memory.freePhysical * kMegabyte);
    ReportPrintf("Vir Total : %.3fMB", memory.totalVirtual * kMegabyte);
    ReportPrintf("Vir Free : %3.fMB", memory.freeVirtual * kMegabyte);
    return ReportPrintf("HD Free : %3.fMB", FreeDiskBytes() * kMegabyte);
}

int ReportDisplayInfo(const DisplayReportData& display, int detailed)
{
    if (!ReportPrintf("Mode : %s", display.windowed ? "Window" : "Fullscreen"))
        return 0;
    ReportPrintf("Bpp : %d", display.bitsPerPixel);
    if (display.hasDirectDraw) {
        constexpr double kMegabyte = 1.0 / (1024.0 * 1024.0);
        ReportPrintf("VRAM Total : %.3fMB", display.videoMemoryTotalBytes * kMegabyte);
        ReportPrintf("VRAM Free : %.3fMB", display.videoMemoryFreeBytes * kMegabyte);
        ReportPrintf("RR : %u", display.refreshRate);
    }
    if (display.direct3D && detailed)
        for (const std::string& line : display.direct3DLines)
            ReportLine(line);
    return 1;
}
