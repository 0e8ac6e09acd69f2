#pragma once
// The report file "Report_Game.txt": created empty at every start; it receives the version line,
// the machine and display reports and the error lines of every subsystem. Each call appends whole
// lines and closes the file again; appends from the three threads never overwrite each other.
#include "shell/TextFormat.h"

#include <string>
#include <string_view>
#include <vector>

// Creates the file empty and remembers its path; 0 when it cannot be created.
int ReportOpen(const char* path);

// Appends one formatted line; 0 when the file cannot be opened.
int ReportPrintf(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);

// Appends an already formatted text as a line, unchanged (a "%" stays a "%").
int ReportLine(std::string_view text);

// Formats into 1024 bytes, appends the text and passes it to the trace log.
int ReportError(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);

// As ReportError, then shows the same text in the error box (only when the line was written).
int ReportErrorBox(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);

// The machine report: OS, CPU, memory, free disk. Takes about one second (the CPU clock is
// measured over one second).
int ReportSystemInfo();

// What the graphics layer knows of the display set-up, for the display report.
struct DisplayReportData {
    bool windowed = true;
    int bitsPerPixel = 0;
    bool hasDirectDraw = false; // the DirectDraw back end: video memory and refresh rate lines
    double videoMemoryTotalBytes = 0;
    double videoMemoryFreeBytes = 0;
    unsigned refreshRate = 0;
    bool direct3D = false;
    std::vector<std::string> direct3DLines; // the Direct3D report, already formatted
};

// The display report; detailed adds the Direct3D lines. 0 when the file cannot be opened.
int ReportDisplayInfo(const DisplayReportData& display, int detailed);

// The path given to ReportOpen (empty before it succeeded).
[[nodiscard]] std::string ReportPath();

// Appends text and "\n" to a file in one write under the process-wide log lock; shared with the
// trace log. create replaces the file's content.
bool AppendLogLine(const std::string& path, std::string_view text, bool create = false);
