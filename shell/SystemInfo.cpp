/*
 * Collects facts about the operating system, processor, memory, disk and display and prints them
 * as report lines. ReportSystemInfo calls the individual queries in turn, and a query whose source
 * fails leaves zeros or empty text, so the report still goes on. Version answers come from two
 * constants, not from the running kernel. The processor is identified by CPUID on x86 and by
 * /proc/cpuinfo elsewhere, with one kernel clock figure as the shared fallback. Nothing is cached:
 * another GetCPUInfo call measures again.
 */
#include "shell/SystemInfo.h"

#include "base/Report.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#if defined(__x86_64__) || defined(__i386__)
#define PLAYER_X86_IDENTIFICATION 1
#include <cpuid.h>
#include <x86intrin.h>
#endif

namespace {

// Linux answers the game's version checks as the newest Windows version the game knows would.
constexpr int kCurrentMajor = 6;
// With 6.2, checks for 6.0, 6.1 and 6.2 hold, as does one for a lower major; a check for 6.3 or
// 10.0 fails.
constexpr int kCurrentMinor = 2;

int BuildNumber(const char* release)
{
    // "6.1.0-18-amd64" -> 0: the third number of the kernel release.
    int major = 0;
    int minor = 0;
    int patch = 0;
    // All three numbers must be read. "5.15.133-generic" gives 133, the suffix being ignored,
    // while "6.1-rc3" yields two numbers and so 0.
    if (std::sscanf(release, "%d.%d.%d", &major, &minor, &patch) == 3)
        return patch;
    return 0;
}

double MonotonicSeconds()
{
    timespec now{};
    // The raw clock is not slewed by time synchronisation, which would otherwise distort the
    // cycles-per-second division.
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

} // namespace

int GetOSName(char* out, int* major, int* minor)
{
    // A null out skips the kernel query, which is how IsOSVersionAtLeast asks for the numbers
    // alone. A given out must have room for kOsNameBuffer bytes, since that is the bound handed to
    // snprintf.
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
    // The minor number counts only when the majors are equal: 5.9 passes because 6 > 5, although 2
    // < 9.
    return ownMajor > major || (ownMajor == major && ownMinor >= minor);
}

namespace {

// The value of the first "key : value" line of /proc/cpuinfo whose key is key.
std::string CpuInfoValue(const char* key)
{
    std::ifstream in("/proc/cpuinfo");
    std::string line;
    const std::size_t keyLength = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, keyLength, key) != 0)
            continue;
        const std::size_t colon = line.find(':', keyLength);
        // Only blanks may stand between key and colon. A search for "model" thus passes over
        // "model name : ...", which the prefix test alone would accept.
        if (colon == std::string::npos || line.find_first_not_of(" \t", keyLength) != colon)
            continue;
        // A matching key with nothing after its colon ends the search with an empty string, the
        // same result as a key that was not found.
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return {};
}

// The kernel's figure: the highest clock the cpufreq driver reports, else the current one.
int KernelClockMHz()
{
    std::ifstream maxFreq("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
    long long kHz = 0;
    // The file holds kilohertz: 3600000 becomes 3600. Where it is missing, the extraction fails
    // and the /proc/cpuinfo figure is used.
    if (maxFreq >> kHz && kHz > 0)
        return static_cast<int>(kHz / 1000);
    const std::string mhz = CpuInfoValue("cpu MHz");
    return mhz.empty() ? 0 : static_cast<int>(std::strtod(mhz.c_str(), nullptr));
}

#ifdef PLAYER_X86_IDENTIFICATION
// Time-stamp cycles over a short sleep, against the monotonic clock: the counter runs at a constant
// rate on every current processor, so a few milliseconds give the figure to a fraction of a
// percent without holding up the start.
int TimeStampClockMHz()
{
    constexpr long kSpanNs = 20'000'000;
    // Clock and counter are read in the same order before and after the sleep, so both spans
    // contain about the same overhead.
    const double startSeconds = MonotonicSeconds();
    const unsigned long long startCycles = __rdtsc();
    timespec pause{0, kSpanNs};
    nanosleep(&pause, nullptr);
    const unsigned long long cycles = __rdtsc() - startCycles;
    // Divides by the time that really passed, because nanosleep can overrun or be cut short by a
    // signal. 60,000,000 cycles in 0.02 s give 3e9 per second, so 3000 MHz.
    const double seconds = MonotonicSeconds() - startSeconds;
    return seconds > 0 ? static_cast<int>(static_cast<double>(cycles) / seconds / 1e6) : 0;
}
#endif

} // namespace

CpuInfo GetCPUInfo()
{
    CpuInfo info;
#ifdef PLAYER_X86_IDENTIFICATION
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // When basic identification is not available, the defaults go back as they are: empty texts
    // and a clock of 0.
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0)
        return info;
    // CPUID spreads the 12 letters over EBX, EDX, ECX in that order, so copying them in
    // alphabetical register order would scramble the name. The zeroed 13th byte ends the string.
    char vendor[13] = {};
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    info.vendor = vendor;

    // This leaf returns the highest extended leaf in eax. The brand needs 0x80000002 to
    // 0x80000004, each giving 16 bytes; the last lands at 32 to 47, and byte 48 stays the
    // terminator.
    if (__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) != 0 && eax >= 0x80000004) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            unsigned regs[4] = {};
            __get_cpuid(0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
            std::memcpy(brand + leaf * 16, regs, 16);
        }
        info.brand = brand;
    }
    info.clockMHz = TimeStampClockMHz();
#else
    // Other processors have no such instruction: the kernel's description stands in for it.
    info.vendor = CpuInfoValue("vendor_id");
    if (info.vendor.empty())
        info.vendor = CpuInfoValue("CPU implementer");
    info.brand = CpuInfoValue("model name");
    if (info.brand.empty())
        info.brand = CpuInfoValue("Hardware");
#endif
    // Also the normal path on processors other than x86, where clockMHz still has its initial 0.
    if (info.clockMHz <= 0)
        info.clockMHz = KernelClockMHz();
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
        // The counts are in units of mem_unit bytes. Converting to double before multiplying keeps
        // a large total from wrapping where unsigned long has 32 bits.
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
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize; blocks reserved for
    // root are left out.
    const double bytes = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
    return bytes >= 2147483648.0 ? 2147483647.0 : bytes;
}

int ReportSystemInfo()
{
    // Leaves before the CPU measurement, so a run without a report does not pay for its sleep.
    if (ReportPath().empty())
        return 0;
    // A factor to multiply by, not a divisor: 2097152 bytes times it is 2.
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
    // The first line doubles as the test of the report: if it cannot be printed, the rest is not
    // tried.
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
