#pragma once
// The trace log "EC_Game.txt": step lines and debugging texts. The entry point sets it up switched
// off, so in a normal run it is never written and debugging boxes are never shown.
#include "base/TextFormat.h"

void DebugLogSetup(int enabled, const char* path);
[[nodiscard]] bool DebugLogEnabled();

void DebugLog(const char* text);
void DebugLogS(const char* text);
void DebugLogF(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);

// As ErrorBoxF, only while the trace log is switched on.
void DebugErrorBox(const char* format, ...) PLAYER_PRINTF_FORMAT(1, 2);
