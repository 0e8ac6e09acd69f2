#pragma once
// What the report says about the machine. Linux has no DirectX diagnostics and no Windows version
// table: those answers say what a current system would (the version checks hold), and figures that
// have no Linux source are reported as 0, never invented.
#include "media/graphics/DisplayReport.h"

#include <string>

// Writes "%s %s PID %d Build %d" (system name, release, platform id, build) to out when given;
// returns 1. The version pair is that of a current system, so every IsOSVersionAtLeast check of the
// game holds.
int GetOSName(char* out, int* major, int* minor);
bool IsOSVersionAtLeast(int major, int minor);

struct CpuInfo {
    std::string vendor; // 12 characters of the basic identification
    std::string brand;  // 48 characters of the extended brand, when reported
    int clockMHz = 0;
};
// The clock from a short measurement of the time-stamp counter, else the kernel's figure.
CpuInfo GetCPUInfo();

// 9 on current systems (the Direct3D set-up's driver check).
int GetDisplayDriverDDIVersion();

// Physical memory from the system; a 32-bit address space has no Linux counterpart, so the
// virtual figures are 0.
struct SystemMemory {
    double totalPhysical = 0;
    double freePhysical = 0;
    double totalVirtual = 0;
    double freeVirtual = 0;
};
SystemMemory GetSystemMemory();

// Free bytes for the user on the current drive, capped at 2147483647; 0 when unknown.
double FreeDiskBytes();

// Largest size the OS-name text can take, including the terminator.
inline constexpr int kOsNameBuffer = 512;

// The machine report: OS, CPU, memory, free disk (the CPU clock is measured over 20 ms).
int ReportSystemInfo();


// The display report; detailed adds the Direct3D lines. 0 when the file cannot be opened.
int ReportDisplayInfo(const DisplayReportData& display, int detailed);
