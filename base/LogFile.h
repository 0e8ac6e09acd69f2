#pragma once
// The one way the report and the trace log write: a whole line at a time, so lines of two
// threads never mix.
#include <string>
#include <string_view>

// Appends text and "\n" to a file in one write under the process-wide log lock; shared with the
// trace log. create replaces the file's content.
bool AppendLogLine(const std::string& path, std::string_view text, bool create = false);

// Creates the file empty, or empties it, under the same lock.
bool ClearLogFile(const std::string& path);
