#pragma once
// The trace log "EC_Game.txt": step lines and debugging texts. The entry point sets it up switched
// off, so in a normal run it is never written and debugging boxes are never shown.
#include "shell/TextFormat.h"

void DebugLogSetup(int enabled, const char* path);
[[nodiscard]] bool DebugLogEnabled();

void DebugLog(const char* text);
void DebugLogS(const char* text);
void DebugLogF(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);

// A text thrown by a scene's initialisation or by the scene switch: written to the trace log, to
// the report and to the error box (as data, never as a format), then the main window is asked to
// close. Without the report and the box a failed scene set-up would end the program without a word.
void DebugLogFatal(const char* text);
