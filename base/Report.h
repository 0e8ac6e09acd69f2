#pragma once
// The report file "Report_Game.txt": created empty at every start; it receives the version line,
// the machine and display reports and the error lines of every subsystem. Each call appends whole
// lines and closes the file again; appends from the three threads never overwrite each other.
#include "base/LogFile.h"
#include "base/TextFormat.h"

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

// A text thrown by a scene's initialisation or by the scene switch: written to the trace log, to
// the report and to the error box (as data, never as a format), then the main window is asked to
// close. Without the report and the box a failed scene set-up would end the program without a word.
void DebugLogFatal(const char* text);

// The path given to ReportOpen (empty before it succeeded).
[[nodiscard]] std::string ReportPath();
